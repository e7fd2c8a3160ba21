<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.10" name="bad" tilewidth="eight" tileheight="8"/>

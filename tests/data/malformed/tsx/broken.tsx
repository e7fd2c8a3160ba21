<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.10" name="broken" tilewidth="8" tileheight="8">
 <image source="x.png"

<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.8" tiledversion="1.8.2" name="broken" tilewidth="8" tileheight="8" tilecount="1" columns="1">
 <image source="../tiles.png" width="37" height="19"/>

<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.8" tiledversion="1.8.2" name="far" tilewidth="8" tileheight="8" spacing="1" margin="1" tilecount="8" columns="4">
 <image source="../../nowhere/tiles.png" width="37" height="19"/>
</tileset>

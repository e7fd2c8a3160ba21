<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.8" tiledversion="1.8.2" name="ext" tilewidth="8" tileheight="8" tilecount="4" columns="2">
 <image source="ext.png" width="16" height="16"/>
 <tile id="3">
  <properties>
   <property name="door" type="bool" value="true"/>
  </properties>
 </tile>
</tileset>

// Tiled extension used by make_fixtures.sh: opening "name.zvzlib" (and the other suffixes)
// reads name.tmx and switches its layer data format, so that exporting it as tmx makes Tiled
// itself write the same map in each tile-data encoding.
var formats = {
    zvxml: TileMap.XML,
    zvcsv: TileMap.CSV,
    zvbase64: TileMap.Base64,
    zvzlib: TileMap.Base64Zlib,
    zvgzip: TileMap.Base64Gzip,
    zvzstd: TileMap.Base64Zstandard
};
for (var key in formats) {
    (function (key, format) {
        tiled.registerMapFormat(key, {
            name: "TMX as " + key,
            extension: key,
            read: function (fileName) {
                var map = tiled.mapFormat("tmx").read(fileName.replace(/\.[a-z0-9]+$/, ".tmx"));
                map.layerDataFormat = format;
                return map;
            }
        });
    })(key, formats[key]);
}

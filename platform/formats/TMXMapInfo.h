#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/base/Ref.h"
#include "platform/base/Types.h"
#include "platform/base/Value.h"
#include "platform/scene/TMXObjectGroup.h"

namespace platform {

// The top bits of a gid, as Tiled writes them; the rest is the tile id proper.
struct TMXGid {
    static constexpr uint32_t FLIPPED_HORIZONTALLY = 0x80000000u;
    static constexpr uint32_t FLIPPED_VERTICALLY = 0x40000000u;
    static constexpr uint32_t FLIPPED_DIAGONALLY = 0x20000000u;     // x/y swapped, before the other two
    static constexpr uint32_t ROTATED_HEXAGONAL_120 = 0x10000000u;  // hexagonal maps; stripped here too
    static constexpr uint32_t FLAGS = 0xF0000000u;
    static constexpr uint32_t ID = 0x0FFFFFFFu;
};

// What bounds a map so that a hostile file cannot make us allocate without end.
struct TMXLimits {
    static constexpr uint64_t MAX_LAYER_TILES = 16u * 1024 * 1024;
    static constexpr uint64_t MAX_MAP_TILES = 32u * 1024 * 1024;  // all layers together
    static constexpr int MAX_TILE_SIDE = 65536;                   // pixels
    static constexpr int MAX_GROUP_DEPTH = 64;                    // nested layer groups, class properties
    static constexpr size_t MAX_FILE_BYTES = 256u * 1024 * 1024;  // a .tmx.gz once inflated
};

// A tileset as the map or its .tsx file describes it, with the paths of its pictures (the map
// node loads them: TMXTileset).
struct TMXTilesetInfo {
    struct TileImage {       // one tile of an image-collection tileset
        std::string source;  // as written
        std::string path;    // resolved; "" when not found or refused
        Size size;           // as written; 0 when not given
    };

    std::string name;
    uint32_t firstGid = 0;
    Size tileSize;  // pixels
    int spacing = 0;
    int margin = 0;
    Vec2 tileOffset;          // as written: x right, y down
    int columns = 0;          // 0: from the picture's width
    uint32_t tileCount = 0;   // 0: from the picture's size
    std::string imageSource;  // as written
    std::string imagePath;    // resolved; "" when not found or refused
    Size imageSize;           // as written; 0 when not given
    bool hasTransparentColor = false;
    Color3B transparentColor;  // pixels of this colour are see-through
    std::string sourceFile;    // the .tsx it came from, resolved; "" when embedded
    bool loaded = true;        // false: its .tsx could not be read, so its tiles are lost
    std::unordered_map<uint32_t, TileImage> tileImages;     // by local tile id
    std::unordered_map<uint32_t, ValueMap> tileProperties;  // by local tile id
    ValueMap properties;

    // Columns and tile count once the picture's size is known (from the file or the texture).
    int effectiveColumns() const;
    uint32_t effectiveTileCount() const;
};

// One tile layer, as read.
struct TMXLayerInfo {
    std::string name;
    int width = 0;                // tiles
    int height = 0;               // tiles
    std::vector<uint32_t> tiles;  // row by row from the top left, flags included
    float opacity = 1;            // 0..1, a group's included
    bool visible = true;
    Vec2 offset;  // pixels as written (y down), a group's included
    bool hasTint = false;
    Color3B tint;
    ValueMap properties;
};

// Reads a Tiled map (.tmx, orthogonal, finite) with its external tilesets (.tsx) and object
// templates (.tx). Tile data may be XML, CSV or base64, raw or compressed with zlib, gzip or
// zstd. A .tmx.gz file works too. The map fails to read (init answers false) when it is not
// well-formed XML, is not orthogonal, is infinite (its layers made of chunks; save it as a fixed-size
// map), has a number that does not parse, an unknown encoding or compression, tile data that
// does not decode to exactly width x height gids, or more tiles than TMXLimits allow.
// A tileset whose .tsx is missing or broken, or whose picture is missing, costs only its tiles;
// a template that is missing or broken costs only what its objects would take from it.
// Image layers are skipped; layer groups are flattened into their layers and object groups.
//
// Every fault is logged with the file and the XML line: the one that stops the map (a warning;
// getError() then holds "FILE:LINE: what"), and each that costs a tileset, a template or a
// picture. References (.tsx, .tx, pictures) must stay inside the game's folders or the map's own
// (FileUtils::confinedPath); one that leaves them is refused with a warning and treated as missing.
class TMXMapInfo {
public:
    // Reads a file for the parser: true with the contents, false when there is no such file.
    // Replaceable so that the reader can run on memory alone (the fuzzer does).
    using FileReader = std::function<bool(const std::string& path, std::string& contents)>;

    TMXMapInfo();

    // `fullPath` as FileUtils resolved it; relative references are taken from its folder.
    bool initWithTMXFile(const std::string& fullPath);
    // The map's text; relative references are taken from `resourcePath` (a folder; may be "").
    bool initWithXML(const std::string& xml, const std::string& resourcePath);

    // Null restores the default, which reads the file system.
    void setFileReader(FileReader reader);

    Size getMapSize() const { return _mapSize; }    // tiles
    Size getTileSize() const { return _tileSize; }  // pixels
    const ValueMap& getProperties() const { return _properties; }
    const std::vector<TMXTilesetInfo>& getTilesets() const { return _tilesets; }  // by first gid
    std::vector<TMXLayerInfo>& getLayers() { return _layers; }                    // in drawing order
    const std::vector<TMXLayerInfo>& getLayers() const { return _layers; }
    const std::vector<RefPtr<TMXObjectGroup>>& getObjectGroups() const { return _objectGroups; }
    const std::string& getTMXFile() const { return _tmxFile; }
    // Why the last init failed, "FILE:LINE: what is wrong" ("FILE: ..." without a line); "" after
    // a success.
    const std::string& getError() const { return _error; }
    const std::string& getResourcePath() const { return _resourcePath; }

    // The tileset a flag-free gid belongs to (the one with the greatest first gid not above it).
    const TMXTilesetInfo* tilesetForGid(uint32_t gid) const;
    // Custom properties of a tile, by gid (flags are ignored); empty when it has none.
    ValueMap getPropertiesForGID(uint32_t gid) const;

private:
    friend class TMXReader;
    void clear();
    // `file` names the map in messages ("" for one from memory).
    bool parse(const std::string& xml, const std::string& folder, const std::string& file);

    FileReader _reader;
    std::string _tmxFile;
    std::string _resourcePath;
    std::string _error;
    Size _mapSize;
    Size _tileSize;
    ValueMap _properties;
    std::vector<TMXTilesetInfo> _tilesets;
    std::vector<TMXLayerInfo> _layers;
    std::vector<RefPtr<TMXObjectGroup>> _objectGroups;
};

}  // namespace platform

#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/base/Value.h"
#include "platform/formats/TMXMapInfo.h"
#include "platform/scene/Node.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/TMXTileset.h"

namespace platform {

// One tile layer of a map. The layer draws its tiles itself, a quad each, only those in view;
// getTileAt turns one tile into a Sprite child (so that it can fade, move or change colour),
// and from then on that sprite is the tile. Tile coordinates count from (0, 0) at the top left,
// as the editor does; the layer's own space has y up, so row r has its lower edge at
// y = (layerHeight - 1 - r) * tileHeight. A tile taller or wider than the map's grid sits on its
// cell's lower left corner, moved by its tileset's tile offset.
class TMXLayer : public Node {
public:
    // Takes the layer's tiles out of `info`.
    static TMXLayer* create(TMXLayerInfo& info, const std::vector<RefPtr<TMXTileset>>& tilesets,
                            Size mapTileSize);
    bool initWithInfo(TMXLayerInfo& info, const std::vector<RefPtr<TMXTileset>>& tilesets, Size mapTileSize);

    const std::string& getLayerName() const { return _layerName; }
    Size getLayerSize() const {
        return Size(static_cast<float>(_width), static_cast<float>(_height));
    }                                                     // tiles
    Size getMapTileSize() const { return _mapTileSize; }  // pixels

    // The tile's sprite, made on first asking: unflipped tiles have their anchor at the lower left
    // and stand at getPositionAt; diagonally flipped ones are turned about their centre.
    // Null outside the layer, for an empty cell, and for a tile whose picture is missing.
    Sprite* getTileAt(Vec2 tileCoordinate);
    // The tile id without its flip bits (0: empty or outside); the bits go to `flags` if given.
    uint32_t getTileGIDAt(Vec2 tileCoordinate, uint32_t* flags = nullptr) const;
    // Empties the cell, and drops its sprite if it has one.
    void removeTileAt(Vec2 tileCoordinate);
    // Lower left corner of a cell in the layer's space (before any tile offset).
    Vec2 getPositionAt(Vec2 tileCoordinate) const;

    const ValueMap& getProperties() const { return _properties; }
    Value getProperty(const std::string& name) const { return valueAt(_properties, name); }
    // Every gid, row by row from the top left, flip bits included.
    const std::vector<uint32_t>& getTiles() const { return _tiles; }

    void draw(Renderer& renderer, const Transform& transform, uint32_t flags) override;

    TMXLayer() = default;

private:
    bool cellOf(Vec2 tileCoordinate, size_t& index) const;
    const TMXTileset* tilesetFor(uint32_t id) const;
    // Where the tile of this cell is drawn, in the layer's space: the lower left corner and the
    // size of the box it covers (width and height swap for a diagonal flip).
    void tileBox(size_t index, const Rect& rect, uint32_t gid, const TMXTileset& ts, Vec2& origin,
                 Size& box) const;

    std::string _layerName;
    int _width = 0, _height = 0;
    Size _mapTileSize;
    std::vector<uint32_t> _tiles;
    std::vector<RefPtr<TMXTileset>> _tilesets;  // by first gid
    ValueMap _properties;
    // How far a tile may reach beyond its cell (bigger tiles, tile offsets): widens the culling.
    Size _reach;
    std::vector<uint8_t> _hasSprite;  // by cell; allocated with the first sprite
    std::unordered_map<size_t, RefPtr<Sprite>> _sprites;
};

}  // namespace platform

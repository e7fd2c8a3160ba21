#include "platform/scene/TMXLayer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/Director.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture2D.h"

namespace platform {

namespace {

struct Corner {
    float u, v;
};

// Texture coordinates for the displayed corners (top left, bottom left, top right, bottom
// right). The editor turns a tile diagonally first (x and y swap), then horizontally, then
// vertically; undoing that from each displayed corner names the picture corner it shows.
void cornersFor(uint32_t gid, const Rect& rect, float textureWidth, float textureHeight, Corner out[4]) {
    const float left = rect.origin.x / textureWidth, right = (rect.origin.x + rect.size.width) / textureWidth;
    const float top = rect.origin.y / textureHeight,
                bottom = (rect.origin.y + rect.size.height) / textureHeight;
    static constexpr int kDisplayed[4][2] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};  // x right, y down
    for (int i = 0; i < 4; ++i) {
        int x = kDisplayed[i][0], y = kDisplayed[i][1];
        // The order of these three steps matters, as the swap does not commute with a single
        // mirror. With the horizontal and diagonal bits, the displayed top left (-1, -1) becomes
        // (1, -1) and then (-1, 1), the picture's bottom left: a quarter turn clockwise.
        if (gid & TMXGid::FLIPPED_VERTICALLY) y = -y;
        if (gid & TMXGid::FLIPPED_HORIZONTALLY) x = -x;
        if (gid & TMXGid::FLIPPED_DIAGONALLY) std::swap(x, y);
        out[i] = {x < 0 ? left : right, y < 0 ? top : bottom};
    }
}

}  // namespace

TMXLayer* TMXLayer::create(TMXLayerInfo& info, const std::vector<RefPtr<TMXTileset>>& tilesets,
                           Size mapTileSize) {
    auto* layer = new TMXLayer();
    if (layer->initWithInfo(info, tilesets, mapTileSize)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool TMXLayer::initWithInfo(TMXLayerInfo& info, const std::vector<RefPtr<TMXTileset>>& tilesets,
                            Size mapTileSize) {
    if (info.width <= 0 || info.height <= 0 ||
        info.tiles.size() != size_t(info.width) * size_t(info.height)) {
        return false;
    }
    _layerName = info.name;
    setName(info.name);
    _width = info.width;
    _height = info.height;
    _mapTileSize = mapTileSize;
    _tiles = std::move(info.tiles);
    info.tiles.clear();
    _tilesets = tilesets;
    _properties = info.properties;

    for (const RefPtr<TMXTileset>& ts : _tilesets) {
        float w = ts->tileSize.width, h = ts->tileSize.height;
        for (const auto& entry : ts->tileImages) {
            w = std::max(w, entry.second.size.width);
            h = std::max(h, entry.second.size.height);
        }
        for (const auto& entry : ts->tileTextures) {
            w = std::max(w, static_cast<float>(entry.second->getPixelsWide()));
            h = std::max(h, static_cast<float>(entry.second->getPixelsHigh()));
        }
        // A diagonal flip swaps the sides, so either may reach either way.
        const float side = std::max(w, h);
        _reach.width = std::max(_reach.width, side + std::fabs(ts->tileOffset.x));
        _reach.height = std::max(_reach.height, side + std::fabs(ts->tileOffset.y));
    }

    setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    setContentSize(Size(_width * mapTileSize.width, _height * mapTileSize.height));
    setPosition(Vec2(info.offset.x, -info.offset.y));
    setVisible(info.visible);
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    setOpacity(static_cast<uint8_t>(std::lround(std::clamp(info.opacity, 0.0f, 1.0f) * 255)));
    if (info.hasTint) setColor(info.tint);
    return true;
}

bool TMXLayer::cellOf(Vec2 tileCoordinate, size_t& index) const {
    const float x = std::floor(tileCoordinate.x), y = std::floor(tileCoordinate.y);
    // The test runs on floats, before the casts, so huge or negative coordinates never reach a
    // conversion to size_t. In a layer 10 wide, (3.7, 2.1) is cell 2 * 10 + 3 = 23; on failure
    // index is left as it was.
    if (!(x >= 0 && y >= 0 && x < _width && y < _height)) return false;  // NaN fails too
    index = size_t(y) * size_t(_width) + size_t(x);
    return true;
}

const TMXTileset* TMXLayer::tilesetFor(uint32_t id) const {
    if (id == 0) return nullptr;
    auto it =
        std::upper_bound(_tilesets.begin(), _tilesets.end(), id,
                         [](uint32_t value, const RefPtr<TMXTileset>& ts) { return value < ts->firstGid; });
    return it == _tilesets.begin() ? nullptr : (it - 1)->get();
}

uint32_t TMXLayer::getTileGIDAt(Vec2 tileCoordinate, uint32_t* flags) const {
    size_t index = 0;
    const uint32_t gid = cellOf(tileCoordinate, index) ? _tiles[index] : 0;
    // The caller's flags are written for an empty or outside cell too, as 0.
    if (flags) *flags = gid & TMXGid::FLAGS;
    return gid & TMXGid::ID;
}

Vec2 TMXLayer::getPositionAt(Vec2 tileCoordinate) const {
    const float column = std::floor(tileCoordinate.x), row = std::floor(tileCoordinate.y);
    // There is no range check, so cells outside the layer get a position as well. In a layer 5
    // high with 32 pixel tiles, row 0 stands at y = 128.
    return Vec2(column * _mapTileSize.width, (_height - 1 - row) * _mapTileSize.height);
}

void TMXLayer::tileBox(size_t index, const Rect& rect, uint32_t gid, const TMXTileset& ts, Vec2& origin,
                       Size& box) const {
    const size_t column = index % size_t(_width), row = index / size_t(_width);
    origin = Vec2(column * _mapTileSize.width + ts.tileOffset.x,
                  (_height - 1 - static_cast<float>(row)) * _mapTileSize.height - ts.tileOffset.y);
    box = (gid & TMXGid::FLIPPED_DIAGONALLY) ? Size(rect.size.height, rect.size.width) : rect.size;
}

Sprite* TMXLayer::getTileAt(Vec2 tileCoordinate) {
    size_t index = 0;
    if (!cellOf(tileCoordinate, index)) return nullptr;
    auto existing = _sprites.find(index);
    if (existing != _sprites.end()) return existing->second.get();

    const uint32_t gid = _tiles[index];
    const TMXTileset* ts = tilesetFor(gid & TMXGid::ID);
    Texture2D* picture = nullptr;
    Rect rect;
    if (!ts || !ts->tileForGid(gid & TMXGid::ID, picture, rect)) return nullptr;
    Sprite* sprite = Sprite::createWithTexture(picture, rect);
    if (!sprite) return nullptr;

    Vec2 origin;
    Size box;
    tileBox(index, rect, gid, *ts, origin, box);
    const bool h = gid & TMXGid::FLIPPED_HORIZONTALLY, v = gid & TMXGid::FLIPPED_VERTICALLY;
    if (gid & TMXGid::FLIPPED_DIAGONALLY) {
        // The four diagonal cases as a quarter turn (clockwise on screen) and a mirror.
        sprite->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
        sprite->setPosition(origin + Vec2(box.width / 2, box.height / 2));
        if (h && v) {
            sprite->setRotation(90);
            sprite->setFlippedX(true);
        } else if (h) {
            sprite->setRotation(90);
        } else if (v) {
            sprite->setRotation(270);
        } else {
            sprite->setRotation(270);
            sprite->setFlippedX(true);
        }
    } else {
        sprite->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        sprite->setPosition(origin);
        sprite->setFlippedX(h);
        sprite->setFlippedY(v);
    }
    if (_hasSprite.empty()) _hasSprite.assign(_tiles.size(), 0);
    _hasSprite[index] = 1;
    _sprites.emplace(index, sprite);
    // Later rows in front, as the editor draws them.
    addChild(sprite, static_cast<int>(std::min<size_t>(index, INT32_MAX)));
    return sprite;
}

void TMXLayer::removeTileAt(Vec2 tileCoordinate) {
    size_t index = 0;
    if (!cellOf(tileCoordinate, index)) return;
    _tiles[index] = 0;
    auto it = _sprites.find(index);
    if (it == _sprites.end()) return;
    // The sprite may have been removed or given to another parent meanwhile; then only the layer's
    // reference is dropped.
    if (it->second->getParent() == this) removeChild(it->second.get(), true);
    _sprites.erase(it);
    _hasSprite[index] = 0;
}

void TMXLayer::draw(Renderer& renderer, const Transform& transform, uint32_t /*flags*/) {
    if (_tiles.empty() || transform.a * transform.d - transform.b * transform.c == 0) return;

    // Only the cells that can touch the visible part of the design space.
    int firstColumn = 0, lastColumn = _width - 1, firstRow = 0, lastRow = _height - 1;
    const Director* director = Director::getInstance();
    const Size visible = director->getVisibleSize();
    if (visible.width > 0 && visible.height > 0) {
        const Vec2 origin = director->getVisibleOrigin();
        const Transform toLocal = transform.inverse();
        const Vec2 corners[4] = {toLocal.apply(origin), toLocal.apply(origin + Vec2(visible.width, 0)),
                                 toLocal.apply(origin + Vec2(0, visible.height)),
                                 toLocal.apply(origin + Vec2(visible.width, visible.height))};
        float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
        for (const Vec2& c : corners) {
            minX = std::min(minX, c.x);
            maxX = std::max(maxX, c.x);
            minY = std::min(minY, c.y);
            maxY = std::max(maxY, c.y);
        }
        auto clampTo = [](double v, int low, int high) {
            return static_cast<int>(std::clamp(v, static_cast<double>(low), static_cast<double>(high)));
        };
        const double tw = _mapTileSize.width, th = _mapTileSize.height;
        firstColumn = clampTo(std::floor((minX - _reach.width) / tw), 0, _width);
        lastColumn = clampTo(std::floor((maxX + _reach.width) / tw), -1, _width - 1);
        // Rows count down from the top; the lowest row (height - 1) sits at y = 0.
        const int lowest = clampTo(std::floor((minY - _reach.height) / th), 0, _height);
        const int highest = clampTo(std::floor((maxY + _reach.height) / th), -1, _height - 1);
        firstRow = _height - 1 - highest;
        lastRow = _height - 1 - lowest;
    }

    const Color4B color{getDisplayedColor(), getDisplayedOpacity()};
    if (color.a == 0) return;
    const TMXTileset* ts = nullptr;
    uint32_t rangeStart = 1, rangeEnd = 0;  // ids [start, end) belong to `ts`
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int column = firstColumn; column <= lastColumn; ++column) {
            const size_t index = size_t(row) * size_t(_width) + size_t(column);
            const uint32_t gid = _tiles[index];
            const uint32_t id = gid & TMXGid::ID;
            if (id == 0 || (!_hasSprite.empty() && _hasSprite[index])) continue;
            if (id < rangeStart || id >= rangeEnd) {
                auto it = std::upper_bound(
                    _tilesets.begin(), _tilesets.end(), id,
                    [](uint32_t value, const RefPtr<TMXTileset>& t) { return value < t->firstGid; });
                if (it == _tilesets.begin()) continue;
                ts = (it - 1)->get();
                rangeStart = ts->firstGid;
                rangeEnd = it == _tilesets.end() ? TMXGid::ID + 1 : (*it)->firstGid;
            }
            Texture2D* picture = nullptr;
            Rect rect;
            if (!ts->tileForGid(id, picture, rect)) continue;
            Vec2 origin;
            Size box;
            tileBox(index, rect, gid, *ts, origin, box);
            Corner uv[4];
            cornersFor(gid, rect, static_cast<float>(picture->getPixelsWide()),
                       static_cast<float>(picture->getPixelsHigh()), uv);
            const Vertex quad[4] = {
                {transform.apply({origin.x, origin.y + box.height}), color, uv[0].u, uv[0].v},
                {transform.apply(origin), color, uv[1].u, uv[1].v},
                {transform.apply({origin.x + box.width, origin.y + box.height}), color, uv[2].u, uv[2].v},
                {transform.apply({origin.x + box.width, origin.y}), color, uv[3].u, uv[3].v}};
            renderer.addQuad(_globalZOrder, picture, BlendFunc::ALPHA_NON_PREMULTIPLIED, quad);
        }
    }
}

}  // namespace platform

#include "platform/scene/TMXTiledMap.h"

#include <utility>

#include "platform/base/FileUtils.h"
#include "platform/base/Log.h"
#include "platform/render/Texture2D.h"
#include "platform/render/TextureCache.h"

namespace platform {

namespace {

// The new map goes to autorelease only once `init` has succeeded; a failed one is deleted
// directly, so it is never both deleted and waiting for release.
template <class Init>
TMXTiledMap* makeMap(Init init) {
    auto* map = new TMXTiledMap();
    if (init(*map)) {
        map->autorelease();
        return map;
    }
    delete map;
    return nullptr;
}

// The tileset's colour key turned into transparency, in a copy: the cached texture stays as is.
Texture2D* keyed(Texture2D* texture, Color3B key) {
    Image image = texture->getImage();
    // Four bytes a pixel, red, green, blue, alpha. The `i + 3` bound skips an incomplete last
    // pixel instead of reading past the end.
    for (size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
        if (image.rgba[i] == key.r && image.rgba[i + 1] == key.g && image.rgba[i + 2] == key.b)
            image.rgba[i + 3] = 0;
    }
    Texture2D* copy = Texture2D::createWithImage(std::move(image));
    if (copy) copy->setPath(texture->getPath());
    return copy;
}

Texture2D* loadPicture(const std::string& path, const std::string& source) {
    TextureCache& cache = TextureCache::getInstance();
    if (path.empty()) {
        if (!source.empty()) cache.countMissing(source);  // the map's reader said why, with its line
        return nullptr;
    }
    return cache.addImage(path);
}

}  // namespace

TMXTiledMap* TMXTiledMap::create(const std::string& tmxFile) {
    return makeMap([&](TMXTiledMap& map) { return map.initMap(tmxFile); });
}

TMXTiledMap* TMXTiledMap::createWithXML(const std::string& xml, const std::string& resourcePath) {
    return makeMap([&](TMXTiledMap& map) { return map.initWithXML(xml, resourcePath); });
}

bool TMXTiledMap::initMap(const std::string& tmxFile) {
    reset();
    const std::string fullPath = FileUtils::getInstance().fullPathForFilename(tmxFile);
    if (fullPath.empty()) {
        log::warning(tmxFile, "map not found");
        return false;
    }
    TMXMapInfo info;
    if (!info.initWithTMXFile(fullPath)) return false;
    if (!initWithMapInfo(info)) return false;
    _tmxFile = fullPath;
    return true;
}

bool TMXTiledMap::initWithXML(const std::string& xml, const std::string& resourcePath) {
    reset();
    TMXMapInfo info;
    return info.initWithXML(xml, resourcePath) && initWithMapInfo(info);
}

void TMXTiledMap::reset() {
    // `_layers` holds plain pointers to these children, so the two must be emptied together.
    removeAllChildren(true);
    _layers.clear();
    _objectGroups.clear();
    _tilesets.clear();
    _properties.clear();
    _mapSize = _tileSize = Size();
    _tmxFile.clear();
    setContentSize(Size());
}

void TMXTiledMap::loadPictures() {
    for (const RefPtr<TMXTileset>& ts : _tilesets) {
        if (!ts->loaded) continue;
        if (!ts->imageSource.empty()) {
            Texture2D* texture = loadPicture(ts->imagePath, ts->imageSource);
            if (texture && ts->hasTransparentColor) texture = keyed(texture, ts->transparentColor);
            ts->texture = texture;
            // Older maps leave the picture's size out; the columns come from it.
            if (texture && (ts->imageSize.width <= 0 || ts->imageSize.height <= 0)) {
                ts->imageSize = texture->getContentSize();
            }
        }
        for (const auto& [id, picture] : ts->tileImages) {
            Texture2D* texture = loadPicture(picture.path, picture.source);
            if (texture && ts->hasTransparentColor) texture = keyed(texture, ts->transparentColor);
            if (texture) ts->tileTextures[id] = texture;
        }
    }
}

bool TMXTiledMap::initWithMapInfo(TMXMapInfo& info) {
    reset();
    if (info.getMapSize().width <= 0 || info.getTileSize().width <= 0) return false;  // not read, or failed
    _mapSize = info.getMapSize();
    _tileSize = info.getTileSize();
    _properties = info.getProperties();
    for (const TMXTilesetInfo& tileset : info.getTilesets())
        _tilesets.push_back(TMXTileset::create(tileset));
    _objectGroups = info.getObjectGroups();
    loadPictures();

    int z = 0;
    for (TMXLayerInfo& layerInfo : info.getLayers()) {
        TMXLayer* layer = TMXLayer::create(layerInfo, _tilesets, _tileSize);
        if (!layer) {
            reset();
            return false;
        }
        addChild(layer, z++);
        _layers.push_back(layer);
    }
    setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    setContentSize(Size(_mapSize.width * _tileSize.width, _mapSize.height * _tileSize.height));
    return true;
}

ValueMap TMXTiledMap::getPropertiesForGID(uint32_t gid) const {
    const uint32_t id = gid & TMXGid::ID;
    const TMXTilesetInfo* owner = nullptr;
    for (const RefPtr<TMXTileset>& ts : _tilesets) {
        if (ts->firstGid <= id) owner = ts.get();
    }
    if (!owner || id == 0) return {};
    auto it = owner->tileProperties.find(id - owner->firstGid);
    return it == owner->tileProperties.end() ? ValueMap() : it->second;
}

TMXLayer* TMXTiledMap::getLayer(const std::string& name) const {
    for (TMXLayer* layer : _layers) {
        if (layer->getLayerName() == name) return layer;
    }
    return nullptr;
}

TMXObjectGroup* TMXTiledMap::getObjectGroup(const std::string& name) const {
    for (const RefPtr<TMXObjectGroup>& group : _objectGroups) {
        if (group->getGroupName() == name) return group.get();
    }
    return nullptr;
}

}  // namespace platform

/*
 * Reads objects and polygons out of a loaded tile map. A null layer or name is looked up as empty
 * text, and a missing layer gives an empty result. Polygon points pass through invertY, which
 * needs the map and tile sizes, so a map file must be loaded first.
 */
#include "framework/services/TiledMap.h"

#include "platform/scene/TMXObjectGroup.h"

namespace KORVELAB3 {

TiledMap* TiledMap::create() {
    return platform::makeAutoreleased<TiledMap>();
}

int TiledMap::invertY(int y) const {
    // Fifteen rows of 32 points give 480, so y = 100 becomes 380 and y = 0 the top edge, 480.
    const float height = getMapSize().height * getTileSize().height;
    return static_cast<int>(height) - y;
}

platform::ValueMap TiledMap::getObject(const char* layer, const char* name) const {
    platform::TMXObjectGroup* group = getObjectGroup(layer ? layer : "");
    if (!group) return platform::ValueMap();
    return group->getObject(name ? name : "");
}

platform::ValueVector TiledMap::getObjectsLayer(const char* layer) const {
    platform::TMXObjectGroup* group = getObjectGroup(layer ? layer : "");
    if (!group) return platform::ValueVector();
    return group->getObjects();
}

std::vector<platform::Vec2> TiledMap::loadPolygon(platform::ValueMap object) const {
    std::vector<platform::Vec2> vertices;
    const platform::ValueVector& points = platform::valueAt(object, "points").asValueVector();
    vertices.reserve(points.size());
    for (const platform::Value& point : points) {
        const platform::ValueMap& xy = point.asValueMap();
        const int x = platform::valueAt(xy, "x").asInt();
        const int y = platform::valueAt(xy, "y").asInt();
        vertices.emplace_back(static_cast<float>(x), static_cast<float>(invertY(y)));
    }
    return vertices;
}

}  // namespace KORVELAB3

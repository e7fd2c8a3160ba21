#include "framework/services/TiledMap.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "platform/base/Log.h"
#include "platform/scene/TMXObjectGroup.h"

namespace KORVELAB3 {

TiledMap* TiledMap::create() {
    return platform::makeAutoreleased<TiledMap>();
}

namespace {

// A polygon point's coordinate as the map holds it, when it fits an int (truncated toward zero).
bool coordinate(const platform::ValueMap& point, const char* key, int& out) {
    const platform::Value& value = platform::valueAt(point, key);
    const double v = value.asDouble();
    if (value.isNull() || !std::isfinite(v) || std::fabs(v) >= 2147483648.0) return false;
    out = static_cast<int>(v);
    return true;
}

}  // namespace

int TiledMap::invertY(int y) const {
    const float height = getMapSize().height * getTileSize().height;
    const double whole = std::isfinite(height) ? std::trunc(static_cast<double>(height)) : 0.0;
    return static_cast<int>(
        std::clamp(whole - y, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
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
    for (size_t i = 0; i < points.size(); ++i) {
        const platform::ValueMap& xy = points[i].asValueMap();
        int x = 0, y = 0;
        if (!coordinate(xy, "x", x) || !coordinate(xy, "y", y)) {
            platform::log::warning(getTMXFile().empty() ? "map" : getTMXFile(),
                                   "object \"" + platform::valueAt(object, "name").asString() +
                                       "\": polygon point " + std::to_string(i + 1) +
                                       " is not a pair of numbers within range; left out");
            continue;
        }
        vertices.emplace_back(static_cast<float>(x), static_cast<float>(invertY(y)));
    }
    return vertices;
}

}  // namespace KORVELAB3

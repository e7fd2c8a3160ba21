#pragma once

#include <vector>

#include "platform/base/Types.h"
#include "platform/base/Value.h"
#include "platform/scene/TMXTiledMap.h"

namespace KORVELAB3 {

// The level maps: the platform's map node plus the look-ups the game needs. Object positions
// ("x", "y") come from the platform already in points with y up from the map's bottom edge; the
// polygon points of an object are as the file lists them (relative, y down).
//
// Construct, init() (the node's), then initMap(file), which is false for a missing or malformed
// file and leaves an empty map; the platform's map reader logs why.
class TiledMap : public platform::TMXTiledMap {
public:
    TiledMap() = default;
    // An empty, initialised map node (autoreleased); initMap loads a file into it.
    static TiledMap* create();

    // Map pixel height (whole points) minus y: a top-down y of the map file, bottom-up. Held to
    // the range of int, whatever size a map claims.
    int invertY(int y) const;

    // Copy of the first object of that name in the layer; empty when either does not exist.
    platform::ValueMap getObject(const char* layer, const char* name) const;
    // Copy of the layer's objects in their order; empty when the layer does not exist.
    platform::ValueVector getObjectsLayer(const char* layer) const;
    // The object's "points", each as (x, invertY(y)). The object's own position is not added,
    // nothing is scaled or offset: the points are map coordinates only for an object placed at the
    // map's top left corner. No "points" gives no vertices; a point that is not a pair of numbers
    // within the range of int is logged against the map and left out.
    std::vector<platform::Vec2> loadPolygon(platform::ValueMap object) const;
};

}  // namespace KORVELAB3

#pragma once

#include <string>

#include "platform/base/Ref.h"
#include "platform/base/Types.h"
#include "platform/base/Value.h"

namespace platform {

// An object layer of a Tiled map: its objects as ValueMaps, converted to the engine's y-up space.
//
// Every object holds "id", "name", "type" (Tiled 1.9+ calls it "class"), "x", "y", "width",
// "height", "rotation" and "visible", then "gid" for tile objects and its custom properties.
// "x", "y" is the object's lower left corner measured up from the map's bottom edge: the editor
// writes rectangles and ellipses by their top left corner and tile objects by their bottom left
// corner, so y = mapHeightInPixels - y - height for the first and mapHeightInPixels - y for the
// second, points and polygons. Ellipses, points, polygons and polylines carry the marker
// "ellipse", "point", "polygon" or "polyline" (true); polygons and polylines also carry "points",
// a ValueVector of {"x", "y"} exactly as the file has them (relative to the object, y down).
// A flipped tile object carries "flippedHorizontally" / "flippedVertically" (true), its "gid"
// being the bare tile id. The object's own attributes win over custom properties of the same
// name, except that a property may supply an absent name or type.
// The group's offset is not added to its objects; see getPositionOffset.
class TMXObjectGroup : public Ref {
public:
    TMXObjectGroup() = default;

    const std::string& getGroupName() const { return _groupName; }
    void setGroupName(const std::string& name) { _groupName = name; }

    const ValueMap& getProperties() const { return _properties; }
    void setProperties(ValueMap properties) { _properties = std::move(properties); }
    // The empty Value when absent.
    Value getProperty(const std::string& name) const { return valueAt(_properties, name); }

    const ValueVector& getObjects() const { return _objects; }
    ValueVector& getObjects() { return _objects; }
    // The first object of that name, or an empty map.
    ValueMap getObject(const std::string& name) const;

    // The layer's offset in points, y up (the editor's offsetx, -offsety).
    Vec2 getPositionOffset() const { return _positionOffset; }
    void setPositionOffset(Vec2 offset) { _positionOffset = offset; }
    float getOpacity() const { return _opacity; }  // 0..1
    void setOpacity(float opacity) { _opacity = opacity; }
    bool isVisible() const { return _visible; }
    void setVisible(bool visible) { _visible = visible; }

private:
    std::string _groupName;
    ValueMap _properties;
    ValueVector _objects;
    Vec2 _positionOffset;
    float _opacity = 1;
    bool _visible = true;
};

}  // namespace platform

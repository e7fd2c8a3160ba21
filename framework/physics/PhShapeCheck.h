#pragma once

#include <box2d/box2d.h>

namespace KORVELAB3 {

// Box2D asserts (and aborts) on degenerate shapes. Everything that builds a shape from data checks
// it here first, with the same tolerances Box2D uses plus a margin.
class PhShapeCheck {
public:
    PhShapeCheck() = delete;

    // Smallest polygon area accepted, in square metres (a square of about a third of a point).
    static constexpr float MIN_POLYGON_AREA = 1e-4f;

    // 3 to 8 points, finite and within 1e5 m of the origin, at least 3 distinct ones after Box2D's welding,
    // and a convex hull of non-zero area.
    static bool isValidPolygon(const b2Vec2* points, int count);
    // Positive, finite half extents enclosing a non-zero area, and a finite centre.
    static bool isValidBox(float halfWidth, float halfHeight, b2Vec2 center);
    // A finite radius of zero or more (a radius-zero circle is a point, which Box2D accepts).
    static bool isValidCircle(float radius, b2Vec2 center);
};

}  // namespace KORVELAB3

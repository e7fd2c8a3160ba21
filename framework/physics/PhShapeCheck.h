#pragma once

#include <string>
#include <vector>

#include <box2d/box2d.h>

namespace KORVELAB3 {

// Box2D asserts (and aborts) on degenerate shapes. Everything that builds a shape from data checks
// it here first, with the same tolerances Box2D uses plus a margin. The *Problem forms say what is
// wrong ("" when Box2D accepts the shape), in words a level designer can act on.
class PhShapeCheck {
public:
    PhShapeCheck() = delete;

    // Smallest polygon area accepted, in square metres (a square of about a third of a point).
    static constexpr float MIN_POLYGON_AREA = 1e-4f;
    // No coordinate, size or radius beyond this many metres (a level is under 30 m wide): keeps
    // Box2D's mass and hull arithmetic in float well away from overflow and cancellation.
    static constexpr float MAX_COORDINATE = 1e3f;

    // 3 to 8 finite points within MAX_COORDINATE, at least 3 distinct ones after Box2D's welding,
    // not all on one line, and a convex hull of more than MIN_POLYGON_AREA.
    static std::string polygonProblem(const b2Vec2* points, int count);
    // Positive, finite half extents enclosing a polygon Box2D accepts, and a finite centre.
    static std::string boxProblem(float halfWidth, float halfHeight, b2Vec2 center);
    // A finite radius of zero or more (a radius-zero circle is a point, which Box2D accepts).
    static std::string circleProblem(float radius, b2Vec2 center);

    // Box2D asserts that a dynamic body's rotational inertia about its centre of mass is positive;
    // in float, shapes small for their distance from the body's origin lose it to cancellation.
    // Worked out as Box2D does it, for the shapes at `density` (at 1 when it is 0, as the game may
    // give the body a density later).
    static std::string massProblem(const std::vector<b2Shape*>& shapes, float density);

    static bool isValidPolygon(const b2Vec2* points, int count) {
        return polygonProblem(points, count).empty();
    }
    static bool isValidBox(float halfWidth, float halfHeight, b2Vec2 center) {
        return boxProblem(halfWidth, halfHeight, center).empty();
    }
    static bool isValidCircle(float radius, b2Vec2 center) { return circleProblem(radius, center).empty(); }
};

}  // namespace KORVELAB3

/*
 * Decides whether polygon, box or circle data may become a Box2D shape. A box is tested as its
 * four corners; a polygon loses its near-duplicate points and is then judged by the area of its
 * convex hull, so the order of its points does not matter.
 */
#include "framework/physics/PhShapeCheck.h"

#include <cmath>

namespace KORVELAB3 {

namespace {

// Far beyond any level; keeps the hull arithmetic away from overflow.
constexpr float kMaxCoordinate = 1e5f;

bool finite(float v) {
    return std::isfinite(v) && std::fabs(v) <= kMaxCoordinate;
}

bool finite(b2Vec2 v) {
    return finite(v.x) && finite(v.y);
}

// Positive when o, a, b turn left, zero when they lie on one line: (0,0), (1,0), (0,1) gives 1.
float cross(b2Vec2 o, b2Vec2 a, b2Vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Area of the convex hull (monotone chain), counter-clockwise positive.
float hullArea(b2Vec2* pts, int n) {
    for (int i = 1; i < n; ++i) {  // at most 8 points: insertion sort by x, then y
        const b2Vec2 p = pts[i];
        int j = i - 1;
        for (; j >= 0 && (pts[j].x > p.x || (pts[j].x == p.x && pts[j].y > p.y)); --j)
            pts[j + 1] = pts[j];
        pts[j + 1] = p;
    }
    b2Vec2 hull[2 * b2_maxPolygonVertices];
    int k = 0;
    for (int i = 0; i < n; ++i) {
        // Lower chain, left to right: a point that makes no left turn is dropped, collinear ones
        // included.
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0)
            --k;
        hull[k++] = pts[i];
    }
    // Upper chain, back from right to left. The limit k + 1 keeps it from popping points of the
    // finished lower chain.
    for (int i = n - 2, lower = k + 1; i >= 0; --i) {
        while (k >= lower && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0)
            --k;
        hull[k++] = pts[i];
    }
    const int m = k - 1;  // the last point repeats the first
    if (m < 3) return 0.0f;
    float twiceArea = 0.0f;
    for (int i = 0; i < m; ++i) {
        const b2Vec2 a = hull[i], b = hull[(i + 1) % m];
        // Shoelace sum: a unit square adds up to 2, hence the half below.
        twiceArea += a.x * b.y - a.y * b.x;
    }
    return 0.5f * twiceArea;
}

}  // namespace

bool PhShapeCheck::isValidPolygon(const b2Vec2* points, int count) {
    if (!points || count < 3 || count > b2_maxPolygonVertices) return false;
    // Box2D merges points closer than half the linear slop.
    const float weld = 0.5f * b2_linearSlop;
    b2Vec2 unique[b2_maxPolygonVertices];
    int n = 0;
    for (int i = 0; i < count; ++i) {
        if (!finite(points[i])) return false;
        bool distinct = true;
        // Compared with the kept points only, so the first of a cluster stays.
        for (int j = 0; j < n && distinct; ++j)
            distinct = b2DistanceSquared(points[i], unique[j]) >= weld * weld;
        if (distinct) unique[n++] = points[i];
    }
    if (n < 3) return false;
    return hullArea(unique, n) > MIN_POLYGON_AREA;
}

bool PhShapeCheck::isValidBox(float halfWidth, float halfHeight, b2Vec2 center) {
    if (!finite(halfWidth) || !finite(halfHeight) || !finite(center)) return false;
    if (halfWidth <= 0.0f || halfHeight <= 0.0f) return false;
    const b2Vec2 corners[4] = {
        center + b2Vec2(-halfWidth, -halfHeight), center + b2Vec2(halfWidth, -halfHeight),
        center + b2Vec2(halfWidth, halfHeight), center + b2Vec2(-halfWidth, halfHeight)};
    // Positive extents are not enough: half extents of 0.004 m enclose 0.000064 square metres,
    // below the minimum, and fail here.
    return isValidPolygon(corners, 4);
}

bool PhShapeCheck::isValidCircle(float radius, b2Vec2 center) {
    return finite(radius) && radius >= 0.0f && finite(center);
}

}  // namespace KORVELAB3

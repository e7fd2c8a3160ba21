#include "framework/physics/PhShapeCheck.h"

#include <cmath>
#include <sstream>

namespace KORVELAB3 {

namespace {

bool inRange(float v) {
    return std::isfinite(v) && std::fabs(v) <= PhShapeCheck::MAX_COORDINATE;
}

// "" for a value in range, else why not.
std::string rangeProblem(const char* what, float v) {
    if (std::isnan(v)) return std::string(what) + " is not a number";
    if (inRange(v)) return "";
    std::ostringstream out;
    out << what << " " << v << " is beyond " << PhShapeCheck::MAX_COORDINATE << " m";
    return out.str();
}

std::string rangeProblem(const char* what, b2Vec2 v) {
    std::string problem = rangeProblem(what, v.x);
    return problem.empty() ? rangeProblem(what, v.y) : problem;
}

// Box2D's own convex hull (gift wrapping, as b2PolygonShape::Set does it, in the same float
// steps): the number of hull points, or -1 when the walk does not close within Box2D's limit, as
// happens with points almost on one line (Box2D asserts then).
int box2dHull(const b2Vec2* ps, int n, b2Vec2* hull) {
    int i0 = 0;
    float x0 = ps[0].x;
    for (int i = 1; i < n; ++i) {
        const float x = ps[i].x;
        if (x > x0 || (x == x0 && ps[i].y < ps[i0].y)) {
            i0 = i;
            x0 = x;
        }
    }
    int m = 0;
    int ih = i0;
    for (;;) {
        if (m == b2_maxPolygonVertices) return -1;
        hull[m] = ps[ih];
        int ie = 0;
        for (int j = 1; j < n; ++j) {
            if (ie == ih) {
                ie = j;
                continue;
            }
            const b2Vec2 r = ps[ie] - ps[ih];
            const b2Vec2 v = ps[j] - ps[ih];
            const float c = b2Cross(r, v);
            if (c < 0.0f) ie = j;
            if (c == 0.0f && v.LengthSquared() > r.LengthSquared()) ie = j;
        }
        ++m;
        ih = ie;
        if (ie == i0) return m;
    }
}

}  // namespace

std::string PhShapeCheck::polygonProblem(const b2Vec2* points, int count) {
    if (!points || count < 3 || count > b2_maxPolygonVertices) {
        return "polygon has " + std::to_string(count) + " points (3 to " +
               std::to_string(b2_maxPolygonVertices) + " allowed)";
    }
    // Box2D merges points closer than half the linear slop.
    const float weld = 0.5f * b2_linearSlop;
    b2Vec2 unique[b2_maxPolygonVertices];
    int n = 0;
    for (int i = 0; i < count; ++i) {
        const std::string problem = rangeProblem("a point", points[i]);
        if (!problem.empty()) return "polygon: " + problem;
        bool distinct = true;
        for (int j = 0; j < n && distinct; ++j)
            distinct = b2DistanceSquared(points[i], unique[j]) >= weld * weld;
        if (distinct) unique[n++] = points[i];
    }
    if (n < 3)
        return "polygon has only " + std::to_string(n) + " distinct point" + (n == 1 ? "" : "s") +
               " (at least 3 needed)";
    b2Vec2 hull[b2_maxPolygonVertices];
    const int m = box2dHull(unique, n, hull);
    if (m < 0) return "polygon: Box2D cannot wrap these points (some lie almost on one line)";
    if (m < 3) return "polygon's points lie on one line";
    // As b2PolygonShape's centroid has it: triangles from the first point, which keeps round-off low.
    float area = 0.0f;
    for (int i = 1; i + 1 < m; ++i)
        area += 0.5f * b2Cross(hull[i] - hull[0], hull[i + 1] - hull[0]);
    if (area <= MIN_POLYGON_AREA) {
        std::ostringstream out;
        out << "polygon's area is near zero (" << area << " square metres; at least " << MIN_POLYGON_AREA
            << " needed)";
        return out.str();
    }
    return "";
}

std::string PhShapeCheck::boxProblem(float halfWidth, float halfHeight, b2Vec2 center) {
    for (const std::string& problem :
         {rangeProblem("box width", halfWidth), rangeProblem("box height", halfHeight),
          rangeProblem("box centre", center)}) {
        if (!problem.empty()) return problem;
    }
    if (halfWidth <= 0.0f || halfHeight <= 0.0f) {
        std::ostringstream out;
        out << "box of " << halfWidth << " x " << halfHeight << " m half extents (both must be above 0)";
        return out.str();
    }
    const b2Vec2 corners[4] = {
        center + b2Vec2(-halfWidth, -halfHeight), center + b2Vec2(halfWidth, -halfHeight),
        center + b2Vec2(halfWidth, halfHeight), center + b2Vec2(-halfWidth, halfHeight)};
    const std::string problem = polygonProblem(corners, 4);
    return problem.empty() ? "" : "box too small: " + problem;
}

std::string PhShapeCheck::circleProblem(float radius, b2Vec2 center) {
    for (const std::string& problem :
         {rangeProblem("circle radius", radius), rangeProblem("circle centre", center)}) {
        if (!problem.empty()) return problem;
    }
    if (radius < 0.0f) {
        std::ostringstream out;
        out << "circle radius is negative (" << radius << " m)";
        return out.str();
    }
    return "";
}

std::string PhShapeCheck::massProblem(const std::vector<b2Shape*>& shapes, float density) {
    // The steps of b2Body::ResetMassData, in its order and precision.
    const float d = density > 0.0f ? density : 1.0f;
    float mass = 0.0f, inertia = 0.0f;
    b2Vec2 center(0.0f, 0.0f);
    for (const b2Shape* shape : shapes) {
        b2MassData data;
        shape->ComputeMass(&data, d);
        mass += data.mass;
        center += data.mass * data.center;
        inertia += data.I;
    }
    if (!std::isfinite(mass) || !std::isfinite(inertia)) return "the body's mass is too large for Box2D";
    if (mass > 0.0f) center *= 1.0f / mass;
    if (inertia > 0.0f && !(inertia - mass * b2Dot(center, center) > 0.0f))
        return "shapes too small for their distance from the body's origin: Box2D cannot turn the body";
    return "";
}

}  // namespace KORVELAB3

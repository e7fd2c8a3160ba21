#include "debug/B2DebugRenderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/render/Primitives.h"

namespace KORVELAB3 {

namespace {

using platform::Color4F;
using platform::Vec2;

// Box2D's colours are pastel and some (the joints' greys) dark: scaled up so the strongest
// channel is full, every hue stays and stands out over a sprite.
Color4F bright(const b2Color& c) {
    // For example (0.5, 0.9, 0.5) becomes about (0.56, 1, 0.56). The incoming alpha is ignored and
    // the result is opaque.
    const float top = std::max({c.r, c.g, c.b});
    // Black has no channel to scale by and would divide by zero, so it is drawn white.
    if (top <= 0.0f) return Color4F(1, 1, 1, 1);
    return Color4F(c.r / top, c.g / top, c.b / top, 1);
}

Color4F fill(const b2Color& c) {
    Color4F f = bright(c);
    f.a = B2DebugRenderer::FILL_ALPHA;
    return f;
}

const Color4F kUnderStroke(0, 0, 0, 0.6f);

// One outline: a dark, wider stroke first so a bright line reads on light and dark pictures.
void stroke(const std::vector<Vec2>& points, bool closed, const b2Color& color) {
    // The dark pass must come first or it would cover the bright one. At widths of 4 and 2 it
    // shows as a margin of 1 point on each side.
    platform::draw::setColor(kUnderStroke);
    platform::draw::setLineWidth(B2DebugRenderer::UNDER_STROKE_WIDTH);
    platform::draw::polyline(points.data(), points.size(), closed);
    platform::draw::setColor(bright(color));
    platform::draw::setLineWidth(B2DebugRenderer::LINE_WIDTH);
    platform::draw::polyline(points.data(), points.size(), closed);
}

}  // namespace

void B2DebugRenderer::DrawPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) {
    // Also turns away negative counts, which the cast to size_t would make into an enormous
    // allocation.
    if (!vertices || vertexCount < 2) return;
    std::vector<Vec2> points(static_cast<size_t>(vertexCount));
    for (int32 i = 0; i < vertexCount; ++i)
        points[i] = Vec2(vertices[i].x * _ratio, vertices[i].y * _ratio);
    stroke(points, true, color);
}

void B2DebugRenderer::DrawSolidPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) {
    if (!vertices || vertexCount < 2) return;
    std::vector<Vec2> points(static_cast<size_t>(vertexCount));
    for (int32 i = 0; i < vertexCount; ++i)
        points[i] = Vec2(vertices[i].x * _ratio, vertices[i].y * _ratio);
    // Filled before the outline so that the translucent colour doesn't tint the line.
    platform::draw::solidPoly(points.data(), points.size(), fill(color));
    stroke(points, true, color);
}

void B2DebugRenderer::DrawCircle(const b2Vec2& center, float radius, const b2Color& color) {
    const Vec2 c(center.x * _ratio, center.y * _ratio);
    const float r = radius * _ratio;
    std::vector<Vec2> points(CIRCLE_SEGMENTS);
    for (unsigned i = 0; i < CIRCLE_SEGMENTS; ++i) {
        // Steps of 11.25 degrees. The index stops at 31, and the closed outline joins the last
        // point back to the first.
        const float a = 2 * b2_pi * static_cast<float>(i) / CIRCLE_SEGMENTS;
        points[i] = Vec2(c.x + r * std::cos(a), c.y + r * std::sin(a));
    }
    stroke(points, true, color);
}

void B2DebugRenderer::DrawSolidCircle(const b2Vec2& center, float radius, const b2Vec2& axis,
                                      const b2Color& color) {
    const Vec2 c(center.x * _ratio, center.y * _ratio);
    platform::draw::solidCircle(c, radius * _ratio, 0, CIRCLE_SEGMENTS, fill(color));
    // Takes the centre and radius in metres, since DrawCircle does its own scaling; passing c
    // would apply the ratio twice.
    DrawCircle(center, radius, color);
    // The radius line shows how the circle has turned.
    const b2Vec2 rim = center + radius * axis;
    DrawSegment(center, rim, color);
}

void B2DebugRenderer::DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& color) {
    stroke({Vec2(p1.x * _ratio, p1.y * _ratio), Vec2(p2.x * _ratio, p2.y * _ratio)}, false, color);
}

void B2DebugRenderer::DrawTransform(const b2Transform& xf) {
    const b2Vec2 xEnd = xf.p + AXIS_LENGTH * xf.q.GetXAxis();
    const b2Vec2 yEnd = xf.p + AXIS_LENGTH * xf.q.GetYAxis();
    const Vec2 origin(xf.p.x * _ratio, xf.p.y * _ratio);
    // Set explicitly because an earlier outline or command may have left another width. The axes
    // go without the dark under-stroke.
    platform::draw::setLineWidth(LINE_WIDTH);
    platform::draw::setColor(Color4F(1, 0, 0, 1));
    platform::draw::line(origin, Vec2(xEnd.x * _ratio, xEnd.y * _ratio));
    platform::draw::setColor(Color4F(0, 1, 0, 1));
    platform::draw::line(origin, Vec2(yEnd.x * _ratio, yEnd.y * _ratio));
}

void B2DebugRenderer::DrawPoint(const b2Vec2& p, float size, const b2Color& color) {
    platform::draw::setColor(bright(color));
    // Only the position is scaled by the ratio; the size is used as given.
    platform::draw::setPointSize(size);
    platform::draw::point(Vec2(p.x * _ratio, p.y * _ratio));
}

}  // namespace KORVELAB3

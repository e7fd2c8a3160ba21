#pragma once

#include <cstddef>

#include "platform/base/Types.h"

// Immediate-mode drawing for custom draw commands: each call transforms its points by the
// current renderer's model-view matrix and draws at once. Outside a running renderer it does
// nothing. State (colour, line width, point size, blend) persists until changed.
namespace platform::draw {

void setColor(Color4F color);
void setColor(Color4B color);
void setLineWidth(float width);  // in points
void setPointSize(float size);   // in points
void setBlendFunc(BlendFunc blend);
void resetState();  // white, width 1, point size 1, (source alpha, one minus source alpha)

void line(Vec2 from, Vec2 to);
void polyline(const Vec2* points, size_t count, bool closed);
void solidPoly(const Vec2* points, size_t count, Color4F fill);  // convex fill
void rect(Vec2 origin, Vec2 destination);
void solidRect(Vec2 origin, Vec2 destination, Color4F fill);
// `segments` straight pieces starting at `angle` radians; lineToCenter adds a radius line.
void circle(Vec2 center, float radius, float angle, unsigned segments, bool lineToCenter);
void solidCircle(Vec2 center, float radius, float angle, unsigned segments, Color4F fill);
void point(Vec2 p);
void points(const Vec2* points, size_t count);

}  // namespace platform::draw

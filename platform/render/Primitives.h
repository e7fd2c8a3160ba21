#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/base/Types.h"
#include "platform/render/Renderer.h"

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

// Circle outlines around the origin that are drawn every frame (the hazards' fields): the circle's
// corners and the triangles' indices are worked out once, and a draw only scales the corners by
// each radius and the model-view, all rings in one call. Drawn as circle() draws them, to the
// pixel; nothing is allocated per draw, and rings drawn again unchanged under the same model-view
// reuse their vertices.
class Rings {
public:
    struct Ring {
        float radius;  // no ring when not above 0
        Color4B color;
        bool operator==(const Ring& o) const { return radius == o.radius && color == o.color; }
    };

    // Room for `maxRings` rings of `segments` pieces starting at `angle` radians.
    Rings(size_t maxRings, float angle, unsigned segments);

    // Draws up to maxRings rings, in order, at the current line width and blend.
    void draw(const Ring* rings, size_t count);

private:
    std::vector<Vec2> _unit;  // the corners of a circle of radius 1
    std::vector<Ring> _last;
    std::vector<Vec2> _corners;
    std::vector<Vertex> _vertices;
    std::vector<uint16_t> _indices;
    size_t _maxRings;
    Transform _lastMatrix;
    float _lastWidth = -1;
    bool _valid = false;
};

}  // namespace platform::draw

#pragma once

#include "platform/base/Types.h"
#include "platform/render/Primitives.h"

namespace ZENTOVALE {

// The faint edge of a field, as asteroids' gravity and aliens' push both draw it: RING_COUNT pairs
// of rings a little apart inside the radius, fading towards the centre. Built once: the edge never
// changes. The fields' moving rings share its line, start angle and segments.
class FieldEdge {
public:
    static constexpr int RING_COUNT = 5;
    static constexpr float RING_SPACING = 2.34f;  // points between rings
    static constexpr float LINE_WIDTH = 3.0f;
    static constexpr float START_ANGLE = 1.5707964f;  // radians: the circles start at the top
    static constexpr unsigned SEGMENTS = 50;

    // Pair i (1 to RING_COUNT) has alpha `alpha - alphaStep * i`.
    FieldEdge(float radius, platform::Color3B colour, int alpha, int alphaStep);

    // At the current blend, in LINE_WIDTH.
    void draw();
    // The innermost pair's colour.
    platform::Color4B innermostColour() const { return _rings[2 * RING_COUNT - 1].color; }

private:
    platform::draw::Rings::Ring _rings[2 * RING_COUNT];
    platform::draw::Rings _drawn;
};

}  // namespace ZENTOVALE

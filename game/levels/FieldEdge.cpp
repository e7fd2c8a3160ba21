#include "game/levels/FieldEdge.h"

namespace ZENTOVALE {

FieldEdge::FieldEdge(float radius, platform::Color3B colour, int alpha, int alphaStep)
    : _drawn(2 * RING_COUNT, START_ANGLE, SEGMENTS) {
    // A ring of a tiny field has shrunk to nothing and is not drawn.
    for (int i = 1; i <= RING_COUNT; ++i) {
        const platform::Color4B ringColour(colour, static_cast<uint8_t>(alpha - alphaStep * i));
        _rings[2 * i - 2] = {radius - RING_SPACING * static_cast<float>(i), ringColour};
        _rings[2 * i - 1] = {static_cast<float>(static_cast<double>(radius) - (2.34 - 0.1 * i)), ringColour};
    }
}

void FieldEdge::draw() {
    platform::draw::setLineWidth(LINE_WIDTH);
    _drawn.draw(_rings, 2 * RING_COUNT);
}

}  // namespace ZENTOVALE

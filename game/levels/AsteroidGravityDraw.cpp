#include "game/levels/AsteroidGravityDraw.h"

#include "game/play/PlayContext.h"
#include "platform/render/Primitives.h"

namespace ZENTOVALE {

namespace {

constexpr float kLineWidth = 3.0f;
constexpr float kStartAngle = 1.5707964f;  // radians: the circles start at the top
constexpr unsigned kSegments = 50;

}  // namespace

AsteroidGravityDraw::AsteroidGravityDraw(float radius)
    : _radius(radius),
      _pulseRadius(radius),
      _staticRings(2 * RING_COUNT, kStartAngle, kSegments),
      _pulseRing(1, kStartAngle, kSegments) {
    // Pairs of rings a little apart, fading out towards the inside; a ring that has shrunk to
    // nothing is not drawn.
    for (int i = 1; i <= RING_COUNT; ++i) {
        const platform::Color4B color(_ringColor, static_cast<uint8_t>(90 - 18 * i));
        _rings[2 * i - 2] = {_radius - RING_SPACING * static_cast<float>(i), color};
        _rings[2 * i - 1] = {static_cast<float>(static_cast<double>(_radius) - (2.34 - 0.1 * i)), color};
    }
}

void AsteroidGravityDraw::paint() {
    platform::draw::setBlendFunc(platform::BlendFunc::ALPHA_NON_PREMULTIPLIED);
    platform::draw::setLineWidth(kLineWidth);
    _staticRings.draw(_rings, 2 * RING_COUNT);

    if (PlayContext::status != GameStatus::STATUS_PAUSED) {
        _phase += PHASE_STEP;
        _pulseRadius = _radius - RING_SPACING * _phase;
        _pulseAlpha = 30.0f - 0.5f * _phase;
    }
    if (_phase > PHASE_END) _phase = 0.0f;

    if (_pulseAlpha > 0.0f) {
        const platform::draw::Rings::Ring pulse{
            _pulseRadius, platform::Color4B(_pulseColor, static_cast<uint8_t>(_pulseAlpha))};
        _pulseRing.draw(&pulse, 1);
    }

    platform::draw::setLineWidth(1.0f);
    platform::draw::setBlendFunc(platform::BlendFunc::ALPHA_PREMULTIPLIED);
}

}  // namespace ZENTOVALE

/*
 * Paints the fixed rings first, then one pulse whose radius and alpha both follow from a phase
 * that advances once per unpaused paint, so its speed depends on the frame rate. Line width and
 * blend mode are set on entry and put to 1 and premultiplied alpha at the end.
 */
#include "game/levels/AsteroidGravityDraw.h"

#include "game/play/GameScene.h"
#include "platform/render/Primitives.h"

namespace ZENTOVALE {

namespace {

constexpr float kLineWidth = 3.0f;
constexpr float kStartAngle = 90.0f;
constexpr unsigned kSegments = 50;

// An outline circle in the given colour; nothing for a circle that has shrunk to nothing.
void ring(float radius, platform::Color3B color, uint8_t alpha) {
    if (!(radius > 0.0f)) return;
    platform::draw::setColor(platform::Color4B(color.r, color.g, color.b, alpha));
    platform::draw::circle(platform::Vec2(0, 0), radius, kStartAngle, kSegments, false);
}

}  // namespace

AsteroidGravityDraw::AsteroidGravityDraw(float radius) : _radius(radius), _pulseRadius(radius) {}

void AsteroidGravityDraw::paint() {
    platform::draw::setBlendFunc(platform::BlendFunc::ALPHA_NON_PREMULTIPLIED);
    platform::draw::setLineWidth(kLineWidth);

    // Pairs of rings a little apart, fading out towards the inside.
    for (int i = 1; i <= RING_COUNT; ++i) {
        // Alpha runs from 72 at i = 1 down to 0 at i = 5.
        const auto alpha = static_cast<uint8_t>(90 - 18 * i);
        ring(_radius - RING_SPACING * static_cast<float>(i), _ringColor, alpha);
        // These stay close to the edge: 2.24 points inside it at i = 1, 1.84 at i = 5.
        ring(static_cast<float>(static_cast<double>(_radius) - (2.34 - 0.1 * i)), _ringColor, alpha);
    }

    if (GameScene::status != GameStatus::STATUS_PAUSED) {
        _phase += PHASE_STEP;
        // With radius 100, phase 10 gives a pulse radius of 76.6 and an alpha of 25.
        _pulseRadius = _radius - RING_SPACING * _phase;
        _pulseAlpha = 30.0f - 0.5f * _phase;
    }
    if (_phase > PHASE_END) _phase = 0.0f;

    if (_pulseAlpha > 0.0f) {
        platform::draw::setLineWidth(kLineWidth);
        ring(_pulseRadius, _pulseColor, static_cast<uint8_t>(_pulseAlpha));
    }

    platform::draw::setLineWidth(1.0f);
    platform::draw::setBlendFunc(platform::BlendFunc::ALPHA_PREMULTIPLIED);
}

}  // namespace ZENTOVALE

#include "game/levels/AsteroidGravityDraw.h"

#include "game/play/PlayContext.h"
#include "platform/render/Primitives.h"

namespace ZENTOVALE {

AsteroidGravityDraw::AsteroidGravityDraw(float radius)
    : _radius(radius),
      _pulseRadius(radius),
      _edge(radius, _ringColor, 90, 18),
      _pulseRing(1, FieldEdge::START_ANGLE, FieldEdge::SEGMENTS) {}

void AsteroidGravityDraw::paint() {
    platform::draw::setBlendFunc(platform::BlendFunc::ALPHA_NON_PREMULTIPLIED);
    _edge.draw();

    if (PlayContext::status != GameStatus::STATUS_PAUSED) {
        _phase += PHASE_STEP;
        _pulseRadius = _radius - FieldEdge::RING_SPACING * _phase;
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

#pragma once

#include "framework/physics/Draw.h"
#include "game/levels/FieldEdge.h"
#include "platform/base/Types.h"
#include "platform/render/Primitives.h"

namespace ZENTOVALE {

// The rings of an asteroid's gravity field: five faint pairs of static rings at its edge and a pulse that
// runs inward from the edge and fades, then starts again. Drawn around its own origin; the pulse
// stands still while the game is paused.
class AsteroidGravityDraw : public KORVELAB3::Draw {
public:
    static constexpr float PHASE_STEP = 0.15f;  // pulse progress per frame
    static constexpr float PHASE_END = 20.0f;   // the pulse restarts past this

    // Radius in points.
    explicit AsteroidGravityDraw(float radius);

    void paint() override;

    float getRadius() const { return _radius; }
    float getPhase() const { return _phase; }
    float getPulseRadius() const { return _pulseRadius; }
    float getPulseAlpha() const { return _pulseAlpha; }
    platform::Color3B getRingColor() const { return _ringColor; }
    platform::Color3B getPulseColor() const { return _pulseColor; }

private:
    float _phase = 0.0f;
    float _radius;
    platform::Color3B _ringColor{95, 70, 150};
    platform::Color3B _pulseColor{163, 73, 164};
    float _pulseRadius;
    float _pulseAlpha = 0.0f;
    FieldEdge _edge;
    platform::draw::Rings _pulseRing;
};

}  // namespace ZENTOVALE

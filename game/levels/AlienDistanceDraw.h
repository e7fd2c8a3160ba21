#pragma once

#include "framework/physics/Draw.h"
#include "game/levels/FieldEdge.h"
#include "platform/base/Types.h"
#include "platform/render/Primitives.h"

namespace ZENTOVALE {

// The look of an alien's repelling field: five faint pairs of rings at its edge, and, while something is
// inside, a green wave (and a second one behind it) running outward from the alien past the edge.
// Each wave cycle plays the force-field sound once at its start. Drawn around its own origin; the
// waves stand still while the game is paused.
class AlienDistanceDraw : public KORVELAB3::Draw {
public:
    static constexpr float WAVE_SPEED = 80.0f;  // the wave grows by radius / 80 a frame
    static constexpr float TRAILING_SPEED = 70.0f;
    static constexpr double WAVE_END = 1.1;  // the cycle ends past 1.1 x radius (in double)
    static constexpr float TRAILING_START = 0.1f;

    // Radius in points.
    explicit AlienDistanceDraw(float radius);

    // Something is in the field: a wave runs (a running one goes on).
    void activeEffect(bool active) { _active = active; }
    bool isActive() const { return _active; }
    bool isSoundArmed() const { return _soundArmed; }
    float getRadius() const { return _radius; }
    float getWave() const { return _wave; }
    float getTrailingWave() const { return _trailingWave; }

    void paint() override;

private:
    bool _soundArmed = true;
    bool _active = false;
    float _radius;
    float _wave = 0.0f;
    float _trailingWave = 0.0f;
    platform::Color3B _ringColour{50, 255, 50};
    platform::Color4B _waveColour{50, 255, 50, 45};
    FieldEdge _edge;
    platform::draw::Rings _waves;
};

}  // namespace ZENTOVALE

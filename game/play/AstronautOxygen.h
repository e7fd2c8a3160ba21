#pragma once

#include <memory>

#include <box2d/box2d.h>

#include "framework/physics/PhParticle.h"
#include "platform/base/Ref.h"

namespace KORVELAB3 {
class PhWorld;
}

namespace ZENTOVALE {

// One oxygen bubble rising from an astronaut's helmet; 40 of them make the stream.
class AstronautOxygen : public KORVELAB3::PhParticle {
public:
    static constexpr int LIFE = 60;

    // Its first life is a random whole number of ticks below 60, so the bubbles are staggered.
    AstronautOxygen(KORVELAB3::PhWorld* world, KORVELAB3::PhElement* source);

    void setForce(float force) { _force = force; }
    float getForce() const { return _force; }
    void refresh() override;
    void initialState() override;

private:
    platform::RefPtr<KORVELAB3::PhElement> _source;
    float _force = 0.0f;
    std::weak_ptr<const void> _worldLife;
    b2CircleShape _circle;
};

}  // namespace ZENTOVALE

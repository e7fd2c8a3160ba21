#pragma once

#include <box2d/box2d.h>

#include "framework/physics/PhElement.h"
#include "platform/base/Ref.h"
#include "platform/base/Types.h"

namespace KORVELAB3 {
class PhElementDef;
class PhWorld;
}  // namespace KORVELAB3

namespace platform {
class ParticleSystem;
}

namespace ZENTOVALE {

class HookGun;

// The player's base: carries the hook gun, floats slowly about where it was placed, shows an engine
// flame, and saves every astronaut part that touches it. Each step it also asks the level whether
// the last astronaut is aboard.
//
// It holds one reference to its gun, which holds the rope and the hook.
class SpaceShip : public KORVELAB3::PhElement {
public:
    static constexpr float ANCHOR_RADIUS = 5.0f;  // points
    static constexpr float DRIFT_SPEED = 0.04f;   // metres per second, at most
    static constexpr float DRIFT_SPIN = 0.02f;    // radians per second, at most

    SpaceShip(KORVELAB3::PhWorld* world, KORVELAB3::PhElementDef* definition);
    ~SpaceShip() override;

    void step() override;
    KORVELAB3::Type getType() override { return KORVELAB3::Type::SPACESHIP; }

    // Places the body (points, screen offset added) and floats the ship about that place.
    virtual void setBodyPosition(platform::Vec2 position);
    using KORVELAB3::PhElement::setBodyPosition;
    // Where the ship floats about, in physics-layer points (the screen offset included).
    platform::Vec2 getDriftAnchor() const { return _anchor; }

    // Creates the gun, places it 20 points along the ship's y axis, pins it and docks the hook.
    void initSpaceShip();
    // The flame behind the ship, on the ship's sprite.
    void engineEffect();
    void pauseParticleEffects();
    void resumeParticleEffects();
    platform::ParticleSystem* getEngineFlame() const { return _flame.get(); }

    HookGun* getHookGun() const { return _hookGun.get(); }

private:
    platform::RefPtr<platform::ParticleSystem> _flame;
    platform::Vec2 _anchor;
    bool _anchorSet = false;
    platform::RefPtr<HookGun> _hookGun;
    KORVELAB3::PhWorld* _world;
};

}  // namespace ZENTOVALE

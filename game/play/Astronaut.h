#pragma once

#include <memory>
#include <vector>

#include <box2d/box2d.h>

#include "framework/physics/PhElement.h"
#include "framework/services/SoundManagerConfig.h"
#include "game/play/AstronautPart.h"
#include "game/play/LossReason.h"
#include "platform/base/Ref.h"

namespace KORVELAB3 {
class PhParticleManager;
class PhWorld;
}  // namespace KORVELAB3

namespace ZENTOVALE {

class AstronautProximitySensor;
class HookTip;

// A person to rescue: a two-part rag doll (body and head joined at the neck) with a limited supply
// of oxygen shown as bubbles. It panics when the supply runs low, dies when it runs out, when it
// drifts too far off screen unhooked, or in a laser; it is saved when a part touches the ship.
//
// The astronaut is the controller; its parts, sensor and bubbles are elements of their own. It
// holds one reference to each and to every hook tip gripping it, and lets go of them when it goes
// (the world destroys their bodies and joints).
class Astronaut : public KORVELAB3::PhElement {
public:
    static constexpr int STEPS_PER_SECOND = 60;
    static constexpr int PANIC_OXYGEN = 219;  // steps of oxygen left when the panic starts
    static constexpr int BUBBLES = 40;
    static constexpr float OFF_SCREEN_MARGIN = 100.0f;  // points
    static constexpr int JOLT_INTERVAL = 30;
    static constexpr float JOLT_SPEED = 10.0f;  // metres per second of velocity change
    static constexpr float NECK_LIMIT = 0.174533f;
    // The most oxygen an astronaut takes: a day, far beyond any level.
    static constexpr int MAX_OXYGEN_SECONDS = 86400;

    // Creates the body and head from "astronaut_body.xml" and "astronaut_head.xml". If either
    // definition does not load, both parts are null: such an astronaut is not placed.
    explicit Astronaut(KORVELAB3::PhWorld* world);
    ~Astronaut() override;

    bool hasParts() const { return _body && _head; }

    // Where the body shows in the visible area (the level's layer moves with the window's width),
    // and how far beyond the nearest visible edge that is (0 or less: on screen). Unhooked, it is
    // lost past OFF_SCREEN_MARGIN.
    platform::Vec2 visiblePosition() const;
    float beyondVisibleEdge() const;

    // Seconds of oxygen; 0 leaves the supply off (the astronaut never suffocates). Below 0 is read as
    // 0 and more than MAX_OXYGEN_SECONDS as that.
    void setOxygen(int seconds);
    int getOxygen() const { return _oxygen; }
    int getFullOxygen() const { return _fullOxygen; }
    bool isOxygenEnabled() const { return _oxygenEnabled; }

    // Adds the parts, the sensor, the neck and the bubbles to the world.
    void initAstronaut();
    void step() override;

    void saveAstronaut();
    void saveEffectFinished();
    // The reason goes to the game-over scene; a death without one shows none there.
    void die(LossReason reason = LossReason::UNKNOWN);
    void laserDie();
    void lostInSpace();

    void setHookedAstronaut(bool hooked) { _hooked = hooked; }
    bool isHooked() const { return _hooked; }
    void addHookTip(HookTip* tip);
    const std::vector<platform::RefPtr<HookTip>>& getHookTips() const { return _tips; }
    bool isSaved() const { return _saved; }
    bool isDead() const { return _dead; }
    bool isPanicking() const { return _panicking; }

    void desactiveProximitySensor();
    // Collision group -1 for both parts, and both stopped.
    void stopPartForces();

    AstronautPart* getHead() const { return _head.get(); }
    AstronautPart* getAstronautBody() const { return _body.get(); }
    AstronautProximitySensor* getProximitySensor() const { return _sensor.get(); }
    KORVELAB3::PhParticleManager* getOxygenBubbles() const { return _bubbles.get(); }
    b2RevoluteJoint* getNeck();

    // One of the voices, at most once a second.
    void playRandomEffect();

private:
    bool worldAlive() const;
    void pauseOxigenEffect();
    void lessOxygen();
    void soundEffects();
    void panic();
    void laserDieFinish1();
    void laserDieFinish2();
    void stopBubbles();
    void removeFromLevel();
    platform::Vec2 bodyScreenPosition() const;

    platform::RefPtr<AstronautPart> _body;
    platform::RefPtr<AstronautPart> _head;
    b2RevoluteJoint* _neck = nullptr;
    platform::RefPtr<AstronautProximitySensor> _sensor;
    platform::RefPtr<KORVELAB3::PhParticleManager> _bubbles;
    bool _oxygenEnabled = false;
    int _oxygen = 0;
    int _fullOxygen = 0;
    bool _panicking = false;
    int _panicCountdown = 1;
    std::vector<KORVELAB3::Effect> _voices;
    bool _voiceReady = true;
    int _joltCountdown = 1;
    b2Vec2 _lastVelocity{0.0f, 0.0f};
    bool _hooked = false;
    bool _saved = false;
    bool _dead = false;
    bool _laserDeathStarted = false;
    std::vector<platform::RefPtr<HookTip>> _tips;
    KORVELAB3::PhWorld* _world;
    std::weak_ptr<const void> _worldLife;
};

}  // namespace ZENTOVALE

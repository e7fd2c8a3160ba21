#pragma once

#include <box2d/box2d.h>

#include "framework/physics/PhElement.h"
#include "platform/base/Ref.h"

namespace KORVELAB3 {
class PhWorld;
}

namespace ZENTOVALE {

class Hook;
class Rope;

// The small gun pinned to the spaceship: it aims and fires the hook, pays the rope out while the
// hook flies, reels it in one segment per call and docks the hook again. It is the only object
// that changes the rope's length.
//
// It holds one reference each to its rope and its hook and lets go of them (rope first) when it
// goes; the world's layer holds references of its own.
class HookGun : public KORVELAB3::PhElement {
public:
    // Pay-out thresholds: the minimum pull on the hook-end link for a new segment. The controls
    // raise it while a finger is down and lower it when the finger lifts.
    static constexpr float MAX_FORCE = 0.8f;
    static constexpr float MIN_FORCE = 0.0003f;
    static constexpr int SEGMENT_LIMIT = 60;       // the count is compared before adding: at most 61
    static constexpr float SEGMENT_SIZE = 6.0f;    // points
    static constexpr float SLACK_TENSION = 0.21f;  // metres of mean link distance
    static constexpr float SLOW_SPEED = 2.0f;      // metres per second at the gun end
    static constexpr float SHOT_FORCE = 100.0f;

    explicit HookGun(KORVELAB3::PhWorld* world);
    ~HookGun() override;

    // Creates the hook (added to the world), then the rope, pinned to the gun at (0.375, 0).
    void initHookGun();
    // Pins the gun to the carrier at carrier-local (0, 0.625).
    void fixHookGun(KORVELAB3::PhElement* carrier);
    // Only while docked.
    void setHookGunAngle(b2Vec2 direction);
    void maxForce() { _payOutThreshold = MAX_FORCE; }
    void minForce() { _payOutThreshold = MIN_FORCE; }
    // Fires the docked hook along direction with a strength of 0 to 10.
    void shoot(b2Vec2 direction, float force);
    // One reel-in step; with one segment left it docks the hook.
    void retractRope() { retractRope(true); }
    void retractRope(bool playSound);
    void lockHook();
    void unlockHook();
    bool wasRetract() const { return _docked; }
    Hook* getHook() const { return _hook.get(); }
    Rope* getRope() const { return _rope.get(); }
    int getSegmentCount() const { return _segmentCount; }
    // Shots fired so far (the trail of the last one starts again at each).
    unsigned getShotCount() const { return _shots; }
    float getPayOutThreshold() const { return _payOutThreshold; }
    b2WeldJoint* getDockWeld();

    void step() override;

private:
    bool worldAlive() const;

    b2WeldJoint* _dockWeld = nullptr;
    float _payOutThreshold = MAX_FORCE;
    int _segmentCount = 1;
    int _segmentLimit = SEGMENT_LIMIT;
    bool _docked = false;
    unsigned _shots = 0;
    platform::RefPtr<Hook> _hook;
    platform::RefPtr<Rope> _rope;  // after the hook: it goes first
    KORVELAB3::PhWorld* _world;
    std::weak_ptr<const void> _worldLife;
    b2PolygonShape _shape;
};

}  // namespace ZENTOVALE

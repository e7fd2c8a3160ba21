#include "game/play/HookGun.h"
#include "game/GameFiles.h"

#include <cmath>

#include "framework/physics/PhWorld.h"
#include "framework/services/AchievementManager.h"
#include "framework/services/SoundManager.h"
#include "game/play/Hook.h"
#include "game/play/PlayContext.h"
#include "game/play/PlayEvents.h"
#include "game/play/Rope.h"
#include "game/play/RopePart.h"

using namespace KORVELAB3;

namespace ZENTOVALE {

namespace {
const b2Vec2 kRopeAnchorOnGun(0.375f, 0.0f);     // 12 points along the gun's x axis
const b2Vec2 kRopeAnchorOnHook(0.34375f, 0.0f);  // 11 points
const b2Vec2 kGunAnchorOnCarrier(0.0f, 0.625f);  // 20 points along the carrier's y axis

void putToSleep(PhElement* element) {
    // SetAwake(false) also clears the sleep time, both velocities, the force and the torque.
    if (element) element->awakeBody(false);
}
}  // namespace

HookGun::HookGun(PhWorld* world) : PhElement(files::HOOK_GUN_PNG), _world(world) {
    // The raw pointer can't tell whether the world still exists; the token expires with it, which
    // is what worldAlive checks.
    if (_world) _worldLife = _world->getLifeToken();
    setBodyType(b2_dynamicBody);
    setDensity(2.0f);
    setFilterGroup(-1);
    // Contacts and joints can't turn the gun, so its angle changes only when it is set directly,
    // as setHookGunAngle does.
    fixedRotation(true);
    awakeBody(true);
    // These are half extents: the box is 0.0625 m wide, 2 points, and at density 2 weighs about
    // 0.008 kg.
    _shape.SetAsBox(0.03125f, 0.03125f);
    addShape(&_shape);
}

HookGun::~HookGun() {
    // The rope's segments point at the gun and the hook: the rope lets go first (and its
    // reference goes first too, being declared after the hook's).
    if (_rope) _rope->dispose();
    if (_hook) _hook->dispose();
}

bool HookGun::worldAlive() const {
    return _world && !_worldLife.expired();
}

b2WeldJoint* HookGun::getDockWeld() {
    // Box2D destroys a body's joints along with the body, so the stored pointer would dangle once
    // the world or either body is gone. Ask here rather than reading _dockWeld.
    if (_dockWeld && (!worldAlive() || !getBody() || !_hook || !_hook->getBody())) _dockWeld = nullptr;
    return _dockWeld;
}

void HookGun::initHookGun() {
    if (!worldAlive() || !getBody() || _hook) return;
    _hook = platform::makeRef<Hook>(_world);
    _world->addPhElement(_hook, 6);
    _hook->initHook();
    _hook->setBodyPosition(getBody()->GetPosition());

    _rope = platform::makeRef<Rope>(_world);
    _rope->setRopePartSize(SEGMENT_SIZE);
    _rope->initRope(getBody()->GetTransform());
    _rope->lockA(this, kRopeAnchorOnGun);
}

void HookGun::fixHookGun(PhElement* carrier) {
    if (!carrier || !getBody() || !carrier->getBody()) return;
    b2RevoluteJointDef def;
    def.localAnchorA.SetZero();
    def.localAnchorB = kGunAnchorOnCarrier;
    def.enableLimit = false;
    def.enableMotor = false;
    def.collideConnected = false;
    createRevoluteJoint(carrier, def);
}

void HookGun::setHookGunAngle(b2Vec2 direction) {
    if (!_docked || !getBody()) return;
    // Only the direction counts, not its length: (0, 2) gives a quarter turn, and (0, 0) gives
    // angle 0.
    getBody()->SetTransform(getBody()->GetPosition(), std::atan2(direction.y, direction.x));
}

// --- docking --------------------------------------------------------------------------------------

void HookGun::lockHook() {
    if (getDockWeld() || !_hook || !_hook->getBody() || !getBody()) return;
    putToSleep(_hook);
    b2WeldJointDef def;
    def.localAnchorA.SetZero();
    def.localAnchorB.SetZero();
    def.referenceAngle = 0.0f;
    def.stiffness = 0.0f;  // 0 Hz: rigid
    def.damping = 0.0f;
    def.collideConnected = false;
    _dockWeld = _hook->createWeldJoint(this, def);
}

void HookGun::unlockHook() {
    if (b2WeldJoint* weld = getDockWeld()) {
        destroyJoint(weld);
        _dockWeld = nullptr;
        if (_rope) _rope->enableDraw();
    }
}

// --- firing and reeling ---------------------------------------------------------------------------

void HookGun::shoot(b2Vec2 direction, float force) {
    if (!_docked || !_hook || !_hook->getBody() || !_rope) return;
    SoundManager::playEffect(Effect::FXShoot);
    _rope->lockB(_hook, kRopeAnchorOnHook);
    unlockHook();

    const float length = direction.Length();
    if (length >= b2_epsilon) direction *= 1.0f / length;

    // The push uses the mass from before the claw gets heavy again, so a launch after a grip
    // (light claw) is slower.
    b2Body* body = _hook->getBody();
    const float mass = body->GetMass();
    _hook->moreDensity();
    putToSleep(_hook);
    if (body->GetType() == b2_dynamicBody) {
        body->SetAwake(true);
        body->ApplyForceToCenter(SHOT_FORCE * force * mass * direction, true);
    }

    _docked = false;
    ++_shots;
    _hook->setConnectedInHookGun(false);
    AchievementManager::increment(Acvt::SHOTS_1);
    AchievementManager::increment(Acvt::SHOTS_2);
    AchievementManager::increment(Acvt::SHOTS_3);
    AchievementManager::increment(Acvt::SHOTS_4);
    if (PlayContext* play = PlayContext::current()) play->events().shotFired();
}

void HookGun::retractRope(bool playSound) {
    if (!_rope || !_hook) return;
    if (_segmentCount > 1) {
        _segmentCount = _rope->removeRopePart();
        return;
    }
    lockHook();
    _rope->unLockB();
    _docked = true;
    _hook->setConnectedInHookGun(true);
    if (PlayContext* play = PlayContext::current()) play->events().hookDocked();
    if (playSound) SoundManager::playEffect(Effect::FXRetractedRope);
}

void HookGun::step() {
    if (!_rope || !_hook || !getBody()) return;

    if (_segmentCount <= _segmentLimit) {
        RopePart* hookEnd = _rope->getRopePartB();
        RopePart* gunEnd = _rope->getRopePartA();
        if (hookEnd && gunEnd && gunEnd->getBody()) {
            const float pull = hookEnd->getForceJointA();
            const float stretch = _rope->getRopeTension();
            const float speed = gunEnd->getBody()->GetLinearVelocity().Length();
            // The rope may grow while it is slack, or while its gun end moves slowly and the
            // threshold is at its minimum. Even then the hook must be out and its pull above the
            // threshold, and at most one segment is added per step.
            const bool mayGrow =
                stretch < SLACK_TENSION || (speed < SLOW_SPEED && _payOutThreshold == MIN_FORCE);
            if (mayGrow && !_docked && pull > _payOutThreshold) _segmentCount = _rope->addRopePart();
        }
    }

    if (_segmentCount <= 1 && _docked && _hook->getBody()) {
        _rope->disableDraw();
        b2Body* hook = _hook->getBody();
        const b2Rot q = hook->GetTransform().q;
        // Snaps the docked hook back onto the gun but keeps its heading. Rebuilding the angle from
        // sine and cosine drops full turns: 7 radians become about 0.72.
        hook->SetTransform(getBody()->GetPosition(), std::atan2(q.s, q.c));
        putToSleep(_hook);
    }
}

}  // namespace ZENTOVALE

#include "game/play/SpaceShip.h"

#include "framework/physics/GameMath.h"
#include "framework/physics/PhWorld.h"
#include "framework/services/AchievementManager.h"
#include "game/levels/Level.h"
#include "game/play/Astronaut.h"
#include "game/play/AstronautPart.h"
#include "game/play/Hook.h"
#include "game/play/HookGun.h"
#include "game/play/PlayContext.h"
#include "platform/scene/ParticleSystem.h"

using namespace KORVELAB3;

namespace ZENTOVALE {

namespace {
constexpr float kPointsPerMetre = 32.0f;
const b2Vec2 kGunMount(0.0f, 0.625f);  // ship-local, metres

platform::Vec2 toPoints(b2Vec2 metres) {
    return platform::Vec2(metres.x * kPointsPerMetre, metres.y * kPointsPerMetre);
}
}  // namespace

SpaceShip::SpaceShip(PhWorld* world, PhElementDef* definition) : PhElement(definition), _world(world) {}

// Defined here because the header only forward-declares the gun and the flame, and releasing them
// needs their full types.
SpaceShip::~SpaceShip() = default;

void SpaceShip::setBodyPosition(platform::Vec2 position) {
    PhElement::setBodyPosition(position);
    // The sprite follows the body, which carries the screen offset; so does the anchor, or on a
    // wide screen the ship would sit away from it and only tremble.
    _anchor = platform::Vec2(position.x + GameMath::getScreenOffSet(), position.y);
    _anchorSet = true;
}

void SpaceShip::initSpaceShip() {
    if (!_world || !getBody() || _hookGun) return;
    if (!_anchorSet) {
        _anchor = toPoints(getBody()->GetPosition());
        _anchorSet = true;
    }
    _hookGun = platform::makeRef<HookGun>(_world);
    _world->addPhElement(_hookGun);
    b2Body* gun = _hookGun->getBody();
    gun->SetTransform(getBody()->GetWorldPoint(kGunMount), gun->GetAngle());

    _hookGun->initHookGun();
    _hookGun->fixHookGun(this);
    _hookGun->retractRope(false);

    const float angle = getBody()->GetAngle() + b2_pi / 2.0f;
    _hookGun->setBodyRotation(angle);
    if (Hook* hook = _hookGun->getHook()) hook->setBodyRotation(angle);
}

void SpaceShip::engineEffect() {
    platform::Sprite* sprite = getSprite();
    // An existing flame is kept, so repeated calls do not stack emitters on the sprite.
    if (!sprite || _flame) return;
    _flame = platform::ParticleSystem::createFire();
    _flame->setEmissionRate(200.0f);
    _flame->setStartSize(40.0f);
    _flame->setEndSize(5.0f);  // the emitter runs in gravity mode only
    _flame->setSpeed(20.0f);
    _flame->setLife(0.8f);
    _flame->setAngle(260.0f);
    _flame->setScale(0.75f);
    _flame->setPosition(platform::Vec2(58.0f, 10.0f));
    _flame->setStartColor(platform::Color4F(20.0f, 20.0f, 250.0f, 0.0f));
    sprite->addChild(_flame, -1);
}

void SpaceShip::pauseParticleEffects() {
    // The flame is paused, not removed, so resumeParticleEffects carries on with the same one.
    if (_flame) _flame->getScheduler().pauseTarget(_flame.get());
}

void SpaceShip::resumeParticleEffects() {
    if (_flame) _flame->getScheduler().resumeTarget(_flame.get());
}

void SpaceShip::step() {
    if (!getBody()) return;

    // Rescue: one part a step.
    if (auto* part = static_cast<AstronautPart*>(getCollidePhElement(Type::ASTRONAUT_PART))) {
        if (Astronaut* astronaut = part->getAstronaut()) {
            astronaut->saveAstronaut();
            if (!astronaut->isHooked()) AchievementManager::unlock(Acvt::UNHOOKED_RESCUE);
        }
    }

    if (PlayContext* play = PlayContext::current()) {
        if (Level* level = play->getCurrentLevel()) level->levelClear();
    }

    // Drift: float about the anchor, turning back whenever the ship strays past 5 points.
    b2Body* body = getBody();
    const platform::Vec2 at = getSprite() ? getSprite()->getPosition() : toPoints(body->GetPosition());
    const float d = GameMath::distance(at, _anchor);
    const float spin = body->GetAngularVelocity();
    if (d <= ANCHOR_RADIUS && spin != 0.0f) return;
    const b2Vec2 v = body->GetLinearVelocity();
    const float rx = GameMath::random(DRIFT_SPEED);
    const float vx = v.x > 0.0f ? -rx : rx;
    const float ry = GameMath::random(DRIFT_SPEED);
    const float vy = v.y > 0.0f ? -ry : ry;
    const float s = GameMath::random(DRIFT_SPIN);
    const float w = spin > 0.0f ? -s : s;
    setAngularVelocity(w);
    setLinearVelocity(b2Vec2(vx, vy));
}

}  // namespace ZENTOVALE

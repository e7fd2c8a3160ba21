#include "game/levels/Asteroid.h"

#include <cmath>
#include <limits>

#include "framework/physics/PhWorld.h"
#include "framework/services/SoundManager.h"
#include "game/levels/AsteroidGravityDraw.h"
#include "game/levels/AsteroidGravitySensor.h"

using namespace KORVELAB3;

namespace ZENTOVALE {

namespace {

float finiteOrZero(float value) {
    return std::isfinite(value) ? value : 0.0f;
}

}  // namespace

Asteroid::Asteroid(PhWorld* world, PhElementDef* definition)
    : PhElement(definition), _sensor(platform::makeRef<AsteroidGravitySensor>()), _world(world) {}

Asteroid::~Asteroid() = default;

void Asteroid::setKinematic(bool kinematic) {
    setBodyType(kinematic ? b2_kinematicBody : b2_dynamicBody);
}

void Asteroid::setDelayForces(int seconds) {
    clearForces();
    // A counter below 0 would hold the velocities back for ever.
    if (seconds < 0) seconds = 0;
    if (seconds > std::numeric_limits<int>::max() / STEPS_PER_SECOND)
        seconds = std::numeric_limits<int>::max() / STEPS_PER_SECOND;
    _delayCounter = seconds * STEPS_PER_SECOND;
}

void Asteroid::setDelayLinearVelocity(b2Vec2 velocity) {
    _delayLinearVelocity.Set(finiteOrZero(velocity.x), finiteOrZero(velocity.y));
}

void Asteroid::setDelayAngularVelocity(float velocity) {
    _delayAngularVelocity = finiteOrZero(velocity);
}

void Asteroid::setGravityRadius(float radius) {
    if (!(radius > 0.0f)) return;  // NaN included
    if (radius > MAX_GRAVITY_RADIUS) radius = MAX_GRAVITY_RADIUS;
    _hasGravity = true;
    _sensor->setGravityRadius(static_cast<int>(radius));

    platform::Sprite* sprite = getSprite();
    if (!sprite) return;
    if (_gravityDraw) _gravityDraw->removeFromParentAndCleanup(true);
    _gravityDraw = platform::makeRef<AsteroidGravityDraw>(radius);
    // The sprite's centre in its own coordinates, so the rings turn and scale with the picture.
    const platform::Size size = sprite->getContentSize();
    _gravityDraw->setPosition(static_cast<float>(static_cast<int>(size.width * 0.5f)),
                              static_cast<float>(static_cast<int>(size.height * 0.5f)));
    sprite->addChild(_gravityDraw.get(), RINGS_Z);
}

void Asteroid::setGravity(float gravity) {
    _sensor->setGravityForce(gravity);
}

void Asteroid::initAsteroid() {
    if (!_world || !getBody()) return;
    _world->addPhElement(_sensor.get(), SENSOR_Z);
    // A field too small for a disc has nothing to weld: its bare body would only weigh the rock down.
    if (_hasGravity && _sensor->hasField()) _sensor->fixeSensor(this, b2Vec2(0.0f, 0.0f));
}

void Asteroid::initForces() {
    setLinearVelocity(_delayLinearVelocity);
    setAngularVelocity(_delayAngularVelocity);
}

void Asteroid::step() {
    if (_delayCounter == 0) initForces();
    if (_delayCounter >= 0) --_delayCounter;

    b2Contact* knock = getContactByType(Type::ASTEROID);
    if (knock && knock->GetManifold()->pointCount > 0 &&
        knock->GetManifold()->points[0].normalImpulse > LOUD_IMPULSE)
        SoundManager::playEffect(Effect::FXAsteroidFast);
}

}  // namespace ZENTOVALE

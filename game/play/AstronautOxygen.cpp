/*
 * Makes one bubble of an astronaut's oxygen stream. The constructor sets up a small body that
 * collides with nothing, initialState() puts it back at the helmet with a fresh life and velocity,
 * and refresh() fades it as that life runs out.
 */
#include "game/play/AstronautOxygen.h"

#include "framework/physics/GameMath.h"
#include "framework/physics/PhWorld.h"

using namespace KORVELAB3;

namespace ZENTOVALE {

namespace {
const b2Vec2 kHelmetValve(-0.375f, 0.25f);  // head-local spawn point, metres
}

AstronautOxygen::AstronautOxygen(PhWorld* world, PhElement* source)
    : PhParticle(static_cast<int>(GameMath::random(60.0f))), _source(source) {
    if (world) _worldLife = world->getLifeToken();
    setBodyType(b2_dynamicBody);
    fixedRotation(true);
    awakeBody(false);
    setRestitution(0.2f);
    enableSensor(true);
    setFilterGroup(-1);
    // Only drawn: a bubble touches nothing, so the hazards' fields never track it either.
    setFilterMask(0);
    _circle.m_p.SetZero();
    _circle.m_radius = 0.03125f;
    addShape(&_circle);
}

void AstronautOxygen::refresh() {
    float opacity = GameMath::rangeTransform(static_cast<float>(getLife()), static_cast<float>(LIFE), 255.0f);
    // A force below 1 also dims the bubble, on top of its age.
    if (_force < 1.0f) opacity = GameMath::rangeTransform(_force, 1.0f, opacity);
    if (platform::Sprite* sprite = getSprite()) sprite->setOpacity(static_cast<uint8_t>(opacity));
}

void AstronautOxygen::initialState() {
    // Renewed before the checks, so the life restarts even when there is no head or body to place.
    setLife(LIFE);
    b2Body* head = _source ? _source->getBody() : nullptr;
    if (_worldLife.expired() || !head || !getBody()) return;
    const b2Vec2 spawn = head->GetWorldPoint(kHelmetValve);
    getBody()->SetTransform(spawn, getBody()->GetAngle());
    // x is drawn first, so that a seeded run repeats.
    const float jitterX = GameMath::random(0.2f);
    const float jitterY = GameMath::random(0.2f);
    // Points from the head's centre of mass to the valve, so the stream turns with the head. If
    // that offset is (-0.375, 0.25), a jitter of 0.1 each way and a force of 2 give a velocity of
    // (-0.55, 0.7).
    const b2Vec2 drift = (spawn - head->GetWorldCenter()) + b2Vec2(jitterX, jitterY);
    setLinearVelocity(_force * drift);
}

}  // namespace ZENTOVALE

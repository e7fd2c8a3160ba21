#include "game/levels/AsteroidGravitySensor.h"

#include <cmath>

#include "framework/physics/PhWorld.h"
#include "game/play/Hook.h"

using namespace KORVELAB3;

namespace ZENTOVALE {

namespace {

// The hook is pulled at a point ahead of its origin, so the field also turns it.
const b2Vec2 kHookPullPoint(0.5f, 0.0f);
// A field of strength 1 pulls each kilogram with a tenth of a newton.
constexpr float kForceScale = 10.0f;

bool isSensorDisc(Hook* hook, b2Fixture* fixture) {
    return hook->isSensorDiscData(reinterpret_cast<void*>(fixture->GetUserData().pointer));
}

}  // namespace

AsteroidGravitySensor::AsteroidGravitySensor() {
    addType(Type::HOOK);
    addType(Type::ASTRONAUT_PART);
    _circle.m_p.SetZero();
}

void AsteroidGravitySensor::setGravityRadius(int radius) {
    if (radius <= 0) return;
    _circle.m_radius = static_cast<float>(radius) / PhWorld::POINTS_PER_METRE;
    if (!_hasShape) addShape(&_circle);
    _hasShape = true;
}

void AsteroidGravitySensor::setGravityForce(float force) {
    _gravityForce = std::isfinite(force) ? force : 0.0f;
}

void AsteroidGravitySensor::exec(PhElement* element, b2Contact* contact) {
    PhElement* rock = getFixeElement();
    if (!element || !contact || !rock || !rock->getBody()) return;
    b2Body* body = element->getBody();
    if (!body) return;

    const Type type = element->getType();
    if (type == Type::HOOK) {
        auto* hook = static_cast<Hook*>(element);
        if (hook->isConnectedWithHookGun()) return;
        // The hook's wide grab disc is not the hook.
        if (isSensorDisc(hook, contact->GetFixtureA()) || isSensorDisc(hook, contact->GetFixtureB())) return;
    }
    // Something lying on the rock stays there.
    rock->collectContactsByType(type, _rockContacts);
    for (b2Contact* touching : _rockContacts) {
        for (b2Fixture* fixture : {touching->GetFixtureA(), touching->GetFixtureB()}) {
            if (fixture->GetBody() == body && !fixture->IsSensor()) return;
        }
    }

    b2Vec2 d = rock->getBody()->GetPosition() - body->GetPosition();
    d.Normalize();  // leaves a vector shorter than the float epsilon as it is
    const float m = body->GetMass();
    const float g = _gravityForce;
    const b2Vec2 force(m * ((d.x / kForceScale) * g), m * (g * (d.y / kForceScale)));

    if (body->GetType() != b2_dynamicBody) return;
    body->SetAwake(true);
    if (type == Type::HOOK)
        body->ApplyForce(force, body->GetWorldPoint(kHookPullPoint), true);
    else
        body->ApplyForceToCenter(force, true);
}

}  // namespace ZENTOVALE

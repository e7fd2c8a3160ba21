/*
 * Each contact passed to exec is filtered by type and by fixture, then push applies the force that
 * pushForce works out, and the drawing's wave is switched on last. The constructor registers the
 * two accepted types and builds the disc, with its radius converted from points to metres.
 */
#include "game/levels/AlienDistanceSensor.h"

#include "framework/physics/PhWorld.h"
#include "game/levels/AlienDistanceDraw.h"
#include "game/play/Hook.h"

using namespace KORVELAB3;

namespace ZENTOVALE {

AlienDistanceSensor::AlienDistanceSensor(float radius, float force, AlienDistanceDraw* draw)
    : _draw(draw), _radius(radius), _force(force) {
    addType(Type::HOOK);
    addType(Type::ASTRONAUT_PART);
    _circle.m_p.Set(0.0f, 0.0f);
    _circle.m_radius = radius / PhWorld::POINTS_PER_METRE;
    addShape(&_circle);
}

// With field (0, 0), at (3, 4) and force 50, d becomes (-0.6, -0.8) and the result is (3, 4): 5
// newtons, pointing away from the field.
b2Vec2 AlienDistanceSensor::pushForce(b2Vec2 field, b2Vec2 at, float force) {
    b2Vec2 d = field - at;
    if (d.Length() >= b2_epsilon) d.Normalize();
    return -(FORCE_SCALE * force) * d;
}

void AlienDistanceSensor::exec(PhElement* element, b2Contact* contact) {
    if (!element || !contact || !getBody() || !element->getBody()) return;
    switch (element->getType()) {
        case Type::HOOK: {
            // The hook's wide grab disc is not the hook: only the claw itself is pushed.
            auto* hook = dynamic_cast<Hook*>(element);
            if (!hook) break;
            auto data = [](b2Fixture* f) { return reinterpret_cast<void*>(f->GetUserData().pointer); };
            if (hook->isSensorDiscData(data(contact->GetFixtureA())) ||
                hook->isSensorDiscData(data(contact->GetFixtureB())))
                return;
            break;
        }
        case Type::ASTRONAUT_PART:
            break;
        default:
            return;
    }
    push(element);
    if (_draw) _draw->activeEffect(true);
}

void AlienDistanceSensor::push(PhElement* element) {
    b2Body* body = element->getBody();
    // Static and kinematic bodies get no force, yet exec still starts the wave for them.
    if (body->GetType() != b2_dynamicBody) return;
    const b2Vec2 force = pushForce(getBody()->GetPosition(), body->GetPosition(), _force);
    body->SetAwake(true);
    body->ApplyForce(force, body->GetWorldPoint(b2Vec2(PUSH_POINT_X, 0.0f)), true);
}

}  // namespace ZENTOVALE

/*
 * Works in two stages: cast empties the list and has Box2D fill it through ReportFixture, then
 * nearest filters the hits with blocks and measures each from the saved start. A cast that returns
 * early leaves the list empty, so nearest gives null.
 */
#include "game/levels/LaserRayCast.h"

#include "framework/physics/GameMath.h"
#include "framework/physics/PhElement.h"

namespace ZENTOVALE {

using KORVELAB3::PhElement;
using KORVELAB3::RayCastData;
using KORVELAB3::Type;

void LaserRayCast::cast(b2World* world, b2Vec2 from, b2Vec2 to) {
    _hits.clear();
    _from = from;
    if (!world || !from.IsValid() || !to.IsValid() || (to - from).LengthSquared() <= 0.0f) return;
    world->RayCast(this, from, to);
}

float LaserRayCast::ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal,
                                  float fraction) {
    _hits.emplace_back(fixture, point, normal, fraction);
    // Returning 1 keeps the ray at full length; returning the fraction would cut off fixtures
    // behind this one.
    return 1.0f;
}

bool LaserRayCast::blocks(b2Fixture* fixture) {
    if (!fixture || fixture->IsSensor()) return false;
    PhElement* element = PhElement::elementOf(fixture);
    // A solid fixture that belongs to no element still stops the beam.
    if (!element) return true;
    const Type type = element->getType();
    return type != Type::LASER_EMITTER && type != Type::ROPE_PART;
}

const RayCastData* LaserRayCast::nearest() const {
    const RayCastData* best = nullptr;
    float bestDistance = NO_HIT_DISTANCE;
    for (const RayCastData& hit : _hits) {
        if (!blocks(hit.getFixture())) continue;
        const float distance = KORVELAB3::GameMath::distance(_from, hit.getPoint());
        if (distance < bestDistance) {
            bestDistance = distance;
            best = &hit;
        }
    }
    return best;
}

}  // namespace ZENTOVALE

/*
 * Remembers the last measured distance between the hook's body and its own, and unlocks an
 * achievement once a new measurement is larger than the one before.
 */
#include "game/play/AstronautProximitySensor.h"

#include <cmath>

#include "framework/physics/GameMath.h"
#include "framework/services/AchievementManager.h"
#include "game/play/Hook.h"

using namespace KORVELAB3;

namespace ZENTOVALE {

AstronautProximitySensor::AstronautProximitySensor() {
    addType(Type::HOOK);
    _box.SetAsBox(HALF_WIDTH, HALF_HEIGHT);
    addShape(&_box);
}

void AstronautProximitySensor::exec(PhElement* element, b2Contact* contact) {
    if (!element || element->getType() != Type::HOOK || !contact || !getBody() || !element->getBody()) return;
    // Only the claw counts, not the hook's wide sensor disc.
    auto* hook = static_cast<Hook*>(element);
    auto data = [](b2Fixture* f) { return reinterpret_cast<void*>(f->GetUserData().pointer); };
    if (hook->isSensorDiscData(data(contact->GetFixtureA())) ||
        hook->isSensorDiscData(data(contact->GetFixtureB())))
        return;
    // Rounding up to whole tenths hides tiny movements: 1.23 m and 1.28 m both give 13 and count
    // as no change. As _distance starts at 100, a first measurement within 10 m can't unlock
    // anything.
    const float distance =
        std::ceil(10.0f * GameMath::distance(element->getBody()->GetPosition(), getBody()->GetPosition()));
    // Moving away: the hook passed by.
    if (_distance < distance) AchievementManager::unlock(Acvt::PROXIMITY_SENSOR);
    _distance = distance;
}

}  // namespace ZENTOVALE

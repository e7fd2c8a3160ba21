#pragma once

#include <box2d/box2d.h>

#include "framework/physics/PhSensor.h"

namespace ZENTOVALE {

// A box around an astronaut that notices the hook passing close by without gripping.
class AstronautProximitySensor : public KORVELAB3::PhSensor {
public:
    static constexpr float HALF_WIDTH = 0.8f;
    static constexpr float HALF_HEIGHT = 1.2f;

    AstronautProximitySensor();

    KORVELAB3::Type getType() override { return KORVELAB3::Type::ASTRONAUT_PROXIMITY_SENSOR; }
    void exec(KORVELAB3::PhElement* element, b2Contact* contact) override;
    // Tenths of a metre to the hook when last measured.
    float getDistance() const { return _distance; }

private:
    float _distance = 100.0f;
    b2PolygonShape _box;
};

}  // namespace ZENTOVALE

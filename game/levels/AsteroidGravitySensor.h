#pragma once

#include <vector>

#include <box2d/box2d.h>

#include "framework/physics/PhSensor.h"

namespace ZENTOVALE {

// The gravity field of an asteroid: a sensor disc welded to the rock that pulls the flying hook and
// astronaut parts inside it towards the rock's centre, with the same force at every distance.
class AsteroidGravitySensor : public KORVELAB3::PhSensor {
public:
    AsteroidGravitySensor();

    // One disc of radius r points around the body's origin; r of 0 or less gives none. Before the
    // sensor is in the world: a second call resizes the same disc.
    void setGravityRadius(int radius);
    bool hasField() const { return _hasShape; }
    // Metres of the disc's radius, 0 without one.
    float getFieldRadius() const { return _hasShape ? _circle.m_radius : 0.0f; }

    // A force that is not a finite number pulls with 0.
    void setGravityForce(float force);
    float getGravityForce() const { return _gravityForce; }

    void exec(KORVELAB3::PhElement* element, b2Contact* contact) override;

private:
    float _gravityForce = 0.0f;
    b2CircleShape _circle;
    bool _hasShape = false;
    // The rock's contacts, kept between calls so a step allocates nothing.
    std::vector<b2Contact*> _rockContacts;
};

}  // namespace ZENTOVALE

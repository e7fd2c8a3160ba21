#pragma once

#include <box2d/box2d.h>

#include "framework/physics/PhElement.h"
#include "platform/base/Ref.h"

namespace KORVELAB3 {
class PhElementDef;
class PhWorld;
}  // namespace KORVELAB3

namespace ZENTOVALE {

class AsteroidGravityDraw;
class AsteroidGravitySensor;

// A rock of the level. It may wait before it moves (its velocities are held back until a delay
// ends), move on a fixed course (kinematic), and carry a gravity field: a sensor disc welded to it
// that pulls the flying hook and astronauts towards its centre, shown as rings on its picture.
// Rocks that knock into each other hard make a sound.
//
// The asteroid owns its sensor (in the world next to it) and its rings (a child of its sprite).
// Whoever takes the asteroid out of the world takes the sensor out first.
class Asteroid : public KORVELAB3::PhElement {
public:
    static constexpr int STEPS_PER_SECOND = 60;
    // Contacts between rocks harder than this make the knock sound.
    static constexpr float LOUD_IMPULSE = 5.0f;
    // Z-orders: the rock's picture in the physics layer, its sensor, the rings under the picture.
    static constexpr int WORLD_Z = 9;
    static constexpr int SENSOR_Z = 2;
    static constexpr int RINGS_Z = -2;
    // Fields wider than this many points are taken as this wide.
    static constexpr float MAX_GRAVITY_RADIUS = 100000.0f;

    // A null definition gives a rock without picture or shapes.
    Asteroid(KORVELAB3::PhWorld* world, KORVELAB3::PhElementDef* definition);
    ~Asteroid() override;

    void step() override;
    KORVELAB3::Type getType() override { return KORVELAB3::Type::ASTEROID; }

    // Kinematic or dynamic; never static.
    void setKinematic(bool kinematic);
    // Stops the rock and holds its velocities back for that many seconds (negative: none).
    void setDelayForces(int seconds);
    void setDelayLinearVelocity(b2Vec2 velocity);
    void setDelayAngularVelocity(float velocity);
    // Points; 0 or less: no field. The sensor's disc takes the whole points, the rings the exact radius.
    void setGravityRadius(float radius);
    void setGravity(float gravity);

    // Once the asteroid is in the world: puts the sensor in too and welds it on when there is a field.
    // Without one the sensor stays a bare body where it was made.
    void initAsteroid();
    // The held-back velocities, now.
    void initForces();

    AsteroidGravitySensor* getSensor() const { return _sensor.get(); }
    // Null without a field (or without a picture to carry it).
    AsteroidGravityDraw* getGravityDraw() const { return _gravityDraw.get(); }
    bool hasGravity() const { return _hasGravity; }
    int getDelayCounter() const { return _delayCounter; }
    b2Vec2 getDelayLinearVelocity() const { return _delayLinearVelocity; }
    float getDelayAngularVelocity() const { return _delayAngularVelocity; }

private:
    b2Vec2 _delayLinearVelocity{0.0f, 0.0f};
    float _delayAngularVelocity = 0.0f;
    // Steps left before the velocities go on; -1 once they have.
    int _delayCounter = 0;
    bool _hasGravity = false;
    platform::RefPtr<AsteroidGravitySensor> _sensor;
    KORVELAB3::PhWorld* _world;
    platform::RefPtr<AsteroidGravityDraw> _gravityDraw;
};

}  // namespace ZENTOVALE

#pragma once

#include <box2d/box2d.h>

#include "framework/physics/PhSensor.h"
#include "platform/base/Ref.h"

namespace ZENTOVALE {

class AlienDistanceDraw;

// An alien's repelling field: a sensor disc welded to the alien that pushes the hook (docked or
// not) and astronaut parts inside it straight away from the alien, with the same force at every
// distance and whatever their mass, once per contact and step. Whatever it pushes starts the
// field's wave.
class AlienDistanceSensor : public KORVELAB3::PhSensor {
public:
    // A push of force / 10 newtons, at this point of the pushed body (metres, its own frame).
    static constexpr float FORCE_SCALE = 0.1f;
    static constexpr float PUSH_POINT_X = 0.09375f;

    // Radius in points (more than 0); the draw shows the field's wave and may be null.
    AlienDistanceSensor(float radius, float force, AlienDistanceDraw* draw);

    void exec(KORVELAB3::PhElement* element, b2Contact* contact) override;

    float getRadius() const { return _radius; }
    float getForce() const { return _force; }
    AlienDistanceDraw* getDraw() const { return _draw.get(); }

    // The force the field at `field` gives a body whose origin is at `at` (metres): away from the
    // field's centre (nothing when both are in one place).
    static b2Vec2 pushForce(b2Vec2 field, b2Vec2 at, float force);

private:
    void push(KORVELAB3::PhElement* element);

    // Held, so that a field left in the world after its alien went never paints into freed memory.
    platform::RefPtr<AlienDistanceDraw> _draw;
    float _radius;
    float _force;
    b2CircleShape _circle;
};

}  // namespace ZENTOVALE

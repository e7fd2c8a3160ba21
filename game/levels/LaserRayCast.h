#pragma once

#include <vector>

#include <box2d/box2d.h>

#include "framework/physics/RayCastCallBack.h"

namespace ZENTOVALE {

// A beam's ray through the world. It collects every fixture the ray crosses (Box2D's usual
// clip-to-closest would stop a beam at the hook's grab disc and at every field) and then picks the
// nearest one that stops light: not a sensor, not a laser post, not a rope segment.
//
// One per beam, cast every frame: the hit list keeps its storage from one cast to the next.
class LaserRayCast : public b2RayCastCallback {
public:
    // Hits this far from the start (metres) or further do not count.
    static constexpr float NO_HIT_DISTANCE = 999.0f;

    LaserRayCast() { _hits.reserve(16); }

    // Metres. A ray of no length crosses nothing (and Box2D refuses one).
    void cast(b2World* world, b2Vec2 from, b2Vec2 to);
    // Never clips the ray.
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal,
                        float fraction) override;

    // Every hit of the last cast, in Box2D's order.
    const std::vector<KORVELAB3::RayCastData>& getHits() const { return _hits; }
    // The nearest hit of the last cast that stops a beam, or null; of equally near hits the one
    // reported first. Valid until the next cast.
    const KORVELAB3::RayCastData* nearest() const;
    // Whether a beam stops at this fixture.
    static bool blocks(b2Fixture* fixture);

private:
    std::vector<KORVELAB3::RayCastData> _hits;
    b2Vec2 _from{0.0f, 0.0f};
};

}  // namespace ZENTOVALE

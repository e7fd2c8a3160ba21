/*
 * Gathers Box2D reports: heap records for a ray, freed with the callback, and one matching fixture
 * for a point query.
 */
#include "framework/physics/RayCastCallBack.h"

namespace KORVELAB3 {

RayCastCallBack::~RayCastCallBack() {
    for (RayCastData* hit : _hits)
        delete hit;
}

float RayCastCallBack::ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal,
                                     float fraction) {
    _hits.push_back(new RayCastData(fixture, point, normal, fraction));
    // Returning 1 leaves the ray at full length, so farther fixtures are still reported.
    return 1.0f;
}

bool QueryCallback::ReportFixture(b2Fixture* candidate) {
    if (candidate->TestPoint(point)) {
        fixture = candidate;
        return false;
    }
    return true;
}

}  // namespace KORVELAB3

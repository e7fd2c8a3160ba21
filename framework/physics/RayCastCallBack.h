#pragma once

#include <vector>

#include <box2d/box2d.h>

namespace KORVELAB3 {

// One fixture a ray crossed: where (metres), the surface normal there, and how far along the ray
// (0 at its start, 1 at its end).
class RayCastData {
public:
    RayCastData(b2Fixture* fixture, b2Vec2 point, b2Vec2 normal, float fraction)
        : _fixture(fixture), _point(point), _normal(normal), _fraction(fraction) {}
    b2Fixture* getFixture() const { return _fixture; }
    b2Vec2 getPoint() const { return _point; }
    b2Vec2 getNormal() const { return _normal; }
    float getFraction() const { return _fraction; }

private:
    b2Fixture* _fixture;
    b2Vec2 _point;
    b2Vec2 _normal;
    float _fraction;
};

// Collects every fixture a b2World::RayCast crosses, in the order Box2D reports them (not by
// distance), sensors included. The callback owns the records.
class RayCastCallBack : public b2RayCastCallback {
public:
    RayCastCallBack() = default;
    ~RayCastCallBack() override;
    RayCastCallBack(const RayCastCallBack&) = delete;
    RayCastCallBack& operator=(const RayCastCallBack&) = delete;

    // Never clips the ray.
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal,
                        float fraction) override;
    std::vector<RayCastData*> getRayCastDataList() const { return _hits; }

private:
    std::vector<RayCastData*> _hits;
};

// Finds the first fixture whose shape contains a point (any body type, sensors too), for a
// b2World::QueryAABB around that point.
class QueryCallback : public b2QueryCallback {
public:
    explicit QueryCallback(const b2Vec2& point) : point(point) {}
    bool ReportFixture(b2Fixture* fixture) override;
    b2Fixture* getFixture() const { return fixture; }

    b2Fixture* fixture = nullptr;
    b2Vec2 point;
};

}  // namespace KORVELAB3

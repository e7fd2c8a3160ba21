#pragma once

#include <box2d/box2d.h>

namespace ZENTOVALE {

// Finds the hook under a point: the first hook fixture that contains it. The hook's large sensor
// disc makes the whole 80-point circle around it a target.
class HookQueryCallback : public b2QueryCallback {
public:
    explicit HookQueryCallback(b2Vec2 point) : _point(point) {}

    // Tests the fixture and those after it in its body's list; stops at the first hit.
    bool ReportFixture(b2Fixture* fixture) override;
    b2Fixture* getFixture() const { return _fixture; }

private:
    b2Vec2 _point;
    b2Fixture* _fixture = nullptr;
};

}  // namespace ZENTOVALE

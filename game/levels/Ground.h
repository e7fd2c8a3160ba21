#pragma once

#include <box2d/box2d.h>

#include "framework/physics/PhElement.h"

namespace ZENTOVALE {

// An invisible static anchor far outside every level: the fixed body that the debug drag joint
// hangs from. One per game scene.
class Ground : public KORVELAB3::PhElement {
public:
    // Points, before the screen offset.
    static constexpr float POSITION = -10000.0f;
    static constexpr float HALF_SIZE = 0.03125f;

    Ground();
    KORVELAB3::Type getType() override { return KORVELAB3::Type::GROUND; }

private:
    b2PolygonShape shape;
};

}  // namespace ZENTOVALE

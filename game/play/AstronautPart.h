#pragma once

#include "framework/physics/PhElement.h"

namespace KORVELAB3 {
class PhElementDef;
}

namespace ZENTOVALE {

class Astronaut;

// The body or the head of an astronaut, built from its physics definition.
class AstronautPart : public KORVELAB3::PhElement {
public:
    AstronautPart(KORVELAB3::PhElementDef* definition, Astronaut* astronaut);

    KORVELAB3::Type getType() override { return KORVELAB3::Type::ASTRONAUT_PART; }
    // Null once the astronaut has let go of its parts.
    Astronaut* getAstronaut() const { return _astronaut; }
    void forgetAstronaut() { _astronaut = nullptr; }

private:
    Astronaut* _astronaut;
};

}  // namespace ZENTOVALE

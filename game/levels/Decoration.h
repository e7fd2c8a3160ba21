#pragma once

#include <string>

#include "framework/physics/Element.h"

namespace ZENTOVALE {

// A picture of the scenery, without a body.
class Decoration : public KORVELAB3::Element {
public:
    explicit Decoration(std::string image) : Element(std::move(image)) {}
    // At (whole screen offset + x, y).
    void setSpritePosition(platform::Vec2 position) override;
};

}  // namespace ZENTOVALE

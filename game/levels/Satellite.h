#pragma once

#include <string>

#include "framework/physics/PhElement.h"

namespace KORVELAB3 {
class PhElementDef;
class PhWorld;
}  // namespace KORVELAB3

namespace ZENTOVALE {

// A drifting satellite: an obstacle that moves and collides as its body does, with a blinking
// two-picture animation. The large one is the definition picturing "satellite_a1_1.png"; any other
// picture gives the small one.
class Satellite : public KORVELAB3::PhElement {
public:
    static constexpr int WORLD_Z = 9;
    static constexpr float FRAME_SECONDS = 1.0f;
    // Which action on the sprite is the blinking.
    static constexpr int BLINK_ACTION_TAG = 1010;

    // A null definition gives a satellite without picture or shapes. The world is not kept.
    Satellite(KORVELAB3::PhWorld* world, KORVELAB3::PhElementDef* definition);

    // Once the satellite is in the world: starts the blinking, for ever.
    void initSatellite();
    KORVELAB3::Type getType() override { return KORVELAB3::Type::SATELLITE; }

    // The picture its definition named.
    const std::string& getDefinitionImage() const { return _definitionImage; }
    bool isLarge() const;

private:
    std::string _definitionImage;
};

}  // namespace ZENTOVALE

#pragma once

#include <string>

#include "platform/scene/Sprite.h"

namespace KORVELAB3 {

// Pictures by name, wherever they are packaged: a loose file on the search paths wins, otherwise a
// frame of a loaded sprite sheet.
class SpriteUtil {
public:
    SpriteUtil() = delete;

    // An autoreleased sprite, or null when the name is neither a file nor a sprite frame.
    static platform::Sprite* loadSprite(std::string name);
};

}  // namespace KORVELAB3

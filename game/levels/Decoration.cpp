/*
 * Shifts a picture's x by the screen offset, cut to a whole number: offset 10.7 and x 5 give 15.
 */
#include "game/levels/Decoration.h"

#include "framework/physics/GameMath.h"

namespace ZENTOVALE {

void Decoration::setSpritePosition(platform::Vec2 position) {
    const int offset = static_cast<int>(KORVELAB3::GameMath::getScreenOffSet());
    Element::setSpritePosition(platform::Vec2(static_cast<float>(offset) + position.x, position.y));
}

}  // namespace ZENTOVALE

/*
 * Sets position, box shape and static type, all in the constructor.
 */
#include "game/levels/Ground.h"

namespace ZENTOVALE {

Ground::Ground() {
    setBodyPosition(platform::Vec2(POSITION, POSITION));
    shape.SetAsBox(HALF_SIZE, HALF_SIZE);
    addShape(&shape);
    setBodyType(b2_staticBody);
}

}  // namespace ZENTOVALE

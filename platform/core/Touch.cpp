/*
 * Builds autoreleased touches whose current, previous and start locations coincide, so the first
 * delta is zero.
 */
#include "platform/core/Touch.h"

namespace platform {

Touch* Touch::create(int id, Vec2 location) {
    auto* touch = new Touch();
    touch->_id = id;
    touch->_location = touch->_previous = touch->_start = location;
    touch->autorelease();
    return touch;
}

}  // namespace platform

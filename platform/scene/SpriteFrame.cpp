/*
 * Builds autoreleased frames that hold a texture and one rectangle of it; the short form describes
 * an unturned, untrimmed picture, with a zero offset and the rectangle's size as original size.
 */
#include "platform/scene/SpriteFrame.h"

namespace platform {

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
    return createWithTexture(texture, rect, false, Vec2::ZERO, rect.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, Vec2 offset,
                                            Size originalSize) {
    auto* frame = new SpriteFrame();
    frame->_texture = texture;
    frame->_rect = rect;
    frame->_rotated = rotated;
    frame->_offset = offset;
    frame->_originalSize = originalSize;
    frame->autorelease();
    return frame;
}

}  // namespace platform

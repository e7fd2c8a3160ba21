/*
 * Shows a rectangle of a texture as one quad. The create functions turn a file or frame name into
 * a texture and a rectangle and meet in initWithTexture. setTextureRect and setSpriteFrame keep
 * rectangle, turned flag, content size and offset in step, and getQuad reads them at draw time. A
 * flip acts in two places: it is mirrored into _offsetPosition when set, and getQuad swaps the
 * corner coordinates for it.
 */
#include "platform/scene/Sprite.h"

#include <utility>

#include "platform/render/SpriteFrameCache.h"
#include "platform/render/Texture2D.h"
#include "platform/render/TextureCache.h"

namespace platform {

Sprite* Sprite::create() {
    return makeAutoreleased<Sprite>();
}

Sprite* Sprite::create(const std::string& filename) {
    Texture2D* texture = TextureCache::getInstance().addImage(filename);
    return texture ? createWithTexture(texture) : nullptr;
}

Sprite* Sprite::create(const std::string& filename, const Rect& rect) {
    Texture2D* texture = TextureCache::getInstance().addImage(filename);
    return texture ? createWithTexture(texture, rect) : nullptr;
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    if (!texture) return nullptr;
    return createWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize()));
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!texture) return nullptr;
    auto* sprite = new Sprite();
    if (sprite->initWithTexture(texture, rect, rotated)) {
        // The sprite is handed out autoreleased, so a caller that wants to keep it must retain it
        // or add it to a parent.
        sprite->autorelease();
        return sprite;
    }
    delete sprite;
    return nullptr;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) return nullptr;
    Sprite* sprite = createWithTexture(frame->getTexture(), frame->getRect(), frame->isRotated());
    // createWithTexture has only sized the sprite to the trimmed rectangle. This second step
    // brings in the frame's untrimmed size and offset, and remembers the frame for getSpriteFrame.
    if (sprite) sprite->setSpriteFrame(frame);
    return sprite;
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(frameName);
    if (!frame) {
        TextureCache::getInstance().noteMissing(frameName);
        return nullptr;
    }
    return createWithSpriteFrame(frame);
}

bool Sprite::init() {
    // With no texture and an empty rectangle draw returns at once, until a texture is set.
    return initWithTexture(nullptr, Rect(), false);
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    _texture = texture;
    setTextureRect(rect, rotated, rect.size);
    return true;
}

void Sprite::setTexture(Texture2D* texture) {
    _texture = texture;
    // The whole picture is taken only while no rectangle has been chosen. Otherwise the rectangle
    // stays, so a texture with the same layout can be swapped in.
    if (texture && _rect.size == Size()) setTextureRect(Rect(Vec2::ZERO, texture->getContentSize()));
}

void Sprite::setTextureRect(const Rect& rect, bool rotated, Size untrimmedSize) {
    _rect = rect;
    _rectRotated = rotated;
    setContentSize(untrimmedSize);
    _unflippedOffset = Vec2::ZERO;
    // The rectangle is centred in the untrimmed size, and mirroring a centred offset gives the
    // same offset, so flips need no step here.
    _offsetPosition = {(untrimmedSize.width - rect.size.width) / 2,
                       (untrimmedSize.height - rect.size.height) / 2};
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    _frame = frame;
    _texture = frame->getTexture();
    _rect = frame->getRect();
    _rectRotated = frame->isRotated();
    setContentSize(frame->getOriginalSize());
    // A trimmed frame sits off centre by its offset within the untrimmed size.
    _unflippedOffset = frame->getOffset();
    const Size original = frame->getOriginalSize();
    // For an original of 100x80, a rectangle of 60x40 and an offset of (5, -3) this gives (25,
    // 17), the picture's lower left corner in the content box. With flippedX the next step makes x
    // 100 - 25 - 60 = 15.
    _offsetPosition = {_unflippedOffset.x + (original.width - _rect.size.width) / 2,
                       _unflippedOffset.y + (original.height - _rect.size.height) / 2};
    if (_flippedX) _offsetPosition.x = original.width - _offsetPosition.x - _rect.size.width;
    if (_flippedY) _offsetPosition.y = original.height - _offsetPosition.y - _rect.size.height;
}

void Sprite::setSpriteFrame(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(frameName);
    if (frame) {
        setSpriteFrame(frame);
    } else {
        TextureCache::getInstance().noteMissing(frameName);
    }
}

SpriteFrame* Sprite::getSpriteFrame() const {
    // The stored frame may be out of date, since setTexture and setTextureRect leave it alone, so
    // it is returned only while it still matches. Otherwise a new autoreleased frame is built,
    // with the unflipped offset, because setSpriteFrame applies the flips itself.
    if (_frame && isFrameDisplayed(_frame.get())) return _frame.get();
    if (!_texture) return nullptr;
    auto* frame =
        SpriteFrame::createWithTexture(_texture.get(), _rect, _rectRotated, _unflippedOffset, _contentSize);
    return frame;
}

bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    return frame && frame->getTexture() == _texture.get() && frame->getRect() == _rect;
}

void Sprite::setFlippedX(bool flipped) {
    // Mirroring the offset twice restores it (25 to 15 and back to 25), so a repeated call with
    // the same value must not reach that step.
    if (_flippedX == flipped) return;
    _flippedX = flipped;
    _offsetPosition.x = _contentSize.width - _offsetPosition.x - _rect.size.width;
}

void Sprite::setFlippedY(bool flipped) {
    if (_flippedY == flipped) return;
    _flippedY = flipped;
    _offsetPosition.y = _contentSize.height - _offsetPosition.y - _rect.size.height;
}

Sprite::Quad Sprite::getQuad() const {
    Quad quad;
    quad.area = Rect(_offsetPosition, _rect.size);
    if (!_texture) return quad;
    const float texW = static_cast<float>(_texture->getPixelsWide());
    const float texH = static_cast<float>(_texture->getPixelsHigh());
    // v grows downwards, like the pixel rows.
    if (_rectRotated) {
        // Stored turned a quarter clockwise: the picture's top edge is the region's right edge.
        const float left = _rect.origin.x / texW, right = (_rect.origin.x + _rect.size.height) / texW;
        // The rectangle holds the unrotated size, so the region in the texture is height wide and
        // width tall. Origin (10, 20) and size 30x50 in a 100x100 texture span u 0.1 to 0.6 and v
        // 0.2 to 0.5, and the picture's top left is at (0.6, 0.2).
        const float top = _rect.origin.y / texH, bottom = (_rect.origin.y + _rect.size.width) / texH;
        quad.topLeft = {right, top};
        quad.bottomLeft = {left, top};
        quad.topRight = {right, bottom};
        quad.bottomRight = {left, bottom};
    } else {
        const float left = _rect.origin.x / texW, right = (_rect.origin.x + _rect.size.width) / texW;
        const float top = _rect.origin.y / texH, bottom = (_rect.origin.y + _rect.size.height) / texH;
        quad.topLeft = {left, top};
        quad.bottomLeft = {left, bottom};
        quad.topRight = {right, top};
        quad.bottomRight = {right, bottom};
    }
    // Flips swap displayed corners after the turn is resolved, so they mirror the picture as seen,
    // however it is stored.
    if (_flippedX) {
        std::swap(quad.topLeft, quad.topRight);
        std::swap(quad.bottomLeft, quad.bottomRight);
    }
    if (_flippedY) {
        std::swap(quad.topLeft, quad.bottomLeft);
        std::swap(quad.topRight, quad.bottomRight);
    }
    return quad;
}

void Sprite::draw(Renderer& renderer, const Transform& transform, uint32_t /*flags*/) {
    if (!_texture || _rect.size.width <= 0 || _rect.size.height <= 0) return;
    const Quad q = getQuad();
    const float x1 = q.area.getMinX(), y1 = q.area.getMinY(), x2 = q.area.getMaxX(), y2 = q.area.getMaxY();
    const Color4B color{getDisplayedColor(), getDisplayedOpacity()};
    // Corner order is top left, bottom left, top right, bottom right, and y2 is the upper edge
    // because y points up here. TMXLayer::draw passes its vertices in the same order.
    const Vertex quad[4] = {{transform.apply({x1, y2}), color, q.topLeft.u, q.topLeft.v},
                            {transform.apply({x1, y1}), color, q.bottomLeft.u, q.bottomLeft.v},
                            {transform.apply({x2, y2}), color, q.topRight.u, q.topRight.v},
                            {transform.apply({x2, y1}), color, q.bottomRight.u, q.bottomRight.v}};
    renderer.addQuad(_globalZOrder, _texture.get(), _blend, quad);
}

}  // namespace platform

/*
 * Turns a percentage into one textured quad cut from a sprite's picture. The setters only clamp
 * and store; draw() asks getShownFraction() which part of the picture is visible, in 0..1 units,
 * then maps that rectangle twice: to texture coordinates and to points on screen. Size is copied
 * from the sprite when it is set, while its texture, quad, colour, opacity and blending are read
 * again at each draw.
 */
#include "platform/scene/ProgressBar.h"

#include <algorithm>
#include <utility>

#include "platform/render/Texture2D.h"
#include "platform/scene/Sprite.h"

namespace platform {

namespace {

Vec2 clamp01(Vec2 v) {
    return {std::clamp(v.x, 0.f, 1.f), std::clamp(v.y, 0.f, 1.f)};
}

}  // namespace

ProgressBar* ProgressBar::create(Sprite* sprite) {
    auto* bar = new ProgressBar();
    if (bar->initWithSprite(sprite)) {
        bar->autorelease();
        return bar;
    }
    delete bar;
    return nullptr;
}

bool ProgressBar::initWithSprite(Sprite* sprite) {
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setSprite(sprite);
    return true;
}

void ProgressBar::setSprite(Sprite* sprite) {
    // The reference is held here, since the sprite is not a child. Null is accepted: the bar gets
    // an empty size and draw() returns early.
    _sprite = sprite;
    setContentSize(sprite ? sprite->getContentSize() : Size());
}

void ProgressBar::setPercentage(float percentage) {
    _percentage = std::clamp(percentage, 0.f, 100.f);
}

void ProgressBar::setMidpoint(Vec2 midpoint) {
    _midpoint = clamp01(midpoint);
}

void ProgressBar::setBarChangeRate(Vec2 rate) {
    _barChangeRate = clamp01(rate);
}

Rect ProgressBar::getShownFraction() const {
    const float alpha = _percentage / 100;
    // Zero is handled apart because a partial change rate would still leave something showing:
    // with a rate of 0.5 the formula below gives half the length at alpha 0.
    if (alpha <= 0) return Rect();
    // Along an axis that changes, the shown length is the fraction; along one that does not, all.
    const Vec2 half = Vec2((1 - _barChangeRate.x) + alpha * _barChangeRate.x,
                           (1 - _barChangeRate.y) + alpha * _barChangeRate.y) *
                      0.5f;
    // With midpoint (0, 0.5), rate (1, 0) and 25 percent, half is (0.125, 0.5), so x spans
    // -0.125..0.125; the shift below turns that into 0..0.25.
    Vec2 lo = _midpoint - half, hi = _midpoint + half;
    // A midpoint near an edge pushes the bar inwards rather than cutting it short.
    if (lo.x < 0) {
        hi.x -= lo.x;
        lo.x = 0;
    }
    if (hi.x > 1) {
        lo.x -= hi.x - 1;
        hi.x = 1;
    }
    if (lo.y < 0) {
        hi.y -= lo.y;
        lo.y = 0;
    }
    if (hi.y > 1) {
        lo.y -= hi.y - 1;
        hi.y = 1;
    }
    // The length is at most 1, so the shifted span already fits; this trims rounding errors.
    lo = clamp01(lo);
    hi = clamp01(hi);
    return Rect(lo, Size(hi.x - lo.x, hi.y - lo.y));
}

void ProgressBar::draw(Renderer& renderer, const Transform& transform, uint32_t /*flags*/) {
    if (!_sprite) return;
    const Texture2D* texture = _sprite->getTexture();
    const Rect& rect = _sprite->getTextureRect();
    const Rect shown = getShownFraction();
    if (!texture || rect.size.width <= 0 || rect.size.height <= 0) return;
    if (shown.size.width <= 0 || shown.size.height <= 0) return;

    const Sprite::Quad picture = _sprite->getQuad();
    const Vec2 origin = picture.area.origin;
    const Sprite::TexCoord tl = picture.topLeft, bl = picture.bottomLeft, br = picture.bottomRight;
    // The picture is a parallelogram in texture space: a point at (x, y) of it, in 0..1 from its
    // lower left, maps linearly.
    auto uvAt = [&](float x, float y) {
        // Three corners are enough, the fourth following from them. Both axes feed u and v because
        // in a rotated sheet frame u can change along the picture's height.
        return Sprite::TexCoord{bl.u + (br.u - bl.u) * x + (tl.u - bl.u) * y,
                                bl.v + (br.v - bl.v) * x + (tl.v - bl.v) * y};
    };
    auto pointAt = [&](float x, float y) {
        return transform.apply({origin.x + x * rect.size.width, origin.y + y * rect.size.height});
    };

    const float x0 = shown.getMinX(), x1 = shown.getMaxX();
    const float y0 = shown.getMinY(), y1 = shown.getMaxY();
    const Color3B own = getDisplayedColor(), tint = _sprite->getColor();
    // Colours multiply as integers, and dividing last keeps the precision: 200 * 128 / 255 gives
    // 100.
    const Color4B color(static_cast<uint8_t>(own.r * tint.r / 255),
                        static_cast<uint8_t>(own.g * tint.g / 255),
                        static_cast<uint8_t>(own.b * tint.b / 255),
                        static_cast<uint8_t>(getDisplayedOpacity() * _sprite->getOpacity() / 255));
    const Sprite::TexCoord uvTL = uvAt(x0, y1), uvBL = uvAt(x0, y0), uvTR = uvAt(x1, y1), uvBR = uvAt(x1, y0);
    // Corner order is top left, bottom left, top right, bottom right, and the texture coordinates
    // must follow it.
    const Vertex quad[4] = {{pointAt(x0, y1), color, uvTL.u, uvTL.v},
                            {pointAt(x0, y0), color, uvBL.u, uvBL.v},
                            {pointAt(x1, y1), color, uvTR.u, uvTR.v},
                            {pointAt(x1, y0), color, uvBR.u, uvBR.v}};
    renderer.addQuad(_globalZOrder, texture, _sprite->getBlendFunc(), quad);
}

}  // namespace platform

/*
 * Passes placement, mirroring and picture changes on to a held sprite, which is null when no file
 * was given or loading gave none. In that case the placement calls do nothing and the getters
 * return zero. The RefPtr keeps the sprite alive for as long as the element holds it, whatever
 * layer shows it.
 */
#include "framework/physics/Element.h"

#include <utility>

#include "framework/physics/SpriteUtil.h"
#include "platform/render/SpriteFrameCache.h"
#include "platform/render/TextureCache.h"

namespace KORVELAB3 {

Element::Element() = default;

Element::Element(std::string imageFile) : _imageFile(std::move(imageFile)) {
    _sprite = SpriteUtil::loadSprite(_imageFile);
}

Element::~Element() = default;

void Element::setSpritePosition(platform::Vec2 position) {
    if (_sprite) _sprite->setPosition(position);
}

platform::Vec2 Element::getSpritePosition() const {
    return _sprite ? _sprite->getPosition() : platform::Vec2::ZERO;
}

void Element::setRotation(float degrees) {
    if (_sprite) _sprite->setRotation(degrees);
}

float Element::getRotation() const {
    return _sprite ? _sprite->getRotation() : 0.0f;
}

void Element::setAnchorPoint(platform::Vec2 anchor) {
    if (_sprite) _sprite->setAnchorPoint(anchor);
}

void Element::invertSprite() {
    if (!_sprite) return;
    _sprite->setScaleX(-_sprite->getScaleX());
    // Reads the sign after the flip, so a sprite already at scale -2 becomes 2 and counts as not
    // reversed.
    _reversed = _sprite->getScaleX() < 0;
}

platform::Vec2 Element::getCenterPosition() const {
    if (!_sprite) return platform::Vec2::ZERO;
    const platform::Size size = _sprite->getContentSize();
    return _sprite->getPosition() + platform::Vec2(size.width / 2, size.height / 2);
}

void Element::updateImage(std::string name) {
    // The name is kept even without a sprite or when neither lookup below finds a picture; no
    // sprite is created here.
    _imageFile = std::move(name);
    if (!_sprite) return;
    if (platform::SpriteFrame* frame =
            platform::SpriteFrameCache::getInstance().getSpriteFrameByName(_imageFile)) {
        _sprite->setSpriteFrame(frame);
        return;
    }
    if (platform::Texture2D* texture = platform::TextureCache::getInstance().addImage(_imageFile))
        _sprite->setTexture(texture);
}

}  // namespace KORVELAB3

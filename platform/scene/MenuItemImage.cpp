/*
 * Draws a button from up to three child sprites and keeps at most one of them visible. All the
 * creation routes end in createWithSprites, and each picture then passes through replaceImage,
 * which swaps the child, and updateLook, which picks the one to show. The pressed and enabled
 * flags belong to the base class, so the overrides let it change them first and work out the look
 * from the result.
 */
#include "platform/scene/MenuItemImage.h"

#include <utility>

#include "platform/scene/Sprite.h"

namespace platform {

namespace {

// Empty names are looks the caller does not want; they are not missing pictures.
Sprite* spriteFor(const std::string& file) {
    return file.empty() ? nullptr : Sprite::create(file);
}

}  // namespace

MenuItemImage* MenuItemImage::create() {
    return createWithSprites(nullptr, nullptr, nullptr, nullptr);
}

MenuItemImage* MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage,
                                     Callback callback) {
    return create(normalImage, selectedImage, std::string(), std::move(callback));
}

MenuItemImage* MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage,
                                     const std::string& disabledImage, Callback callback) {
    return createWithSprites(spriteFor(normalImage), spriteFor(selectedImage), spriteFor(disabledImage),
                             std::move(callback));
}

MenuItemImage* MenuItemImage::createWithSprites(Sprite* normal, Sprite* selected, Sprite* disabled,
                                                Callback callback) {
    auto* item = new MenuItemImage();
    if (item->initWithSprites(normal, selected, disabled, std::move(callback))) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

bool MenuItemImage::initWithSprites(Sprite* normal, Sprite* selected, Sprite* disabled, Callback callback) {
    if (!initWithCallback(std::move(callback))) return false;
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

// The slot is one of the three members, passed by reference. Since it differs from the new sprite
// here, clearing the other slots cannot touch it.
void MenuItemImage::replaceImage(Sprite*& slot, Sprite* sprite) {
    if (slot == sprite) return;
    if (sprite) {
        // One sprite fills one look; one moved over from elsewhere leaves its old place.
        for (Sprite** other : {&_normal, &_selectedImage, &_disabled}) {
            if (*other == sprite) *other = nullptr;
        }
        // addChild ignores a node that still has a parent, so the sprite is detached first.
        // Passing false keeps its actions and timers through the move.
        sprite->removeFromParentAndCleanup(false);
        sprite->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        sprite->setPosition(Vec2::ZERO);
        addChild(sprite);
    }
    if (slot) removeChild(slot, true);
    slot = sprite;
}

void MenuItemImage::setNormalImage(Sprite* sprite) {
    replaceImage(_normal, sprite);
    // Only the normal picture sets the size, so a larger selected picture does not widen the area
    // a menu hit-tests.
    setContentSize(_normal ? _normal->getContentSize() : Size());
    updateLook();
}

void MenuItemImage::setSelectedImage(Sprite* sprite) {
    replaceImage(_selectedImage, sprite);
    updateLook();
}

void MenuItemImage::setDisabledImage(Sprite* sprite) {
    replaceImage(_disabled, sprite);
    updateLook();
}

void MenuItemImage::selected() {
    MenuItem::selected();
    updateLook();
}

void MenuItemImage::unselected() {
    MenuItem::unselected();
    updateLook();
}

void MenuItemImage::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateLook();
}

void MenuItemImage::updateLook() {
    // A disabled item without a disabled picture shows the normal one, even while its selected
    // flag is set. With no picture to show, the others are all hidden.
    Sprite* shown = _normal;
    if (!_enabled) {
        if (_disabled) shown = _disabled;
    } else if (_selected && _selectedImage) {
        shown = _selectedImage;
    }
    for (Sprite* sprite : {_normal, _selectedImage, _disabled}) {
        if (sprite) sprite->setVisible(sprite == shown);
    }
}

}  // namespace platform

/*
 * Builds image buttons from picture names and plays a sound when they are activated. The shorter
 * create overloads fill in an empty callback or the default click and end in the four-argument
 * one, so setup happens in a single place.
 */
#include "framework/services/DefaultMenuItem.h"

#include <utility>

#include "framework/physics/SpriteUtil.h"
#include "framework/services/SoundManager.h"
#include "platform/scene/Sprite.h"

namespace KORVELAB3 {

DefaultMenuItem* DefaultMenuItem::create(const std::string& normalImage, const std::string& selectedImage,
                                         Callback callback, Effect effect) {
    auto* item = new DefaultMenuItem();
    // Initialised without sprites; the pictures are set afterwards through SpriteUtil, which also
    // finds sheet frames. On failure the item is not yet autoreleased, so it is deleted directly.
    if (!item->initWithSprites(nullptr, nullptr, nullptr, std::move(callback))) {
        delete item;
        return nullptr;
    }
    item->_effect = effect;
    item->setNormalImage(SpriteUtil::loadSprite(normalImage));
    item->setSelectedImage(SpriteUtil::loadSprite(selectedImage));
    // The caller gets an autoreleased item and must retain it, or add it to a parent, to keep it.
    item->autorelease();
    return item;
}

DefaultMenuItem* DefaultMenuItem::create(const std::string& normalImage, const std::string& selectedImage,
                                         Callback callback) {
    return create(normalImage, selectedImage, std::move(callback), DEFAULT_CLICK);
}

DefaultMenuItem* DefaultMenuItem::create(const std::string& normalImage, const std::string& selectedImage,
                                         Effect effect) {
    return create(normalImage, selectedImage, Callback(), effect);
}

DefaultMenuItem* DefaultMenuItem::create(const std::string& normalImage, const std::string& selectedImage) {
    return create(normalImage, selectedImage, Callback(), DEFAULT_CLICK);
}

DefaultMenuItem::~DefaultMenuItem() = default;

void DefaultMenuItem::activate() {
    if (!isEnabled()) return;
    // The callback may remove the button; it stays alive until the click is played.
    platform::RefPtr<DefaultMenuItem> keep(this);
    platform::MenuItemImage::activate();
    // The effect is read after the callback, so a callback that calls setEffect changes the sound
    // of this very click.
    if (_effect != Effect::NONE) SoundManager::playEffect(_effect);
}

}  // namespace KORVELAB3

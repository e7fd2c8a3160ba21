#pragma once

#include <string>

#include "framework/services/SoundManagerConfig.h"
#include "platform/scene/MenuItemImage.h"

namespace KORVELAB3 {

// The game's image button: pictures by name through SpriteUtil::loadSprite (loose files or sheet
// frames) and a click effect played after the callback. Effect::NONE makes a silent button.
class DefaultMenuItem : public platform::MenuItemImage {
public:
    static constexpr Effect DEFAULT_CLICK = Effect::FXTocLASER;

    static DefaultMenuItem* create(const std::string& normalImage, const std::string& selectedImage,
                                   Callback callback, Effect effect);
    static DefaultMenuItem* create(const std::string& normalImage, const std::string& selectedImage,
                                   Callback callback);
    static DefaultMenuItem* create(const std::string& normalImage, const std::string& selectedImage,
                                   Effect effect);
    static DefaultMenuItem* create(const std::string& normalImage, const std::string& selectedImage);

    ~DefaultMenuItem() override;

    // The callback first, then the click. Disabled buttons do neither.
    void activate() override;

    Effect getEffect() const { return _effect; }
    void setEffect(Effect effect) { _effect = effect; }

    DefaultMenuItem() = default;

private:
    Effect _effect = DEFAULT_CLICK;
};

}  // namespace KORVELAB3

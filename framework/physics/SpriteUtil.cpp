#include "framework/physics/SpriteUtil.h"

#include "platform/base/FileUtils.h"

namespace KORVELAB3 {

platform::Sprite* SpriteUtil::loadSprite(std::string name) {
    // Elements and definitions without a picture pass an empty name; that is not a missing picture.
    if (name.empty()) return nullptr;
    if (platform::FileUtils::getInstance().isFileExist(name)) return platform::Sprite::create(name);
    return platform::Sprite::createWithSpriteFrameName(name);
}

}  // namespace KORVELAB3

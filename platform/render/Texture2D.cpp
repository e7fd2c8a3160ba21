#include "platform/render/Texture2D.h"

#include <algorithm>
#include <utility>

namespace platform {

Texture2D* Texture2D::createWithImage(Image image) {
    if (!image.valid()) return nullptr;
    auto* texture = new Texture2D();
    // A move: the pixels were decoded elsewhere (possibly on the loader thread) and stay put.
    texture->_image = std::move(image);
    texture->autorelease();
    return texture;
}

Size Texture2D::getContentSize() const {
    return {static_cast<float>(_image.width), static_cast<float>(_image.height)};
}

Color4B Texture2D::pixelAt(int x, int y) const {
    if (!_image.valid()) return {0, 0, 0, 0};
    x = std::clamp(x, 0, _image.width - 1);
    y = std::clamp(y, 0, _image.height - 1);
    const uint8_t* p = &_image.rgba[(size_t(y) * _image.width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

}  // namespace platform

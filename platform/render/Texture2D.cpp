#include "platform/render/Texture2D.h"

#include <algorithm>
#include <utility>

namespace platform {

namespace {

PixelFormat g_defaultFormat = PixelFormat::RGBA8888;

// Keeps `bits` of an 8-bit channel, scaled back to the full range.
uint8_t quantise(uint8_t value, int bits) {
    // With 4 bits there are 15 steps: 200 gives kept = 3127 / 255 = 12, then 3067 / 15 = 204. The
    // added halves round to nearest, and 0 and 255 come back unchanged.
    const int levels = (1 << bits) - 1;
    const int kept = (value * levels + 127) / 255;
    return static_cast<uint8_t>((kept * 255 + levels / 2) / levels);
}

void convert(Image& image, PixelFormat format) {
    int r = 8, g = 8, b = 8, a = 8;
    switch (format) {
        case PixelFormat::RGBA8888:
            return;
        case PixelFormat::RGB888:
            a = 0;
            break;
        case PixelFormat::RGBA4444:
            r = g = b = a = 4;
            break;
        case PixelFormat::RGB5A1:
            r = g = b = 5, a = 1;
            break;
        case PixelFormat::RGB565:
            r = 5, g = 6, b = 5, a = 0;
            break;
    }
    for (size_t i = 0; i < image.rgba.size(); i += 4) {
        uint8_t* p = &image.rgba[i];
        p[0] = quantise(p[0], r);
        p[1] = quantise(p[1], g);
        p[2] = quantise(p[2], b);
        // No alpha bits means opaque. The zero must not reach quantise, where levels would be 0
        // and the division would fail.
        p[3] = a == 0 ? 255 : quantise(p[3], a);
    }
}

}  // namespace

Texture2D* Texture2D::createWithImage(Image image) {
    return createWithImage(std::move(image), g_defaultFormat);
}

Texture2D* Texture2D::createWithImage(Image image, PixelFormat format) {
    if (!image.valid()) return nullptr;
    auto* texture = new Texture2D();
    // A move: the pixels were decoded elsewhere (possibly on the loader thread) and stay put.
    texture->_image = std::move(image);
    texture->_format = format;
    convert(texture->_image, texture->_format);
    texture->autorelease();
    return texture;
}

void Texture2D::setDefaultAlphaPixelFormat(PixelFormat format) {
    g_defaultFormat = format;
}
PixelFormat Texture2D::getDefaultAlphaPixelFormat() {
    return g_defaultFormat;
}

Size Texture2D::getContentSize() const {
    return {static_cast<float>(_image.width), static_cast<float>(_image.height)};
}

Color4B Texture2D::pixelAt(int x, int y) const {
    // Without pixels the upper bounds below would be -1, which std::clamp does not allow.
    if (!_image.valid()) return {0, 0, 0, 0};
    x = std::clamp(x, 0, _image.width - 1);
    y = std::clamp(y, 0, _image.height - 1);
    const uint8_t* p = &_image.rgba[(size_t(y) * _image.width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

}  // namespace platform

#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/Ref.h"
#include "platform/base/Types.h"

namespace platform {

// Decoded picture: straight (not premultiplied) RGBA, 8 bits a channel, rows top to bottom.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    bool valid() const { return width > 0 && height > 0 && rgba.size() == size_t(width) * height * 4; }
};

// How many bits a texture keeps of each channel. Pixels stay 8-bit RGBA in memory; a smaller
// format quantises them when the texture is made, so a picture looks as it would on a device
// that stores it that way.
enum class PixelFormat { RGBA8888, RGB888, RGBA4444, RGB5A1, RGB565 };

// A picture in memory. Pixels are kept CPU-side: the software rasteriser samples them, the GL
// device uploads them on first draw.
class Texture2D : public Ref {
public:
    // Autoreleased; null for an invalid image. Made in the default pixel format.
    static Texture2D* createWithImage(Image image);
    static Texture2D* createWithImage(Image image, PixelFormat format);

    // The format of textures made from now on (RGBA8888 at start).
    static void setDefaultAlphaPixelFormat(PixelFormat format);
    static PixelFormat getDefaultAlphaPixelFormat();
    PixelFormat getPixelFormat() const { return _format; }

    int getPixelsWide() const { return _image.width; }
    int getPixelsHigh() const { return _image.height; }
    Size getContentSize() const;  // in points
    const Image& getImage() const { return _image; }
    // Texel at integer pixel coordinates (clamped), as RGBA.
    Color4B pixelAt(int x, int y) const;
    const std::string& getPath() const { return _path; }
    void setPath(const std::string& path) { _path = path; }

private:
    Texture2D() = default;
    Image _image;
    std::string _path;
    PixelFormat _format = PixelFormat::RGBA8888;
};

}  // namespace platform

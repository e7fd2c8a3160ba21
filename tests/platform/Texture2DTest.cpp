/*
 * Checks that the default pixel format in force when a texture is created decides how its pixels
 * are rounded. A one-pixel image passes through each format in turn, and the stored colour is read
 * back.
 */
#include "platform/render/Texture2D.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::Color4B;
using platform::Image;
using platform::PixelFormat;
using platform::Texture2D;

Image onePixel(Color4B c) {
    Image image;
    image.width = image.height = 1;
    image.rgba = {c.r, c.g, c.b, c.a};
    return image;
}

TEST(Texture2D, TheDefaultPixelFormatQuantisesTexturesMadeAfterIt) {
    struct Case {
        PixelFormat format;
        Color4B expected;
    };
    const Color4B source{200, 100, 37, 100};
    // Each channel is rounded to the nearest level and widened again. In five bits, 200 becomes 24
    // of 31 and returns as 197; in six, 100 becomes 25 of 63 and returns as 101.
    const std::vector<Case> cases = {
        {PixelFormat::RGBA8888, {200, 100, 37, 100}},
        {PixelFormat::RGB5A1, {197, 99, 33, 0}},  // one bit of alpha: under half is clear
        {PixelFormat::RGBA4444, {204, 102, 34, 102}},
        {PixelFormat::RGB565, {197, 101, 33, 255}},
        {PixelFormat::RGB888, {200, 100, 37, 255}},
    };
    for (const Case& c : cases) {
        Texture2D::setDefaultAlphaPixelFormat(c.format);
        platform::RefPtr<Texture2D> texture = Texture2D::createWithImage(onePixel(source));
        ASSERT_TRUE(texture);
        EXPECT_EQ(texture->getPixelFormat(), c.format);
        EXPECT_EQ(texture->pixelAt(0, 0), c.expected) << static_cast<int>(c.format);
    }
    // The default is static state, so it is put back for later tests.
    Texture2D::setDefaultAlphaPixelFormat(PixelFormat::RGBA8888);
    EXPECT_EQ(Texture2D::getDefaultAlphaPixelFormat(), PixelFormat::RGBA8888);
}

}  // namespace

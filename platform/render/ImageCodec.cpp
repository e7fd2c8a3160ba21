#include "platform/render/ImageCodec.h"

#include <atomic>
#include <utility>

#include "platform/base/FileUtils.h"
#include "platform/formats/ImageHeader.h"

namespace platform {

namespace {
// Installed once at start-up, read from the loader thread too.
std::atomic<decltype(ImageCodec::decode)> g_decode{nullptr};
std::atomic<decltype(ImageCodec::encodePng)> g_encodePng{nullptr};
std::atomic<decltype(ImageCodec::threadExit)> g_threadExit{nullptr};

bool failWith(std::string* why, const char* reason) {
    if (why) *why = reason;
    return false;
}
}  // namespace

void setImageCodec(const ImageCodec& codec) {
    g_decode.store(codec.decode);
    g_encodePng.store(codec.encodePng);
    g_threadExit.store(codec.threadExit);
}

bool decodeImage(const unsigned char* data, size_t size, Image& out, std::string* why) {
    auto decode = g_decode.load();
    if (!decode) return failWith(why, "no picture decoder");
    if (!data || size == 0) return failWith(why, "empty file, not a picture");
    std::string tooLarge;
    if (!checkImageHeader(data, size, tooLarge)) {
        if (why) *why = tooLarge;
        return false;
    }
    Image image;
    if (!decode(data, size, image) || !image.valid()) return failWith(why, "cannot be decoded as a picture");
    out = std::move(image);
    return true;
}

bool savePng(const Image& image, const std::string& path, std::string* why) {
    auto encode = g_encodePng.load();
    if (!encode) return failWith(why, "no picture encoder");
    if (!image.valid()) return failWith(why, "no picture to write");
    std::vector<unsigned char> png;
    if (!encode(image, png)) return failWith(why, "cannot encode the picture");
    std::string reason;
    if (!FileUtils::writeFile(path, png.data(), png.size(), reason)) {
        if (why) *why = reason;
        return false;
    }
    return true;
}

void releaseDecoderThread() {
    // Does nothing when the codec has no per-thread cleanup.
    if (auto release = g_threadExit.load()) release();
}

}  // namespace platform

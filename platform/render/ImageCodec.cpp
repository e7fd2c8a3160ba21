/*
 * Forwards image work to function pointers held in atomics, each loaded once per call so that the
 * null test and the call see the same pointer.
 */
#include "platform/render/ImageCodec.h"

#include <atomic>
#include <utility>

namespace platform {

namespace {
// Installed once at start-up, read from the loader thread too.
std::atomic<decltype(ImageCodec::decode)> g_decode{nullptr};
std::atomic<decltype(ImageCodec::savePng)> g_savePng{nullptr};
std::atomic<decltype(ImageCodec::threadExit)> g_threadExit{nullptr};
}  // namespace

void setImageCodec(const ImageCodec& codec) {
    g_decode.store(codec.decode);
    g_savePng.store(codec.savePng);
    g_threadExit.store(codec.threadExit);
}

bool decodeImage(const unsigned char* data, size_t size, Image& out) {
    auto decode = g_decode.load();
    if (!decode || !data || size == 0) return false;
    // Decodes into a local image, so the caller's `out` stays untouched when decoding fails or
    // yields an invalid picture.
    Image image;
    if (!decode(data, size, image) || !image.valid()) return false;
    out = std::move(image);
    return true;
}

bool savePng(const Image& image, const std::string& path) {
    auto save = g_savePng.load();
    if (!save || !image.valid() || path.empty()) return false;
    return save(image, path);
}

}  // namespace platform

namespace platform {

void releaseDecoderThread() {
    // Does nothing when the codec has no per-thread cleanup.
    if (auto release = g_threadExit.load()) release();
}

}  // namespace platform

#pragma once

#include <cstddef>
#include <string>

#include "platform/render/Texture2D.h"

namespace platform {

// PNG decoding and writing come from a backend (SDL2_image); the engine core stays free of it.
// Decoding must be safe to call from a worker thread.
struct ImageCodec {
    bool (*decode)(const unsigned char* data, size_t size, Image& out) = nullptr;
    bool (*savePng)(const Image& image, const std::string& path) = nullptr;
    // Run by a thread that decoded, just before it ends: frees what the decoder keeps per thread
    // (SDL's error message buffer, for one). May be null.
    void (*threadExit)() = nullptr;
};

void setImageCodec(const ImageCodec& codec);
// Both fail (return false) when no codec is installed or the data is not a picture.
bool decodeImage(const unsigned char* data, size_t size, Image& out);
bool savePng(const Image& image, const std::string& path);
// What a decoding thread other than the main one calls as it ends.
void releaseDecoderThread();

}  // namespace platform

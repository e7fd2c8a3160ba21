#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/render/Texture2D.h"

namespace platform {

// PNG decoding and encoding come from a backend (SDL2_image); the engine core stays free of it.
// Decoding must be safe to call from a worker thread.
struct ImageCodec {
    bool (*decode)(const unsigned char* data, size_t size, Image& out) = nullptr;
    bool (*encodePng)(const Image& image, std::vector<unsigned char>& out) = nullptr;
    // Run by a thread that decoded, just before it ends: frees what the decoder keeps per thread
    // (SDL's error message buffer, for one). May be null.
    void (*threadExit)() = nullptr;
};

void setImageCodec(const ImageCodec& codec);
// Fails (false, the reason in `why`) when no codec is installed, the data is not a picture, or
// its header claims more than ImageHeader::MAX_SIDE pixels a side (checked before decoding).
// Thread-safe: it logs nothing, callers report `why` on the main thread.
bool decodeImage(const unsigned char* data, size_t size, Image& out, std::string* why = nullptr);
// Encodes and writes the file; false with the system's reason in `why` when any of it fails
// (a full disk included).
bool savePng(const Image& image, const std::string& path, std::string* why = nullptr);
// What a decoding thread other than the main one calls as it ends.
void releaseDecoderThread();

}  // namespace platform

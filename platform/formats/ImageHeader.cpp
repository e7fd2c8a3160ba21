#include "platform/formats/ImageHeader.h"

#include <cstdint>
#include <cstring>

namespace platform {

namespace {

uint32_t bigEndian32(const unsigned char* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}
uint32_t bigEndian16(const unsigned char* p) {
    return uint32_t(p[0]) << 8 | uint32_t(p[1]);
}
uint32_t littleEndian16(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8;
}
uint32_t littleEndian32(const unsigned char* p) {
    return littleEndian16(p) | littleEndian16(p + 2) << 16;
}

int clampSide(uint64_t side) {
    return side > 0x7fffffff ? 0x7fffffff : static_cast<int>(side);
}

bool readPng(const unsigned char* data, size_t size, ImageHeader& out) {
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (size < 24 || std::memcmp(data, signature, 8) != 0 || std::memcmp(data + 12, "IHDR", 4) != 0)
        return false;
    out.width = clampSide(bigEndian32(data + 16));
    out.height = clampSide(bigEndian32(data + 20));
    return true;
}

// The first start-of-frame marker carries the size.
bool readJpeg(const unsigned char* data, size_t size, ImageHeader& out) {
    if (size < 4 || data[0] != 0xFF || data[1] != 0xD8) return false;
    size_t at = 2;
    while (at + 4 <= size) {
        if (data[at] != 0xFF) return false;
        const unsigned char marker = data[at + 1];
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        const size_t length = bigEndian16(data + at + 2);
        const bool startOfFrame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (startOfFrame) {
            if (at + 9 > size) return false;
            out.height = static_cast<int>(bigEndian16(data + at + 5));
            out.width = static_cast<int>(bigEndian16(data + at + 7));
            return true;
        }
        if (length < 2) return false;
        at += 2 + length;
    }
    return false;
}

bool readGif(const unsigned char* data, size_t size, ImageHeader& out) {
    if (size < 10 || (std::memcmp(data, "GIF87a", 6) != 0 && std::memcmp(data, "GIF89a", 6) != 0))
        return false;
    out.width = static_cast<int>(littleEndian16(data + 6));
    out.height = static_cast<int>(littleEndian16(data + 8));
    return true;
}

bool readBmp(const unsigned char* data, size_t size, ImageHeader& out) {
    if (size < 26 || data[0] != 'B' || data[1] != 'M') return false;
    const auto width = static_cast<int32_t>(littleEndian32(data + 18));
    const auto height = static_cast<int32_t>(littleEndian32(data + 22));  // negative: top-down rows
    out.width = width == INT32_MIN ? 0x7fffffff : (width < 0 ? -width : width);
    out.height = height == INT32_MIN ? 0x7fffffff : (height < 0 ? -height : height);
    return true;
}

}  // namespace

bool readImageHeader(const unsigned char* data, size_t size, ImageHeader& out) {
    if (!data) return false;
    return readPng(data, size, out) || readJpeg(data, size, out) || readGif(data, size, out) ||
           readBmp(data, size, out);
}

bool checkImageHeader(const unsigned char* data, size_t size, std::string& why) {
    ImageHeader header;
    if (!readImageHeader(data, size, header)) return true;
    if (header.width <= ImageHeader::MAX_SIDE && header.height <= ImageHeader::MAX_SIDE) return true;
    why = "picture claims " + std::to_string(header.width) + " x " + std::to_string(header.height) +
          " pixels, more than " + std::to_string(ImageHeader::MAX_SIDE) + " x " +
          std::to_string(ImageHeader::MAX_SIDE) + ": not decoded";
    return false;
}

}  // namespace platform

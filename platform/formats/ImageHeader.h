#pragma once

#include <cstddef>
#include <string>

namespace platform {

// The size a picture file claims, read from its header alone (PNG, JPEG, GIF, BMP), so that a
// hostile file is refused before a decoder allocates what it claims.
struct ImageHeader {
    static constexpr int MAX_SIDE = 8192;  // pixels; larger pictures are refused

    int width = 0;
    int height = 0;
};

// True with the size when the data starts with a header of a known kind; false when it is not a
// format we can read the size of (the decoder then decides alone).
bool readImageHeader(const unsigned char* data, size_t size, ImageHeader& out);

// False with the reason when the header claims a picture larger than MAX_SIDE either way.
bool checkImageHeader(const unsigned char* data, size_t size, std::string& why);

}  // namespace platform

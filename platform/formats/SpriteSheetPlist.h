#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Types.h"

namespace platform {

// One frame of a sprite sheet: where it is in the sheet's picture (pixels, y down), whether the
// packer turned it a quarter turn, and how it sits in the picture it was cut from.
struct SpriteSheetFrame {
    std::string name;
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    Size originalSize;
    std::vector<std::string> aliases;  // more names for the same frame (format 3)
};

// A parsed frame list in the plist format texture packers write (formats 1 to 3), no texture.
struct SpriteSheetData {
    int format = 0;
    std::string textureName;  // from the metadata; "" when it names none
    std::vector<SpriteSheetFrame> frames;
};

// Reads a frame list from memory. One malformed frame fails the whole list (false, `out`
// emptied): a sheet is packed as a whole, and half of one is a sheet nobody made. `error` then
// says which frame and what is wrong, and `errorLine` the XML line (0 when not known).
bool parseSpriteSheetPlist(std::string_view text, SpriteSheetData& out, std::string* error = nullptr,
                           int* errorLine = nullptr);

}  // namespace platform

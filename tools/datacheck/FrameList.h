#pragma once

#include <string>
#include <vector>

// Reading a sprite sheet's frame list (the plist texture packers write, formats 1 to 3) with
// everything a check needs: the engine's reader keeps only what drawing needs.
namespace zvtools {

struct SheetFrame {
    std::string name;
    float x = 0, y = 0, width = 0, height = 0;  // in the sheet picture, pixels, y down
    bool rotated = false;
    bool trimmed = false;  // an offset, or a source size other than the rectangle's
};

// False with `error` set when the file is not such a list. `textureName` is the picture the list
// names, empty when it names none. Frames come sorted by name.
bool readFrameList(const std::string& path, std::vector<SheetFrame>& frames, std::string& textureName,
                   std::string& error);

}  // namespace zvtools

#pragma once

#include <string>
#include <vector>

// Sprite-sheet packing for the asset build. Frames are placed unrotated and untrimmed, so an
// animation can be rebuilt from the sheet texture and one rectangle per frame.
namespace zvtools {

struct FrameSize {
    std::string name;  // the frame's key in the list, e.g. "flame_1.png"
    int width = 0;
    int height = 0;
};

struct FramePlacement {
    std::string name;
    int x = 0;  // top-left corner in sheet pixels, y down as in the PNG
    int y = 0;
    int width = 0;
    int height = 0;
};

struct SheetLayout {
    int width = 0;
    int height = 0;
    std::vector<FramePlacement> frames;  // sorted by name
};

// Places the frames with `padding` transparent pixels between neighbours and along the sheet's
// edges, so filtering never bleeds one frame into another. The result only depends on the
// frames' names and sizes, never on their order. Frames must have positive sizes and unique names.
SheetLayout packFrames(const std::vector<FrameSize>& frames, int padding);

// The frame list (plist format 3) for a packed sheet whose texture file is `textureFileName`.
std::string frameListXml(const SheetLayout& layout, const std::string& textureFileName);

// Reads the frame PNGs, packs them and writes the sheet PNG and its frame list. Frame names are
// the frames' file names. On bad input returns false and sets `error` to a message naming the
// file and what is wrong; nothing is written then.
bool packSheet(const std::vector<std::string>& framePaths, const std::string& sheetPath,
               const std::string& plistPath, int padding, std::string& error);

}  // namespace zvtools

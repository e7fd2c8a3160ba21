#pragma once

#include <string>

// One PNG showing every picture of the game side by side, so that the art can be judged as a
// whole: the picture files, every frame of every sprite sheet and the font pages, each scaled
// down to fit its cell over a checkerboard (transparency shows), its name and size under it.
namespace zvtools {

struct ContactSheetOptions {
    int columns = 10;
    int cellWidth = 180;                      // pixels of the picture area
    int pictureHeight = 136;                  // pixels of the picture area
    std::string font = "dejavu_sans_24.fnt";  // found through the game's search paths
    float textScale = 0.5f;
};

struct ContactSheetSummary {
    int pictures = 0;
    int width = 0;
    int height = 0;
};

// Reads dataDir (the folder holding resources/) and writes outPath. False with `error` set when
// nothing could be drawn or written.
bool writeContactSheet(const std::string& dataDir, const std::string& outPath,
                       const ContactSheetOptions& options, ContactSheetSummary& summary, std::string& error);

}  // namespace zvtools

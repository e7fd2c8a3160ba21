// Feeds arbitrary bytes to the sprite-sheet frame list reader (the plist texture packers write).
//
// The reader either fails with a reason and nothing kept, or keeps frames that a sprite can use:
// named, with a finite rectangle of non-negative size inside no particular picture yet.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/formats/SpriteSheetPlist.h"
#include "tools/fuzz/FuzzCheck.h"

namespace {

bool finite(float v) {
    return std::isfinite(v);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    platform::SpriteSheetData sheet;
    std::string error;
    int line = -1;
    if (!platform::parseSpriteSheetPlist(text, sheet, &error, &line)) {
        require(!error.empty() && line >= 0);
        require(sheet.frames.empty() && sheet.textureName.empty() && sheet.format == 0);
        return 0;
    }
    require(error.empty() && line == 0);
    require(sheet.format >= 1 && sheet.format <= 3);
    for (const platform::SpriteSheetFrame& f : sheet.frames) {
        require(!f.name.empty());
        require(finite(f.rect.origin.x) && finite(f.rect.origin.y));
        require(finite(f.rect.size.width) && finite(f.rect.size.height));
        require(f.rect.size.width >= 0 && f.rect.size.height >= 0);
        require(finite(f.offset.x) && finite(f.offset.y));
        require(finite(f.originalSize.width) && finite(f.originalSize.height));
        require(sheet.format == 2 || sheet.format == 3 || !f.rotated);
        require(sheet.format == 3 || f.aliases.empty());
    }
    return 0;
}

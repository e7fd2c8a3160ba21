#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Font baking for the asset build: rasterises a TrueType/OpenType face at one pixel size into
// an AngelCode BMFont text file (.fnt) and its page PNGs, which platform::Label draws.
namespace zvtools {

struct BakeColor {
    uint8_t r = 255, g = 255, b = 255, a = 255;
};

struct FontBakeOptions {
    std::string facePath;
    int pixelSize = 0;
    std::string charset;     // see parseCharset
    std::string outputBase;  // OUT writes OUT.fnt and OUT_0.png, OUT_1.png, ...
    BakeColor color;         // glyph fill; white keeps labels tintable
    int outline = 0;         // pixels around every glyph, 0 for none
    BakeColor outlineColor{0, 0, 0, 255};
    int shadowX = 0, shadowY = 0;  // pixels, y down; both 0 for none
    BakeColor shadowColor{0, 0, 0, 160};
    int maxPageSize = 512;     // pages are at most this wide and high
    int spacing = 2;           // transparent pixels between glyphs, so bilinear filtering never bleeds
    bool skipMissing = false;  // characters the face lacks are left out instead of failing
};

// A character set: whitespace-separated items, each a range "A-B" of code points (decimal, 0x hex
// or U+hex, e.g. "32-126" or "U+00C0-U+00FF"), a single "U+XXXX", or anything else, which stands
// for its own UTF-8 characters (e.g. "éèàç€"). Spaces themselves come in as 32 or U+0020.
// Returns the sorted, distinct code points; on bad input false with `error` naming the item.
bool parseCharset(const std::string& spec, std::vector<uint32_t>& codepoints, std::string& error);

// Bakes one font. On bad input returns false with `error` naming the file and what is wrong.
// `written` receives the paths of the files written (the .fnt first). The output only depends on
// the face file, the options and the installed FreeType.
bool bakeFont(const FontBakeOptions& options, std::vector<std::string>& written, std::string& error);

// Splits one line of a font list into words; double quotes group words with spaces ("a b"), a
// backslash inside quotes escapes the next character. False on an unterminated quote.
bool splitListLine(const std::string& line, std::vector<std::string>& words, std::string& error);

}  // namespace zvtools

#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/formats/BMFontData.h"

namespace platform {

enum class TextHAlignment { LEFT, CENTER, RIGHT };

// One drawn glyph: its picture's lower-left corner in the text box (points, y up, the box's
// lower-left corner at 0, 0).
struct BMFontGlyphPlacement {
    const BMFontChar* glyph = nullptr;  // into the font's chars
    float x = 0, y = 0;
    int line = 0;
};

// Where the glyphs of a text go. Reused between layouts, so that laying out again allocates
// nothing once the buffers have grown.
struct BMFontTextLayout {
    std::vector<BMFontGlyphPlacement> glyphs;  // letter order; glyphs without a picture are not here
    std::vector<float> lineWidths;
    float width = 0;   // of the widest line
    float height = 0;  // lineHeight * line count
    int lineCount() const { return static_cast<int>(lineWidths.size()); }

    // Working storage of the layout.
    struct Item {
        uint32_t id;
        const BMFontChar* glyph;  // null for a line break
    };
    std::vector<Item> items;
};

// Lays out UTF-8 text: the pen moves by each glyph's xadvance plus the kerning with the glyph
// before it on the line; "\n" starts a new line, lineHeight lower. Characters the font lacks
// (and malformed UTF-8) are skipped as if absent. A line is as wide as its pen travel, or its
// ink where that reaches further; lines are aligned within the widest (centred lines start on
// a whole point). With maxLineWidth > 0 lines wrap at the last space that keeps them within it,
// or between letters when a word alone is wider; the space at a wrap is dropped.
// An empty text has no lines and a 0 x 0 box.
void layoutBMFontText(const BMFontData& font, std::string_view utf8, TextHAlignment alignment,
                      float maxLineWidth, BMFontTextLayout& out);

// Decodes one code point at `i` and moves past it; malformed input gives 0xFFFFFFFF and moves
// one byte.
uint32_t nextUtf8Codepoint(std::string_view text, size_t& i);

}  // namespace platform

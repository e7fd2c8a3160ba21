/*
 * Turns UTF-8 text into positioned glyphs, working through one reusable output object. Decoding
 * first fills the item list with the font's glyphs and the line breaks; the main loop then
 * measures a line, places its glyphs and moves on to the next. Alignment comes last, because the
 * slack of a line is known only once the widest line is. Until then y is negative, counted down
 * from the top of the box.
 */
#include "platform/scene/BMFontLayout.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Serves both as the decoder's failure value and as "no glyph before this one" for kerning. It
// lies above 0x10FFFF, so no decoded character can equal it.
constexpr uint32_t kInvalid = 0xFFFFFFFF;

bool isBreakSpace(uint32_t id) {
    return id == ' ' || id == '\t';
}

}  // namespace

// `i` must be below s.size(), as the lead byte is read unchecked. Every failure moves one byte, so
// a caller's loop ends and picks up again at the next valid lead byte. For example E2 82 AC starts
// with cp 2, becomes 0x82, then 0x20AC, and moves `i` by 3.
uint32_t nextUtf8Codepoint(std::string_view s, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b0 = byte(i);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int extra;
    uint32_t cp, min;
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1, cp = b0 & 0x1Fu, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2, cp = b0 & 0x0Fu, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3, cp = b0 & 0x07u, min = 0x10000;
    } else {
        ++i;
        return kInvalid;
    }
    // The remaining size counts the lead byte too: with extra = 2, two bytes left are too few and
    // three are enough. Testing here keeps the reads below inside the view.
    if (s.size() - i <= size_t(extra)) {
        ++i;
        return kInvalid;
    }
    for (int k = 1; k <= extra; ++k) {
        const unsigned char b = byte(i + k);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return kInvalid;
        }
        cp = (cp << 6) | (b & 0x3Fu);
    }
    // Refuses overlong forms, surrogates and values past the Unicode range. C0 80 decodes to 0,
    // which is below its min of 0x80.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return kInvalid;
    }
    i += size_t(extra) + 1;
    return cp;
}

void layoutBMFontText(const BMFontData& font, std::string_view text, TextHAlignment alignment,
                      float maxLineWidth, BMFontTextLayout& out) {
    out.glyphs.clear();
    out.lineWidths.clear();
    out.items.clear();
    out.width = out.height = 0;
    if (text.empty()) return;

    // The glyphs the font has, and the line breaks.
    for (size_t i = 0; i < text.size();) {
        const uint32_t id = nextUtf8Codepoint(text, i);
        if (id == '\n') {
            out.items.push_back({id, nullptr});
        } else if (const BMFontChar* glyph = id == kInvalid ? nullptr : font.findChar(id)) {
            // Skipped characters leave no item behind, so their neighbours are kerned as a pair:
            // with B absent from the font, "ABC" kerns A with C.
            out.items.push_back({id, glyph});
        }
    }

    const bool wrap = maxLineWidth > 0;
    const size_t n = out.items.size();
    const auto& items = out.items;
    int lineNumber = 0;
    size_t lineBegin = 0;
    while (true) {
        // Find where this line ends.
        size_t lineEnd = lineBegin, next = lineBegin;
        bool wrapped = false;
        {
            double pen = 0;
            uint32_t prev = kInvalid;
            // n stands for "no space seen on this line yet".
            size_t lastSpace = n;
            size_t j = lineBegin;
            for (; j < n && items[j].glyph; ++j) {
                const BMFontChar& g = *items[j].glyph;
                const double kern = prev != kInvalid ? font.kerning(prev, g.id) : 0;
                // Ink can stick out past the advance. With pen 90, xadvance 10, xoffset 2 and
                // width 12 the reach is 104, not 100.
                const double reach = pen + kern + std::max(g.xadvance, g.xoffset + g.width);
                // The test on lineBegin lets each line take at least one glyph, so the loop
                // advances even when the limit is narrower than a letter. A space never triggers a
                // wrap itself.
                if (wrap && reach > maxLineWidth && j > lineBegin && !isBreakSpace(g.id)) {
                    wrapped = true;
                    break;
                }
                pen += kern + g.xadvance;
                prev = g.id;
                if (isBreakSpace(g.id)) lastSpace = j;
            }
            if (wrapped) {
                // With every glyph 10 wide and a limit of 40, "aa bb" overflows at j = 4;
                // lastSpace is 2, so the line ends at 2 and the next begins at 3. A space at the
                // very start is no use as a break, since it would leave the line empty.
                if (lastSpace != n && lastSpace > lineBegin) {
                    lineEnd = lastSpace;
                    next = lastSpace + 1;
                } else {
                    lineEnd = next = j;
                }
                // Spaces at a wrap belong to neither line.
                while (lineEnd > lineBegin && isBreakSpace(items[lineEnd - 1].id))
                    --lineEnd;
                while (next < n && items[next].glyph && isBreakSpace(items[next].id))
                    ++next;
            } else {
                lineEnd = j;
                next = j + 1;  // past the line break, or past the end
            }
        }

        // Place the line's glyphs, x from the line's start and y from the box's top.
        double pen = 0, reach = 0;
        // Kerning starts afresh on each line, matching the measuring loop above.
        uint32_t prev = kInvalid;
        for (size_t j = lineBegin; j < lineEnd; ++j) {
            const BMFontChar& g = *items[j].glyph;
            if (prev != kInvalid) pen += font.kerning(prev, g.id);
            if (g.width > 0 && g.height > 0) {
                const double left = pen + g.xoffset;
                out.glyphs.push_back(
                    {&g, static_cast<float>(left),
                     static_cast<float>(-(double(lineNumber) * font.lineHeight + g.yoffset + g.height)),
                     lineNumber});
                reach = std::max(reach, left + g.width);
            }
            pen += g.xadvance;
            prev = g.id;
        }
        out.lineWidths.push_back(
            static_cast<float>(std::max(pen, reach)));  // reach starts at 0: never negative
        ++lineNumber;
        // A text ending in a line break gets a final empty line: for "a\n", n is 2 and next is 2,
        // so the loop runs once more.
        if (next > n || (!wrapped && lineEnd == n)) break;
        if (wrapped && next >= n) break;
        lineBegin = next;
    }

    // There is at least one width here, since the loop adds one before it can stop, even when no
    // item survived decoding.
    out.width = *std::max_element(out.lineWidths.begin(), out.lineWidths.end());
    out.height = static_cast<float>(double(font.lineHeight) * out.lineCount());
    for (BMFontGlyphPlacement& p : out.glyphs) {
        const float slack = out.width - out.lineWidths[size_t(p.line)];
        float shift = 0;
        if (alignment == TextHAlignment::CENTER) {
            shift = std::floor(slack / 2);
        } else if (alignment == TextHAlignment::RIGHT) {
            shift = slack;
        }
        p.x += shift;
        p.y += out.height;
    }
}

}  // namespace platform

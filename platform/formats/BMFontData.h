#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// One glyph of a bitmap font, as the AngelCode BMFont text format describes it: a rectangle of a
// page (pixels, y down), where it goes relative to the pen on the line's top, and how far the
// pen then moves.
struct BMFontChar {
    uint32_t id = 0;
    int x = 0, y = 0, width = 0, height = 0;
    int xoffset = 0, yoffset = 0, xadvance = 0;
    int page = 0;
};

struct BMFontKerning {
    uint32_t first = 0, second = 0;
    int amount = 0;
};

// A parsed .fnt file, no textures: the part of a font that can be checked without the disk.
struct BMFontData {
    std::string face;
    int size = 0;
    int lineHeight = 0;
    int base = 0;
    int scaleW = 0, scaleH = 0;           // page size the file declares; 0 when absent
    std::vector<std::string> pages;       // file name by page id; "" for an id the file skipped
    std::vector<BMFontChar> chars;        // sorted by id, one per id
    std::vector<BMFontKerning> kernings;  // sorted by (first, second), non-zero amounts only

    // Null when the font has no such glyph.
    const BMFontChar* findChar(uint32_t id) const;
    // Pen adjustment between two consecutive glyphs, 0 when the pair is not listed.
    int kerning(uint32_t first, uint32_t second) const;
    bool hasKerning() const { return !kernings.empty(); }

    // Drops the glyphs for which `keep` says false (e.g. outside their page's picture).
    template <class Pred>
    void keepCharsIf(Pred keep) {
        std::vector<BMFontChar> kept;
        kept.reserve(chars.size());
        for (const BMFontChar& c : chars) {
            if (keep(c)) kept.push_back(c);
        }
        chars.swap(kept);
        buildIndex();
    }

    // Rebuilds the lookup tables after `chars` or `kernings` changed (parseBMFont does it).
    void buildIndex();

private:
    static constexpr uint32_t kDirect = 256;  // ids below this are looked up without a search
    int32_t _direct[kDirect] = {};            // index into chars + 1, 0 when absent
    uint8_t _kernFirst[kDirect / 8] = {};     // bit set when a low id starts a kerning pair
};

// Reads a BMFont text file from memory. Malformed entries are dropped one by one (a glyph with a
// negative size, an id past Unicode, a page that does not exist or a rectangle outside the
// declared page); counts in the file are not trusted. Fails (false, `out` emptied) without a
// "common" line giving a positive line height, or without any page; `error` then says why.
bool parseBMFont(std::string_view text, BMFontData& out, std::string* error = nullptr);

}  // namespace platform

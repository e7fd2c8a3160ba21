// libFuzzer target for the BMFont text reader and the text layout over what it kept.
//
// Input: the .fnt text, optionally followed by a zero byte, one byte of layout settings and the
// UTF-8 text to lay out (without that tail a fixed text is laid out). Built with the map fuzzer
// (see README.md in this folder); run:
//
//   mkdir -p build/fuzz/fonts && cp tests/data/fonts/*.fnt data/resources/fonts-hd/*.fnt build/fuzz/fonts/
//   build/fuzz/bmfont_fuzzer -max_total_time=600 -max_len=16384 build/fuzz/fonts
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/formats/BMFontData.h"
#include "platform/scene/BMFontLayout.h"
#include "tools/fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string_view fnt = input;
    std::string_view text = "AV To\n\xC3\xA9t\xC3\xA9 \xE2\x82\xAC 12,50 \xF0\x9F\x9A\x80 x\xFFy";
    uint8_t settings = 0;
    if (const size_t zero = input.find('\0'); zero != std::string_view::npos && zero + 1 < input.size()) {
        fnt = input.substr(0, zero);
        settings = static_cast<uint8_t>(input[zero + 1]);
        text = input.substr(zero + 2);
    }

    platform::BMFontData font;
    std::string error;
    if (!platform::parseBMFont(fnt, font, &error)) {
        require(font.chars.empty() && font.pages.empty() && !error.empty());
        return 0;
    }
    require(font.lineHeight > 0);
    for (size_t i = 0; i < font.chars.size(); ++i) {
        const platform::BMFontChar& c = font.chars[i];
        require(font.findChar(c.id) == &c);
        require(i == 0 || font.chars[i - 1].id < c.id);
        require(size_t(c.page) < font.pages.size() && !font.pages[size_t(c.page)].empty());
        require(c.width >= 0 && c.height >= 0 && c.x >= 0 && c.y >= 0);
    }
    for (const platform::BMFontKerning& k : font.kernings)
        require(font.kerning(k.first, k.second) == k.amount);

    const auto alignment = static_cast<platform::TextHAlignment>(settings % 3);
    const float maxLineWidth = static_cast<float>(settings / 3) * 2.0f;  // 0 (no wrap) to 170
    platform::BMFontTextLayout layout;
    platform::layoutBMFontText(font, text, alignment, maxLineWidth, layout);
    require(std::isfinite(layout.width) && std::isfinite(layout.height) && layout.width >= 0);
    require(layout.height == float(font.lineHeight) * float(layout.lineCount()));
    for (const platform::BMFontGlyphPlacement& p : layout.glyphs) {
        require(p.glyph >= font.chars.data() && p.glyph < font.chars.data() + font.chars.size());
        require(p.line >= 0 && p.line < layout.lineCount());
        require(std::isfinite(p.x) && std::isfinite(p.y));
    }
    // Laying out again into the same buffers gives the same result.
    const size_t glyphs = layout.glyphs.size();
    const float width = layout.width;
    platform::layoutBMFontText(font, text, alignment, maxLineWidth, layout);
    require(layout.glyphs.size() == glyphs && layout.width == width);
    return 0;
}

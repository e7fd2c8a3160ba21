/*
 * Bakes a scalable face into a BMFont text description and PNG pages. A charset becomes a sorted
 * list of code points; SDL_ttf renders each to a coverage mask, which is coloured with its outline
 * and shadow, cropped to the ink and packed on shelves. Masks are placed relative to the pen on
 * the baseline with y down, and offsets move to the line's top only when a glyph is composed. The
 * glyph records stay in code point order for the description, while a separate list of pointers to
 * them is sorted for packing. No file is written until every glyph has rendered and found a place.
 */
#include "tools/fontbake/FontBaker.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace zvtools {

namespace {

constexpr uint32_t kMaxCodepoint = 0x10FFFF;

std::string hexCodepoint(uint32_t cp) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
    return buf;
}

// Does no checking, so the code point must be valid. U+00E9 takes the two-byte branch: its top
// bits give 0xC3 and its low six bits 0xA9.
std::string utf8Of(uint32_t cp) {
    std::string s;
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += static_cast<char>(0xE0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (cp >> 18));
        s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return s;
}

// "U+00E9 'é'" for messages; control characters only by number.
std::string describe(uint32_t cp) {
    std::string s = hexCodepoint(cp);
    if (cp > 32 && cp != 127) s += " '" + utf8Of(cp) + "'";
    return s;
}

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool decodeUtf8(const std::string& s, size_t& i, uint32_t& cp) {
    // The index must lie inside the string. It moves past the character only on success, so a
    // failed call leaves it at the offending byte.
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b0 = byte(i);
    int extra;
    // The smallest value that needs this many bytes. Anything below it was written in an overlong
    // form: C0 80 decodes to 0, which is less than 0x80.
    uint32_t min;
    if (b0 < 0x80) {
        cp = b0;
        ++i;
        return true;
    } else if ((b0 & 0xE0) == 0xC0) {
        extra = 1, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3, cp = b0 & 0x07, min = 0x10000;
    } else {
        return false;
    }
    // The last continuation byte is at i + extra, so a sequence cut off by the end of the string
    // stops here before it is read.
    if (i + extra >= s.size()) return false;
    for (int k = 1; k <= extra; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return false;
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    if (cp < min || cp > kMaxCodepoint || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += extra + 1;
    return true;
}

// A number as charsets write it: decimal, 0x hex or U+hex. The whole word must be the number.
bool parseCodepoint(const std::string& word, uint32_t& cp) {
    if (word.empty()) return false;
    int base = 10;
    size_t start = 0;
    // A bare "U+" has no digits after the prefix; it stays decimal and fails on its first letter.
    if (word.size() > 2 && (word.compare(0, 2, "U+") == 0 || word.compare(0, 2, "u+") == 0 ||
                            word.compare(0, 2, "0x") == 0 || word.compare(0, 2, "0X") == 0)) {
        base = 16;
        start = 2;
    }
    if (start >= word.size()) return false;
    // The digits are checked by hand because strtoul would also take a sign or leading blanks and
    // would stop quietly at trailing junk.
    for (size_t k = start; k < word.size(); ++k) {
        if (!(base == 16 ? std::isxdigit(static_cast<unsigned char>(word[k]))
                         : std::isdigit(static_cast<unsigned char>(word[k]))))
            return false;
    }
    // Eight digits fit 32 bits in either base, at most 0xFFFFFFFF or 99999999, so the cast cannot
    // cut anything off. Whether the value is a Unicode character is left to parseCharset.
    if (word.size() - start > 8) return false;
    cp = static_cast<uint32_t>(std::strtoul(word.c_str() + start, nullptr, base));
    return true;
}

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

struct FontDeleter {
    void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};
using FontPtr = std::unique_ptr<TTF_Font, FontDeleter>;

// Keeps SDL_ttf initialised for one bake.
struct TtfSession {
    bool ok = TTF_Init() == 0;
    ~TtfSession() {
        if (ok) TTF_Quit();
    }
};

// Coverage in 0..255 on a grid whose (0, 0) sits at `left`, `top` pixels from the pen on the
// baseline (y down).
struct Mask {
    int left = 0, top = 0, width = 0, height = 0;
    std::vector<uint8_t> a;
    // Reads outside the grid count as empty. dilate and composeGlyph rely on this, since both look
    // up positions beyond the mask's edges.
    uint8_t at(int penX, int penY) const {
        const int x = penX - left, y = penY - top;
        if (x < 0 || y < 0 || x >= width || y >= height) return 0;
        return a[size_t(y) * width + x];
    }
};

struct Glyph {
    uint32_t id = 0;
    int width = 0, height = 0;  // of the picture; 0 x 0 for glyphs without ink (the space)
    int xoffset = 0, yoffset = 0, xadvance = 0;
    std::vector<uint8_t> rgba;
    int page = 0, x = 0, y = 0;
};

// Renders one glyph's coverage, placed relative to the pen. SDL_ttf puts the pen at
// max(0, -minx) and the baseline at the font's ascent (lower when the glyph rises above it);
// the ink must then lie inside the glyph's metrics box, which is checked.
bool renderCoverage(TTF_Font* font, uint32_t cp, Mask& out, int& advance, std::string& error) {
    int minx = 0, maxx = 0, miny = 0, maxy = 0;
    if (TTF_GlyphMetrics32(font, cp, &minx, &maxx, &miny, &maxy, &advance) != 0) {
        error = "no metrics for " + describe(cp) + " (" + SDL_GetError() + ")";
        return false;
    }
    // The colour does not matter here: only the alpha channel is kept, and composeGlyph applies
    // the real colours.
    SurfacePtr rendered(TTF_RenderGlyph32_Blended(font, cp, SDL_Color{255, 255, 255, 255}));
    if (!rendered) {
        // Glyphs without ink may render as nothing at all.
        if (maxx <= minx || maxy <= miny) {
            out = Mask{};
            return true;
        }
        error = "cannot render " + describe(cp) + " (" + SDL_GetError() + ")";
        return false;
    }
    // RGBA32 fixes the byte order in memory, so alpha is byte 3 of each pixel on any platform.
    SurfacePtr surface(SDL_ConvertSurfaceFormat(rendered.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!surface) {
        error = std::string("cannot convert a glyph surface (") + SDL_GetError() + ")";
        return false;
    }
    // With minx -2 the picture starts two pixels left of the pen, so the pen is at column 2. With
    // minx 3 the pen is at column 0 and the ink starts further right.
    const int penX = std::max(0, -minx);
    // This is the larger of ascent and maxy: with ascent 20, a glyph rising to 23 has its baseline
    // at row 23.
    const int baseline = TTF_FontAscent(font) + std::max(0, maxy - TTF_FontAscent(font));
    out.left = -penX;
    out.top = -baseline;
    out.width = surface->w;
    out.height = surface->h;
    out.a.assign(size_t(out.width) * out.height, 0);
    SDL_LockSurface(surface.get());
    for (int y = 0; y < surface->h; ++y) {
        const auto* row = static_cast<const uint8_t*>(surface->pixels) + size_t(y) * surface->pitch;
        for (int x = 0; x < surface->w; ++x) {
            const uint8_t alpha = row[x * 4 + 3];
            // Clear pixels skip the placement check, as the picture may be larger than the ink.
            if (alpha == 0) continue;
            // Metrics count upwards and rows downwards, so the signs flip. With maxy 10 and miny
            // -2 the ink covers rows -10 to 1, and the slack accepts -11 to 2.
            const int px = x - penX, py = y - baseline;
            // One pixel of slack: FreeType's antialiasing may touch the box's border.
            if (px < minx - 1 || px > maxx || py < -maxy - 1 || py > -miny) {
                SDL_UnlockSurface(surface.get());
                error = describe(cp) + " renders outside its metrics; this SDL_ttf places glyphs differently";
                return false;
            }
            out.a[size_t(y) * out.width + x] = alpha;
        }
    }
    SDL_UnlockSurface(surface.get());
    return true;
}

// The mask grown by a disc of `radius` pixels (the outline's coverage).
Mask dilate(const Mask& in, int radius) {
    Mask out;
    out.left = in.left - radius;
    out.top = in.top - radius;
    out.width = in.width + 2 * radius;
    out.height = in.height + 2 * radius;
    out.a.assign(size_t(out.width) * out.height, 0);
    // The extra half pixel rounds out small discs. Radius 2 gives 6, so the offset (2, 1) at
    // distance 5 belongs to the disc and (2, 2) at 8 does not.
    const int r2 = radius * radius + radius;  // (r + 0.5)^2, rounded down
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            uint8_t best = 0;
            // Takes the strongest coverage within reach rather than a sum, so soft edges stay
            // soft. The search ends early once a row has found full coverage, which nothing can
            // exceed.
            for (int dy = -radius; dy <= radius && best < 255; ++dy) {
                for (int dx = -radius; dx <= radius; ++dx) {
                    if (dx * dx + dy * dy > r2) continue;
                    best = std::max(best, in.at(out.left + x + dx, out.top + y + dy));
                }
            }
            out.a[size_t(y) * out.width + x] = best;
        }
    }
    return out;
}

struct Pixel {
    int r = 0, g = 0, b = 0, a = 0;  // straight alpha, 0..255
};

// Source over destination, straight alpha, rounded.
Pixel over(Pixel src, Pixel dst) {
    // Keeping alpha scaled by 255 delays rounding to the final division. White at alpha 128 over
    // opaque black gives 65025 here, then colour 128 and alpha 255.
    const int outA255 = src.a * 255 + dst.a * (255 - src.a);  // alpha * 255
    // Two clear pixels have no colour to mix, and the division below would be by zero.
    if (outA255 == 0) return {};
    const auto channel = [&](int s, int d) {
        return (s * src.a * 255 + d * dst.a * (255 - src.a) + outA255 / 2) / outA255;
    };
    return {channel(src.r, dst.r), channel(src.g, dst.g), channel(src.b, dst.b), (outA255 + 127) / 255};
}

// Coverage scales only the alpha and leaves the colour straight, as over() expects. Alpha 128 at
// coverage 128 gives 64.
Pixel layer(const BakeColor& c, uint8_t coverage) {
    return {c.r, c.g, c.b, (c.a * coverage + 127) / 255};
}

// Fill, outline and shadow composed and cropped to the ink. Offsets are from the pen on the
// line's top, as BMFont wants them.
void composeGlyph(const FontBakeOptions& o, const Mask& fill, int base, Glyph& g) {
    const int r = o.outline;
    const bool shadow = o.shadowX != 0 || o.shadowY != 0;
    Mask outline;
    if (r > 0) outline = dilate(fill, r);
    // The shadow is cast by this shape, so with an outline it is as wide as the outlined glyph.
    const Mask& body = r > 0 ? outline : fill;

    int left = body.left, top = body.top;
    int right = body.left + body.width, bottom = body.top + body.height;
    // The canvas must hold both the body and its shifted copy. A shadow to the left or upwards
    // extends the left or top edge instead of the right or bottom.
    if (shadow) {
        left = std::min(left, body.left + o.shadowX);
        top = std::min(top, body.top + o.shadowY);
        right = std::max(right, body.left + body.width + o.shadowX);
        bottom = std::max(bottom, body.top + body.height + o.shadowY);
    }
    const BakeColor& outermost = shadow ? o.shadowColor : (r > 0 ? o.outlineColor : o.color);

    const int w = right - left, h = bottom - top;
    // An empty mask may give a zero-sized canvas; the loops then do nothing and the glyph ends as
    // one without ink.
    std::vector<Pixel> canvas(size_t(std::max(w, 0)) * std::max(h, 0));
    // The bounds start inside out, so the first inked pixel sets all four and an untouched inkR of
    // -1 means that there was no ink.
    int inkL = w, inkT = h, inkR = -1, inkB = -1;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int px = left + x, py = top + y;
            // Layers are stacked from the top down: the fill goes over the outline, and that
            // result over the shadow.
            Pixel p = layer(o.color, fill.at(px, py));
            if (r > 0) p = over(p, layer(o.outlineColor, outline.at(px, py)));
            if (shadow) {
                // Looks back by the offset: with shadowX 3, the pixel at 10 takes the body's
                // coverage at 7.
                const uint8_t cover = body.at(px - o.shadowX, py - o.shadowY);
                p = over(p, layer(o.shadowColor, cover));
            }
            canvas[size_t(y) * w + x] = p;
            if (p.a > 0) {
                inkL = std::min(inkL, x), inkT = std::min(inkT, y);
                inkR = std::max(inkR, x), inkB = std::max(inkB, y);
            }
        }
    }
    // The advance is set by the caller, so a space still moves the pen although it has no picture.
    if (inkR < 0) {
        g.width = g.height = 0;
        g.xoffset = g.yoffset = 0;
        return;
    }
    g.width = inkR - inkL + 1;
    g.height = inkB - inkT + 1;
    // The outline grows every glyph by r on the left: shift it so that its edge sits on the pen.
    g.xoffset = left + inkL + r;
    // Rows are counted from the baseline, and base is the distance from the line's top down to it.
    // Ink that starts at -16 under a base of 22 gets offset 6.
    g.yoffset = top + inkT + base;
    g.rgba.resize(size_t(g.width) * g.height * 4);
    for (int y = 0; y < g.height; ++y) {
        for (int x = 0; x < g.width; ++x) {
            Pixel p = canvas[size_t(inkT + y) * w + inkL + x];
            // Fully clear pixels keep the edge's colour, so filtering does not darken the rim.
            if (p.a == 0) p = {outermost.r, outermost.g, outermost.b, 0};
            uint8_t* d = &g.rgba[(size_t(y) * g.width + x) * 4];
            d[0] = static_cast<uint8_t>(p.r), d[1] = static_cast<uint8_t>(p.g);
            d[2] = static_cast<uint8_t>(p.b), d[3] = static_cast<uint8_t>(p.a);
        }
    }
}

// Shelf packing, tallest first, `spacing` pixels apart and half of that (at least one pixel)
// clear along the page's edges, so that clamped sampling there sees clear pixels as well.
// False when the glyphs need more than one page and only one is allowed, or a glyph fits no page.
int pageMargin(int spacing) {
    // An odd spacing rounds up, so 3 gives 2. bakeFont uses the same margin for its size check,
    // which keeps that check in step with the packing.
    return (spacing + 1) / 2;
}

// Places are written into the glyphs as it goes, even when it fails in the end, so they count only
// after a call that returned true. That call sets every glyph in the list anew. An empty list
// succeeds with one page.
bool packGlyphs(std::vector<Glyph*>& order, int width, int height, int spacing, bool multiPage, int& pages) {
    const int margin = pageMargin(spacing);
    int page = 0, x = margin, y = margin, shelf = 0;
    for (Glyph* g : order) {
        if (g->width > width - 2 * margin || g->height > height - 2 * margin) return false;
        // Starts a new shelf when the row is full. On a page 16 wide with spacing 2, glyphs 6 wide
        // go to x 1 and 9; a third would start at 17 and wraps to 1.
        if (x > margin && x + g->width > width - margin) {
            y += shelf + spacing;
            x = margin;
            shelf = 0;
        }
        // The glyph that no longer fits below opens the next page at its top left corner.
        if (y + g->height > height - margin) {
            if (!multiPage) return false;
            ++page;
            x = y = margin;
            shelf = 0;
        }
        g->page = page;
        g->x = x;
        g->y = y;
        x += g->width + spacing;
        // Since the list comes tallest first, the first glyph on a shelf sets its height and the
        // others fit under it.
        shelf = std::max(shelf, g->height);
    }
    pages = page + 1;
    return true;
}

// The surface borrows the pixels instead of copying them, so the vector must stay alive and hold
// width * height * 4 bytes. The const_cast only satisfies SDL's signature.
bool writePng(const std::vector<uint8_t>& rgba, int width, int height, const std::string& path,
              std::string& error) {
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba.data()), width, height,
                                                          32, width * 4, SDL_PIXELFORMAT_RGBA32));
    if (!surface) {
        error = path + ": cannot make the page surface (" + SDL_GetError() + ")";
        return false;
    }
    if (IMG_SavePNG(surface.get(), path.c_str()) != 0) {
        error = path + ": cannot write the page (" + SDL_GetError() + ")";
        return false;
    }
    return true;
}

// A double quote inside the value would end it early in the description, so it becomes an
// apostrophe.
std::string quoted(std::string s) {
    std::replace(s.begin(), s.end(), '"', '\'');
    return "\"" + s + "\"";
}

}  // namespace

// Each blank-separated word is a numeric range, a single U+ number or literal characters. "65-90"
// means A to Z and "U+00E9" one letter, but "65" alone means the digits 6 and 5, and "A-Z" the
// three characters as written. A space can be asked for only by number, as in "U+0020" or
// "32-126", because blanks separate the words.
bool parseCharset(const std::string& spec, std::vector<uint32_t>& codepoints, std::string& error) {
    codepoints.clear();
    std::istringstream words(spec);
    std::string word;
    while (words >> word) {
        // The search starts at the second character, so a word that begins with a dash is not
        // split there.
        const size_t dash = word.find('-', 1);
        uint32_t first = 0, last = 0;
        if (dash != std::string::npos && parseCodepoint(word.substr(0, dash), first) &&
            parseCodepoint(word.substr(dash + 1), last)) {
            if (first > last) {
                error = "charset: range \"" + word + "\" runs backwards";
                return false;
            }
        } else if ((word.rfind("U+", 0) == 0 || word.rfind("u+", 0) == 0) && parseCodepoint(word, first)) {
            last = first;
        } else {
            for (size_t i = 0; i < word.size();) {
                uint32_t cp = 0;
                if (!decodeUtf8(word, i, cp)) {
                    error = "charset: \"" + word + "\" is not valid UTF-8";
                    return false;
                }
                if (cp < 32 || (cp >= 127 && cp < 160)) {
                    error = "charset: \"" + word + "\" holds the control character " + hexCodepoint(cp);
                    return false;
                }
                codepoints.push_back(cp);
            }
            continue;
        }
        // The second test is an overlap test, so a range that merely passes through the surrogates
        // is refused too.
        if (last > kMaxCodepoint || (first <= 0xDFFF && last >= 0xD800)) {
            error = "charset: \"" + word + "\" is not a range of Unicode characters";
            return false;
        }
        // Refuses anything that touches 0 to 31 or 127 to 159. "32-255" fails, while "32-126
        // 160-255" covers the printable part.
        if (first < 32 || (first < 160 && last >= 127)) {
            error = "charset: \"" + word + "\" includes control characters";
            return false;
        }
        if (last - first > 0xFFFF) {
            error = "charset: \"" + word + "\" is too large a range to bake";
            return false;
        }
        for (uint32_t cp = first; cp <= last; ++cp)
            codepoints.push_back(cp);
    }
    // Words may overlap freely, as duplicates vanish here. The ascending order carries through to
    // the char and kerning lines of the description.
    std::sort(codepoints.begin(), codepoints.end());
    codepoints.erase(std::unique(codepoints.begin(), codepoints.end()), codepoints.end());
    if (codepoints.empty()) {
        error = "charset: empty";
        return false;
    }
    return true;
}

// Quotes may open and close in the middle of a word, so a"b c"d is the single word ab cd. A
// backslash escapes the next character inside quotes only, and "" gives an empty word. A blank
// line succeeds with no words.
bool splitListLine(const std::string& line, std::vector<std::string>& words, std::string& error) {
    words.clear();
    size_t i = 0;
    while (i < line.size()) {
        // A carriage return counts as a blank, so lines with Windows endings leave no stray
        // character on the last word.
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        if (i >= line.size()) break;
        std::string word;
        bool inQuotes = false;
        while (i < line.size() && (inQuotes || (line[i] != ' ' && line[i] != '\t' && line[i] != '\r'))) {
            const char c = line[i++];
            if (c == '"') {
                inQuotes = !inQuotes;
            } else if (c == '\\' && inQuotes && i < line.size()) {
                word += line[i++];
            } else {
                word += c;
            }
        }
        if (inQuotes) {
            error = "unterminated quote";
            return false;
        }
        words.push_back(word);
    }
    return true;
}

// Checks the options first, then renders and packs, then writes the description and the pages.
// `written` gains each path once that file is done, so after a late failure it names the files
// already produced.
bool bakeFont(const FontBakeOptions& o, std::vector<std::string>& written, std::string& error) {
    written.clear();
    namespace fs = std::filesystem;
    // Passing an error code keeps the filesystem calls from throwing; failures show in the checks
    // that follow.
    std::error_code ec;
    if (o.facePath.empty()) {
        error = "no face given";
        return false;
    }
    if (!fs::is_regular_file(o.facePath, ec)) {
        error = o.facePath + ": no such face file";
        return false;
    }
    if (o.pixelSize < 4 || o.pixelSize > 512) {
        error = o.facePath + ": pixel size " + std::to_string(o.pixelSize) + " is outside 4..512";
        return false;
    }
    if (o.outline < 0 || o.outline > 16) {
        error = "outline " + std::to_string(o.outline) + " is outside 0..16";
        return false;
    }
    if (std::abs(o.shadowX) > 16 || std::abs(o.shadowY) > 16) {
        error = "the shadow offset must stay within 16 pixels";
        return false;
    }
    if (o.maxPageSize < 16 || o.maxPageSize > 8192) {
        error = "max page size " + std::to_string(o.maxPageSize) + " is outside 16..8192";
        return false;
    }
    if (o.spacing < 0 || o.spacing > 64) {
        error = "spacing " + std::to_string(o.spacing) + " is outside 0..64";
        return false;
    }
    // A path that ends in a slash names only a folder, and there would be no stem for the file
    // names.
    if (o.outputBase.empty() || fs::path(o.outputBase).filename().empty()) {
        error = "no output name given";
        return false;
    }
    std::vector<uint32_t> codepoints;
    if (!parseCharset(o.charset, codepoints, error)) return false;

    // Declared before the font, so it is destroyed after it: the face must be closed before
    // SDL_ttf shuts down.
    TtfSession ttf;
    if (!ttf.ok) {
        error = std::string("SDL_ttf does not start (") + SDL_GetError() + ")";
        return false;
    }
    FontPtr font(TTF_OpenFont(o.facePath.c_str(), o.pixelSize));
    if (!font) {
        error = o.facePath + ": not a face SDL_ttf can open (" + SDL_GetError() + ")";
        return false;
    }
    TTF_SetFontHinting(font.get(), TTF_HINTING_NORMAL);
    TTF_SetFontKerning(font.get(), 1);

    std::vector<uint32_t> present;
    std::string missing;
    int missingCount = 0;
    for (uint32_t cp : codepoints) {
        if (TTF_GlyphIsProvided32(font.get(), cp)) {
            present.push_back(cp);
        } else if (++missingCount <= 12) {
            missing += (missing.empty() ? "" : ", ") + describe(cp);
        }
    }
    if (missingCount > 0 && !o.skipMissing) {
        error = o.facePath + ": the face lacks " + std::to_string(missingCount) + " of the characters (" +
                missing + (missingCount > 12 ? ", ..." : "") + ")";
        return false;
    }
    if (present.empty()) {
        error = o.facePath + ": the face has none of the characters";
        return false;
    }

    // The outline adds its width above and below the line and on both sides of a glyph. With
    // ascent 20, line skip 25 and outline 2, base is 22 and lineHeight 29; an advance of 12
    // becomes 16.
    const int base = TTF_FontAscent(font.get()) + o.outline;
    const int lineHeight = TTF_FontLineSkip(font.get()) + 2 * o.outline;
    // Sized once and never grown, because the packing list below keeps pointers to its elements.
    std::vector<Glyph> glyphs(present.size());
    for (size_t i = 0; i < present.size(); ++i) {
        Glyph& g = glyphs[i];
        g.id = present[i];
        Mask fill;
        int advance = 0;
        if (!renderCoverage(font.get(), g.id, fill, advance, error)) {
            error = o.facePath + ": " + error;
            return false;
        }
        composeGlyph(o, fill, base, g);
        g.xadvance = advance + 2 * o.outline;
        // Checked here so that the error can name the glyph, which packGlyphs cannot do. A limit
        // of 256 with spacing 2 leaves 254 pixels.
        const int room = o.maxPageSize - 2 * pageMargin(o.spacing);
        if (g.width > room || g.height > room) {
            error = o.facePath + ": " + describe(g.id) + " (" + std::to_string(g.width) + "x" +
                    std::to_string(g.height) + ") does not fit a page of " + std::to_string(o.maxPageSize);
            return false;
        }
    }

    std::vector<Glyph*> order;
    for (Glyph& g : glyphs) {
        // Glyphs without ink take no room on a page and keep position 0, 0, but still get a char
        // line.
        if (g.width > 0) order.push_back(&g);
    }
    // The id settles ties, so glyphs of equal size always fall in the same order and the layout is
    // repeatable.
    std::sort(order.begin(), order.end(), [](const Glyph* a, const Glyph* b) {
        if (a->height != b->height) return a->height > b->height;
        if (a->width != b->width) return a->width > b->width;
        return a->id < b->id;
    });
    // The smallest page (powers of two, twice as wide as high at most) that takes every glyph;
    // past the largest, as many of the largest as needed.
    int pageW = 0, pageH = 0, pages = 1;
    // Tries 16x16, 32x16, 32x32, 64x32 and so on, each time packing from scratch onto a single
    // page. If no glyph has ink, the first size succeeds and gives one clear page.
    for (int h = 16; h <= o.maxPageSize && pageW == 0; h *= 2) {
        for (int w : {h, h * 2}) {
            if (w > o.maxPageSize) continue;
            if (packGlyphs(order, w, h, o.spacing, false, pages)) {
                pageW = w, pageH = h;
                break;
            }
        }
    }
    if (pageW == 0) {
        pageW = pageH = o.maxPageSize;
        if (!packGlyphs(order, pageW, pageH, o.spacing, true, pages)) {
            error = o.facePath + ": the glyphs do not fit pages of " + std::to_string(o.maxPageSize);
            return false;
        }
    }

    const fs::path outBase(o.outputBase);
    const std::string stem = outBase.filename().string();
    // A folder that cannot be made is not reported here; opening the description inside it then
    // fails with its own message.
    if (!outBase.parent_path().empty()) fs::create_directories(outBase.parent_path(), ec);

    std::ostringstream fnt;
    const char* family = TTF_FontFaceFamilyName(font.get());
    const char* style = TTF_FontFaceStyleName(font.get());
    const std::string styleName = style ? style : "";
    fnt << "info face=" << quoted(family ? family : stem) << " size=" << o.pixelSize
        << " bold=" << (styleName.find("Bold") != std::string::npos ? 1 : 0) << " italic="
        << (styleName.find("Oblique") != std::string::npos || styleName.find("Italic") != std::string::npos
                ? 1
                : 0)
        << " charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing=" << o.spacing << ","
        << o.spacing << " outline=" << o.outline << "\n";
    const bool plain = o.outline == 0 && o.shadowX == 0 && o.shadowY == 0;
    fnt << "common lineHeight=" << lineHeight << " base=" << base << " scaleW=" << pageW
        << " scaleH=" << pageH << " pages=" << pages << " packed=0 alphaChnl=0 redChnl=" << (plain ? 4 : 0)
        << " greenChnl=" << (plain ? 4 : 0) << " blueChnl=" << (plain ? 4 : 0) << "\n";
    // The description holds bare file names, so the pages must lie in the same folder as the .fnt
    // file.
    std::vector<std::string> pageFiles;
    for (int p = 0; p < pages; ++p) {
        pageFiles.push_back(stem + "_" + std::to_string(p) + ".png");
        fnt << "page id=" << p << " file=" << quoted(pageFiles.back()) << "\n";
    }
    fnt << "chars count=" << glyphs.size() << "\n";
    for (const Glyph& g : glyphs) {
        fnt << "char id=" << g.id << " x=" << g.x << " y=" << g.y << " width=" << g.width
            << " height=" << g.height << " xoffset=" << g.xoffset << " yoffset=" << g.yoffset
            << " xadvance=" << g.xadvance << " page=" << g.page << " chnl=15\n";
    }
    // Collected before printing because their count comes first. Order matters within a pair, so
    // every character is tried against every other and itself: 100 characters take 10000 lookups.
    std::vector<std::string> kernings;
    for (uint32_t first : present) {
        for (uint32_t second : present) {
            const int amount = TTF_GetFontKerningSizeGlyphs32(font.get(), first, second);
            if (amount != 0) {
                kernings.push_back("kerning first=" + std::to_string(first) + " second=" +
                                   std::to_string(second) + " amount=" + std::to_string(amount) + "\n");
            }
        }
    }
    fnt << "kernings count=" << kernings.size() << "\n";
    for (const std::string& k : kernings)
        fnt << k;

    const std::string fntPath = o.outputBase + ".fnt";
    {
        std::ofstream out(fntPath, std::ios::binary | std::ios::trunc);
        out << fnt.str();
        if (!out) {
            error = fntPath + ": cannot write";
            return false;
        }
    }
    written.push_back(fntPath);

    for (int p = 0; p < pages; ++p) {
        // Alpha starts at 0 and stays so outside the glyphs; the loop below sets only the three
        // colour bytes.
        std::vector<uint8_t> rgba(size_t(pageW) * pageH * 4, 0);
        // Clear pixels in the glyphs' own colour, as inside the glyph pictures.
        const BakeColor& clear =
            (o.shadowX || o.shadowY) ? o.shadowColor : (o.outline ? o.outlineColor : o.color);
        for (size_t k = 0; k < rgba.size(); k += 4) {
            rgba[k] = clear.r, rgba[k + 1] = clear.g, rgba[k + 2] = clear.b;
        }
        for (const Glyph* g : order) {
            if (g->page != p) continue;
            for (int y = 0; y < g->height; ++y) {
                // Rows are copied one by one because the glyph and the page differ in width. This
                // replaces pixels without blending, which works because packing keeps the glyphs
                // apart.
                std::copy_n(&g->rgba[size_t(y) * g->width * 4], size_t(g->width) * 4,
                            &rgba[(size_t(g->y + y) * pageW + g->x) * 4]);
            }
        }
        const std::string pagePath = (outBase.parent_path() / pageFiles[p]).string();
        if (!writePng(rgba, pageW, pageH, pagePath, error)) return false;
        written.push_back(pagePath);
    }
    return true;
}

}  // namespace zvtools

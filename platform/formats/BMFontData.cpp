#include "platform/formats/BMFontData.h"

#include <algorithm>

namespace platform {

namespace {

// Bounds for every number the file gives: generous for any real font, small enough that sums of
// a few thousand of them stay exact in a float.
constexpr int kMaxCoord = 16384;
constexpr int kMaxOffset = 8192;
constexpr int kMaxPages = 256;
constexpr uint32_t kMaxCodepoint = 0x10FFFF;

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

// A decimal integer, the whole value; false when malformed or outside [min, max].
bool toInt(std::string_view s, long min, long max, long& out) {
    size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
    if (i == s.size()) return false;
    long value = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        value = value * 10 + (s[i] - '0');
        if (value > 100000000L) return false;  // far past any bound; stops before overflow
    }
    if (negative) value = -value;
    if (value < min || value > max) return false;
    out = value;
    return true;
}

// One line: a tag, then key=value pairs; a value in double quotes may hold spaces (an unclosed
// quote runs to the end of the line).
class Line {
public:
    explicit Line(std::string_view text) {
        size_t i = 0;
        while (i < text.size() && isSpace(text[i]))
            ++i;
        const size_t tagStart = i;
        while (i < text.size() && !isSpace(text[i]))
            ++i;
        tag = text.substr(tagStart, i - tagStart);
        while (i < text.size()) {
            while (i < text.size() && isSpace(text[i]))
                ++i;
            const size_t keyStart = i;
            while (i < text.size() && !isSpace(text[i]) && text[i] != '=')
                ++i;
            const std::string_view key = text.substr(keyStart, i - keyStart);
            if (i >= text.size() || text[i] != '=') continue;  // a bare word: ignored
            ++i;
            std::string_view value;
            if (i < text.size() && text[i] == '"') {
                const size_t valueStart = ++i;
                while (i < text.size() && text[i] != '"')
                    ++i;
                value = text.substr(valueStart, i - valueStart);
                if (i < text.size()) ++i;
            } else {
                const size_t valueStart = i;
                while (i < text.size() && !isSpace(text[i]))
                    ++i;
                value = text.substr(valueStart, i - valueStart);
            }
            if (_count < kMaxPairs) _pairs[_count++] = {key, value};
        }
    }

    std::string_view tag;

    // The first value given for the key; false when absent.
    bool find(std::string_view key, std::string_view& value) const {
        for (size_t k = 0; k < _count; ++k) {
            if (_pairs[k].key == key) {
                value = _pairs[k].value;
                return true;
            }
        }
        return false;
    }

    // Absent: `out` keeps its default and true. Present: must be a number in range.
    bool number(std::string_view key, long min, long max, int& out) const {
        std::string_view value;
        if (!find(key, value)) return true;
        long v = 0;
        if (!toInt(value, min, max, v)) return false;
        out = static_cast<int>(v);
        return true;
    }
    // Present and a number in range.
    bool required(std::string_view key, long min, long max, long& out) const {
        std::string_view value;
        return find(key, value) && toInt(value, min, max, out);
    }

private:
    struct Pair {
        std::string_view key, value;
    };
    static constexpr size_t kMaxPairs = 24;  // a char line has 10; anything past this is noise
    Pair _pairs[kMaxPairs];
    size_t _count = 0;
};

}  // namespace

const BMFontChar* BMFontData::findChar(uint32_t id) const {
    if (id < kDirect) {
        const int32_t slot = _direct[id];
        return slot ? &chars[size_t(slot - 1)] : nullptr;
    }
    auto it = std::lower_bound(chars.begin(), chars.end(), id,
                               [](const BMFontChar& c, uint32_t value) { return c.id < value; });
    return it != chars.end() && it->id == id ? &*it : nullptr;
}

int BMFontData::kerning(uint32_t first, uint32_t second) const {
    if (kernings.empty()) return 0;
    if (first < kDirect && !(_kernFirst[first / 8] & (1u << (first % 8)))) return 0;
    auto it = std::lower_bound(kernings.begin(), kernings.end(), std::make_pair(first, second),
                               [](const BMFontKerning& k, const std::pair<uint32_t, uint32_t>& v) {
                                   return k.first != v.first ? k.first < v.first : k.second < v.second;
                               });
    return it != kernings.end() && it->first == first && it->second == second ? it->amount : 0;
}

void BMFontData::buildIndex() {
    std::fill(std::begin(_direct), std::end(_direct), 0);
    std::fill(std::begin(_kernFirst), std::end(_kernFirst), 0);
    for (size_t i = 0; i < chars.size(); ++i) {
        if (chars[i].id < kDirect) _direct[chars[i].id] = static_cast<int32_t>(i + 1);
    }
    for (const BMFontKerning& k : kernings) {
        if (k.first < kDirect) _kernFirst[k.first / 8] |= static_cast<uint8_t>(1u << (k.first % 8));
    }
}

bool parseBMFont(std::string_view text, BMFontData& out, std::string* error) {
    out = BMFontData();
    const auto fail = [&](const char* why) {
        out = BMFontData();
        if (error) *error = why;
        return false;
    };
    if (text.size() >= 3 && text.substr(0, 3) == "BMF")
        return fail("a binary BMFont file; only the text format is read");

    bool haveCommon = false;
    int declaredPages = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        const Line line(text.substr(pos, end - pos));
        pos = end + 1;

        if (line.tag == "char") {
            long id = 0;
            BMFontChar c;
            if (!line.required("id", 0, kMaxCodepoint, id)) continue;
            c.id = static_cast<uint32_t>(id);
            if (!line.number("x", 0, kMaxCoord, c.x) || !line.number("y", 0, kMaxCoord, c.y) ||
                !line.number("width", 0, kMaxCoord, c.width) ||
                !line.number("height", 0, kMaxCoord, c.height) ||
                !line.number("xoffset", -kMaxOffset, kMaxOffset, c.xoffset) ||
                !line.number("yoffset", -kMaxOffset, kMaxOffset, c.yoffset) ||
                !line.number("xadvance", -kMaxOffset, kMaxOffset, c.xadvance) ||
                !line.number("page", 0, kMaxPages - 1, c.page))
                continue;
            out.chars.push_back(c);
        } else if (line.tag == "kerning") {
            long first = 0, second = 0, amount = 0;
            if (!line.required("first", 0, kMaxCodepoint, first) ||
                !line.required("second", 0, kMaxCodepoint, second) ||
                !line.required("amount", -kMaxOffset, kMaxOffset, amount) || amount == 0)
                continue;
            out.kernings.push_back(
                {static_cast<uint32_t>(first), static_cast<uint32_t>(second), static_cast<int>(amount)});
        } else if (line.tag == "page") {
            long id = 0;
            std::string_view file;
            if (!line.required("id", 0, kMaxPages - 1, id) || !line.find("file", file) || file.empty())
                continue;
            if (out.pages.size() <= size_t(id)) out.pages.resize(size_t(id) + 1);
            if (out.pages[size_t(id)].empty()) out.pages[size_t(id)] = std::string(file);
        } else if (line.tag == "common") {
            if (haveCommon) continue;
            long lineHeight = 0;
            if (!line.required("lineHeight", 1, kMaxOffset, lineHeight)) continue;
            BMFontData& d = out;
            d.lineHeight = static_cast<int>(lineHeight);
            if (!line.number("base", -kMaxOffset, kMaxOffset, d.base)) d.base = 0;
            if (!line.number("scaleW", 0, kMaxCoord, d.scaleW)) d.scaleW = 0;
            if (!line.number("scaleH", 0, kMaxCoord, d.scaleH)) d.scaleH = 0;
            if (!line.number("pages", 0, kMaxPages, declaredPages)) declaredPages = 0;
            haveCommon = true;
        } else if (line.tag == "info") {
            std::string_view face;
            if (line.find("face", face)) out.face = std::string(face);
            if (!line.number("size", -kMaxOffset, kMaxOffset, out.size)) out.size = 0;
        }
        // "chars" and "kernings" only give counts, which nothing needs.
    }

    if (!haveCommon) return fail("no \"common\" line with a positive lineHeight");
    // Pages past the count the file declares are not part of it.
    if (declaredPages > 0 && out.pages.size() > size_t(declaredPages))
        out.pages.resize(size_t(declaredPages));
    if (std::none_of(out.pages.begin(), out.pages.end(), [](const std::string& p) { return !p.empty(); }))
        return fail("no page");

    const size_t pageCount = out.pages.size();
    const int scaleW = out.scaleW, scaleH = out.scaleH;
    out.chars.erase(std::remove_if(out.chars.begin(), out.chars.end(),
                                   [&](const BMFontChar& c) {
                                       if (size_t(c.page) >= pageCount || out.pages[size_t(c.page)].empty())
                                           return true;
                                       if (scaleW > 0 && c.x + c.width > scaleW) return true;
                                       if (scaleH > 0 && c.y + c.height > scaleH) return true;
                                       return false;
                                   }),
                    out.chars.end());
    // Sorted by id; of repeated ids the first one stays.
    std::stable_sort(out.chars.begin(), out.chars.end(),
                     [](const BMFontChar& a, const BMFontChar& b) { return a.id < b.id; });
    out.chars.erase(std::unique(out.chars.begin(), out.chars.end(),
                                [](const BMFontChar& a, const BMFontChar& b) { return a.id == b.id; }),
                    out.chars.end());
    std::stable_sort(out.kernings.begin(), out.kernings.end(),
                     [](const BMFontKerning& a, const BMFontKerning& b) {
                         return a.first != b.first ? a.first < b.first : a.second < b.second;
                     });
    out.kernings.erase(std::unique(out.kernings.begin(), out.kernings.end(),
                                   [](const BMFontKerning& a, const BMFontKerning& b) {
                                       return a.first == b.first && a.second == b.second;
                                   }),
                       out.kernings.end());
    out.buildIndex();
    if (error) error->clear();
    return true;
}

}  // namespace platform

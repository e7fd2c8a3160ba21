/*
 * Converts between bytes and base64 text. Decoding looks up each character in a 256-entry table
 * built at compile time, which yields a six-bit value or a mark for space, padding or an invalid
 * character, and packs four values into three bytes. Encoding goes the other way, three bytes at a
 * time.
 */
#include "platform/base/Base64.h"

#include <array>

namespace platform {

namespace {

// The three marks lie above 63, the largest six-bit value, so one table byte can hold either.
constexpr uint8_t kInvalid = 0xFF;
constexpr uint8_t kSpace = 0xFE;
constexpr uint8_t kPad = 0xFD;

constexpr std::array<uint8_t, 256> makeTable() {
    std::array<uint8_t, 256> table{};
    for (auto& entry : table)
        entry = kInvalid;
    const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (uint8_t i = 0; i < 64; ++i)
        table[static_cast<uint8_t>(alphabet[i])] = i;
    for (char c : {' ', '\t', '\n', '\r', '\f', '\v'})
        table[static_cast<uint8_t>(c)] = kSpace;
    table[static_cast<uint8_t>('=')] = kPad;
    return table;
}

constexpr std::array<uint8_t, 256> kTable = makeTable();

}  // namespace

bool base64Decode(std::string_view text, std::vector<uint8_t>& out) {
    out.clear();
    out.reserve(text.size() / 4 * 3);
    uint32_t bits = 0;
    int count = 0;    // sextets in `bits`
    int padding = 0;  // '=' seen
    for (char c : text) {
        const uint8_t code = kTable[static_cast<uint8_t>(c)];
        if (code == kSpace) continue;
        if (code == kPad) {
            ++padding;
            continue;
        }
        if (code == kInvalid || padding > 0) {
            out.clear();
            return false;
        }
        bits = (bits << 6) | code;
        if (++count == 4) {
            out.push_back(static_cast<uint8_t>(bits >> 16));
            out.push_back(static_cast<uint8_t>(bits >> 8));
            out.push_back(static_cast<uint8_t>(bits));
            bits = 0;
            count = 0;
        }
    }
    // A last group of 2 or 3 sextets holds 1 or 2 bytes; padding, if any, must complete it.
    const bool padded = padding == 0 || (count > 0 && count + padding == 4);
    // A lone sextet has too few bits for a byte. "TWE=" passes with 3 + 1 and so does "TWE"
    // without padding, but "TQ=" makes only 3 and fails.
    if (count == 1 || !padded) {
        out.clear();
        return false;
    }
    if (count == 2) {
        // Two sextets are 12 bits, of which the low 4 are dropped unchecked: "TQ" gives 19 * 64 +
        // 16 = 1232, and 1232 >> 4 is 77, the letter M.
        out.push_back(static_cast<uint8_t>(bits >> 4));
    } else if (count == 3) {
        out.push_back(static_cast<uint8_t>(bits >> 10));
        out.push_back(static_cast<uint8_t>(bits >> 2));
    }
    return true;
}

std::string base64Encode(const std::vector<uint8_t>& data) {
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((data.size() + 2) / 3 * 4);
    for (size_t i = 0; i < data.size(); i += 3) {
        // Absent bytes count as zero bits: the single byte 77 gives the indices 19 and 16, hence
        // "TQ", then two '='.
        uint32_t n = uint32_t(data[i]) << 16;
        if (i + 1 < data.size()) n |= uint32_t(data[i + 1]) << 8;
        if (i + 2 < data.size()) n |= data[i + 2];
        out += alphabet[(n >> 18) & 63];
        out += alphabet[(n >> 12) & 63];
        out += i + 1 < data.size() ? alphabet[(n >> 6) & 63] : '=';
        out += i + 2 < data.size() ? alphabet[n & 63] : '=';
    }
    return out;
}

}  // namespace platform

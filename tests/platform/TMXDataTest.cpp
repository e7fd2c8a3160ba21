// The decoders under the map reader: base64 text and compressed tile data.
#include <gtest/gtest.h>
#include <zlib.h>
#include <zstd.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/base/Base64.h"
#include "platform/base/Decompress.h"

namespace platform {
// Checks base64 decoding and encoding, and the size-limited decompress() for zlib, gzip and zstd.
// Packed input is built with the zlib and zstd libraries themselves, so the decoders are judged
// against streams they did not produce. The parameterized tests pack a generated pattern with the
// method under test, then unpack it whole, with too small a limit, cut, damaged and with a byte
// added. This overload prints a method as its number in test messages; it stands in the enum's
// namespace because GoogleTest finds PrintTo by argument-dependent lookup.
void PrintTo(Compression method, std::ostream* out) {
    *out << static_cast<int>(method);
}
}  // namespace platform

namespace {

using namespace platform;

std::vector<uint8_t> bytes(const std::string& s) {
    return std::vector<uint8_t>(s.begin(), s.end());
}

TEST(Base64Test, DecodesPaddedUnpaddedAndWrappedText) {
    struct Case {
        const char* text;
        const char* decoded;
    } cases[] = {
        {"", ""},       {"QQ==", "A"},
        {"QUI=", "AB"}, {"QUJD", "ABC"},
        {"QQ", "A"},                                          // padding left out
        {"QUI", "AB"},  {"  QU\n JD\r\n\tREVG  ", "ABCDEF"},  // as the editor wraps it
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> out;
        EXPECT_TRUE(base64Decode(c.text, out)) << c.text;
        EXPECT_EQ(out, bytes(c.decoded)) << c.text;
    }
}

TEST(Base64Test, EncodingIsPaddedAndReadsBack) {
    EXPECT_EQ(base64Encode(bytes("A")), "QQ==");
    EXPECT_EQ(base64Encode(bytes("AB")), "QUI=");
    EXPECT_EQ(base64Encode(bytes("ABCDEF")), "QUJDREVG");
    // Covers each byte value once. 256 is 85 groups of three plus one byte, so the encoded text
    // also ends in two padding signs.
    std::vector<uint8_t> all(256);
    for (size_t i = 0; i < all.size(); ++i)
        all[i] = static_cast<uint8_t>(i);
    std::vector<uint8_t> back;
    ASSERT_TRUE(base64Decode(base64Encode(all), back));
    EXPECT_EQ(back, all);
}

TEST(Base64Test, RejectsWhatIsNotBase64) {
    // A single character left over after the groups of four holds 6 bits, too few for a byte, so Q
    // and QUJDR fail. Padding may be left out whole, but not in part or in excess, and the
    // URL-safe signs - and _ are outside the accepted alphabet.
    for (const char* text :
         {"Q", "QUJDR", "QU=D", "QUJD=", "QQ=", "QQ===", "QU*D", "QUJD\x80", "====", "-_AA"}) {
        // Starts filled, so the check below proves that a failed decode clears old contents.
        std::vector<uint8_t> out{1, 2, 3};
        EXPECT_FALSE(base64Decode(text, out)) << text;
        EXPECT_TRUE(out.empty()) << text;
    }
}

std::vector<uint8_t> zlibOf(const std::vector<uint8_t>& data, bool gzip) {
    z_stream s{};
    // Window bits 15 ask for a zlib wrapper; adding 16, hence 31, asks for a gzip one.
    deflateInit2(&s, 9, Z_DEFLATED, gzip ? 31 : 15, 8, Z_DEFAULT_STRATEGY);
    // The single deflate call with Z_FINISH ends the stream only if the output buffer holds all of
    // it, hence the upper bound.
    std::vector<uint8_t> out(deflateBound(&s, data.size()) + 32);
    s.next_in = const_cast<Bytef*>(data.data());
    s.avail_in = static_cast<uInt>(data.size());
    s.next_out = out.data();
    s.avail_out = static_cast<uInt>(out.size());
    deflate(&s, Z_FINISH);
    out.resize(s.total_out);
    deflateEnd(&s);
    return out;
}

std::vector<uint8_t> zstdOf(const std::vector<uint8_t>& data) {
    std::vector<uint8_t> out(ZSTD_compressBound(data.size()));
    out.resize(ZSTD_compress(out.data(), out.size(), data.data(), data.size(), 3));
    return out;
}

std::vector<uint8_t> pattern(size_t n) {
    std::vector<uint8_t> v(n);
    // The low byte of i * 7 repeats every 256 steps, and i >> 8 changes it from block to block:
    // index 0 gives 0, index 256 gives 1.
    for (size_t i = 0; i < n; ++i)
        v[i] = static_cast<uint8_t>((i * 7) ^ (i >> 8));
    return v;
}

class DecompressTest : public ::testing::TestWithParam<Compression> {
protected:
    std::vector<uint8_t> pack(const std::vector<uint8_t>& data) const {
        switch (GetParam()) {
            case Compression::ZLIB:
                return zlibOf(data, false);
            case Compression::GZIP:
                return zlibOf(data, true);
            case Compression::ZSTD:
                return zstdOf(data);
            default:
                return data;
        }
    }
};

TEST_P(DecompressTest, RoundTripsUpToTheLimitAndNoFurther) {
    const std::vector<uint8_t> data = pattern(300000);  // several growth steps
    const std::vector<uint8_t> packed = pack(data);
    std::vector<uint8_t> out;
    ASSERT_TRUE(decompress(GetParam(), packed.data(), packed.size(), data.size(), out));
    EXPECT_EQ(out, data);
    // One byte short of room: a stream longer than promised is refused, whatever it costs.
    EXPECT_FALSE(decompress(GetParam(), packed.data(), packed.size(), data.size() - 1, out));
    EXPECT_TRUE(out.empty());
}

TEST_P(DecompressTest, RefusesCutAndCorruptedStreamsAndTrailingBytes) {
    const std::vector<uint8_t> data = pattern(5000);
    const std::vector<uint8_t> packed = pack(data);
    std::vector<uint8_t> out;
    for (size_t length = 0; length < packed.size(); ++length) {
        EXPECT_FALSE(decompress(GetParam(), packed.data(), length, data.size(), out)) << "cut at " << length;
    }
    std::vector<uint8_t> trailing = packed;
    trailing.push_back(0x42);
    // The limit has 1000 bytes to spare, so only the extra byte can cause the refusal.
    EXPECT_FALSE(decompress(GetParam(), trailing.data(), trailing.size(), data.size() + 1000, out));
    std::vector<uint8_t> corrupt = packed;
    // Xor with a nonzero mask is certain to change both bytes.
    corrupt[corrupt.size() / 2] ^= 0x5A;
    corrupt[corrupt.size() / 2 + 1] ^= 0xA5;
    if (decompress(GetParam(), corrupt.data(), corrupt.size(), data.size() * 2, out)) {
        EXPECT_NE(out, data);  // zstd without a checksum may decode garbage, never more than allowed
        EXPECT_LE(out.size(), data.size() * 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Methods, DecompressTest,
                         ::testing::Values(Compression::ZLIB, Compression::GZIP, Compression::ZSTD),
                         [](const auto& info) {
                             switch (info.param) {
                                 case Compression::ZLIB:
                                     return std::string("zlib");
                                 case Compression::GZIP:
                                     return std::string("gzip");
                                 default:
                                     return std::string("zstd");
                             }
                         });

TEST(DecompressBombTest, AHugeStreamStopsAtTheLimit) {
    const std::vector<uint8_t> zeros(64u * 1024 * 1024);  // 64 MB that packs to about 64 KB
    const std::vector<uint8_t> packed = zlibOf(zeros, false);
    ASSERT_LT(packed.size(), 200u * 1024);
    std::vector<uint8_t> out;
    // With room for 16 bytes against 64 MB of output, the stream must be refused for its unpacked
    // size, however small it is when packed.
    EXPECT_FALSE(decompress(Compression::ZLIB, packed.data(), packed.size(), 16, out));
    EXPECT_TRUE(out.empty());
}

}  // namespace

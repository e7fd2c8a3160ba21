#pragma once

// Frames compared with committed reference pictures under tests/data/render/screens. The headless
// rasteriser draws the same frame every run, so a difference is a change in what the player sees.
// The references are kept at half size (2 x 2 pixels averaged) and six bits a channel, to stay
// small in the repository.
//
// To take new references after an intended change, run the test with ZV_UPDATE_REFERENCES=1 in the
// environment, then look at every picture written before committing it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/render/ImageCodec.h"
#include "platform/render/Texture2D.h"

namespace zvtest {

// Each side halved, every pixel the mean of the 2 x 2 it stands for (an odd last row or column
// is left out), its channels cut to six bits.
inline platform::Image halved(const platform::Image& image) {
    platform::Image out;
    out.width = image.width / 2;
    out.height = image.height / 2;
    out.rgba.resize(size_t(out.width) * out.height * 4);
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            for (int c = 0; c < 4; ++c) {
                int sum = 0;
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx)
                        sum += image.rgba[(size_t(2 * y + dy) * image.width + 2 * x + dx) * 4 + c];
                out.rgba[(size_t(y) * out.width + x) * 4 + c] = uint8_t(((sum + 2) / 4) & 0xFC);
            }
        }
    }
    return out;
}

inline bool loadPicture(const std::filesystem::path& path, platform::Image& out) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                           std::istreambuf_iterator<char>());
    return !bytes.empty() && platform::decodeImage(bytes.data(), bytes.size(), out) && out.valid();
}

// Where two pictures of one size part: pixels with a channel further apart than `tolerance`, and
// the first of them.
struct PictureDifference {
    size_t pixels = 0;
    int largest = 0;
    int x = -1, y = -1;
};

inline PictureDifference difference(const platform::Image& a, const platform::Image& b, int tolerance) {
    PictureDifference d;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            int most = 0;
            for (int c = 0; c < 4; ++c) {
                const size_t i = (size_t(y) * a.width + x) * 4 + c;
                most = std::max(most, std::abs(int(a.rgba[i]) - int(b.rgba[i])));
            }
            d.largest = std::max(d.largest, most);
            if (most <= tolerance) continue;
            if (d.pixels++ == 0) {
                d.x = x;
                d.y = y;
            }
        }
    }
    return d;
}

// Channel steps a pixel may be off (less than one six-bit step), and pixels that may be off at
// all: the rasteriser gives the same frame every run. Raise these only for a known cause.
inline constexpr int kReferenceTolerance = 2;
inline constexpr size_t kReferencePixelsOff = 0;

// The frame, halved, against tests/data/render/screens/<name>.png. A frame that differs is left beside the
// build as render-actual/<name>.png for a look.
inline ::testing::AssertionResult matchesReference(const platform::Image& frame, const std::string& name) {
    const std::filesystem::path reference =
        std::filesystem::path(ZV_TEST_DATA_DIR) / "render" / "screens" / (name + ".png");
    const platform::Image shot = halved(frame);
    const char* update = std::getenv("ZV_UPDATE_REFERENCES");
    if (update && *update && std::string(update) != "0") {
        std::filesystem::create_directories(reference.parent_path());
        if (!platform::savePng(shot, reference.string()))
            return ::testing::AssertionFailure() << name << ": cannot write " << reference;
        return ::testing::AssertionSuccess() << name << ": reference written";
    }
    auto keep = [&] {
        const std::filesystem::path actual =
            std::filesystem::path(ZV_BINARY_DIR) / "render-actual" / (name + ".png");
        std::filesystem::create_directories(actual.parent_path());
        platform::savePng(shot, actual.string());
        return actual.string();
    };
    platform::Image expected;
    if (!loadPicture(reference, expected))
        return ::testing::AssertionFailure()
               << name << ": no reference picture " << reference
               << " (ZV_UPDATE_REFERENCES=1 writes one); this frame is in " << keep();
    if (expected.width != shot.width || expected.height != shot.height)
        return ::testing::AssertionFailure()
               << name << ": " << shot.width << "x" << shot.height << " against a reference of "
               << expected.width << "x" << expected.height;
    const PictureDifference d = difference(shot, expected, kReferenceTolerance);
    if (d.pixels <= kReferencePixelsOff) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << name << ": " << d.pixels << " of " << shot.width * shot.height
                                         << " pixels differ from the reference (by up to " << d.largest
                                         << ", the first at " << d.x << ", " << d.y << " of the half-size "
                                         << "picture); this frame is in " << keep();
}

}  // namespace zvtest

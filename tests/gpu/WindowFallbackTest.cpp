// A window on a machine whose GL cannot draw still opens and draws, in software, saying so in one
// line; --renderer chooses; a window asked larger than the display fits it. The real program, on
// the test's own X server.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/FileUtils.h"
#include "platform/render/ImageCodec.h"
#include "tests/gpu/PrivateDisplay.h"
#include "tests/support/ProgramRun.h"

namespace {

size_t countLines(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// Pixels brighter than the night sky's darkest: a black window has none.
size_t litPixels(const platform::Image& image) {
    size_t n = 0;
    for (size_t i = 0; i + 3 < image.rgba.size(); i += 4)
        n += image.rgba[i] + image.rgba[i + 1] + image.rgba[i + 2] > 300 ? 1 : 0;
    return n;
}

TEST(WindowFallback, NoUsableGlDrawsInSoftwareAndRendererChooses) {
    const zvtest::PrivateDisplay& display = zvtest::startPrivateDisplay();
    if (!display.installed) GTEST_SKIP() << display.why;
    ASSERT_TRUE(display.started) << display.why;

    struct Case {
        const char* name;
        std::string environment, options;
        int exitCode;
        size_t softwareLines;  // "no usable GL ...: drawing in software"
        std::string said;      // a line the run must print
        int width, height;     // the screenshot's size; 0: no screenshot
    };
    const std::vector<Case> cases = {
        // A driver that cannot be loaded: Xlib's default handler would end the process.
        {"no GL driver", "LIBGL_DRIVERS_PATH=/nonexistent", "", 0, 1, "", 960, 540},
        {"GL 1.0 only", "MESA_GL_VERSION_OVERRIDE=1.0", "", 0, 1, "", 960, 540},
        {"software asked for", "", "--renderer software", 0, 0, "", 960, 540},
        {"gpu asked for, no GL", "MESA_GL_VERSION_OVERRIDE=1.0", "--renderer gpu", 1, 0,
         "error: --renderer gpu: no usable GL", 0, 0},
        {"larger than the display", "", "--window 4000x3000", 0, 0,
         "--window 4000x3000 is larger than the display (1920x1080): the window is 1920x1080", 1920, 1080},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zvtest::ScratchDir dir;
        const std::string shot = (dir / "shot.png").string();
        const zvtest::ProgramRun run =
            zvtest::runProgram("--scene menu --frames 20 --save-dir " + (dir / "save").string() + " " +
                                   c.options + (c.width ? " --screenshot " + shot : std::string()),
                               c.exitCode, zvtest::Errors::IN_OUTPUT, c.environment);
        EXPECT_EQ(countLines(run.out, "drawing in software"), c.softwareLines) << run.out;
        if (!c.said.empty()) {
            EXPECT_NE(run.out.find(c.said), std::string::npos) << run.out;
        }
        if (!c.width) continue;
        platform::Image image;
        std::string text, why;
        ASSERT_TRUE(platform::FileUtils::readFileBounded(shot, 64 << 20, text, why)) << why;
        ASSERT_TRUE(
            platform::decodeImage(reinterpret_cast<const unsigned char*>(text.data()), text.size(), image));
        EXPECT_EQ(image.width, c.width);
        EXPECT_EQ(image.height, c.height);
        EXPECT_GT(litPixels(image), size_t(image.width) * image.height / 20)
            << "the menu, not a black window";
    }
}

}  // namespace

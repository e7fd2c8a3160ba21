#include "platform/core/FrameLoop.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/backend/headless/HeadlessRunner.h"
#include "platform/backend/sdl/SdlRunner.h"
#include "platform/base/FileUtils.h"
#include "platform/base/Log.h"
#include "platform/base/Ref.h"
#include "platform/core/Director.h"
#include "platform/core/EventDispatcher.h"
#include "platform/core/Touch.h"
#include "platform/render/ImageCodec.h"
#include "platform/scene/Layer.h"
#include "platform/scene/Scene.h"

namespace {

using namespace platform;

// Goes to the background as the game does: the frame loop stops, input still arrives.
class BackgroundApp : public Application {
public:
    bool applicationDidFinishLaunching() override {
        Scene* scene = Scene::create();
        scene->addChild(LayerColor::create({10, 20, 30, 255}));
        Director::getInstance()->runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override { Director::getInstance()->stopAnimation(); }
    void applicationWillEnterForeground() override { Director::getInstance()->startAnimation(); }
};

class FrameLoopTest : public ::testing::Test {
protected:
    void TearDown() override {
        Director::getInstance()->getEventDispatcher().removeAllEventListeners();
        Director::reset();
    }
};

InputEvent touch(unsigned long long frame, InputEvent::Kind kind) {
    return {frame, kind, {100, 100}, KeyCode::NONE};
}

// Touches dispatched while the game is in the background go to the autorelease pool, which only
// a frame drained: a run that ended there leaked every one of them.
TEST_F(FrameLoopTest, TouchesInTheBackgroundAreFreedWithoutAFrame) {
    BackgroundApp app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    std::vector<RefPtr<Touch>> seen;  // one reference each; the pool must not keep another
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&seen](Touch* t, Event*) {
        seen.emplace_back(t);
        return true;
    };
    Director::getInstance()->getEventDispatcher().addEventListenerWithFixedPriority(listener, 1);

    RunOptions options;
    options.frames = 12;
    options.input = {{1, InputEvent::Kind::BACKGROUND, {}, KeyCode::NONE}};
    for (unsigned long long f = 2; f < 10; f += 2) {
        options.input.push_back(touch(f, InputEvent::Kind::TOUCH_DOWN));
        options.input.push_back(touch(f + 1, InputEvent::Kind::TOUCH_UP));
    }
    FrameLoop loop(app, options);
    ASSERT_TRUE(loop.start());
    loop.runIteration(nullptr);  // a frame, then the game goes away
    while (!loop.isFinished())
        loop.runIteration(nullptr);
    ASSERT_FALSE(Director::getInstance()->isAnimating());
    ASSERT_EQ(seen.size(), 4u);
    for (const RefPtr<Touch>& t : seen)
        EXPECT_EQ(t->getReferenceCount(), 1u);
    EXPECT_TRUE(loop.finish());
}

// A screenshot or a recording that cannot be written fails the run, with the file and the reason.
TEST_F(FrameLoopTest, HeadlessWritesThatFailAreErrorsAndExitOne) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    const std::string folder = std::filesystem::temp_directory_path().string() + "/zv-no-such-folder/";
    struct Case {
        const char* name;
        std::string screenshot, record;
        std::vector<std::string> said;
    } cases[] = {
        {"screenshot to a full disk",
         "/dev/full",
         "",
         {"error: /dev/full: cannot write the screenshot: No space left on device"}},
        {"screenshot into no folder",
         folder + "shot.png",
         "",
         {"error: " + folder + "shot.png: cannot write the screenshot: No such file or directory"}},
        {"recording to a full disk",
         "",
         "/dev/full",
         {"error: /dev/full: cannot write the recording: No space left on device"}},
        {"recording into no folder",
         "",
         folder + "rec.txt",
         {"error: " + folder + "rec.txt: cannot write the recording: No such file or directory"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log::Capture capture;
        BackgroundApp app;
        RunOptions options;
        options.frames = 3;
        options.windowWidth = 64;
        options.windowHeight = 48;
        options.screenshotPath = c.screenshot;
        options.recordPath = c.record;
        options.input = {touch(1, InputEvent::Kind::TOUCH_DOWN), touch(2, InputEvent::Kind::TOUCH_UP)};
        EXPECT_EQ(headless::run(app, options), 1);
        for (const std::string& line : c.said)
            EXPECT_TRUE(capture.has({line})) << capture.text();
        Director::reset();
    }
}

// Lays out again when the visible size changes, noting the size it saw.
class ResizeApp : public BackgroundApp {
public:
    bool applicationDidFinishLaunching() override {
        Director::getInstance()->getView().setDesignResolutionSize(64, 48, ResolutionPolicy::FIXED_HEIGHT);
        return BackgroundApp::applicationDidFinishLaunching();
    }
    void applicationDidResize() override { sizes.push_back(Director::getInstance()->getVisibleSize()); }
    std::vector<Size> sizes;
};

std::string readText(const std::string& path) {
    std::string text, why;
    FileUtils::readFileBounded(path, 1 << 20, text, why);
    return text;
}

// A recorded resize replays headless: the frame takes the size (the screenshot has it), the scene
// lays out again once, and recording the replay keeps the line once, whatever the window reports.
TEST_F(FrameLoopTest, ARecordedWindowSizeReplaysHeadlessAndIsRecordedOnce) {
    const std::string dir =
        std::filesystem::temp_directory_path().string() + "/zv-resize-" + std::to_string(::getpid());
    std::filesystem::create_directories(dir);
    ResizeApp app;
    RunOptions options;
    options.frames = 5;
    options.windowWidth = 64;
    options.windowHeight = 48;
    options.screenshotPath = dir + "/shot.png";
    options.recordPath = dir + "/rec.txt";
    InputEvent resize{2, InputEvent::Kind::WINDOW, {}, KeyCode::NONE, 80, 40};
    options.input = {resize, touch(3, InputEvent::Kind::TOUCH_DOWN)};
    ASSERT_EQ(headless::run(app, options), 0);
    ASSERT_EQ(app.sizes.size(), 1u);
    EXPECT_EQ(app.sizes[0].width, 96) << "48 points high, as wide as 2:1 makes it";
    EXPECT_EQ(app.sizes[0].height, 48);
    const std::string png = readText(options.screenshotPath);
    Image shot;
    ASSERT_TRUE(decodeImage(reinterpret_cast<const unsigned char*>(png.data()), png.size(), shot));
    EXPECT_EQ(shot.width, 80);
    EXPECT_EQ(shot.height, 40);

    Director::reset();
    BackgroundApp other;
    RunOptions live = options;
    live.input.clear();
    live.recordPath = dir + "/live.txt";
    FrameLoop loop(other, live);
    ASSERT_TRUE(loop.start());
    ASSERT_TRUE(other.applicationDidFinishLaunching());
    loop.windowResized(64, 48);  // the size it started at: nothing new
    loop.runIteration(nullptr);
    loop.windowResized(100, 50);
    loop.windowResized(100, 50);  // the same size reported again
    loop.runIteration(nullptr);
    loop.windowResized(0, 0);  // minimised: no size
    ASSERT_TRUE(loop.finish());

    auto windowLines = [](const std::string& text) {
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            if (line.find(" window ") != std::string::npos) lines.push_back(line);
        return lines;
    };
    EXPECT_EQ(windowLines(readText(options.recordPath)), std::vector<std::string>{"2 window 80x40"});
    EXPECT_EQ(windowLines(readText(live.recordPath)), std::vector<std::string>{"1 window 100x50"});
    std::filesystem::remove_all(dir);
}

// A node whose drawing is a custom command, as the game's logic-bearing drawings are.
class CountingDraw : public Node {
public:
    void draw(Renderer& renderer, const Transform&, uint32_t) override {
        renderer.addCustom(0, [this] { ++runs; });
    }
    int runs = 0;
};

class FrameCounter : public RenderDevice {
public:
    void beginFrame(Color4B) override { ++frames; }
    void endFrame() override {}
    void drawTriangles(const Texture2D*, BlendFunc, const Vertex*, size_t, const uint16_t*, size_t) override {
    }
    void beginStencil(float, bool) override {}
    void beginClippedContent() override {}
    void endClip() override {}
    int frames = 0;
};

// A late display's owed frames each run every custom command once and draw only the last; a
// refresh with none owed runs nothing (the window shows its last frame again).
TEST_F(FrameLoopTest, OwedFramesRunEveryCustomCommandOnceAndDrawTheLast) {
    BackgroundApp app;
    Scene* scene = Scene::create();
    auto* counting = makeAutoreleased<CountingDraw>();
    scene->addChild(counting);
    Director::getInstance()->runWithScene(scene);
    RunOptions options;
    options.frames = 9;
    FrameLoop loop(app, options);
    FrameCounter device;
    struct Step {
        int due, runs, frames;
        bool drawn;
    } steps[] = {{1, 1, 1, true},
                 {0, 1, 1, false},
                 {4, 5, 2, true},
                 {0, 5, 2, false},
                 {3, 8, 3, true},
                 // Two owed, one left before the run's end: that one runs and draws.
                 {2, 9, 4, true}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.due);
        EXPECT_EQ(loop.runDueFrames(s.due, &device), s.drawn);
        EXPECT_EQ(counting->runs, s.runs);
        EXPECT_EQ(device.frames, s.frames);
    }
    EXPECT_TRUE(loop.isFinished());
}

// An X display that is named but not there is no display: the probe says so instead of the
// window failing later.
TEST(DisplayProbe, AnUnreachableDisplayIsNotAvailable) {
    struct Saved {
        const char* name;
        std::string value;
        bool set;
    } saved[] = {{"DISPLAY", "", false}, {"WAYLAND_DISPLAY", "", false}, {"SDL_VIDEODRIVER", "", false}};
    for (Saved& s : saved) {
        if (const char* v = std::getenv(s.name)) s = {s.name, v, true};
    }
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");

    setenv("DISPLAY", ":987", 1);  // no server there
    std::string why;
    EXPECT_FALSE(sdl::isDisplayAvailable(&why));
    EXPECT_NE(why.find("cannot reach the display"), std::string::npos) << why;

    unsetenv("DISPLAY");
    why.clear();
    EXPECT_FALSE(sdl::isDisplayAvailable(&why));
    EXPECT_EQ(why, "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)");
    EXPECT_FALSE(sdl::isDisplayAvailable());  // the reason is optional

    for (const Saved& s : saved) {
        if (s.set) {
            setenv(s.name, s.value.c_str(), 1);
        } else {
            unsetenv(s.name);
        }
    }
}

}  // namespace

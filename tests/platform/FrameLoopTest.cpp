#include "platform/core/FrameLoop.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/backend/headless/HeadlessRunner.h"
#include "platform/backend/sdl/SdlRunner.h"
#include "platform/base/Log.h"
#include "platform/base/Ref.h"
#include "platform/core/Director.h"
#include "platform/core/EventDispatcher.h"
#include "platform/core/Touch.h"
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

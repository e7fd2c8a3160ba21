/*
 * Checks how the director replaces one scene with another, directly or through a fade, tile or
 * cross-fade transition. The first group uses scenes that write their lifecycle notices and
 * touches to a shared log, whose order and counts are then compared. The second group draws
 * flat-coloured scenes with the software rasterizer and reads single pixels part way through a
 * transition. Time moves only as frames are run, so progress can be worked out from the number of
 * frames.
 */
#include "platform/core/Transition.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/Director.h"
#include "platform/core/EventDispatcher.h"
#include "platform/render/SoftwareRasterizer.h"
#include "platform/scene/Layer.h"
#include "support/EngineTest.h"

namespace {

using namespace platform;

// Shared by all logging scenes, so the entries show the order of notices between scenes as well as
// within one.
std::vector<std::string> g_log;

// A scene that logs what it hears, and every touch that reaches it.
struct LoggingScene : Scene {
    std::string name;
    static LoggingScene* create(const std::string& name) {
        auto* scene = makeAutoreleased<LoggingScene>();
        scene->name = name;
        auto* listener = EventListenerTouchOneByOne::create();
        // Returning true claims the touch. The listener is tied to the scene's place in the scene
        // graph, and the lambda keeps a plain pointer to the scene.
        listener->onTouchBegan = [scene](Touch*, Event*) {
            g_log.push_back(scene->name + ":touch");
            return true;
        };
        Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, scene);
        return scene;
    }
    // This and the three overrides below log before calling the base class, so an entry comes
    // ahead of anything the base call sets off. The base call is still needed for the scene's own
    // state to change.
    void onEnter() override {
        g_log.push_back(name + ":enter");
        Scene::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        g_log.push_back(name + ":entered");
        Scene::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override {
        g_log.push_back(name + ":leaving");
        Scene::onExitTransitionDidStart();
    }
    void onExit() override {
        g_log.push_back(name + ":exit");
        Scene::onExit();
    }
};

class TransitionTest : public platform::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Cleared after the base set-up, so a test begins with an empty log whatever came before.
        g_log.clear();
    }
    // Only the BEGAN half is logged, so a tap that gets through adds exactly one entry. The ENDED
    // half completes the touch.
    static void tap() {
        auto& events = Director::getInstance()->getEventDispatcher();
        events.dispatchTouch(TouchPhase::BEGAN, 0, {10, 10});
        events.dispatchTouch(TouchPhase::ENDED, 0, {10, 10});
    }
    // Frames until the running scene is `scene`.
    static int framesUntilRunning(Scene* scene) {
        int count = 0;
        // Gives 0 if the scene is already running. The cap of 1000 makes a transition that never
        // ends fail on its count instead of looping forever.
        while (Director::getInstance()->getRunningScene() != scene && count < 1000) {
            frames();
            ++count;
        }
        return count;
    }
};

TEST_F(TransitionTest, ScenesHearTheirNoticesInOrderForEveryKind) {
    for (const std::string kind : {"fade", "tiles", "cross"}) {
        SCOPED_TRACE(kind);
        // Each kind gets a fresh director. The log is cleared after the reset, so notices sent
        // while the old one is torn down are not counted.
        Director::reset();
        g_log.clear();
        RefPtr<LoggingScene> a = LoggingScene::create("a");
        Director::getInstance()->runWithScene(a);
        frames();
        RefPtr<LoggingScene> b = LoggingScene::create("b");
        // The casts give the branches one common type, which the conditional operator needs
        // because pointers to different transition classes do not convert to each other.
        Scene* transition = kind == "fade"    ? static_cast<Scene*>(TransitionFade::create(0.5f, b))
                            : kind == "tiles" ? static_cast<Scene*>(TransitionFadeBL::create(0.5f, b))
                                              : static_cast<Scene*>(TransitionCrossFade::create(0.5f, b));
        Director::getInstance()->replaceScene(transition);
        frames();
        // After one frame both scenes are live: a has been told it is leaving but has not exited,
        // and b has entered but has not been told that the transition finished.
        EXPECT_EQ(g_log, (std::vector<std::string>{"a:enter", "a:entered", "a:leaving", "b:enter"}));
        // 0.5 s: the transition ends on its 30th frame, and the swap happens at that frame's end.
        EXPECT_EQ(framesUntilRunning(b), 30);
        EXPECT_EQ(g_log, (std::vector<std::string>{"a:enter", "a:entered", "a:leaving", "b:enter", "a:exit",
                                                   "b:entered"}));
        EXPECT_FALSE(a->isRunning());
        EXPECT_TRUE(b->isRunning());
    }
}

TEST_F(TransitionTest, NoTouchReachesAnySceneDuringAReplacement) {
    RefPtr<LoggingScene> a = LoggingScene::create("a");
    Director::getInstance()->runWithScene(a);
    frames();
    tap();
    RefPtr<LoggingScene> b = LoggingScene::create("b");
    Director::getInstance()->replaceScene(TransitionFade::create(0.2f, b));
    tap();  // asked for, not yet shown
    frames();
    tap();  // during the fade
    framesUntilRunning(b);
    tap();
    std::vector<std::string> touches;
    // Of four taps only the first and last may appear: the one before the replacement goes to a,
    // and the one after the swap goes to b.
    for (const auto& entry : g_log) {
        if (entry.find(":touch") != std::string::npos) touches.push_back(entry);
    }
    EXPECT_EQ(touches, (std::vector<std::string>{"a:touch", "b:touch"}));
}

TEST_F(TransitionTest, APlainReplacementAlsoHoldsInputUntilTheSwap) {
    RefPtr<LoggingScene> a = LoggingScene::create("a");
    Director::getInstance()->runWithScene(a);
    frames();
    RefPtr<LoggingScene> b = LoggingScene::create("b");
    Director::getInstance()->replaceScene(b);
    // This tap falls between the request and the frame that carries it out, so neither scene may
    // hear it. The tap after the frame reaches b.
    tap();
    frames();
    tap();
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "a:touch"), 0);
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "b:touch"), 1);
}

TEST_F(TransitionTest, AReplacementDuringATransitionEndsBothScenesCleanly) {
    RefPtr<LoggingScene> a = LoggingScene::create("a");
    Director::getInstance()->runWithScene(a);
    frames();
    RefPtr<LoggingScene> b = LoggingScene::create("b");
    Director::getInstance()->replaceScene(TransitionCrossFade::create(1.0f, b));
    // Five frames are far short of the one-second transition, so b has entered but never gets its
    // finished notice. Replacing the transition must still make both a and b exit.
    frames(5);
    LoggingScene* c = LoggingScene::create("c");
    Director::getInstance()->replaceScene(c);
    frames();
    EXPECT_EQ(Director::getInstance()->getRunningScene(), c);
    EXPECT_FALSE(a->isRunning());
    EXPECT_FALSE(b->isRunning());
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "b:entered"), 0);
    tap();
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "c:touch"), 1);
}

}  // namespace

namespace {

// Scenes of one flat colour, so that a frame shows which scene each pixel comes from.
class TransitionPictureTest : public platform::testing::EngineTest {
protected:
    Scene* flat(Color4B colour) {
        Scene* scene = Scene::create();
        scene->addChild(LayerColor::create(colour));
        return scene;
    }
    // Starts `transition`, runs `frameCount` frames, then rasterises one and reads the pixel at
    // design point (x, y).
    Color4B sample(Scene* transition, int frameCount, float x, float y) {
        Director::getInstance()->replaceScene(transition);
        frames(frameCount);
        // The frame that is drawn also advances time, so the picture shows one frame more than
        // frameCount. Design y grows upwards and pixel rows grow downwards, hence the subtraction:
        // y 470 is read from row 10.
        SoftwareRasterizer rasterizer(640, 480);
        Director::getInstance()->mainLoop(&rasterizer);
        return rasterizer.pixelAt(static_cast<int>(x), static_cast<int>(480 - y));
    }
    void SetUp() override {
        EngineTest::SetUp();
        Director::getInstance()->runWithScene(flat(red));
        frames();
    }
    const Color4B red{255, 0, 0, 255}, blue{0, 0, 255, 255};
};

TEST_F(TransitionPictureTest, FadeGoesThroughBlack) {
    // A quarter in: red half covered; three quarters in: blue half uncovered.
    const Color4B early = sample(TransitionFade::create(1.0f, flat(blue)), 15, 320, 240);
    EXPECT_NEAR(early.r, 128, 8);
    EXPECT_EQ(early.b, 0);
    // With 16 frames already run, 29 more and the drawn one make 46, which is 45/60 or three
    // quarters of the way.
    frames(29);
    SoftwareRasterizer rasterizer(640, 480);
    Director::getInstance()->mainLoop(&rasterizer);
    const Color4B late = rasterizer.pixelAt(320, 240);
    EXPECT_EQ(late.r, 0);
    EXPECT_NEAR(late.b, 128, 8);
}

TEST_F(TransitionPictureTest, CrossFadeMixesTheTwoScenes) {
    // The 31st frame is drawn, at 30/60, so each scene contributes half: about 128 of red and 128
    // of blue.
    const Color4B middle = sample(TransitionCrossFade::create(1.0f, flat(blue)), 30, 320, 240);
    EXPECT_NEAR(middle.r, 128, 8);
    EXPECT_NEAR(middle.b, 128, 8);
}

TEST_F(TransitionPictureTest, TilesFadeTowardsTheBottomLeft) {
    Scene* transition = TransitionFadeBL::create(1.0f, flat(blue));
    const Color4B topRight = sample(transition, 30, 630, 470);
    EXPECT_EQ(topRight, blue);  // gone first
    SoftwareRasterizer rasterizer(640, 480);
    Director::getInstance()->mainLoop(&rasterizer);
    // Pixel row 475 lies near the bottom, at design height 5. One frame past the halfway point,
    // this corner must still be pure red.
    EXPECT_EQ(rasterizer.pixelAt(5, 475), red);  // the bottom left corner goes last
}

}  // namespace

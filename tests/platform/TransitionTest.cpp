#include "platform/core/Transition.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/Director.h"
#include "platform/core/EventDispatcher.h"
#include "support/EngineTest.h"

namespace {

using namespace platform;

std::vector<std::string> g_log;

// A scene that logs what it hears, and every touch that reaches it.
struct LoggingScene : Scene {
    std::string name;
    static LoggingScene* create(const std::string& name) {
        auto* scene = makeAutoreleased<LoggingScene>();
        scene->name = name;
        auto* listener = EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [scene](Touch*, Event*) {
            g_log.push_back(scene->name + ":touch");
            return true;
        };
        Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, scene);
        return scene;
    }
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
        g_log.clear();
    }
    static void tap() {
        auto& events = Director::getInstance()->getEventDispatcher();
        events.dispatchTouch(TouchPhase::BEGAN, 0, {10, 10});
        events.dispatchTouch(TouchPhase::ENDED, 0, {10, 10});
    }
    // Frames until the running scene is `scene`.
    static int framesUntilRunning(Scene* scene) {
        int count = 0;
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
        Director::reset();
        g_log.clear();
        RefPtr<LoggingScene> a = LoggingScene::create("a");
        Director::getInstance()->runWithScene(a);
        frames();
        RefPtr<LoggingScene> b = LoggingScene::create("b");
        Scene* transition = kind == "fade"    ? static_cast<Scene*>(TransitionFade::create(0.5f, b))
                            : kind == "tiles" ? static_cast<Scene*>(TransitionFadeBL::create(0.5f, b))
                                              : static_cast<Scene*>(TransitionCrossFade::create(0.5f, b));
        Director::getInstance()->replaceScene(transition);
        frames();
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

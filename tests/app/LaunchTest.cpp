/*
 * Starts the application delegate inside the test process and steps the director frame by frame,
 * checking what the launch sets up and how the opening screens behave over time. The fixture
 * resets the director and points the file layer at the game data and a scratch save directory. A
 * test then launches at a chosen window size and advances a fixed number of frames before looking
 * at the scene. Time is counted in frames of 1/60 s, so the expected positions, opacities and
 * scene changes depend on exact frame counts.
 */
#include <gtest/gtest.h>

#include "app/AppDelegate.h"
#include "app/LogoScene.h"
#include "game/scenes/LoadingScene.h"
#include "game/scenes/NarrativeScene.h"
#include "platform/backend/headless/RecordingAudio.h"
#include "platform/base/FileUtils.h"
#include "platform/core/Director.h"
#include "platform/core/Transition.h"
#include "platform/render/TextureCache.h"
#include "platform/scene/ClippingNode.h"
#include "platform/scene/Sprite.h"
#include "support/ProgramRun.h"

namespace {

using namespace platform;

class LaunchTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::reset();
        FileUtils::getInstance().setDataRoot(ZV_GAME_DATA_DIR);
        FileUtils::getInstance().setWritablePath(saveDir.string());
    }
    void TearDown() override { Director::reset(); }
    // The name and frame size go on the view before the delegate runs, because the launch is
    // expected to keep a view that already exists. A failed ASSERT here returns from this helper
    // alone, so the calling test still carries on.
    void launch(float width, float height) {
        Director::getInstance()->getView().setViewName("test");
        Director::getInstance()->getView().setFrameSize(width, height);
        ASSERT_TRUE(app.applicationDidFinishLaunching());
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            Director::getInstance()->mainLoop(nullptr);
    }
    // Searches direct children only and returns the first sprite at that z order. Nodes of other
    // types at the same z are passed over, and the result is null when no sprite matches.
    Sprite* sprite(Node* parent, int z) {
        for (Node* child : parent->getChildren()) {
            if (child->getLocalZOrder() == z) {
                if (auto* s = dynamic_cast<Sprite*>(child)) return s;
            }
        }
        return nullptr;
    }

    ZENTOVALE::AppDelegate app;
    zvtest::ScratchDir saveDir;
};

TEST_F(LaunchTest, SetsTheViewTheFrameIntervalAndTheSearchPaths) {
    launch(960, 540);
    Director* director = Director::getInstance();
    EXPECT_EQ(director->getVisibleSize().height, 480);
    // The visible height is 480 and the width follows the window's shape: 480 * 960 / 540 =
    // 853.33.
    EXPECT_NEAR(director->getVisibleSize().width, 853.33f, 0.01f);
    EXPECT_EQ(director->getContentScaleFactor(), 1.0f);
    // This is 1/60 rounded to float and then widened to double. The double value of 1/60 would
    // fail the comparison.
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 0.01666666753590107);
    // The vectors are compared element by element, so the order counts too, with the writable path
    // last.
    const std::vector<std::string> expected = {
        "resources/images-sd",    "resources/images-sd/spritesheets",
        "resources/sounds/music", "resources/sounds/effect",
        "resources/levels",       "resources/meta",
        "resources/fonts-hd",     FileUtils::getInstance().getWritablePath()};
    EXPECT_EQ(FileUtils::getInstance().getSearchPaths(), expected);
}

TEST_F(LaunchTest, AViewTheBackendMadeIsKept) {
    launch(1280, 720);
    EXPECT_EQ(Director::getInstance()->getView().getFrameSize(), Size(1280, 720));
}

TEST_F(LaunchTest, LogoAnimatesIntoItsRestingLayout) {
    for (auto [w, h] : {std::pair{960.0f, 540.0f}, std::pair{640.0f, 480.0f}}) {
        SCOPED_TRACE(w);
        // The second pass launches the same delegate again, so the director has to start afresh
        // with no scene left from the first size.
        Director::reset();
        launch(w, h);
        frames(1);
        auto* scene = dynamic_cast<ZENTOVALE::LogoScene*>(Director::getInstance()->getRunningScene());
        ASSERT_NE(scene, nullptr);
        const Size visible = Director::getInstance()->getVisibleSize();
        const float W = visible.width, H = visible.height;

        Sprite* background = sprite(scene, 1);
        ASSERT_NE(background, nullptr);
        EXPECT_EQ(background->getPosition(), Vec2(W / 2, H / 2));
        // The backdrop covers the whole visible area.
        EXPECT_GE(background->getContentSize().width, W);
        EXPECT_GE(background->getContentSize().height, H);

        Sprite* ship = nullptr;
        Sprite* name = nullptr;
        for (Node* child : scene->getChildren()) {
            // Two sprites share z 3. The name is the one still shrunk or translucent, which holds
            // only early in the animation; once at rest it has scale 1 and opacity 255, and both
            // would be taken for the ship.
            if (child->getLocalZOrder() != 3) continue;
            (child->getScale() < 1 || child->getOpacity() < 255 ? name : ship) = dynamic_cast<Sprite*>(child);
        }
        ASSERT_NE(ship, nullptr);
        ASSERT_NE(name, nullptr);
        auto* clipper = dynamic_cast<ClippingNode*>(scene->getChildren()[1]);
        ASSERT_NE(clipper, nullptr);
        EXPECT_EQ(clipper->getLocalZOrder(), 2);
        EXPECT_EQ(clipper->getAlphaThreshold(), 0);
        EXPECT_FALSE(clipper->isInverted());
        // The mask in the stencil moves while the trail it uncovers stays put. The mask comes to
        // rest at the trail's own position, (W / 2 - 40, H / 2).
        Node* mask = clipper->getStencil()->getChildren().at(0);
        Node* trail = clipper->getChildren().at(0);
        EXPECT_EQ(trail->getPosition(), Vec2(W / 2 - 40, H / 2));

        // The scene starts running at the end of the first frame; 12 frames later (0.2 s) the ship
        // and the mask are about to move and the name is half faded in.
        frames(12);
        EXPECT_NEAR(ship->getPositionX(), -50, 0.01f);
        EXPECT_NEAR(mask->getPositionX(), -200, 0.01f);
        // Halfway through a 0.4 s fade the opacity is 255 / 2 = 127.5, hence the tolerance of 1.
        EXPECT_NEAR(name->getOpacity(), 127, 1);
        // 0.4 s: the name is at rest.
        frames(12);
        EXPECT_EQ(name->getOpacity(), 255);
        EXPECT_FLOAT_EQ(name->getScale(), 1.0f);
        EXPECT_GT(ship->getPositionX(), -50);
        EXPECT_LT(ship->getPositionX(), W / 2 + 194);
        // 0.7 s: everything is at rest.
        frames(18);
        EXPECT_EQ(ship->getPosition(), Vec2(W / 2 + 194, H / 2 - 4));
        EXPECT_EQ(mask->getPosition(), Vec2(W / 2 - 40, H / 2));
        EXPECT_EQ(name->getPosition(), Vec2(W / 2 - 18, H / 2));
    }
    EXPECT_EQ(TextureCache::getInstance().getMissingCount(), 0u);
}

TEST_F(LaunchTest, BackgroundStopsTheClockAndForegroundResumesIt) {
    // Installed before the launch so that the pause and resume calls counted below are recorded.
    auto& audio = platform::headless::installRecordingAudio();
    launch(960, 540);
    frames(6);
    auto* scene = Director::getInstance()->getRunningScene();
    Node* ship = nullptr;
    for (Node* child : scene->getChildren()) {
        // After 6 frames the name is still fading in, so full opacity at z 3 singles out the ship.
        if (child->getLocalZOrder() == 3 && child->getOpacity() == 255) ship = child;
    }
    ASSERT_NE(ship, nullptr);
    // The ship moves between about 0.2 s and 0.7 s, so it must be caught in that span for a stop
    // to show.
    frames(14);  // 0.1 s into the ship's flight
    const Vec2 before = ship->getPosition();
    app.applicationDidEnterBackground();
    EXPECT_FALSE(Director::getInstance()->isAnimating());
    EXPECT_EQ(audio.count(platform::headless::RecordingAudio::Kind::PAUSE_MUSIC), 1u);
    // Were the loop to keep calling, paused scheduling still moves nothing.
    frames(10);
    EXPECT_EQ(ship->getPosition(), before);
    app.applicationWillEnterForeground();
    EXPECT_TRUE(Director::getInstance()->isAnimating());
    EXPECT_EQ(audio.count(platform::headless::RecordingAudio::Kind::RESUME_MUSIC), 1u);
    frames(1);
    EXPECT_GT(ship->getPositionX(), before.x);
}

// Three seconds of logo, then the loading screen for the story, which loads the story's pictures
// and hands over to it.
TEST_F(LaunchTest, TheLogoHandsOverToTheStoryThroughTheLoadingScreen) {
    auto& audio = platform::headless::installRecordingAudio();
    // A baseline, so that the last check counts only pictures missed during this test.
    const size_t missingBefore = TextureCache::getInstance().getMissingCount();
    Director* director = Director::getInstance();
    director->setWaitForAsyncLoads(true);  // as the headless program: a load lands on the next frame
    launch(960, 540);
    frames(175);  // 2.9 s
    EXPECT_NE(dynamic_cast<ZENTOVALE::LogoScene*>(director->getRunningScene()), nullptr);
    EXPECT_EQ(director->getNextScene(), nullptr);

    frames(12);  // 3.1 s: fading over to the loading screen
    auto* fade = dynamic_cast<TransitionScene*>(director->getRunningScene());
    ASSERT_NE(fade, nullptr);
    auto* loading = dynamic_cast<ZENTOVALE::LoadingScene*>(fade->getInScene());
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->getSceneIdentifier(), ZENTOVALE::SceneIdentifier::NARRATIVE_SCENE);
    EXPECT_EQ(audio.count(platform::headless::RecordingAudio::Kind::PLAY_MUSIC), 0u)
        << "the logo and the loading screen are silent";

    // The loading screen's fade (1 s), its pause, the load, and the fade to the story (1 s).
    frames(150);
    // During a fade the running scene is the transition, so this cast succeeds only once the story
    // has fully taken over.
    auto* story = dynamic_cast<ZENTOVALE::NarrativeScene*>(director->getRunningScene());
    ASSERT_NE(story, nullptr) << director->getRunningScene()->getClassName();
    EXPECT_EQ(story->getPictureCounter(), 1);
    EXPECT_EQ(audio.count(platform::headless::RecordingAudio::Kind::PLAY_MUSIC, "Narrative.ogg"), 1u);
    EXPECT_EQ(TextureCache::getInstance().getMissingCount(), missingBefore);
}

}  // namespace

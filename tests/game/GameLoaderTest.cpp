#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framework/physics/GameMath.h"
#include "framework/services/ResourceManager.h"
#include "game/scenes/GameLoaderScene.h"
#include "game/scenes/LoadingScene.h"
#include "game/scenes/SharedActions.h"
#include "platform/base/Log.h"
#include "platform/render/SpriteFrameCache.h"
#include "platform/render/TextureCache.h"
#include "platform/scene/Label.h"
#include "platform/scene/MenuItem.h"
#include "platform/scene/ProgressBar.h"
#include "tests/game/SceneFixture.h"

namespace {

using namespace ZENTOVALE;
using KORVELAB3::Effect;
using KORVELAB3::Music;

// The game's data and catalogue, with a map of its own for level 14 ("gold" 30, "silver" 60) in a
// temporary folder searched first.
class GameLoaderTest : public zvtest::SceneFixture {
protected:
    // The base set-up comes first because maps() is built on its folder. copy_file without options
    // fails when the target exists, so each test needs a folder that holds no maps yet.
    void SetUp() override {
        SceneFixture::SetUp();
        std::filesystem::create_directories(maps());
        std::filesystem::copy_file(mapPath("basic.tmx"), maps() / "level14.tmx");
        std::filesystem::copy_file(mapPath("tiles.png"), maps() / "tiles.png");
    }

    void prepare() override {
        SceneFixture::prepare();
        searchFirst(maps());
        // Pictures earlier tests left in the cache would make every load finish at once.
        platform::Director::getInstance()->purgeUnusedTextures();
    }
    std::filesystem::path maps() const { return folder / "maps"; }

    // Results for the first levels, each of the given time.
    void writeTimes(const std::vector<int>& times) {
        // The position in times is the level index: thirteen entries cover indices 0 to 12, and a
        // fourteenth belongs to level 14.
        std::vector<zvtest::Result> results;
        for (int seconds : times)
            results.push_back({1, seconds});
        writeResults(results);
    }

    // Opens the screen through the navigation and waits until its entrance has finished.
    static GameLoaderScene* openLoader(int levelIndex) {
        // Callers check the returned pointer for null before using it, as the wait can end without
        // the screen being shown.
        SharedActions::gameLoaderScene(levelIndex);
        return waitFor<GameLoaderScene>(70);
    }

    // Frames until the buttons are enabled (at most a few seconds).
    static bool waitUntilReady(GameLoaderScene* screen) {
        // The limit of 240 frames, four seconds at 60 per second, turns a load that never ends
        // into a failed assertion instead of a hang. The state is read once more afterwards to
        // tell success from running out of frames.
        for (int i = 0; i < 240 && !screen->getPlayButton()->isEnabled(); ++i)
            frames(1);
        return screen->getPlayButton()->isEnabled();
    }
};

TEST_F(GameLoaderTest, ShowsTheLevelItsLimitsAndItsBestTime) {
    struct Case {
        std::vector<int> times;
        const char* best;
    };
    // Level 14 is index 13: 13 results before it, then its own (or none).
    const Case cases[] = {
        {{}, "Best Time - --:--"},
        {std::vector<int>(13, 20), "Best Time - --:--"},
        {[] {
             // A lambda called on the spot, because no single vector constructor gives thirteen
             // times of 20 followed by one of 65. The 65 seconds must come out as 01:05.
             std::vector<int> t(13, 20);
             t.push_back(65);
             return t;
         }(),
         "Best Time - 01:05"},
    };
    for (const Case& c : cases) {
        // The results go in before the screen is built, because the label is read right after
        // scene() returns, without a frame in between.
        writeTimes(c.times);
        GameLoaderScene* screen = GameLoaderScene::scene(13);
        ASSERT_NE(screen, nullptr);
        ASSERT_NE(screen->getTitle(), nullptr);
        EXPECT_EQ(screen->getTitle()->getString(), "Level 2-14") << "the world, then the level across worlds";
        ASSERT_NE(screen->getBestTime(), nullptr);
        EXPECT_EQ(screen->getBestTime()->getString(), c.best) << c.times.size();

        // The expected positions are relative to this offset, so the check does not depend on the
        // window's shape.
        const float offset = KORVELAB3::GameMath::getScreenOffSet();
        struct Battery {
            BatteryType grade;
            const char* text;
            float x;
        };
        // The first two limits are the map's gold and silver values. The lowest grade has no limit
        // of its own, so it repeats the silver one with a plus sign.
        for (const Battery& b :
             {Battery{BatteryType::FULL, "30s", 145}, Battery{BatteryType::MIDDLE, "60s", 320},
              Battery{BatteryType::LOW, "+60s", 505}}) {
            platform::Label* label = screen->getBatteryTime(b.grade);
            ASSERT_NE(label, nullptr) << b.text;
            EXPECT_EQ(label->getString(), b.text);
            EXPECT_FLOAT_EQ(label->getPositionX(), offset + b.x) << b.text;
        }
        EXPECT_EQ(screen->getBatteryTime(BatteryType::NONE), nullptr);
    }
}

// A catalogue level whose map does not load (level 15's is not a map here) never opens a level
// that cannot end.
TEST_F(GameLoaderTest, ALevelWithoutItsMapSaysSoAndKeepsPlayOff) {
    std::ofstream(maps() / "level15.tmx") << "not a map";
    platform::log::Capture capture;
    GameLoaderScene* screen = openLoader(14);
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->isMapMissing());
    EXPECT_TRUE(capture.has({"level15.tmx: the map of level 15 does not load: it cannot be played"}))
        << capture.text();
    ASSERT_NE(screen->getBestTime(), nullptr);
    EXPECT_EQ(screen->getBestTime()->getString(), "This level is missing");
    for (int i = 0; i < 240 && !screen->getBackButton()->isEnabled(); ++i)
        frames(1);
    EXPECT_TRUE(screen->getBackButton()->isEnabled()) << "the package loaded; back leads out";
    EXPECT_FALSE(screen->getPlayButton()->isEnabled());
    screen->playEvent();
    frames(30);
    EXPECT_EQ(platform::Director::getInstance()->getRunningScene(), screen) << "play opens nothing";

    // The level with its map plays as before.
    EXPECT_FALSE(GameLoaderScene::scene(13)->isMapMissing());
}

TEST_F(GameLoaderTest, LoadsTheWorldsPackageThenSwapsTheBarForTheButtons) {
    platform::SpriteFrameCache& frameCache = platform::SpriteFrameCache::getInstance();
    // Without this precondition the later check that the frames are loaded could pass on
    // leftovers.
    ASSERT_FALSE(frameCache.isSpriteFramesWithFileLoaded("background_moon_ss.plist"));

    GameLoaderScene* screen = openLoader(13);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(plays(Music::LOBBY_RADIO), 1u);
    EXPECT_EQ(screen->getButtonGroup()->getOpacity(), 0);
    EXPECT_FALSE(screen->getBackButton()->isEnabled());
    ASSERT_NE(screen->getProgressBar(), nullptr);

    // The load starts as the screen would start it, with the bar watched behind its own listener.
    EXPECT_EQ(screen->getProgressBar()->getPercentage(), 0);
    // Called by hand so that the test can put its own listener in place before the first resource
    // is reported.
    screen->loadGameScene();
    std::vector<float> progress;
    auto* resources = KORVELAB3::ResourceManager::getManager();
    // The lambda passes the sender on to refreshProgressBar before reading the bar, so each
    // recorded value already includes that resource. It holds progress by reference, so the vector
    // has to outlive the load.
    resources->setPerResourceLoadedListener(screen, [&progress, screen](platform::Ref* sender) {
        screen->refreshProgressBar(sender);
        progress.push_back(screen->getProgressBar()->getPercentage());
    });
    ASSERT_TRUE(waitUntilReady(screen));
    EXPECT_TRUE(frameCache.isSpriteFramesWithFileLoaded("background_moon_ss.plist"))
        << "the Moon's package, \"moonResources\"";
    EXPECT_FALSE(frameCache.isSpriteFramesWithFileLoaded("background_earth_ss.plist"));
    // At least two reports are needed, otherwise the first and the last value would be the same
    // one.
    ASSERT_GT(progress.size(), 1u);
    EXPECT_LT(progress.front(), 100) << "the bar moves per resource";
    EXPECT_EQ(progress.back(), 100);
    EXPECT_TRUE(screen->getBackButton()->isEnabled());

    // The buttons are enabled before the cross-fade is over, so half a second more is run before
    // the opacities are compared.
    frames(30);
    EXPECT_EQ(screen->getButtonGroup()->getOpacity(), 255);
    EXPECT_EQ(screen->getLoadingGroup()->getOpacity(), 0);
}

TEST_F(GameLoaderTest, BackKeyWaitsForTheLoadThenReturnsToTheSameWorldsList) {
    // openLoader is not used here because it waits out the entrance, and the key has to be pressed
    // during the entrance too.
    SharedActions::gameLoaderScene(13);
    frames(1);
    auto* screen = dynamic_cast<GameLoaderScene*>(shownScene());
    ASSERT_NE(screen, nullptr);

    // Through the fade, the wait and the load itself.
    bool pressedWhileLoading = false;
    for (int i = 0; i < 240 && !screen->getPlayButton()->isEnabled(); ++i) {
        // Sampled before each key press. It proves that at least one press fell within the load,
        // without which the loop could pass having tested only the fade.
        pressedWhileLoading = pressedWhileLoading || KORVELAB3::ResourceManager::getManager()->isLoading();
        backKey();
        frames(1);
        ASSERT_EQ(shownScene(), screen) << "frame " << i;
    }
    EXPECT_TRUE(pressedWhileLoading);
    ASSERT_TRUE(screen->getPlayButton()->isEnabled());

    backKey();
    frames(2);
    auto* list = loadingScreen();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getSceneIdentifier(), SceneIdentifier::SELECT_LEVEL_SCENE);
    // Both parameters are zero-based: position 13 in world 1 is the level titled 2-14.
    EXPECT_EQ(list->getParam1(), 13) << "the level position";
    EXPECT_EQ(list->getParam2(), 1) << "the world";
}

TEST_F(GameLoaderTest, TwoTapsOnPlayStartOneGameScene) {
    GameLoaderScene* screen = openLoader(13);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(waitUntilReady(screen));
    frames(30);
    // Drops the sounds recorded on the way in, so the counts below cover only what the play button
    // caused.
    audio->clearCalls();

    // Copied while the screen is still there; after the next frame the screen may be gone, and the
    // last tap needs only the point.
    const platform::Vec2 play = screen->getPlayButton()->getPosition();
    tap(play);
    // A second release on the button, as a quick finger would give before the scene goes.
    screen->getPlayButton()->activate();
    // The handlers are called directly as well, bypassing the buttons, so the guard against a
    // second start must hold inside them, and a late back must not win over play.
    screen->playEvent();
    screen->backEvent();
    frames(1);
    tap(play);

    EXPECT_EQ(plays(Music::MAIN_THEME), 1u) << "one new game scene";
    EXPECT_EQ(effects(Effect::FXElevator), 1u);
    GameScene* game = GameScene::gameScene;
    ASSERT_NE(game, nullptr);
    // Lets the change of scene run to its end before asking which scene is shown.
    frames(70);
    EXPECT_EQ(shownScene(), game);
    EXPECT_EQ(game->getCurrentLevelNumber(), 14);
}

TEST_F(GameLoaderTest, TheScreensPicturesComeAlongOnEveryWayIn) {
    // A level started on its own brings only its world's pictures; the next one's screen loads its own.
    KORVELAB3::ResourceManager::getManager()->loadResourcePackageNow("earthResources");
    // Shows that the world's package does not contain the screen's own pictures, so finding one
    // later means that opening the screen brought it in.
    ASSERT_EQ(platform::SpriteFrameCache::getInstance().getSpriteFrameByName("game_loader_play_1.png"),
              nullptr);
    GameLoaderScene* screen = openLoader(1);
    ASSERT_NE(screen, nullptr);
    EXPECT_NE(platform::SpriteFrameCache::getInstance().getSpriteFrameByName("game_loader_play_1.png"),
              nullptr);
    // A width of zero would mean a button built without its picture.
    EXPECT_NE(screen->getPlayButton()->getContentSize().width, 0);
    EXPECT_NE(screen->getProgressBar(), nullptr);
}

// Leaves build/game_loader_<w>x<h>.png behind for a look.
TEST_F(GameLoaderTest, RendersAtBothWindowShapes) {
    struct Shape {
        int w, h;
    };
    for (const Shape shape : {Shape{960, 540}, Shape{640, 480}}) {
        restart(static_cast<float>(shape.w), static_cast<float>(shape.h));
        writeTimes({});
        GameLoaderScene* screen = openLoader(13);
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(waitUntilReady(screen));
        frames(30);

        const std::string name = "game_loader_" + std::to_string(shape.w) + "x" + std::to_string(shape.h);
        expectAsReference("game_loader");

        // Every label and button lies inside the visible area.
        ASSERT_NO_FATAL_FAILURE(expectOnScreen(
            {screen->getTitle(), screen->getBestTime(), screen->getBatteryTime(BatteryType::FULL),
             screen->getBatteryTime(BatteryType::LOW), screen->getPlayButton(), screen->getBackButton()},
            name));
    }
}

}  // namespace

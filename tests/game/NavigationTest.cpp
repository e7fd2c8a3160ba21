#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/services/ResourceManager.h"
#include "framework/services/SoundManager.h"
#include "game/levels/PackageLevel.h"
#include "game/scenes/GameLoaderScene.h"
#include "game/scenes/GameOverScene.h"
#include "game/scenes/LoadingScene.h"
#include "game/scenes/MenuLayer.h"
#include "game/scenes/SharedActions.h"
#include "game/scenes/StartGameLayer.h"
#include "platform/backend/headless/RecordingAudio.h"
#include "platform/core/Transition.h"
#include "platform/render/TextureCache.h"
#include "platform/scene/Label.h"
#include "platform/scene/ProgressBar.h"
#include "tests/game/SceneFixture.h"

namespace {

using namespace ZENTOVALE;
using platform::headless::RecordingAudio;

// Adds a record of the loading bar to the scene fixture; the level sequence tests build on it too.
class NavigationTest : public zvtest::SceneFixture {
protected:
    // Records the bar after each finished resource, behind the screen's own listener.
    void watchProgress(LoadingScene* screen) {
        // This takes the place of the listener the screen set for itself, so the screen's handler
        // is called by hand. It runs first because it moves the bar; read earlier, each value
        // would be one resource behind. The screen is captured as a plain pointer and must live
        // until loading ends.
        auto* resources = KORVELAB3::ResourceManager::getManager();
        resources->setPerResourceLoadedListener(screen, [this, screen](platform::Ref* sender) {
            screen->resourceLoaded(sender);
            progress.push_back(screen->getProgressBar()->getPercentage());
        });
    }

    // Bar percentages in the order the resources finished; empty as long as nothing has loaded.
    std::vector<float> progress;
};

// --- the loading screen -------------------------------------------------------------------------

TEST_F(NavigationTest, LoadingScreenFillsItsBarPerResourceAndThenShowsItsTarget) {
    LoadingScene::load(SceneIdentifier::TUTORIAL_GAME_SCENE);
    frames(1);
    LoadingScene* screen = loadingScreen();
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->getProgressBar(), nullptr);
    // Installed after the screen exists and before its loading starts, or the first resources
    // would be missed.
    watchProgress(screen);
    EXPECT_EQ(screen->getProgressBar()->getPercentage(), 0);

    // With the frame above this makes 66: 60 for the fade and just about the 6 of the wait, so
    // loading must not have begun. The next three frames carry it over that edge.
    frames(60 + 5);  // the fade in, and most of the 0.1 s wait
    EXPECT_TRUE(progress.empty()) << "loading waits 0.1 s after the entrance";
    frames(3);
    ASSERT_FALSE(progress.empty());
    // The bar must rise with each resource. If each package counted from zero, it would fall back
    // where the second one begins.
    for (size_t i = 1; i < progress.size(); ++i)
        EXPECT_GT(progress[i], progress[i - 1]) << "one total over both packages";
    EXPECT_EQ(progress.back(), 100);
    EXPECT_NE(progress.front(), 100) << "the bar moves per resource, not once";

    // Enough for the fade to the target scene to end.
    frames(62);
    EXPECT_NE(dynamic_cast<GameScene*>(shownScene()), nullptr) << "the tutorial's game scene follows";
    // The tutorial is outside the catalogue, so it has no level index.
    EXPECT_EQ(LevelManager::getCurrentLevelIndex(), -1);
    EXPECT_EQ(audio->lastMusic(), KORVELAB3::SoundManager::getPathMusic(KORVELAB3::Music::MAIN_THEME));
}

TEST_F(NavigationTest, GameOverAndEndingTargetsSwitchWithoutLoading) {
    LoadingScene::load(SceneIdentifier::GAME_OVER_SCENE);
    frames(61);
    ASSERT_NE(loadingScreen(), nullptr);
    watchProgress(loadingScreen());
    frames(7);
    EXPECT_TRUE(progress.empty()) << "nothing loads";
    EXPECT_NE(dynamic_cast<GameOverScene*>(shownScene()), nullptr) << "switched 0.1 s after the fade";
    // While the fade runs, the director's running scene is the transition, and shownScene()
    // already gives the scene coming in.
    EXPECT_NE(
        dynamic_cast<platform::TransitionCrossFade*>(platform::Director::getInstance()->getRunningScene()),
        nullptr);
}

TEST_F(NavigationTest, ALoadingScreenReplacedBeforeItHandsOverStaysOut) {
    LoadingScene::load(SceneIdentifier::GAME_OVER_SCENE);
    frames(62);  // in, with its load due 0.1 s later
    ASSERT_NE(loadingScreen(), nullptr);
    platform::Scene* other = platform::Scene::create();
    // The second argument turns off the texture purge; only the switch itself matters here.
    SharedActions::changeScene(other, false);
    // Far longer than the 0.1 s that were left, so a pending switch would have happened by now.
    // The running scene is compared itself, so a transition in progress would fail as well.
    frames(200);
    EXPECT_EQ(platform::Director::getInstance()->getRunningScene(), other) << "no late switch to its target";
}

TEST_F(NavigationTest, TargetlessScreensAndUnknownPackagesNeverHang) {
    struct Case {
        SceneIdentifier target;
        // The first two identifiers lead to no scene: their screen stays, with the bar at 0. The
        // third has a target but asks for a world that does not exist.
        int param1;
        bool completes;
    };
    // World 7 has no background package: the other packages still complete the request.
    const Case cases[] = {{static_cast<SceneIdentifier>(0), -1, false},
                          {static_cast<SceneIdentifier>(4), -1, false},
                          {SceneIdentifier::SELECT_LEVEL_SCENE, 7, true}};
    for (const Case& c : cases) {
        LoadingScene::load(c.target, c.param1);
        // 69 frames cover the fade, the 0.1 s wait and the loading, so a request that is still
        // open now would be stuck.
        frames(61 + 8);
        EXPECT_FALSE(KORVELAB3::ResourceManager::getManager()->isLoading()) << static_cast<int>(c.target);
        LoadingScene* screen = loadingScreen();
        if (c.completes) {
            EXPECT_EQ(screen, nullptr) << "the loading screen handed over";
        } else {
            ASSERT_NE(screen, nullptr);
            EXPECT_EQ(screen->getProgressBar()->getPercentage(), 0) << static_cast<int>(c.target);
        }
    }
}

TEST_F(NavigationTest, LevelListScreenLoadsTheBackgroundOfTheWorldItShows) {
    platform::TextureCache& textures = platform::TextureCache::getInstance();
    const std::string mars = files::selectLevelBackground(2, false);
    // Has to be absent at the start, or finding it later would not prove that this screen loaded
    // it.
    ASSERT_EQ(textures.getTextureForKey(mars), nullptr);
    LoadingScene::load(SceneIdentifier::SELECT_LEVEL_SCENE, 2);
    frames(61 + 8);
    EXPECT_NE(textures.getTextureForKey(mars), nullptr) << "param2 -1: param1 names the world";
    // The neighbouring world's picture stays out, so only the world shown is loaded.
    EXPECT_EQ(textures.getTextureForKey(files::selectLevelBackground(1, false)), nullptr);
}

TEST_F(NavigationTest, FlightPicturesLoadInHalfTheMemoryAndTheFormatComesBack) {
    LoadingScene::load(SceneIdentifier::TRANSITION_PACKAGE_SCENE, 0, 1);
    frames(61 + 8);
    // The default pixel format is global. If it were not put back, every picture loaded later
    // would get the smaller format.
    EXPECT_EQ(platform::Texture2D::getDefaultAlphaPixelFormat(), platform::PixelFormat::RGBA8888);
    platform::Texture2D* picture =
        platform::TextureCache::getInstance().getTextureForKey(files::TRANSITION_BACKGROUND_1_PNG);
    ASSERT_NE(picture, nullptr);
    // RGB5A1 takes 16 bits for a pixel where RGBA8888 takes 32.
    EXPECT_EQ(picture->getPixelFormat(), platform::PixelFormat::RGB5A1);
}

TEST_F(NavigationTest, SwitchesPurgeWhatNothingUsesAndUnknownKindsReplaceNothing) {
    platform::TextureCache& textures = platform::TextureCache::getInstance();
    platform::Director* director = platform::Director::getInstance();
    platform::Scene* before = director->getRunningScene();

    ASSERT_NE(textures.addImage(files::GAME_OVER_SCREEN_PNG), nullptr);
    frames(1);  // only the cache holds it now
    // A transition kind that does not exist: the purge still happens, but the scene is not
    // replaced.
    SharedActions::changeScene(static_cast<TransitionType>(3), 1.0f, platform::Scene::create(), true);
    frames(2);
    EXPECT_EQ(director->getRunningScene(), before) << "no such transition";
    EXPECT_EQ(textures.getTextureForKey(files::GAME_OVER_SCREEN_PNG), nullptr) << "purged all the same";

    ASSERT_NE(textures.addImage(files::GAME_OVER_SCREEN_PNG), nullptr);
    frames(1);
    // Passing false keeps unused textures; leaving the argument out purges them. No frame runs
    // between either call and its check, so the purge is done within the call.
    SharedActions::changeScene(platform::Scene::create(), false);
    EXPECT_NE(textures.getTextureForKey(files::GAME_OVER_SCREEN_PNG), nullptr);
    SharedActions::changeScene(platform::Scene::create());
    EXPECT_EQ(textures.getTextureForKey(files::GAME_OVER_SCREEN_PNG), nullptr);
}

// --- music --------------------------------------------------------------------------------------

TEST_F(NavigationTest, EachSwitchKeepsOrRestartsItsMusic) {
    using KORVELAB3::Music;
    using KORVELAB3::SoundManager;
    // No frames run between these switches: the music is chosen during the call itself. The counts
    // add up from the start of the test until clearCalls().
    SharedActions::mainMenuScene();
    SharedActions::aboutScene();
    EXPECT_EQ(plays(Music::TITLE_SCREEN), 1u) << "the title theme goes on from the menu to the credits";
    SharedActions::volumeControlScene();
    SharedActions::narrativeScene();
    EXPECT_EQ(audio->count(RecordingAudio::Kind::PLAY_MUSIC), 1u) << "settings and story keep the music";

    SharedActions::selectWorldScene();
    SharedActions::selectLevelScene(1);
    SharedActions::selectWorldScene(2);
    EXPECT_EQ(plays(Music::LOBBY_RADIO), 1u);

    // Index -1 means a level outside the catalogue, and this path tells the game scene which map
    // to open.
    LevelManager::looseLevelFile = mapPath("basic.tmx");
    SharedActions::gameScene(-1);
    SharedActions::restartGame();
    EXPECT_EQ(plays(Music::MAIN_THEME), 2u) << "every new game scene starts the main theme again";
    frames(62);

    // Cleared so that the positions compared below belong to the game over alone.
    audio->clearCalls();
    unsigned effect = SoundManager::playEffect(KORVELAB3::Effect::FXShoot, true);
    ASSERT_NE(effect, 0u);
    GameScene::status = GameStatus::STATUS_LOST;
    SharedActions::gameOverScene();
    SharedActions::gameOverScene();
    ASSERT_EQ(plays(Music::GAME_OVER), 1u) << "a second call finds the game over and does nothing";
    // The size of the list stands for "not found". If effects were never stopped, stopped would
    // stay at that size, no music index could reach it, and the order check would fail. Only the
    // first stop is kept.
    size_t stopped = audio->calls().size(), gameOver = 0;
    for (size_t i = 0; i < audio->calls().size(); ++i) {
        const RecordingAudio::Call& call = audio->calls()[i];
        if (call.kind == RecordingAudio::Kind::STOP_ALL_EFFECTS && stopped == audio->calls().size())
            stopped = i;
        if (call.kind == RecordingAudio::Kind::PLAY_MUSIC) {
            gameOver = i;
            EXPECT_FALSE(call.loop) << "the game-over music plays once";
        }
    }
    EXPECT_LT(stopped, gameOver) << "effects stop before the game-over music";
    EXPECT_FALSE(audio->isEffectActive(effect));

    // Lets the switch finish, since the retry is called on the scene that is shown.
    frames(160);
    ASSERT_NE(dynamic_cast<GameOverScene*>(shownScene()), nullptr);
    audio->clearCalls();
    static_cast<GameOverScene*>(shownScene())->tryAgainEvent();
    EXPECT_EQ(plays(Music::MAIN_THEME), 1u) << "the retry brings the main theme back";
}

// --- game over ----------------------------------------------------------------------------------

TEST_F(NavigationTest, GameOverFreezesPlayOnceAndLeavesTheGameScene) {
    GameScene* scene = open("basic.tmx");
    ASSERT_NE(scene, nullptr);
    GameScene::status = GameStatus::STATUS_LOST;
    // Within this one call the status changes, the world is paused and the static game scene
    // pointer is cleared. The repeated calls below must find that done and start nothing new.
    scene->gameOverScene();
    EXPECT_EQ(GameScene::status, GameStatus::STATUS_GAME_OVER);
    EXPECT_TRUE(scene->getWorld()->isPaused());
    EXPECT_EQ(GameScene::gameScene, nullptr) << "play has been left";
    scene->gameOverScene();
    SharedActions::gameOverScene();
    frames(1);
    EXPECT_NE(dynamic_cast<GameOverScene*>(shownScene()), nullptr);
    // Long enough for a transition to end, so the running scene must be the game over itself and
    // not a wrapper around it.
    frames(200);
    EXPECT_NE(dynamic_cast<GameOverScene*>(platform::Director::getInstance()->getRunningScene()), nullptr)
        << "one switch, not a second one queued behind it";
}

TEST_F(NavigationTest, GameOverWithoutAGameSceneJustSwitches) {
    ASSERT_EQ(GameScene::gameScene, nullptr);
    // A status other than game over, with no game scene to freeze: the switch must not depend on
    // one being there.
    GameScene::status = GameStatus::STATUS_PAUSED;
    SharedActions::gameOverScene();
    frames(200);
    EXPECT_NE(dynamic_cast<GameOverScene*>(platform::Director::getInstance()->getRunningScene()), nullptr);
    EXPECT_EQ(GameScene::gameScene, nullptr);
}

TEST_F(NavigationTest, RestartOfAMapPlayedOnItsOwnReplaysTheSameMap) {
    GameScene* first = open("basic.tmx");
    // Taken as a string before the restart, which replaces the scene that owns the level.
    // Afterwards the old scene pointer is only compared, not followed.
    const std::string map = first->getCurrentLevel()->getFileName();
    SharedActions::restartGame();
    GameScene* second = GameScene::gameScene;
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    ASSERT_NE(second->getCurrentLevel(), nullptr);
    EXPECT_EQ(second->getCurrentLevel()->getFileName(), map);
    EXPECT_TRUE(second->getCurrentLevel()->isLoaded());
}

// --- the level sequence -------------------------------------------------------------------------

class LevelSequenceTest : public NavigationTest {
protected:
    // Uses the real catalogue. A failed ASSERT here makes GoogleTest skip the test body, so the
    // tests can use both pointers without checking them.
    void SetUp() override {
        NavigationTest::SetUp();
        scene = GameScene::scene();
        ASSERT_NE(scene, nullptr);
        manager = scene->getLevelManager();
        ASSERT_EQ(manager->getPackages().size(), 4u) << "the catalogue's four worlds";
    }
    GameScene* scene = nullptr;
    LevelManager* manager = nullptr;
};

TEST_F(LevelSequenceTest, IndexPicksPackageAndLevelAcrossWorlds) {
    struct Case {
        int index, package, level, world;
    };
    const Case cases[] = {{0, 0, 1, 0}, {11, 0, 12, 0}, {12, 1, 13, 1}, {23, 1, 24, 1}, {47, 3, 48, 3}};
    for (size_t k = 0; k < 4; ++k)
        EXPECT_EQ(manager->getPackages()[k]->getPackageNumber(), static_cast<int>(k));
    for (const Case& c : cases) {
        LevelManager::setCurrentLevel(c.index);
        Level* level = manager->getCurrentLevel();
        ASSERT_NE(level, nullptr) << c.index;
        EXPECT_EQ(level->getLevelNumber(), c.level) << c.index;
        EXPECT_EQ(manager->getCurrentPackage()->getPackageNumber(), c.package) << c.index;
        EXPECT_EQ(LevelManager::getCurrentWorldIndex(), c.world) << c.index;
    }

    LevelManager::setCurrentLevel(48);
    EXPECT_EQ(manager->getCurrentLevel(), nullptr) << "nothing loaded yet";
    EXPECT_EQ(manager->getCurrentPackage(), nullptr);
    LevelManager::setCurrentLevel(5);
    Level* loaded = manager->getCurrentLevel();
    manager->loadCurrentLevel();
    LevelManager::setCurrentLevel(48);
    EXPECT_EQ(manager->getCurrentLevel(), loaded) << "past the end: the level loaded last";

    LevelManager::setCurrentLevel(-1);
    EXPECT_EQ(LevelManager::getCurrentWorldIndex(), -1);
    auto owned =
        std::make_unique<Level>(0, files::LEVEL_TUTORIAL_TMX, scene->getWorld(), scene->getScoreMechanism());
    Level* tutorial = owned.get();
    manager->loadLevel(std::move(owned));
    EXPECT_EQ(manager->getCurrentLevel(), tutorial);
    EXPECT_EQ(manager->getCurrentPackage(), nullptr) << "a loose level shows the first world";
}

TEST_F(LevelSequenceTest, NextLevelStaysInTheWorldOrGoesToTheWorldSummary) {
    struct Case {
        int from;
        bool summary;
        int param1, param2;
    };
    // From 10 the next index, 11, is still in world 0. From 11 it is 12, so the summary gets the
    // finished world 0 and the next world 1. After 47 there is no further world, and the second
    // parameter is -1.
    const Case cases[] = {{10, false, -1, -1}, {11, true, 0, 1}, {47, true, 3, -1}};
    for (const Case& c : cases) {
        // Each round needs its own game scene, as nextLevel leaves the one it was called on. The
        // manager from SetUp belongs to the first scene, so the loop asks the new scene for its
        // own.
        GameScene::resetGameScene();
        scene = GameScene::scene();
        LevelManager::setCurrentLevel(c.from);
        scene->getLevelManager()->nextLevel();
        // The index moves on even after the last level, to 48, where no catalogue level exists.
        EXPECT_EQ(LevelManager::getCurrentLevelIndex(), c.from + 1);
        frames(2);
        if (c.summary) {
            LoadingScene* screen = loadingScreen();
            ASSERT_NE(screen, nullptr) << c.from;
            EXPECT_EQ(screen->getSceneIdentifier(), SceneIdentifier::NEXT_PACKAGE_SCENE);
            EXPECT_EQ(screen->getParam1(), c.param1) << c.from;
            EXPECT_EQ(screen->getParam2(), c.param2) << c.from;
        } else {
            auto* loader = dynamic_cast<GameLoaderScene*>(shownScene());
            ASSERT_NE(loader, nullptr) << c.from;
            EXPECT_EQ(loader->getLevelIndex(), c.from + 1) << "the next level of the same world";
        }
    }
}

// The line the game-over scene shows is the first loss recorded in the scene that was lost; a
// reason not listed, or none at all, shows nothing; a new game scene forgets the last one.
TEST_F(NavigationTest, TheGameOverSceneSaysWhyOnlyForAKnownFirstLoss) {
    const struct {
        std::vector<LossReason> recorded;
        const char* line;  // null: no line
    } cases[] = {
        {{LossReason::ROPE_SNAPPED, LossReason::DRIFTED_AWAY}, "The rope snapped"},
        {{LossReason::OUT_OF_AIR}, "An astronaut ran out of air"},
        {{LossReason::DRIFTED_AWAY}, "An astronaut drifted away"},
        {{LossReason::HIT_BY_LASER, LossReason::OUT_OF_AIR}, "An astronaut was hit by a laser"},
        {{static_cast<LossReason>(99)}, nullptr},
        {{}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line ? c.line : "no line");
        GameScene* scene = open("basic.tmx");
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(GameScene::lossReason, LossReason::UNKNOWN) << "each game scene starts without one";
        for (LossReason reason : c.recorded)
            GameScene::recordLoss(reason);
        GameScene::status = GameStatus::STATUS_LOST;
        scene->gameOverScene();
        frames(1);
        auto* over = dynamic_cast<GameOverScene*>(shownScene());
        ASSERT_NE(over, nullptr);
        if (!c.line) {
            EXPECT_EQ(over->getReasonLabel(), nullptr);
            continue;
        }
        ASSERT_NE(over->getReasonLabel(), nullptr);
        EXPECT_EQ(over->getReasonLabel()->getString(), c.line);
        EXPECT_TRUE(over->getReasonLabel()->isVisible());
    }
}

// A retry comes at once: the next frame shows the new game scene itself, with its start prompt,
// and no fade in between; from the game-over scene and from the pause menu alike.
TEST_F(NavigationTest, ARetryShowsTheStartPromptOnTheNextFrame) {
    GameScene* first = open("basic.tmx");
    ASSERT_NE(first, nullptr);
    GameScene::status = GameStatus::STATUS_LOST;
    first->gameOverScene();
    frames(200);
    auto* over = dynamic_cast<GameOverScene*>(platform::Director::getInstance()->getRunningScene());
    ASSERT_NE(over, nullptr);
    over->tryAgainEvent();
    frames(1);
    auto* second = dynamic_cast<GameScene*>(platform::Director::getInstance()->getRunningScene());
    ASSERT_NE(second, nullptr) << "the game scene runs, not a transition towards it";
    EXPECT_EQ(second, GameScene::gameScene);
    ASSERT_NE(second->getStartGameLayer(), nullptr);
    EXPECT_TRUE(second->getStartGameLayer()->isVisible());

    tapStartPrompt();
    frames(2);
    ASSERT_EQ(GameScene::status, GameStatus::STATUS_PLAYING);
    ASSERT_NE(second->getMenuLayer(), nullptr);
    second->getMenuLayer()->pauseOrResumeEvent();
    frames(60);
    second->getMenuLayer()->restartEvent();
    frames(1);
    auto* third = dynamic_cast<GameScene*>(platform::Director::getInstance()->getRunningScene());
    ASSERT_NE(third, nullptr);
    EXPECT_NE(third, second);
    ASSERT_NE(third->getStartGameLayer(), nullptr);
    EXPECT_TRUE(third->getStartGameLayer()->isVisible());
}

}  // namespace

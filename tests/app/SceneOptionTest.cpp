#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "AppLaunchFixture.h"
#include "app/AppDelegate.h"
#include "app/CommandLine.h"
#include "framework/services/AchievementManager.h"
#include "game/levels/LevelManager.h"
#include "game/scenes/SelectWorldScene.h"
#include "platform/backend/headless/RecordingAudio.h"
#include "platform/core/Director.h"
#include "platform/render/Texture2D.h"
#include "support/ProgramRun.h"

namespace {

namespace fs = std::filesystem;
using namespace platform;
using ZENTOVALE::SceneChoice;
using ZENTOVALE::SceneIdentifier;
using Kind = platform::headless::RecordingAudio::Kind;

using zvtest::ProgramRun;
using zvtest::writeSave;

// The application launched straight into one front-end scene, in this process.
class SceneLaunchTest : public zvtest::AppLaunchTest {
protected:
    bool launch(const SceneChoice& choice, float width = 960, float height = 540) {
        zvtest::LaunchOptions options;
        options.width = width;
        options.height = height;
        if (!launchApp([&](ZENTOVALE::AppDelegate& a) { a.setFirstScene(choice); }, options)) return false;
        frames(2);
        return true;
    }
    static std::string running() {
        Scene* scene = Director::getInstance()->getRunningScene();
        return scene ? scene->getClassName() : "";
    }
};

// Every scene comes up at once, without a transition, with the music its switch starts, and the
// loading screen's pixel format does not outlive the launch.
TEST_F(SceneLaunchTest, EverySceneStartsWithItsMusic) {
    const struct {
        SceneChoice choice;
        const char* scene;  // the running scene's class; a plain scene is checked by its layer
        const char* music;  // the one music started, "" for none
        bool loop;
    } cases[] = {
        {{SceneIdentifier::NARRATIVE_SCENE, {}}, "NarrativeScene", "Narrative.ogg", true},
        {{SceneIdentifier::MENU_SCENE, {}}, "MenuScene", "TitleScreen.ogg", true},
        {{SceneIdentifier::SELECT_WORLD_SCENE, {}}, "SelectWorldScene", "LobbyRadio.ogg", true},
        {{SceneIdentifier::SELECT_LEVEL_SCENE, {2}}, "SelectLevelScene", "LobbyRadio.ogg", true},
        {{SceneIdentifier::GAME_LOADER_SCENE, {13}}, "GameLoaderScene", "LobbyRadio.ogg", true},
        // No world after the last: the summary of a complete game moves on.
        {{SceneIdentifier::NEXT_PACKAGE_SCENE, {3}}, "NextPackageScene", "MoveOn.ogg", true},
        // Nothing earned: the next world stays shut.
        {{SceneIdentifier::NEXT_PACKAGE_SCENE, {0, 1}}, "NextPackageScene", "BummerFanfarre.ogg", false},
        {{SceneIdentifier::TRANSITION_PACKAGE_SCENE, {0, 1}}, "TransitionPackageScene", "", false},
        {{SceneIdentifier::VOLUME_CONTROL_SCENE, {}}, "VolumeControlScene", "", false},
        {{SceneIdentifier::ABOUT_SCENE, {}}, "Scene", "TitleScreen.ogg", true},
        {{SceneIdentifier::END_SCENE, {}}, "Scene", "", false},
        {{SceneIdentifier::LOADING_SCENE, {}}, "LoadingScene", "", false},
        {{SceneIdentifier::GAME_OVER_SCENE, {5}}, "GameOverScene", "GameOver.ogg", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene + std::string(" ") + std::to_string(c.choice.args.size()));
        auto& audio = platform::headless::installRecordingAudio();
        ASSERT_TRUE(launch(c.choice));
        EXPECT_EQ(running(), c.scene);
        EXPECT_EQ(Director::getInstance()->getNextScene(), nullptr);
        std::vector<platform::headless::RecordingAudio::Call> played;
        for (const auto& call : audio.calls()) {
            if (call.kind == Kind::PLAY_MUSIC) played.push_back(call);
        }
        if (*c.music) {
            ASSERT_EQ(played.size(), 1u);
            EXPECT_EQ(played[0].file, c.music);
            EXPECT_EQ(played[0].loop, c.loop);
        } else {
            EXPECT_TRUE(played.empty()) << played.front().file;
        }
        EXPECT_EQ(Texture2D::getDefaultAlphaPixelFormat(), PixelFormat::RGBA8888);
    }
}

// Trying again on the game-over screen plays the level it was opened for.
TEST_F(SceneLaunchTest, GameOverBelongsToItsLevel) {
    ASSERT_TRUE(launch({SceneIdentifier::GAME_OVER_SCENE, {13}}));
    EXPECT_EQ(ZENTOVALE::LevelManager::getCurrentLevelIndex(), 13);
    ASSERT_TRUE(launch({SceneIdentifier::GAME_OVER_SCENE, {}}));
    EXPECT_EQ(ZENTOVALE::LevelManager::getCurrentLevelIndex(), 0);
}

// The world selection opens on the last world the prepared progress has opened.
TEST_F(SceneLaunchTest, TheWorldSelectionShowsTheSavedProgress) {
    const struct {
        int levels, battery;
        int world;
    } cases[] = {
        {0, 0, 0},  {6, 1, 0},  // half of the first world
        {12, 1, 1},             // the first world complete, with its 36 points
        {12, 3, 0},             // complete with 12 points: not enough for the second
        {48, 1, 3},             // the whole game
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.levels);
        reset();
        fs::remove(saveDir / "save.xml");
        if (c.levels > 0) writeSave(saveDir.path(), c.levels, c.battery);
        ASSERT_TRUE(launch({SceneIdentifier::SELECT_WORLD_SCENE, {}}));
        auto* scene = dynamic_cast<ZENTOVALE::SelectWorldScene*>(Director::getInstance()->getRunningScene());
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(scene->getCurrentWorld(), c.world);
    }
    // An explicit world wins over the progress.
    ASSERT_TRUE(launch({SceneIdentifier::SELECT_WORLD_SCENE, {2}}));
    auto* scene = dynamic_cast<ZENTOVALE::SelectWorldScene*>(Director::getInstance()->getRunningScene());
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getCurrentWorld(), 2);
}

// The launch readies the achievements before the first scene: the credits unlock one.
TEST_F(SceneLaunchTest, AchievementsAreReadyBeforeTheFirstScene) {
    KORVELAB3::AchievementManager::achievements.clear();
    reset();
    openWindow(960, 540);
    ZENTOVALE::AppDelegate delegate;  // installs the activity bridge's reporter; ours replaces it
    std::vector<std::string> unlocked;
    KORVELAB3::AchievementManager::setReporter(
        {[&](const std::string& code) { unlocked.push_back(code); }, {}});
    delegate.setFirstScene({SceneIdentifier::ABOUT_SCENE, {}});
    ASSERT_TRUE(delegate.applicationDidFinishLaunching());
    EXPECT_EQ(unlocked.size(), 1u);
    KORVELAB3::AchievementManager::setReporter({});
}

// --- the real program -------------------------------------------------------------------------------

// Runs the real program headless, its errors in its output.
class SceneProgramTest : public zvtest::ProgramTest {
protected:
    std::string common() const { return headless() + " --frames 20"; }
    static ProgramRun run(const std::string& arguments, int expectedExit) {
        return zvtest::runProgram(arguments, expectedExit, zvtest::Errors::IN_OUTPUT);
    }
};

// The outcome names the scene's class and finds every picture it shows in the packages loaded for
// it, at both screen shapes.
TEST_F(SceneProgramTest, EachSceneRunsWithAllItsPictures) {
    const struct {
        const char* option;
        const char* scene;
    } cases[] = {
        {"story", "NarrativeScene"},
        {"menu", "MenuScene"},
        {"worlds:1", "SelectWorldScene"},
        {"levels:3", "SelectLevelScene"},
        {"loader:30", "GameLoaderScene"},
        {"summary:1:2", "NextPackageScene"},
        {"flight:2:3", "TransitionPackageScene"},
        {"settings", "VolumeControlScene"},
        {"credits", "AboutLayer"},
        {"ending", "EndSceneFirstScreen"},
        {"loading", "LoadingScene"},
        {"gameover:40", "GameOverScene"},
    };
    for (const char* window : {"960x540", "640x480"}) {
        for (const auto& c : cases) {
            const ProgramRun r = run(common() + " --window " + window + " --scene " + c.option, 0);
            EXPECT_TRUE(zvtest::outcomeHas(r.outcome, {{"scene", c.scene}, {"missing_pictures", "0"}}))
                << window << " " << c.option;
        }
    }
}

// With a prepared save file the scene shows that progress, and the outcome reads it.
TEST_F(SceneProgramTest, ASceneShowsThePreparedProgress) {
    writeSave(dir / "save", 12, 1);
    const ProgramRun r = run(common() + " --scene levels:1", 0);
    EXPECT_TRUE(zvtest::outcomeHas(r.outcome, {{"scene", "SelectLevelScene"},
                                               {"missing_pictures", "0"},
                                               {"warnings", "0"},
                                               {"save_failed", "false"},
                                               {"saved_results", "12"},
                                               {"battery_points", "36"}}));
}

// A world the data's catalogue lacks stops the launch, naming it.
TEST_F(SceneProgramTest, AWorldMissingFromTheCatalogueStopsTheRun) {
    const fs::path data = catalogueOnlyData(
        "<zentovale><worlds><world name=\"earth\" gold=\"0\"><levels>"
        "<level id=\"1\"><file>level1.tmx</file></level>"
        "</levels></world></worlds></zentovale>\n");
    const struct {
        const char* option;
        const char* message;
    } cases[] = {
        {"levels:2", "the world catalogue has no world 2"},
        {"flight:0:1", "the world catalogue has no world 1"},
        {"loader:30", "the world catalogue has no world 2"},
    };
    for (const auto& c : cases) {
        const ProgramRun r = run(common() + " --data " + data.string() + " --scene " + c.option, 1);
        EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
    }
}

}  // namespace

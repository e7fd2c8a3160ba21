#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <tinyxml2.h>

#include "AppLaunchFixture.h"
#include "app/AppDelegate.h"
#include "app/CommandLine.h"
#include "framework/physics/GameMath.h"
#include "game/progress/GameData.h"
#include "game/progress/WorldData.h"
#include "game/scenes/CloseGameLayer.h"
#include "game/scenes/GameLoaderScene.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/NextLevelLayer.h"
#include "game/scenes/NextPackageScene.h"
#include "game/scenes/SelectLevelScene.h"
#include "game/scenes/SelectWorldScene.h"
#include "game/scenes/TransitionPackageScene.h"
#include "platform/backend/headless/RecordingAudio.h"
#include "platform/core/Director.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/Transition.h"
#include "platform/formats/InputScript.h"
#include "platform/render/TextureCache.h"
#include "platform/scene/Layer.h"
#include "platform/scene/Menu.h"
#include "support/ProgramRun.h"

namespace {

using namespace platform;
using ZENTOVALE::GameScene;
using ZENTOVALE::GameStatus;
using ZENTOVALE::SceneChoice;
using ZENTOVALE::SceneIdentifier;
using Kind = platform::headless::RecordingAudio::Kind;

const std::string kLaunchToLevel1 = std::string(ZV_TEST_DATA_DIR) + "/app/launch_to_level1_clear.txt";
// The last rubbing stroke of that script; the level is long cleared by then.
constexpr long long kLaunchToLevel1Frames = 1380;

using zvtest::writeSave;

using zvtest::inTransition;
using zvtest::nameOf;
using zvtest::shownScene;

// --- the real program --------------------------------------------------------------------------------

class FrontEndProgramTest : public zvtest::ProgramTest {};

// A player who starts the game and only taps its way to level 1 clears it, and the save file on
// disk holds that one result with the time and grade the level ended on.
TEST_F(FrontEndProgramTest, APlainLaunchPlaysThroughToLevelOneCleared) {
    const std::string outcome =
        zvtest::runProgram(headless() + " --seed 3 --frames " + std::to_string(kLaunchToLevel1Frames) +
                           " --input " + kLaunchToLevel1)
            .outcome;
    EXPECT_TRUE(zvtest::outcomeHas(outcome, {{"scene", "GameScene"},
                                             {"status", "STATUS_LEVEL_COMPLETE"},
                                             {"level", "1"},
                                             {"saved_results", "1"},
                                             {"astronauts_left", "0"},
                                             {"missing_pictures", "0"}}));

    tinyxml2::XMLDocument save;
    ASSERT_EQ(save.LoadFile((dir / "save" / "save.xml").string().c_str()), tinyxml2::XML_SUCCESS);
    const tinyxml2::XMLElement* levels =
        save.RootElement() ? save.RootElement()->FirstChildElement("levels") : nullptr;
    ASSERT_NE(levels, nullptr);
    const tinyxml2::XMLElement* level = levels->FirstChildElement("level");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->IntAttribute("id"), 1);
    EXPECT_EQ(level->NextSiblingElement("level"), nullptr);
    const tinyxml2::XMLElement* time = level->FirstChildElement("time");
    const tinyxml2::XMLElement* score = level->FirstChildElement("score");
    ASSERT_NE(time, nullptr);
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(std::to_string(time->IntText(-1)), field(outcome, "clock"));
    const std::string battery = zvtest::outcomeFields(outcome)["battery"];
    const int grade = battery == "FULL" ? 1 : battery == "MIDDLE" ? 2 : battery == "LOW" ? 3 : 0;
    EXPECT_EQ(score->IntText(-1), grade) << battery;
}

// --- in this process ------------------------------------------------------------------------------------

class FrontEndRunTest : public zvtest::AppLaunchTest {
protected:
    // Launches as a headless run does: 960x540, recorded audio, textures decoded before the next frame.
    bool launch(const std::function<void(ZENTOVALE::AppDelegate&)>& choose) {
        zvtest::LaunchOptions options;
        options.recordAudio = true;
        options.decodeAndWait = true;
        return launchApp(choose, options);
    }
    // Frames until `done` holds and no fade is running; false when `limit` frames pass first.
    static bool settleOn(const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done() && !inTransition()) return true;
            frames(1);
        }
        return false;
    }
    template <class T>
    static T* shown() {
        return inTransition() ? nullptr : dynamic_cast<T*>(shownScene());
    }
    // A level's committed solution, each event at its frame counted from the level scene's first
    // frame, as a replay of it feeds it; returns once its frames have passed.
    static void playSolution(const std::string& path) {
        InputScript script;
        std::string error;
        ASSERT_TRUE(script.load(path, error)) << error;
        ASSERT_FALSE(script.events.empty());
        size_t next = 0;
        for (unsigned long long frame = 1; frame <= script.events.back().frame + 240; ++frame) {
            for (; next < script.events.size() && script.events[next].frame <= frame; ++next) {
                const InputEvent& e = script.events[next];
                touch(e.kind == InputEvent::Kind::TOUCH_DOWN ? TouchPhase::BEGAN
                      : e.kind == InputEvent::Kind::TOUCH_UP ? TouchPhase::ENDED
                                                             : TouchPhase::MOVED,
                      e.position);
            }
            frames(1);
        }
    }
};

// The same taps as the program run above, through the same frame loop, with the music followed
// screen by screen: one lobby music from the world selection to the pre-game screen, the main
// theme with the level and the fanfare when it is cleared.
TEST_F(FrontEndRunTest, TheMusicFollowsThePathFromTheLogoToLevelOneCleared) {
    InputScript script;
    std::string error;
    ASSERT_TRUE(script.load(kLaunchToLevel1, error)) << error;
    RunOptions options;
    options.input = script.events;
    options.frames = kLaunchToLevel1Frames;
    KORVELAB3::GameMath::setFixedSeed(3);
    ASSERT_TRUE(launch([](ZENTOVALE::AppDelegate&) {}));
    FrameLoop loop(*app, options);
    ASSERT_TRUE(loop.start());

    struct Visit {
        std::string scene;
        std::string music;  // playing when the scene came on
    };
    std::vector<Visit> visits;
    struct Start {
        std::string music;
        bool loop;
        std::string scene;
    };
    std::vector<Start> started;
    bool completeWhenFanfare = false;
    Scene* last = nullptr;
    size_t seen = 0;
    bool lobbyKept = true;
    while (!loop.isFinished()) {
        loop.runIteration(nullptr);
        const auto& calls = audio().calls();
        for (; seen < calls.size(); ++seen) {
            if (calls[seen].kind != Kind::PLAY_MUSIC) continue;
            started.push_back({calls[seen].file, calls[seen].loop, nameOf(shownScene())});
            if (calls[seen].file == "Fanfarre.ogg")
                completeWhenFanfare = GameScene::status == GameStatus::STATUS_LEVEL_COMPLETE;
        }
        if (shownScene() != last) {
            last = shownScene();
            visits.push_back({nameOf(last), audio().isMusicPlaying() ? audio().currentMusic() : ""});
        }
        const std::string name = nameOf(shownScene());
        if (name == "SelectWorldScene" || name == "SelectLevelScene" || name == "GameLoaderScene")
            lobbyKept = lobbyKept && audio().isMusicPlaying() && audio().currentMusic() == "LobbyRadio.ogg";
    }

    const std::vector<std::string> path = {
        "LogoScene",        "LoadingScene", "NarrativeScene",   "LoadingScene",    "MenuScene",
        "SelectWorldScene", "LoadingScene", "SelectLevelScene", "GameLoaderScene", "GameScene"};
    ASSERT_EQ(visits.size(), path.size());
    for (size_t i = 0; i < path.size(); ++i)
        EXPECT_EQ(visits[i].scene, path[i]) << i;
    // The lobby music is on when the level selection's loading screen, the level selection and the
    // pre-game screen come, and it is never started again.
    EXPECT_EQ(visits[6].music, "LobbyRadio.ogg");
    EXPECT_EQ(visits[7].music, "LobbyRadio.ogg");
    EXPECT_EQ(visits[8].music, "LobbyRadio.ogg");
    EXPECT_TRUE(lobbyKept);

    ASSERT_EQ(started.size(), 5u);
    const Start expected[] = {
        {"Narrative.ogg", true, "NarrativeScene"},    {"TitleScreen.ogg", true, "MenuScene"},
        {"LobbyRadio.ogg", true, "SelectWorldScene"}, {"MainTheme.ogg", true, "GameScene"},
        {"Fanfarre.ogg", false, "GameScene"},
    };
    for (size_t i = 0; i < started.size(); ++i) {
        EXPECT_EQ(started[i].music, expected[i].music) << i;
        EXPECT_EQ(started[i].loop, expected[i].loop) << i;
        EXPECT_EQ(started[i].scene, expected[i].scene) << i;
    }
    EXPECT_TRUE(completeWhenFanfare);
    EXPECT_EQ(GameScene::status, GameStatus::STATUS_LEVEL_COMPLETE);
    EXPECT_EQ(ZENTOVALE::GameData::loadGame().size(), 1u);
}

// With levels 1 to 11 saved with full batteries (33 points, the Moon needs 20), clearing level 12
// and taking the next-level button leads through the Earth's summary and the flight to the Moon
// to the pre-game screen of level 13.
TEST_F(FrontEndRunTest, ClearingTheLastEarthLevelFliesOnToTheMoon) {
    writeSave(saveDir.path(), 11, 1);
    // The seed the level's committed solution was made with.
    KORVELAB3::GameMath::setFixedSeed(1);
    ASSERT_TRUE(launch([](ZENTOVALE::AppDelegate& a) { a.setFirstLevel(12); }));
    frames(1);
    ASSERT_NE(GameScene::gameScene, nullptr);
    ASSERT_EQ(GameScene::gameScene->getCurrentLevelNumber(), 12);
    playSolution(std::string(ZV_TEST_DATA_DIR) + "/solutions/level12.960x540.txt");
    ASSERT_EQ(GameScene::status, GameStatus::STATUS_LEVEL_COMPLETE);
    EXPECT_EQ(ZENTOVALE::GameData::loadGame().size(), 12u);

    auto* overlay = dynamic_cast<ZENTOVALE::NextLevelLayer*>(
        GameScene::gameScene->getChildByTag(GameScene::NEXT_LEVEL_LAYER));
    ASSERT_NE(overlay, nullptr);
    frames(90);  // the panel slides in
    tap(overlay->getNextLevelButton());

    ASSERT_TRUE(settleOn([] { return shown<ZENTOVALE::NextPackageScene>() != nullptr; }, 600));
    auto* summary = shown<ZENTOVALE::NextPackageScene>();
    ASSERT_NE(summary->getTargetWorldData(), nullptr);
    EXPECT_EQ(summary->getTargetWorldData()->getIndex(), 1);
    EXPECT_EQ(audio().currentMusic(), "MoveOn.ogg");
    tap(summary->getButton());

    ASSERT_TRUE(settleOn([] { return shown<ZENTOVALE::TransitionPackageScene>() != nullptr; }, 600));
    auto* flight = shown<ZENTOVALE::TransitionPackageScene>();
    ASSERT_NE(flight->getOriginWorld(), nullptr);
    ASSERT_NE(flight->getTargetWorld(), nullptr);
    EXPECT_EQ(flight->getOriginWorld()->getIndex(), 0);
    EXPECT_EQ(flight->getTargetWorld()->getIndex(), 1);
    frames(60);
    tap(flight->getFinishButton());

    ASSERT_TRUE(settleOn([] { return shown<ZENTOVALE::GameLoaderScene>() != nullptr; }, 600));
    EXPECT_EQ(shown<ZENTOVALE::GameLoaderScene>()->getLevelIndex(), 12);
    EXPECT_EQ(audio().currentMusic(), "LobbyRadio.ogg");
    EXPECT_EQ(TextureCache::getInstance().getMissingCount(), 0u);
}

// The back key, and backspace, which a desktop keyboard gives for it.
class BackKeyTest : public FrontEndRunTest, public ::testing::WithParamInterface<KeyCode> {};

// On every front-end screen: where the key leads, screen by screen, or that it leaves the screen
// alone.
TEST_P(BackKeyTest, LeadsOnFromEveryScreenThatHasAWayBack) {
    const struct {
        SceneChoice choice;
        int wait;                       // frames between the launch and the key
        std::vector<std::string> path;  // the screens from the one launched, in order
        int world;                      // the selection screen's world at the end, or -1
    } cases[] = {
        {{SceneIdentifier::SELECT_WORLD_SCENE, {2}},
         0,
         {"SelectWorldScene", "LoadingScene", "MenuScene"},
         -1},
        {{SceneIdentifier::SELECT_LEVEL_SCENE, {2}},
         0,
         {"SelectLevelScene", "LoadingScene", "SelectWorldScene"},
         2},
        {{SceneIdentifier::SELECT_LEVEL_SCENE, {0}},
         0,
         {"SelectLevelScene", "LoadingScene", "SelectWorldScene"},
         0},
        // The pre-game screen answers only once its world's package is in.
        {{SceneIdentifier::GAME_LOADER_SCENE, {13}}, 0, {"GameLoaderScene"}, -1},
        {{SceneIdentifier::GAME_LOADER_SCENE, {13}},
         60,
         {"GameLoaderScene", "LoadingScene", "SelectLevelScene"},
         1},
        {{SceneIdentifier::VOLUME_CONTROL_SCENE, {}},
         0,
         {"VolumeControlScene", "LoadingScene", "MenuScene"},
         -1},
        {{SceneIdentifier::ABOUT_SCENE, {}}, 0, {"AboutLayer", "LoadingScene", "MenuScene"}, -1},
        // The menu asks before quitting instead (below).
        {{SceneIdentifier::MENU_SCENE, {}}, 0, {"MenuScene"}, -1},
        {{SceneIdentifier::NARRATIVE_SCENE, {}}, 0, {"NarrativeScene"}, -1},
        {{SceneIdentifier::LOADING_SCENE, {}}, 0, {"LoadingScene"}, -1},
        {{SceneIdentifier::NEXT_PACKAGE_SCENE, {0, 1}}, 0, {"NextPackageScene"}, -1},
        {{SceneIdentifier::TRANSITION_PACKAGE_SCENE, {0, 1}}, 0, {"TransitionPackageScene"}, -1},
        {{SceneIdentifier::END_SCENE, {}}, 0, {"EndSceneFirstScreen"}, -1},
        {{SceneIdentifier::GAME_OVER_SCENE, {5}}, 0, {"GameOverScene"}, -1},
    };
    {
        const KeyCode key = GetParam();
        for (const auto& c : cases) {
            SCOPED_TRACE(c.path.front() + " key " + std::to_string(static_cast<int>(key)));
            ASSERT_TRUE(launch([&](ZENTOVALE::AppDelegate& a) { a.setFirstScene(c.choice); }));
            frames(2 + c.wait);
            ASSERT_FALSE(inTransition());
            Scene* launched = shownScene();
            if (auto* loader = dynamic_cast<ZENTOVALE::GameLoaderScene*>(launched)) {
                ASSERT_NE(loader->getBackButton(), nullptr);
                EXPECT_EQ(loader->getBackButton()->isEnabled(), c.wait > 0);
            }
            std::vector<std::string> path = {nameOf(launched)};
            EventDispatcher& events = Director::getInstance()->getEventDispatcher();
            events.dispatchKey(key, true);
            events.dispatchKey(key, false);
            Scene* last = launched;
            int firstChange = -1;
            // Long enough for two fades and a load; short of every screen's own timer.
            for (int frame = 0; frame < 200; ++frame) {
                frames(1);
                if (shownScene() == last) continue;
                last = shownScene();
                if (firstChange < 0) firstChange = frame;
                path.push_back(nameOf(last));
            }
            EXPECT_EQ(path, c.path);
            // A screen that leaves does so on the key, not on a timer of its own.
            if (c.path.size() > 1) {
                EXPECT_EQ(firstChange, 0);
            }
            if (auto* worlds = dynamic_cast<ZENTOVALE::SelectWorldScene*>(shownScene());
                worlds && c.world >= 0) {
                EXPECT_EQ(worlds->getCurrentWorld(), c.world);
            }
            if (auto* levels = dynamic_cast<ZENTOVALE::SelectLevelScene*>(shownScene());
                levels && c.world >= 0) {
                EXPECT_EQ(levels->getWorldIndex(), c.world);
            }
            if (c.choice.scene == SceneIdentifier::MENU_SCENE) {
                ZENTOVALE::CloseGameLayer* question = nullptr;
                for (Node* child : launched->getChildren()) {
                    if (auto* layer = dynamic_cast<ZENTOVALE::CloseGameLayer*>(child)) question = layer;
                }
                ASSERT_NE(question, nullptr);
                EXPECT_TRUE(question->isShown());
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, BackKeyTest, ::testing::Values(KeyCode::BACK, KeyCode::BACKSPACE),
                         [](const ::testing::TestParamInfo<KeyCode>& info) {
                             return std::string(info.param == KeyCode::BACK ? "Back" : "Backspace");
                         });

}  // namespace

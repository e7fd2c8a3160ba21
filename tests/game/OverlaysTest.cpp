// The overlays of a level: the start prompt, the pause menu, the end-of-level overlay and the
// game-over scene, driven by real touches and keys.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/physics/Element.h"
#include "framework/services/ResourceManager.h"
#include "framework/services/SoundManager.h"
#include "game/play/Astronaut.h"
#include "game/play/ScoreMechanism.h"
#include "game/progress/GameData.h"
#include "game/progress/WorldDataManager.h"
#include "game/scenes/GameLoaderScene.h"
#include "game/scenes/GameOverScene.h"
#include "game/scenes/LoadingScene.h"
#include "game/scenes/MenuLayer.h"
#include "game/scenes/NextLevelLayer.h"
#include "game/scenes/StartGameLayer.h"
#include "platform/backend/headless/RecordingAudio.h"
#include "platform/base/Log.h"
#include "platform/bridge/NativeBridge.h"
#include "platform/core/Transition.h"
#include "platform/scene/Label.h"
#include "tests/support/SandboxTest.h"

namespace {

namespace fs = std::filesystem;
using namespace ZENTOVALE;
using KORVELAB3::Music;
using KORVELAB3::SoundManager;
using platform::headless::RecordingAudio;

// The 0.8-s slide of the pause window, with a frame to spare.
constexpr int kSlideFrames = 50;
// A 1-s fade, with the frame that starts it and one to spare.
constexpr int kFadeFrames = 62;

// While a fade runs, the director's running scene is the transition itself, so the scene fading in
// is returned instead. Once the fade has ended the cast fails and the running scene is the answer,
// which lets a test ask without knowing whether a fade is still under way.
platform::Scene* shownScene() {
    platform::Scene* running = platform::Director::getInstance()->getRunningScene();
    if (auto* transition = dynamic_cast<platform::TransitionScene*>(running)) return transition->getInScene();
    return running;
}

// The game's catalogue and pictures, sounds recorded, save.xml in a folder of the test's own.
class OverlaysTest : public zvtest::SandboxTest {
protected:
    void SetUp() override {
        SandboxTest::SetUp();
        platform::Director::getInstance()->setWaitForAsyncLoads(true);
        KORVELAB3::ResourceManager::getManager()->loadResourcePackageNow(files::worldResourcesPackage(0));
    }

    // The catalogue level at that index, entered, its start prompt up.
    static GameScene* openLevelWithPrompt(int index) {
        // The index counts from zero, so 12 opens level 13. loadCurrentLevel takes no argument and
        // relies on the static index, which must therefore be set first. The level is loaded
        // before the scene runs, and the single frame lets the director enter it.
        GameScene* scene = GameScene::scene();
        LevelManager::setCurrentLevel(index);
        scene->getLevelManager()->loadCurrentLevel();
        platform::Director::getInstance()->runWithScene(scene);
        frames(1);
        return scene;
    }
    // Goes one step further than openLevelWithPrompt: the tap takes the prompt away, so the level
    // is being played on return.
    static GameScene* openLevel(int index) {
        GameScene* scene = openLevelWithPrompt(index);
        tapStartPrompt();
        return scene;
    }

    // Looks up the game anew on each call, so after a restart it gives the menu of the new scene.
    // game() is null once play has been left, and then neither this nor overlay() may be called.
    static MenuLayer* menu() { return game()->getMenuLayer(); }
    // Null if the layer in that slot is missing or of another type.
    static NextLevelLayer* overlay() {
        return dynamic_cast<NextLevelLayer*>(game()->getLayer(GameScene::NEXT_LEVEL_LAYER));
    }
    // A node's position is expressed in its parent's space, so it is the parent that converts it.
    // The node must have a parent.
    static platform::Vec2 onScreen(const platform::Node* node) {
        return node->getParent()->convertToWorldSpace(node->getPosition());
    }
    // No frame passes between press and release, so two taps in a row land in the same frame. The
    // double-tap tests depend on that.
    static void tap(platform::Vec2 p) {
        down(p);
        up(p);
    }
    // The position is read at the moment of the tap. For a node that is still sliding this is a
    // point along the way, so tests wait for the slide to end first.
    static void tap(const platform::Node* node) { tap(onScreen(node)); }
    static void backKey() {
        platform::Director::getInstance()->getEventDispatcher().dispatchKey(platform::KeyCode::BACK, false);
    }
    static platform::Vec2 pauseButtonAt() { return {28, 445}; }
    // Where the open window stands.
    static platform::Vec2 windowOpen() {
        // Positions are compared exactly, so the fraction of the screen offset has to go: an
        // offset of 40.5 gives x = 40 + 320 = 360.
        return {std::trunc(KORVELAB3::GameMath::getScreenOffSet()) + 320, 310};
    }

    // Every astronaut aboard at once (without the second of fading): the next step clears the level.
    static void clearLevel() {
        for (Astronaut* astronaut : level()->astronauts)
            astronaut->saveAstronaut();
        level()->astronauts.clear();
        frames(1);
    }

    // The recorder knows sounds by path, so the enumerator is turned into its path first. The
    // count runs from the last clearCalls, which is why tests that loop over cases clear the calls
    // at the end of each one.
    size_t musicPlays(Music music) const {
        return audio->count(RecordingAudio::Kind::PLAY_MUSIC, SoundManager::getPathMusic(music));
    }
    size_t effectPlays(KORVELAB3::Effect effect) const {
        return audio->count(RecordingAudio::Kind::PLAY_EFFECT, SoundManager::getPathEffect(effect));
    }
};

// --- the start prompt ---------------------------------------------------------------------------

TEST_F(OverlaysTest, TheStartPromptHoldsPlayAndTheBackKeyUntilTheFirstTap) {
    GameScene* scene = openWithPrompt("basic.tmx");
    StartGameLayer* prompt = scene->getStartGameLayer();
    ASSERT_NE(prompt, nullptr);
    ASSERT_NE(menu(), nullptr);
    EXPECT_EQ(scene->getLayer(GameScene::START_GAME_LAYER), prompt);
    // Order 5 against the menu's 2 puts the prompt in front of the menu and its pause button.
    EXPECT_EQ(prompt->getLocalZOrder(), 5);
    EXPECT_EQ(scene->getLayer(GameScene::MENU_LAYER), menu());
    EXPECT_EQ(menu()->getLocalZOrder(), 2);
    ASSERT_NE(prompt->getPrompt(), nullptr);
    EXPECT_EQ(prompt->getPrompt()->getString(), "Tap To Continue");
    EXPECT_EQ(prompt->getOpacity(), StartGameLayer::OPACITY);
    EXPECT_EQ(GameScene::status, GameStatus::STATUS_PAUSED);

    // The back key does nothing while the prompt is up, however long one waits.
    backKey();
    // A whole slide's worth of frames, so a window that had started to move would have arrived and
    // would show in the checks below.
    frames(kSlideFrames);
    EXPECT_EQ(GameScene::status, GameStatus::STATUS_PAUSED);
    EXPECT_FALSE(menu()->getWindow()->isVisible());
    EXPECT_EQ(effectPlays(KORVELAB3::Effect::FXMovePauseWindow), 0u);
    EXPECT_TRUE(scene->getWorld()->isPaused());
    EXPECT_FALSE(scene->getScoreMechanism()->isStarted());
    // No step at all so far. The count of ten below is exact only because play starts from zero
    // here.
    EXPECT_EQ(scene->getStepCount(), 0u);

    // A tap even on the pause button only starts the game: the prompt takes every touch.
    tap(pauseButtonAt());
    EXPECT_FALSE(prompt->isVisible());
    EXPECT_EQ(GameScene::status, GameStatus::STATUS_PLAYING);
    EXPECT_TRUE(scene->getScoreMechanism()->isStarted());
    frames(10);
    // One step for each frame since the tap.
    EXPECT_EQ(scene->getStepCount(), 10u);
    EXPECT_FALSE(menu()->getWindow()->isVisible()) << "the tap did not reach the pause button";

    // Now the back key opens the pause menu, and once it is open closes it again.
    backKey();
    EXPECT_EQ(GameScene::status, GameStatus::STATUS_PAUSED);
    EXPECT_TRUE(menu()->getWindow()->isVisible());
    // The slide takes 48 frames at 60 a second, so after 50 the window stands still and its
    // buttons accept presses. Before that, a back key would be ignored.
    frames(kSlideFrames);
    EXPECT_EQ(menu()->getWindow()->getPosition(), windowOpen());
    EXPECT_TRUE(menu()->getResumeButton()->isEnabled());
    EXPECT_EQ(effectPlays(KORVELAB3::Effect::FXMovePauseWindowEnd), 1u);
    // Kept to show that the world really moves again after closing and that more than the status
    // has changed.
    const unsigned long long steps = scene->getStepCount();
    backKey();
    EXPECT_FALSE(menu()->getResumeButton()->isEnabled()) << "nothing answers while the window slides";
    // Play stays paused while the window slides out and resumes only when it is gone.
    EXPECT_EQ(GameScene::status, GameStatus::STATUS_PAUSED);
    frames(kSlideFrames);
    EXPECT_EQ(GameScene::status, GameStatus::STATUS_PLAYING);
    EXPECT_FALSE(menu()->getWindow()->isVisible());
    EXPECT_TRUE(menu()->getPauseButton()->isEnabled());
    // Play resumes at some point within the 50 frames, so only an increase is checked and no exact
    // number.
    EXPECT_GT(scene->getStepCount(), steps);
}

// --- the pause menu -----------------------------------------------------------------------------

TEST_F(OverlaysTest, TwoQuickTapsOnThePauseButtonPauseOnce) {
    // Frames between the two taps: 0 puts both into the same frame, 1 into neighbouring ones, and
    // 20 places the second about a third of a second into the 0.8-s slide.
    for (int between : {0, 1, 20}) {
        SCOPED_TRACE(between);
        open("basic.tmx");
        tap(pauseButtonAt());
        frames(between);
        tap(pauseButtonAt());
        backKey();  // the key is no quicker
        frames(kSlideFrames);
        EXPECT_EQ(GameScene::status, GameStatus::STATUS_PAUSED);
        EXPECT_EQ(menu()->getWindow()->getPosition(), windowOpen()) << "open, not on its way back";
        // Two taps and a back key, yet one slide sound: neither later input started a movement of
        // its own.
        EXPECT_EQ(effectPlays(KORVELAB3::Effect::FXMovePauseWindow), 1u);
        close();
        // Each gap has to count its slide sound from zero.
        audio->clearCalls();
    }
}

// Runs one pause menu button per case, with the level or map it is pressed in. Each case opens its
// own game and closes it at the end, so nothing carries over but the static level index, which the
// restart case compares with its own.
TEST_F(OverlaysTest, EachPauseMenuButtonDoesItsJob) {
    enum class Button { RESUME, RESTART, LEVEL_LIST };
    struct Case {
        const char* what;
        Button button;
        int levelIndex;  // -1: a map on its own
        // The target and both parameters are read for LEVEL_LIST only. The other cases leave them
        // at zero values that mean nothing.
        SceneIdentifier target;
        int param1, param2;
    };
    // For a catalogue level the parameters are its index and the index of its world: level 13
    // gives 12 and 1, level 2 gives 1 and 0. A map on its own belongs to no world, so its list
    // button leads to the world selection with -1 for both.
    const Case cases[] = {
        {"resume", Button::RESUME, -1, {}, 0, 0},
        {"restart a map", Button::RESTART, -1, {}, 0, 0},
        {"restart a level", Button::RESTART, 12, {}, 0, 0},
        {"level list of level 13", Button::LEVEL_LIST, 12, SceneIdentifier::SELECT_LEVEL_SCENE, 12, 1},
        {"level list of level 2", Button::LEVEL_LIST, 1, SceneIdentifier::SELECT_LEVEL_SCENE, 1, 0},
        {"level list of a map", Button::LEVEL_LIST, -1, SceneIdentifier::SELECT_WORLD_SCENE, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameScene* scene = c.levelIndex < 0 ? open("basic.tmx") : openLevel(c.levelIndex);
        ASSERT_NE(scene->getCurrentLevel(), nullptr);
        // A copy, because the comparison comes after a restart has replaced the scene this level
        // belongs to.
        const std::string map = scene->getCurrentLevel()->getFileName();
        tap(pauseButtonAt());
        frames(kSlideFrames);
        // The buttons answer only once the window has arrived, so a failure here means the slide
        // had not ended.
        ASSERT_TRUE(menu()->getRestartButton()->isEnabled());

        if (c.button == Button::RESUME) {
            tap(menu()->getResumeButton());
            frames(kSlideFrames);
            EXPECT_EQ(GameScene::status, GameStatus::STATUS_PLAYING);
            // Resuming goes on with the same scene object, in contrast to a restart.
            EXPECT_EQ(game(), scene);
            EXPECT_FALSE(scene->getWorld()->isPaused());
        } else if (c.button == Button::RESTART) {
            tap(menu()->getRestartButton());
            // The new game is current as soon as the tap returns, before the fade has shown any of
            // it.
            GameScene* again = game();
            ASSERT_NE(again, nullptr);
            EXPECT_NE(again, scene) << "a new game scene";
            EXPECT_EQ(again->getCurrentLevel()->getFileName(), map);
            EXPECT_EQ(LevelManager::getCurrentLevelIndex(), c.levelIndex);
            frames(kFadeFrames);
            // After the fade the director runs the game scene itself and no longer the transition
            // around it.
            EXPECT_EQ(platform::Director::getInstance()->getRunningScene(), again);
            ASSERT_NE(again->getStartGameLayer(), nullptr);
            EXPECT_TRUE(again->getStartGameLayer()->isVisible()) << "the new level waits for its tap";
            EXPECT_EQ(GameScene::status, GameStatus::STATUS_PAUSED);
        } else {
            tap(menu()->getLevelListButton());
            // Play counts as left right after the tap, although the old scene stays on screen
            // during the fade.
            EXPECT_EQ(game(), nullptr) << "play has been left";
            frames(kFadeFrames);
            auto* loading = dynamic_cast<LoadingScene*>(platform::Director::getInstance()->getRunningScene());
            ASSERT_NE(loading, nullptr);
            EXPECT_EQ(loading->getSceneIdentifier(), c.target);
            EXPECT_EQ(loading->getParam1(), c.param1);
            EXPECT_EQ(loading->getParam2(), c.param2);
        }
        close();
    }
}

// --- the end of a level -------------------------------------------------------------------------

TEST_F(OverlaysTest, AClearedLevelShowsTheBatteryItsTimeEarnedAndSavesItOnce) {
    struct Case {
        float full, middle;  // the limits, against a level of 2 s
        BatteryType grade;
        const char* picture;
    };
    const Case cases[] = {
        {5, 10, BatteryType::FULL, "pos_level_battery_3.png"},
        {1, 5, BatteryType::MIDDLE, "pos_level_battery_2.png"},
        {0, 1, BatteryType::LOW, "pos_level_battery_1.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        fs::remove(sandbox().writable() / "save.xml");
        GameData::clearCache();
        GameScene* scene = openLevel(0);
        ScoreMechanism* clock = scene->getScoreMechanism();
        clock->setFullBatteryTime(c.full);
        clock->setMiddleBatteryTime(c.middle);
        frames(121);
        ASSERT_EQ(clock->getTime(), 2.0f);
        clearLevel();

        NextLevelLayer* shown = overlay();
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(shown->isVisible());
        EXPECT_EQ(GameScene::status, GameStatus::STATUS_LEVEL_COMPLETE);
        EXPECT_TRUE(scene->getWorld()->isPaused());
        EXPECT_FALSE(menu()->getPauseButton()->isEnabled());
        EXPECT_EQ(shown->getBatteryPictureName(), c.picture);
        ASSERT_NE(shown->getTimeLabel(), nullptr);
        EXPECT_EQ(shown->getTimeLabel()->getString(), "Time-" + clock->getTimeText());
        EXPECT_EQ(musicPlays(Music::FANFARRE), 1u);

        const std::vector<SaveData*> saved = GameData::loadGame();
        ASSERT_EQ(saved.size(), 1u);
        EXPECT_EQ(saved[0]->getId(), 1);
        EXPECT_EQ(saved[0]->getTime(), 2);
        EXPECT_EQ(saved[0]->getBattery(), static_cast<int>(c.grade));

        // Shown once: neither more frames nor a second call save or play again.
        fs::remove(sandbox().writable() / "save.xml");
        GameData::clearCache();
        frames(30);
        shown->show();
        EXPECT_FALSE(GameData::saveFileExist());
        EXPECT_EQ(musicPlays(Music::FANFARRE), 1u);

        // The back key does nothing on it.
        backKey();
        frames(kSlideFrames);
        EXPECT_EQ(GameScene::status, GameStatus::STATUS_LEVEL_COMPLETE);
        EXPECT_FALSE(menu()->getWindow()->isVisible());
        close();
        audio->clearCalls();
    }
}

// A part-second never counts: 35.9 s is saved and shared as 35.
TEST_F(OverlaysTest, TheOverlayCutsTheLevelTimeDownToWholeSeconds) {
    std::vector<platform::NativeBridge::Call> calls;
    platform::NativeBridge::setCallObserver([&](const platform::NativeBridge::Call& call) {
        if (call.method == "showFacebookShareDialog") calls.push_back(call);
    });
    GameScene* scene = openLevel(0);
    ScoreMechanism* clock = scene->getScoreMechanism();
    clock->setTime(35.9f);
    clock->updateTime(35.9f);
    clearLevel();
    ASSERT_FLOAT_EQ(clock->getTime(), 35.9f);
    const std::vector<SaveData*> saved = GameData::loadGame();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0]->getTime(), 35);

    frames(kFadeFrames + 32);  // until the share button has slid in
    tap(overlay()->getShareButton());
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].arguments, (std::vector<std::string>{"35", "1"})) << "the time, then the level";
    platform::NativeBridge::setCallObserver(nullptr);
}

// The status can be set from two sides, by the pause of the scene and by the overlay's show().
// Both orders must end in STATUS_LEVEL_COMPLETE, since a plain pause in its place could be
// resumed.
TEST_F(OverlaysTest, TheOverlayKeepsTheLevelCompleteWhicheverPauseComesFirst) {
    for (bool levelPausesFirst : {true, false}) {
        SCOPED_TRACE(levelPausesFirst);
        GameScene* scene = open("basic.tmx");
        if (levelPausesFirst) scene->pause(GameStatus::STATUS_LEVEL_COMPLETE);
        overlay()->show();
        if (!levelPausesFirst) scene->pause(GameStatus::STATUS_LEVEL_COMPLETE);
        EXPECT_EQ(GameScene::status, GameStatus::STATUS_LEVEL_COMPLETE);
        // The pause toggle must not bring a completed level back into play. The frames after it
        // give a menu slide time to finish, so a late change of status would be caught as well.
        scene->pauseOrResumeEvent();
        frames(kSlideFrames);
        EXPECT_EQ(GameScene::status, GameStatus::STATUS_LEVEL_COMPLETE);
        close();
    }
}

// Clears level 2 three times and leaves by a different button each time. The list and the next
// level leave play, while a restart puts a new game in place at once.
TEST_F(OverlaysTest, TheOverlaysButtonsLeadOnFromACatalogueLevel) {
    enum class Button { LEVEL_LIST, RESTART, NEXT };
    for (Button button : {Button::LEVEL_LIST, Button::RESTART, Button::NEXT}) {
        SCOPED_TRACE(static_cast<int>(button));
        GameScene* scene = openLevel(1);
        clearLevel();
        frames(kFadeFrames);  // the panel's slide
        NextLevelLayer* shown = overlay();
        ASSERT_NE(shown->getNextLevelButton(), nullptr);
        EXPECT_TRUE(shown->getShareButton()->isVisible()) << "revealed after the slide";
        if (button == Button::LEVEL_LIST) {
            tap(shown->getLevelListButton());
            EXPECT_EQ(game(), nullptr);
            frames(kFadeFrames);
            auto* loading = dynamic_cast<LoadingScene*>(platform::Director::getInstance()->getRunningScene());
            ASSERT_NE(loading, nullptr);
            EXPECT_EQ(loading->getSceneIdentifier(), SceneIdentifier::SELECT_LEVEL_SCENE);
            // The pause menu passes 1 for this same level, its own index. The overlay passes 2,
            // one further, so the list opens at the level that comes next.
            EXPECT_EQ(loading->getParam1(), 2) << "the level number: the next level's position";
            EXPECT_EQ(loading->getParam2(), 0);
        } else if (button == Button::RESTART) {
            tap(shown->getRestartButton());
            ASSERT_NE(game(), nullptr);
            EXPECT_NE(game(), scene);
            // Number 2 is index 1, so the same level has been started again.
            EXPECT_EQ(game()->getCurrentLevelNumber(), 2);
            EXPECT_EQ(GameScene::status, GameStatus::STATUS_PLAYING) << "until the new prompt enters";
            frames(kFadeFrames);
            EXPECT_EQ(GameScene::status, GameStatus::STATUS_PAUSED);
            EXPECT_TRUE(game()->getStartGameLayer()->isVisible());
        } else {
            tap(shown->getNextLevelButton());
            EXPECT_EQ(game(), nullptr);
            // The index moves from 1 to 2 during the tap itself, before the next screen is up.
            EXPECT_EQ(LevelManager::getCurrentLevelIndex(), 2);
            frames(kFadeFrames);
            // shownScene() finds the loader whether or not the fade around it has ended.
            EXPECT_NE(dynamic_cast<GameLoaderScene*>(shownScene()), nullptr) << "the next level's screen";
        }
        close();
        // The index is static and the last case has moved it on, so no catalogue level stays
        // selected.
        LevelManager::setCurrentLevel(-1);
    }
}

// Without a place in the catalogue there is no following level to offer and no id to save a result
// under, so the button is absent and no save file appears.
TEST_F(OverlaysTest, AMapOnItsOwnOffersNoNextLevelAndSavesNothing) {
    open("basic.tmx");
    clearLevel();
    frames(kFadeFrames);
    NextLevelLayer* shown = overlay();
    ASSERT_TRUE(shown->isShown());
    EXPECT_EQ(shown->getNextLevelButton(), nullptr);
    EXPECT_FALSE(GameData::saveFileExist());
    EXPECT_TRUE(GameData::loadGame().empty());

    tap(shown->getLevelListButton());
    frames(kFadeFrames);
    auto* loading = dynamic_cast<LoadingScene*>(platform::Director::getInstance()->getRunningScene());
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->getSceneIdentifier(), SceneIdentifier::SELECT_WORLD_SCENE);
}

// The fan turns whole inside the screen and clear of the board and its title, at the wide shape
// in the wall's own vent in the upper right, at 4:3 below the board.
TEST_F(OverlaysTest, TheFanShowsWholeBesideThePanelAtBothShapes) {
    struct Shape {
        float w, h;
        bool upperRight;
    };
    for (const Shape shape : {Shape{960, 540, true}, Shape{640, 480, false}, Shape{2560, 1080, true}}) {
        SCOPED_TRACE(std::to_string(shape.w) + "x" + std::to_string(shape.h));
        restart(shape.w, shape.h);
        platform::Director::getInstance()->setWaitForAsyncLoads(true);
        KORVELAB3::ResourceManager::getManager()->loadResourcePackageNow(files::worldResourcesPackage(0));
        open("basic.tmx");
        clearLevel();
        frames(kFadeFrames);
        NextLevelLayer* shown = overlay();
        ASSERT_TRUE(shown->isShown());
        const platform::Sprite* fan = shown->getFan();
        ASSERT_NE(fan, nullptr);
        const platform::Size visible = platform::Director::getInstance()->getVisibleSize();
        const platform::Vec2 at = onScreen(fan);
        const float rim = 56 * fan->getScale();  // the vent's rim about the blades
        EXPECT_GE(std::min(at.x, visible.width - at.x), rim) << at.x;
        EXPECT_GE(std::min(at.y, visible.height - at.y), rim) << at.y;
        EXPECT_EQ(at.x > visible.width / 2, shape.upperRight);
        EXPECT_EQ(shown->getVent()->isVisible(), !shape.upperRight)
            << "a vent of its own only away from the wall's";
        // The board and its title plate, from the centre of the screen.
        for (const platform::Rect& part :
             {platform::Rect(-280, -140, 560, 340), platform::Rect(-190, 172, 380, 56)}) {
            const float cx = visible.width / 2, cy = visible.height / 2;
            const float nearX = std::clamp(at.x, cx + part.getMinX(), cx + part.getMaxX());
            const float nearY = std::clamp(at.y, cy + part.getMinY(), cy + part.getMaxY());
            EXPECT_GT(std::hypot(at.x - nearX, at.y - nearY), rim) << "the fan overlaps the board";
        }
        GameScene::resetGameScene();
    }
}

// A second press in the same frame, or a tap during the fade that follows, does nothing more.
TEST_F(OverlaysTest, ADoubleTapOnAnOverlayButtonLeavesOnce) {
    struct Case {
        const char* what;
        bool endOfLevel;
        // A function and not a pointer to the button, because the button exists only after its
        // case has opened a level. The lambdas capture nothing, so they convert to a plain
        // function pointer.
        platform::MenuItem* (*button)();
    };
    const Case cases[] = {
        {"restart on the overlay", true, [] { return overlay()->getRestartButton(); }},
        {"level list on the overlay", true, [] { return overlay()->getLevelListButton(); }},
        {"next level on the overlay", true, [] { return overlay()->getNextLevelButton(); }},
        {"restart in the pause menu", false, [] { return menu()->getRestartButton(); }},
        {"level list in the pause menu", false, [] { return menu()->getLevelListButton(); }},
    };
    platform::Director* director = platform::Director::getInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        openLevel(0);
        // Both ways wait for the panel or the window to come to rest, so the position read below
        // is where the button stays.
        if (c.endOfLevel) {
            clearLevel();
            frames(kFadeFrames);
        } else {
            tap(pauseButtonAt());
            frames(kSlideFrames);
        }
        platform::MenuItem* button = c.button();
        ASSERT_NE(button, nullptr);
        // The point is remembered, since later taps must hit the same spot even when the button's
        // scene is on its way out.
        const platform::Vec2 at = onScreen(button);
        audio->clearCalls();

        tap(at);
        // A scene change waits in the director until the next frame. No frame has run since the
        // tap, so the new scene is still pending here.
        platform::Scene* next = director->getNextScene();
        ASSERT_NE(next, nullptr);
        // Null for the list and for the next level, a new scene for a restart. What matters is
        // that the second press leaves it as it is.
        GameScene* current = game();
        // Taken after the first press. The next-level button has already gone from 0 to 1, and a
        // second effect would show as 2.
        const int index = LevelManager::getCurrentLevelIndex();
        tap(at);
        // activate() goes around the touch handling, so the button's action itself has to refuse
        // the repeat.
        button->activate();  // a second press by any route
        EXPECT_EQ(director->getNextScene(), next);
        EXPECT_EQ(game(), current);
        EXPECT_EQ(LevelManager::getCurrentLevelIndex(), index);
        // This frame starts the fade, so the following tap falls into it. One more frame would
        // then bring up anything that tap had queued.
        frames(1);
        tap(at);
        frames(1);
        EXPECT_EQ(director->getRunningScene(), next) << "one fade under way";
        EXPECT_EQ(director->getNextScene(), nullptr) << "and none queued behind it";
        // At most one, not exactly one, as the same check serves buttons that start this music and
        // buttons that may not.
        EXPECT_LE(musicPlays(Music::MAIN_THEME), 1u);
        frames(kFadeFrames);
        close();
        LevelManager::setCurrentLevel(-1);
    }
}

// --- game over ----------------------------------------------------------------------------------

TEST_F(OverlaysTest, GameOverSwitchesOnceAndItsRetryRestartsTheSameLevel) {
    platform::Director* director = platform::Director::getInstance();
    GameScene* scene = openLevel(12);
    // The status is set by hand, as if the ship had just been lost, so no crash has to be played
    // out.
    GameScene::status = GameStatus::STATUS_LOST;
    scene->gameOverScene();
    platform::Scene* next = director->getNextScene();
    ASSERT_NE(dynamic_cast<platform::TransitionCrossFade*>(next), nullptr);
    // The first call has already moved the status on to STATUS_GAME_OVER. The second must keep the
    // same pending fade and not start the music again.
    scene->gameOverScene();
    EXPECT_EQ(director->getNextScene(), next);
    EXPECT_EQ(musicPlays(Music::GAME_OVER), 1u);
    EXPECT_EQ(GameScene::status, GameStatus::STATUS_GAME_OVER);
    EXPECT_EQ(game(), nullptr);

    // Long enough for the cross fade to end, so the running scene is the game-over scene itself
    // and not its transition.
    frames(160);
    auto* over = dynamic_cast<GameOverScene*>(director->getRunningScene());
    ASSERT_NE(over, nullptr);
    ASSERT_NE(over->getTryAgainButton(), nullptr);
    // Read before the first tap, so that both taps hit the same point.
    const platform::Vec2 retry = onScreen(over->getTryAgainButton());
    audio->clearCalls();
    tap(retry);
    GameScene* again = game();
    ASSERT_NE(again, nullptr);
    // A second tap and then a direct call, still in the same frame. Either could create another
    // game, which would show as a different pointer.
    tap(retry);
    over->tryAgainEvent();
    EXPECT_EQ(game(), again) << "one retry per scene";
    EXPECT_EQ(musicPlays(Music::MAIN_THEME), 1u);
    // Index 12 is level 13, the level that was lost.
    EXPECT_EQ(again->getCurrentLevelNumber(), 13);
    frames(kFadeFrames);
    EXPECT_EQ(director->getRunningScene(), again);
    EXPECT_TRUE(again->getStartGameLayer()->isVisible());
}

// Share on the desktop copies the level's line to the clipboard and says so for a moment; with no
// clipboard (headless) the overlay stays as it is and the log has one line, however often it is
// pressed. Either way the activity's call went out first with the time and the level.
TEST_F(OverlaysTest, ShareCopiesTheLineWhereThereIsAClipboardAndSaysSo) {
    std::vector<platform::NativeBridge::Call> calls;
    platform::NativeBridge::setCallObserver([&](const platform::NativeBridge::Call& call) {
        if (call.method == "showFacebookShareDialog") calls.push_back(call);
    });
    for (bool clipboard : {true, false}) {
        SCOPED_TRACE(clipboard ? "clipboard" : "no clipboard");
        std::vector<std::string> copied;
        if (clipboard)
            platform::NativeBridge::setClipboardWriter([&](const std::string& text) {
                copied.push_back(text);
                return true;
            });
        calls.clear();
        openLevel(1);
        clearLevel();
        frames(kFadeFrames + 32);  // the panel's slide, then the share button's
        NextLevelLayer* shown = overlay();
        ASSERT_TRUE(shown->getShareButton()->isVisible());
        const int seconds = static_cast<int>(game()->getScoreMechanism()->getTime());
        const int number = game()->getCurrentLevelNumber();
        ASSERT_GE(number, 1);
        ASSERT_LE(number, 12);
        platform::log::Capture log;
        tap(shown->getShareButton());
        tap(shown->getShareButton());
        ASSERT_EQ(calls.size(), 2u);
        EXPECT_EQ(calls[0].arguments,
                  (std::vector<std::string>{std::to_string(seconds), std::to_string(number)}));
        if (clipboard) {
            char line[64];
            std::snprintf(line, sizeof line, "Zentovale: level 1-%d cleared in 00:%02d", number, seconds);
            EXPECT_EQ(copied, (std::vector<std::string>{line, line}));
            ASSERT_NE(shown->getCopiedNotice(), nullptr);
            EXPECT_EQ(shown->getCopiedNotice()->getString(), "Copied");
            EXPECT_TRUE(shown->getCopiedNotice()->isVisible());
            EXPECT_EQ(shown->getCopiedNotice()->getOpacity(), 255);
            frames(static_cast<int>((NextLevelLayer::COPIED_SECONDS + NextLevelLayer::COPIED_FADE_SECONDS) *
                                    60) +
                   2);
            EXPECT_EQ(shown->getCopiedNotice()->getOpacity(), 0) << "a short notice";
            EXPECT_TRUE(log.empty()) << log.text();
        } else {
            EXPECT_EQ(shown->getCopiedNotice(), nullptr);
            EXPECT_EQ(log.entries().size(), 1u) << log.text();
            EXPECT_TRUE(log.has({"clipboard"})) << log.text();
        }
        platform::NativeBridge::setClipboardWriter(nullptr);
        close();
        LevelManager::setCurrentLevel(-1);
    }
    platform::NativeBridge::setCallObserver(nullptr);
}

}  // namespace

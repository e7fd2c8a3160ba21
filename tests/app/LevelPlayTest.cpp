#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/AppDelegate.h"
#include "framework/physics/GameMath.h"
#include "framework/physics/PhWorld.h"
#include "game/GameFiles.h"
#include "game/levels/Level.h"
#include "game/levels/LevelManager.h"
#include "game/play/Astronaut.h"
#include "game/play/AstronautPart.h"
#include "game/play/GameScene.h"
#include "game/play/Hook.h"
#include "game/play/HookGun.h"
#include "game/play/SpaceShip.h"
#include "game/progress/GameData.h"
#include "platform/backend/headless/RecordingAudio.h"
#include "platform/base/FileUtils.h"
#include "platform/core/Director.h"
#include "platform/render/SpriteFrameCache.h"
#include "platform/render/TextureCache.h"
#include "support/ProgramRun.h"

namespace {

using namespace platform;
using ZENTOVALE::GameScene;
using ZENTOVALE::GameStatus;
namespace files = ZENTOVALE::files;

// The application launched straight into a catalogue level, as `--level N` does.
class LevelPlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::reset();
        SpriteFrameCache::getInstance().removeSpriteFrames();
        TextureCache::getInstance().removeAllTextures();
        FileUtils::getInstance().setDataRoot(ZV_GAME_DATA_DIR);
        FileUtils::getInstance().setWritablePath(saveDir.string() + "/");
        ZENTOVALE::GameData::clearCache();
        KORVELAB3::GameMath::setFixedSeed(3);
    }
    void TearDown() override {
        GameScene::resetGameScene();
        Director::reset();
        ZENTOVALE::LevelManager::setCurrentLevel(-1);
        ZENTOVALE::GameData::clearCache();
        KORVELAB3::GameMath::clearFixedSeed();
    }

    // Whether the data holds the catalogue's map of that level (later ones are still to come).
    static bool mapPresent(int id) {
        return std::filesystem::exists(std::string(ZV_GAME_DATA_DIR) + "/resources/levels/" +
                                       files::levelMap(id));
    }

    bool launchLevel(int id) {
        Director::reset();
        Director::getInstance()->getView().setViewName("test");
        Director::getInstance()->getView().setFrameSize(960, 540);
        app.reset();  // one application at a time
        app = std::make_unique<ZENTOVALE::AppDelegate>();
        app->setFirstLevel(id);
        if (!app->applicationDidFinishLaunching()) return false;
        frames(1);
        return GameScene::gameScene != nullptr;
    }
    static void frames(int n) {
        for (int i = 0; i < n; ++i)
            Director::getInstance()->mainLoop(nullptr);
    }
    static void touch(TouchPhase phase, Vec2 p) {
        Director::getInstance()->getEventDispatcher().dispatchTouch(phase, 1, p);
    }
    // A tap in one frame each for down and up.
    static void tap(Vec2 p) {
        touch(TouchPhase::BEGAN, p);
        frames(1);
        touch(TouchPhase::ENDED, p);
        frames(1);
    }
    // Away from the hook and the controls: the top middle of the screen.
    static Vec2 harmlessPoint() { return Vec2(Director::getInstance()->getVisibleSize().width / 2, 440); }

    static ZENTOVALE::Level* level() {
        return GameScene::gameScene ? GameScene::gameScene->getCurrentLevel() : nullptr;
    }
    static ZENTOVALE::HookGun* gun() {
        ZENTOVALE::SpaceShip* ship = level() ? level()->getSpaceship() : nullptr;
        return ship ? ship->getHookGun() : nullptr;
    }
    static Vec2 onScreen(b2Body* body) {
        const b2Vec2 p = body->GetPosition();
        return Vec2(p.x * KORVELAB3::PhWorld::POINTS_PER_METRE, p.y * KORVELAB3::PhWorld::POINTS_PER_METRE);
    }

    // A simple player: for each astronaut in turn, a full-strength pull away from it from the docked
    // hook, a wait for the grip, then a finger rubbing the rope in until the hook docks. A missed
    // shot is reeled in and fired again. Returns once the level is no longer playing.
    void playLikeABot(int frameLimit) {
        int used = 0;
        auto step = [&](int n) {
            frames(n);
            used += n;
        };
        tap(harmlessPoint());  // the start prompt
        while (used < frameLimit && GameScene::status == GameStatus::STATUS_PLAYING) {
            ZENTOVALE::HookGun* g = gun();
            ASSERT_NE(g, nullptr);
            ZENTOVALE::Astronaut* target = nullptr;
            for (ZENTOVALE::Astronaut* a : level()->astronauts) {
                if (!a->isSaved() && !a->isDead()) {
                    target = a;
                    break;
                }
            }
            if (!target || !g->wasRetract()) {
                step(1);  // a saved astronaut fading out, or the hook still docking
                continue;
            }
            const Vec2 hook = onScreen(g->getHook()->getBody());
            const Vec2 away = (hook - onScreen(target->getAstronautBody()->getBody())).normalized();
            touch(TouchPhase::BEGAN, hook);
            step(1);
            touch(TouchPhase::MOVED, hook + away * 64);
            step(1);
            touch(TouchPhase::MOVED, hook + away * 128);
            step(1);
            touch(TouchPhase::ENDED, hook + away * 128);
            for (int wait = 0;
                 wait < 90 && !target->isHooked() && GameScene::status == GameStatus::STATUS_PLAYING; ++wait)
                step(1);
            // Rub 40 points a frame, each stroke reeling in one segment.
            const Vec2 finger(600, 100);
            touch(TouchPhase::BEGAN, finger);
            for (int stroke = 0; gun() && !gun()->wasRetract() && used < frameLimit &&
                                 GameScene::status == GameStatus::STATUS_PLAYING;
                 ++stroke) {
                touch(TouchPhase::MOVED, finger + Vec2(0, stroke % 2 ? 40.0f : 0.0f));
                step(1);
            }
            touch(TouchPhase::ENDED, finger);
            step(20);
        }
    }

    std::unique_ptr<ZENTOVALE::AppDelegate> app;
    zvtest::ScratchDir saveDir;
};

// Each world's first and last level open in the level manager at their place in the sequence,
// with the world's own pictures, the main theme and the start prompt in front.
TEST_F(LevelPlayTest, ALevelOpensAtItsPlaceInItsWorld) {
    auto& audio = headless::installRecordingAudio();
    for (int id : {1, 12, 13, 24, 25, 36, 37, 48}) {
        SCOPED_TRACE(id);
        if (!mapPresent(id)) continue;
        audio.clearCalls();
        ASSERT_TRUE(launchLevel(id));
        const int world = (id - 1) / files::LEVELS_PER_WORLD;
        EXPECT_EQ(ZENTOVALE::LevelManager::getCurrentLevelIndex(), id - 1);
        EXPECT_EQ(GameScene::gameScene->getCurrentLevelNumber(), id);
        EXPECT_EQ(GameScene::gameScene->getCurrentPackageNumber(), world);
        ASSERT_NE(level(), nullptr);
        EXPECT_EQ(level()->getFileName(), files::levelMap(id));
        EXPECT_TRUE(level()->isLoaded());
        EXPECT_GE(level()->getAstronautCount(), 1);
        EXPECT_LE(level()->getAstronautCount(), 3);

        const std::string background = std::string("background_") + files::WORLD_NAMES[world] + "_1.png";
        EXPECT_NE(SpriteFrameCache::getInstance().getSpriteFrameByName(background), nullptr) << background;
        EXPECT_EQ(TextureCache::getInstance().getMissingCount(), 0u);

        using Kind = headless::RecordingAudio::Kind;
        ASSERT_EQ(audio.count(Kind::PLAY_MUSIC), 1u);
        for (const auto& call : audio.calls()) {
            if (call.kind != Kind::PLAY_MUSIC) continue;
            EXPECT_NE(call.file.find("MainTheme"), std::string::npos) << call.file;
            EXPECT_TRUE(call.loop);
        }
        // Nothing moves until the prompt is tapped.
        EXPECT_EQ(GameScene::status, GameStatus::STATUS_PAUSED);
        frames(30);
        EXPECT_EQ(GameScene::gameScene->getStepCount(), 0u);
        tap(harmlessPoint());
        frames(5);
        EXPECT_EQ(GameScene::status, GameStatus::STATUS_PLAYING);
        EXPECT_GT(GameScene::gameScene->getStepCount(), 0u);
        GameScene::resetGameScene();
    }
}

// Every catalogue map in the data is winnable by plain aiming: no astronaut out of the rope's reach,
// behind another, or lost before it can be brought in.
TEST_F(LevelPlayTest, EveryCatalogueMapCanBeClearedByAimingAtEachAstronaut) {
    int played = 0;
    for (int id = 1; id <= files::LEVEL_COUNT; ++id) {
        if (!mapPresent(id)) continue;
        SCOPED_TRACE("level " + std::to_string(id));
        ASSERT_TRUE(launchLevel(id));
        const int astronauts = level()->getAstronautCount();
        playLikeABot(3000);
        EXPECT_EQ(GameScene::status, GameStatus::STATUS_LEVEL_COMPLETE);
        EXPECT_EQ(level()->getSavedAstronautCount(), astronauts);
        ++played;
        GameScene::resetGameScene();
    }
    EXPECT_GT(played, 0) << "no catalogue map in the data";
}

}  // namespace

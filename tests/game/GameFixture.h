#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/physics/GameConfig.h"
#include "framework/physics/GameMath.h"
#include "framework/physics/PhWorld.h"
#include "game/GameFiles.h"
#include "game/levels/Level.h"
#include "game/levels/LevelManager.h"
#include "game/play/GameScene.h"
#include "game/play/Hook.h"
#include "game/play/HookGun.h"
#include "game/play/InteractionLayer.h"
#include "game/play/SpaceShip.h"
#include "game/scenes/StartGameLayer.h"
#include "platform/base/FileUtils.h"
#include "platform/core/Director.h"

namespace zvtest {

// A test in a fresh engine showing the game's design (640 x 480, fixed height) in a window of
// the given size, with the game's data on its search paths and a fixed seed.
class GameFixture : public ::testing::Test {
protected:
    void SetUp() override { setUpEngine(960, 540); }
    void TearDown() override {
        ZENTOVALE::GameScene::resetGameScene();
        platform::Director::reset();
        KORVELAB3::GameMath::clearFixedSeed();
    }

    static void setUpEngine(float width, float height) {
        platform::Director::reset();
        platform::Director* director = platform::Director::getInstance();
        director->getView().setFrameSize(width, height);
        director->getView().setDesignResolutionSize(640, 480, platform::ResolutionPolicy::FIXED_HEIGHT);
        director->setAnimationInterval(static_cast<double>(1.0f / 60));
        director->setContentScaleFactor(1.0f);
        platform::FileUtils& files = platform::FileUtils::getInstance();
        files.setDataRoot(ZV_GAME_DATA_DIR);
        files.setSearchPaths(std::vector<std::string>(std::begin(ZENTOVALE::files::SEARCH_PATHS),
                                                      std::end(ZENTOVALE::files::SEARCH_PATHS)));
        KORVELAB3::GameConfig::setDrawDebug(false);
        KORVELAB3::GameConfig::setMouseDebug(false);
        KORVELAB3::GameMath::setFixedSeed(7);
    }

    static std::string mapPath(const std::string& name) {
        return std::string(ZV_TEST_DATA_DIR) + "/game/" + name;
    }

    // A game scene playing the map as a loose level, entered after one frame and started with a
    // tap on the start prompt, as a player does.
    static ZENTOVALE::GameScene* open(const std::string& name) {
        ZENTOVALE::GameScene* scene = openWithPrompt(name);
        tapStartPrompt();
        return scene;
    }
    // The same, with the start prompt still up and the game paused.
    static ZENTOVALE::GameScene* openWithPrompt(const std::string& name) {
        ZENTOVALE::GameScene* scene = ZENTOVALE::GameScene::scene();
        ZENTOVALE::LevelManager::setCurrentLevel(-1);
        scene->getLevelManager()->loadLevel(
            new ZENTOVALE::Level(0, mapPath(name), scene->getWorld(), scene->getScoreMechanism()));
        platform::Director::getInstance()->runWithScene(scene);
        frames(1);
        return scene;
    }
    // A tap at the top middle of the screen, away from the hook, the controls and the pause button,
    // while the current scene's start prompt is up (a scene opened again has none).
    static void tapStartPrompt() {
        ZENTOVALE::GameScene* scene = game();
        ZENTOVALE::StartGameLayer* prompt = scene ? scene->getStartGameLayer() : nullptr;
        if (!prompt || !prompt->isVisible()) return;
        const platform::Vec2 p(platform::Director::getInstance()->getVisibleSize().width / 2, 470);
        down(p);
        up(p);
    }
    // Leaves the scene as the navigation will: no longer current, then replaced.
    static void close() {
        ZENTOVALE::GameScene::resetGameScene();
        platform::Director::getInstance()->replaceScene(platform::Scene::create());
        frames(1);
    }

    static void frames(int n) {
        for (int i = 0; i < n; ++i)
            platform::Director::getInstance()->mainLoop(nullptr);
    }

    static ZENTOVALE::GameScene* game() { return ZENTOVALE::GameScene::gameScene; }
    static ZENTOVALE::Level* level() { return game()->getCurrentLevel(); }
    static ZENTOVALE::SpaceShip* ship() { return level() ? level()->getSpaceship() : nullptr; }
    static ZENTOVALE::HookGun* gun() { return ship() ? ship()->getHookGun() : nullptr; }
    static ZENTOVALE::Hook* hook() { return gun() ? gun()->getHook() : nullptr; }
    static ZENTOVALE::InteractionLayer* controls() { return game()->getInteractionLayer(); }

    // Where a body is on screen, in design points.
    static platform::Vec2 onScreen(b2Body* body) {
        const b2Vec2 p = body->GetPosition();
        return platform::Vec2(p.x * KORVELAB3::PhWorld::POINTS_PER_METRE,
                              p.y * KORVELAB3::PhWorld::POINTS_PER_METRE);
    }

    // One finger, straight to the dispatcher (no frame passes).
    static void down(platform::Vec2 p) { touch(platform::TouchPhase::BEGAN, p); }
    static void move(platform::Vec2 p) { touch(platform::TouchPhase::MOVED, p); }
    static void up(platform::Vec2 p) { touch(platform::TouchPhase::ENDED, p); }
    static void touch(platform::TouchPhase phase, platform::Vec2 p) {
        platform::Director::getInstance()->getEventDispatcher().dispatchTouch(phase, 1, p);
    }
};

}  // namespace zvtest

#pragma once

// The engine as the game sets it up, for a benchmark that plays: the PNG codec, a 640 x 480 design
// at the game's frame interval, the game's data on its search paths, the sound tables, the
// achievements and a fixed seed. Everything goes back as it was when the stage is taken down.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "framework/physics/GameMath.h"
#include "framework/services/AchievementManager.h"
#include "framework/services/SoundManager.h"
#include "game/GameFiles.h"
#include "game/levels/Level.h"
#include "game/levels/LevelManager.h"
#include "game/play/GameScene.h"
#include "game/play/HookGun.h"
#include "game/play/SpaceShip.h"
#include "game/scenes/StartGameLayer.h"
#include "platform/backend/headless/HeadlessSupport.h"
#include "platform/base/FileUtils.h"
#include "platform/core/Director.h"

namespace zvbench {

class GameStage {
public:
    explicit GameStage(float width = 640, float height = 480, int seed = 11) {
        platform::headless::installForTests();  // the PNG codec
        platform::Director::reset();
        platform::Director* director = platform::Director::getInstance();
        director->getView().setFrameSize(width, height);
        director->getView().setDesignResolutionSize(640, 480, platform::ResolutionPolicy::FIXED_HEIGHT);
        director->setAnimationInterval(static_cast<double>(1.0f / 60));
        platform::FileUtils& files = platform::FileUtils::getInstance();
        savedRoot = files.getDataRoot();
        savedPaths = files.getSearchPaths();
        files.setDataRoot(ZV_GAME_DATA_DIR);
        files.setSearchPaths(std::vector<std::string>(std::begin(ZENTOVALE::files::SEARCH_PATHS),
                                                      std::end(ZENTOVALE::files::SEARCH_PATHS)));
        KORVELAB3::SoundManager::init();
        KORVELAB3::AchievementManager::init();
        KORVELAB3::GameMath::setFixedSeed(seed);
    }
    ~GameStage() {
        ZENTOVALE::GameScene::resetGameScene();
        if (!mapPath.empty()) std::remove(mapPath.c_str());
        platform::Director::reset();
        KORVELAB3::GameMath::clearFixedSeed();
        platform::FileUtils& files = platform::FileUtils::getInstance();
        files.setSearchPaths(savedPaths);
        files.setDataRoot(savedRoot);
    }
    GameStage(const GameStage&) = delete;
    GameStage& operator=(const GameStage&) = delete;

    static void frames(int n, platform::RenderDevice* device = nullptr) {
        for (int i = 0; i < n; ++i)
            platform::Director::getInstance()->mainLoop(device);
    }

    // Plays the map as a loose level, past its start prompt, and fires straight up with the low
    // threshold until the rope is out to its full length (a segment a step). Null without a scene.
    ZENTOVALE::GameScene* playWithFullRope(const std::string& mapXml, const std::string& name) {
        mapPath =
            (std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid()) + ".tmx"))
                .string();
        platform::FileUtils::getInstance().writeStringToFile(mapXml, mapPath);
        ZENTOVALE::GameScene* scene = ZENTOVALE::GameScene::scene();
        if (!scene) return nullptr;
        ZENTOVALE::LevelManager::setCurrentLevel(-1);
        scene->getLevelManager()->loadLevel(
            new ZENTOVALE::Level(0, mapPath, scene->getWorld(), scene->getScoreMechanism()));
        platform::Director::getInstance()->runWithScene(scene);
        frames(1);
        // As the player's first tap does.
        if (ZENTOVALE::StartGameLayer* prompt = scene->getStartGameLayer()) prompt->startGame();
        ZENTOVALE::HookGun* gun = gunOf(scene);
        if (!gun) return scene;
        gun->minForce();
        gun->shoot(b2Vec2(0.0f, 1.0f), 6.0f);
        for (int i = 0; i < 300 && gun->getSegmentCount() <= ZENTOVALE::HookGun::SEGMENT_LIMIT; ++i)
            frames(1);
        return scene;
    }

    static ZENTOVALE::HookGun* gunOf(ZENTOVALE::GameScene* scene) {
        ZENTOVALE::Level* level = scene ? scene->getCurrentLevel() : nullptr;
        ZENTOVALE::SpaceShip* ship = level ? level->getSpaceship() : nullptr;
        return ship ? ship->getHookGun() : nullptr;
    }

private:
    std::string mapPath;
    std::string savedRoot;
    std::vector<std::string> savedPaths;
};

}  // namespace zvbench

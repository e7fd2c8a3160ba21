#pragma once

// The engine as the game sets it up, for a benchmark that plays: the PNG codec, a 640 x 480 design
// at the game's frame interval, the game's data on its search paths, the sound tables, the
// achievements and a fixed seed. Everything goes back as it was when the stage is taken down.
#include <iterator>
#include <string>
#include <vector>

#include "framework/physics/GameMath.h"
#include "framework/services/AchievementManager.h"
#include "framework/services/SoundManager.h"
#include "game/GameFiles.h"
#include "game/play/GameScene.h"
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
        platform::Director::reset();
        KORVELAB3::GameMath::clearFixedSeed();
        platform::FileUtils& files = platform::FileUtils::getInstance();
        files.setSearchPaths(savedPaths);
        files.setDataRoot(savedRoot);
    }
    GameStage(const GameStage&) = delete;
    GameStage& operator=(const GameStage&) = delete;

private:
    std::string savedRoot;
    std::vector<std::string> savedPaths;
};

}  // namespace zvbench

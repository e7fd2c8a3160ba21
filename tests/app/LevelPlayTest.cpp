#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "AppLaunchFixture.h"
#include "app/AppDelegate.h"
#include "framework/physics/GameMath.h"
#include "game/GameFiles.h"
#include "game/levels/Level.h"
#include "game/levels/LevelManager.h"
#include "game/scenes/GameScene.h"
#include "platform/backend/headless/RecordingAudio.h"
#include "platform/core/Director.h"
#include "platform/render/SpriteFrameCache.h"
#include "platform/render/TextureCache.h"

namespace {

using namespace platform;
using ZENTOVALE::GameScene;
using ZENTOVALE::GameStatus;
namespace files = ZENTOVALE::files;

// The application launched straight into a catalogue level, as `--level N` does.
class LevelPlayTest : public zvtest::AppLaunchTest {
protected:
    void SetUp() override {
        AppLaunchTest::SetUp();
        KORVELAB3::GameMath::setFixedSeed(3);
    }

    // Whether the data holds the catalogue's map of that level (later ones are still to come).
    static bool mapPresent(int id) {
        return std::filesystem::exists(std::string(ZV_GAME_DATA_DIR) + "/resources/levels/" +
                                       files::levelMap(id));
    }

    bool launchLevel(int id) {
        if (!launchApp([id](ZENTOVALE::AppDelegate& a) { a.setFirstLevel(id); })) return false;
        frames(1);
        return GameScene::gameScene != nullptr;
    }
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

}  // namespace

#pragma once

// The engine as the game sets it up, for a test or a benchmark that plays: a window showing the
// 640 x 480 design at fixed height, frames of 1/60 s, the game's data on its search paths, a
// scratch folder as the writable path, sounds recorded, the sound and achievement tables, the debug
// switches off and a fixed seed. Every class-wide thing it touches goes back to its start value when
// the sandbox goes, so the next sandbox in the same process starts as the first did.
//
// No gtest here: the benchmarks use it too.

#include <box2d/box2d.h>
#include <stdlib.h>

#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "framework/physics/GameConfig.h"
#include "framework/physics/GameMath.h"
#include "framework/physics/PhWorld.h"
#include "framework/services/AchievementManager.h"
#include "framework/services/ResourceManager.h"
#include "framework/services/SoundManager.h"
#include "game/GameFiles.h"
#include "game/levels/Level.h"
#include "game/levels/LevelManager.h"
#include "game/play/Hook.h"
#include "game/play/HookGun.h"
#include "game/play/InteractionLayer.h"
#include "game/play/SpaceShip.h"
#include "game/progress/GameData.h"
#include "game/progress/WorldDataManager.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/StartGameLayer.h"
#include "platform/audio/AudioEngine.h"
#include "platform/backend/headless/HeadlessSupport.h"
#include "platform/backend/headless/RecordingAudio.h"
#include "platform/base/FileUtils.h"
#include "platform/core/Director.h"
#include "platform/render/Texture2D.h"

namespace zvtest {

// What differs from one sandbox to the next.
struct SandboxOptions {
    float width = 960;  // the window, in pixels
    float height = 540;
    int seed = 7;
    // Off, sounds go to the silent engine: a benchmark's endless frames would fill the log.
    bool recordSound = true;
};

// What a test or a benchmark does inside a sandbox: frames, a map played as a loose level, touches
// and the objects of the level playing.
struct SandboxPlay {
    static void frames(int n = 1, platform::RenderDevice* device = nullptr) {
        for (int i = 0; i < n; ++i)
            platform::Director::getInstance()->mainLoop(device);
    }

    static std::string mapPath(const std::string& name) {
        return std::string(ZV_TEST_DATA_DIR) + "/game/" + name;
    }

    // A game scene playing the map file as a loose level, entered after one frame, with the start
    // prompt still up and the game paused. Null when the scene cannot be made.
    static ZENTOVALE::GameScene* openLevelFile(const std::string& file, int id = 0) {
        ZENTOVALE::GameScene* scene = ZENTOVALE::GameScene::scene();
        if (!scene) return nullptr;
        ZENTOVALE::LevelManager::setCurrentLevel(-1);
        scene->getLevelManager()->loadLevel(
            std::make_unique<ZENTOVALE::Level>(id, file, scene->getWorld(), scene->getScoreMechanism()));
        platform::Director::getInstance()->runWithScene(scene);
        frames(1);
        return scene;
    }
    // The same for a map of tests/data/game.
    static ZENTOVALE::GameScene* openWithPrompt(const std::string& name) {
        return openLevelFile(mapPath(name));
    }
    // And started with a tap on the start prompt, as a player does.
    static ZENTOVALE::GameScene* open(const std::string& name) {
        ZENTOVALE::GameScene* scene = openWithPrompt(name);
        tapStartPrompt();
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
    // Leaves the scene as the navigation does: no longer current, then replaced.
    static void close() {
        ZENTOVALE::GameScene::resetGameScene();
        platform::Director::getInstance()->replaceScene(platform::Scene::create());
        frames(1);
    }

    // The window resized in place, showing 480 design points of height.
    static void resize(float width, float height) {
        platform::View& view = platform::Director::getInstance()->getView();
        view.setFrameSize(width, height);
        view.setDesignResolutionSize(640, 480, platform::ResolutionPolicy::FIXED_HEIGHT);
    }

    static ZENTOVALE::GameScene* game() { return ZENTOVALE::GameScene::gameScene; }
    static KORVELAB3::PhWorld* world() { return game() ? game()->getWorld() : nullptr; }
    static ZENTOVALE::Level* level() { return game() ? game()->getCurrentLevel() : nullptr; }
    static ZENTOVALE::SpaceShip* ship() { return level() ? level()->getSpaceship() : nullptr; }
    static ZENTOVALE::HookGun* gun() { return ship() ? ship()->getHookGun() : nullptr; }
    static ZENTOVALE::Hook* hook() { return gun() ? gun()->getHook() : nullptr; }
    static ZENTOVALE::InteractionLayer* controls() {
        return game() ? game()->getInteractionLayer() : nullptr;
    }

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

class GameSandbox : public SandboxPlay {
public:
    explicit GameSandbox(SandboxOptions options = {}) : options_(options) {
        platform::headless::installForTests();  // the PNG codec
        platform::FileUtils& files = platform::FileUtils::getInstance();
        savedRoot_ = files.getDataRoot();
        savedPaths_ = files.getSearchPaths();
        savedWritable_ = files.getWritablePath();
        // Unique without a test name: benchmarks have none, and ctest runs tests side by side.
        std::string pattern = (std::filesystem::temp_directory_path() / "zv-sandbox-XXXXXX").string();
        if (mkdtemp(pattern.data())) folder_ = pattern;
        setUp();
    }
    ~GameSandbox() {
        tearDown();
        platform::FileUtils& files = platform::FileUtils::getInstance();
        files.setSearchPaths(savedPaths_);
        files.setDataRoot(savedRoot_);
        files.setWritablePath(savedWritable_);
        std::error_code ignored;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
    }
    GameSandbox(const GameSandbox&) = delete;
    GameSandbox& operator=(const GameSandbox&) = delete;

    // A fresh engine in a window of that size, as if the sandbox were made again; the scratch
    // folder keeps what the test wrote there.
    void restart(float width, float height) {
        tearDown();
        options_.width = width;
        options_.height = height;
        setUp();
    }

    // Null when sounds are not recorded.
    platform::headless::RecordingAudio* audio() const { return audio_; }
    // Removed with everything in it when the sandbox goes; the writable path is its "writable".
    const std::filesystem::path& folder() const { return folder_; }
    std::filesystem::path writable() const { return folder_ / "writable"; }
    const SandboxOptions& options() const { return options_; }

private:
    void setUp() {
        platform::Director::reset();
        platform::Director* director = platform::Director::getInstance();
        resize(options_.width, options_.height);
        director->setAnimationInterval(static_cast<double>(1.0f / 60));
        director->setContentScaleFactor(1.0f);

        platform::FileUtils& files = platform::FileUtils::getInstance();
        files.setDataRoot(ZV_GAME_DATA_DIR);
        files.setSearchPaths(std::vector<std::string>(std::begin(ZENTOVALE::files::SEARCH_PATHS),
                                                      std::end(ZENTOVALE::files::SEARCH_PATHS)));
        if (!folder_.empty()) files.setWritablePath(writable().string());

        KORVELAB3::GameConfig::setDrawDebug(false);
        KORVELAB3::GameConfig::setMouseDebug(false);
        resetGameState();
        if (options_.recordSound) audio_ = &platform::headless::installRecordingAudio();
        KORVELAB3::SoundManager::init();
        KORVELAB3::AchievementManager::init();
        KORVELAB3::GameMath::setFixedSeed(options_.seed);
        // The generator too, so that a test draws the same numbers whatever ran before it.
        KORVELAB3::GameMath::newRandomSeed();
    }

    void tearDown() {
        ZENTOVALE::GameScene::resetGameScene();
        resetGameState();
        KORVELAB3::AchievementManager::achievements.clear();
        platform::Director::reset();
        if (audio_) platform::AudioEngine::install(nullptr);
        audio_ = nullptr;
        KORVELAB3::GameMath::clearFixedSeed();
    }

    // The game's class-wide state back to what a fresh process has.
    static void resetGameState() {
        ZENTOVALE::GameData::clearCache();
        ZENTOVALE::GameData::forgetSaveFailure();
        ZENTOVALE::WorldDataManager::reset();
        ZENTOVALE::LevelManager::setCurrentLevel(-1);
        ZENTOVALE::LevelManager::looseLevelFile.clear();
        KORVELAB3::SoundManager::mMusic = false;
        KORVELAB3::SoundManager::mEffect = false;
        KORVELAB3::SoundManager::latestMusicPlaying = KORVELAB3::Music::NO_MUSIC;
        KORVELAB3::AchievementManager::setReporter({});
        platform::Texture2D::setDefaultAlphaPixelFormat(platform::PixelFormat::RGBA8888);
        // The resource manager outlives the engine: its listeners would still hold the screens of
        // an earlier sandbox, and those their pictures.
        KORVELAB3::ResourceManager* resources = KORVELAB3::ResourceManager::getManager();
        resources->setResourceLoadListener(nullptr, {});
        resources->setPerResourceLoadedListener(nullptr, {});
    }

    SandboxOptions options_;
    platform::headless::RecordingAudio* audio_ = nullptr;
    std::filesystem::path folder_;
    std::string savedRoot_;
    std::vector<std::string> savedPaths_;
    std::string savedWritable_;
};

}  // namespace zvtest

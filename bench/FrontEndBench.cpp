// The front end's costs the player waits on. Budgets: from process start to the first logo frame
// (headless) under 300 ms; building any front-end scene once its packages are loaded under 5 ms;
// the loading screen's asynchronous loads never hold the main thread more than 4 ms in one frame.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "framework/services/AchievementManager.h"
#include "framework/services/ResourceManager.h"
#include "framework/services/SoundManager.h"
#include "game/GameFiles.h"
#include "game/levels/LevelManager.h"
#include "game/progress/GameData.h"
#include "game/progress/WorldDataManager.h"
#include "game/scenes/AboutScene.h"
#include "game/scenes/EndSceneFirstScreen.h"
#include "game/scenes/GameLoaderScene.h"
#include "game/scenes/GameOverScene.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/LoadingScene.h"
#include "game/scenes/MenuScene.h"
#include "game/scenes/NarrativeScene.h"
#include "game/scenes/NextPackageScene.h"
#include "game/scenes/ScenePackages.h"
#include "game/scenes/SelectLevelScene.h"
#include "game/scenes/SelectWorldScene.h"
#include "game/scenes/TransitionPackageScene.h"
#include "game/scenes/VolumeControlScene.h"
#include "platform/backend/headless/HeadlessSupport.h"
#include "platform/backend/headless/RecordingAudio.h"
#include "platform/base/FileUtils.h"
#include "platform/base/Ref.h"
#include "platform/core/Director.h"
#include "platform/render/SpriteFrameCache.h"
#include "platform/render/Texture2D.h"
#include "platform/render/TextureCache.h"
#include "platform/scene/BMFont.h"
#include "platform/scene/Scene.h"

namespace {

namespace fs = std::filesystem;
using namespace ZENTOVALE;
using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A folder of the run's own, gone with it.
class TempFolder {
public:
    explicit TempFolder(const std::string& name)
        : path(fs::temp_directory_path() / (name + "_" + std::to_string(::getpid()))) {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempFolder() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    std::string slashed() const { return path.string() + "/"; }
    fs::path path;
};

// --- start-up -----------------------------------------------------------------------------------

// Runs the game binary to its end, silent; the exit status, or -1 when it could not start.
int runGame(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    if (waitpid(child, &status, 0) != child) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The real binary, headless, from its start to its exit after the first logo frame (launch, the
// logo scene, one frame, the outcome line and the teardown): wall time per run. The binary is the
// release build's, beside this benchmark; its save folder is a temporary one, created by the first
// (untimed) run, so every timed run finds its save file as a player's device does. Argument 1: the
// frame is also rasterised in software and written out as a screenshot.
void BM_StartToFirstLogoFrame(benchmark::State& state) {
    const std::string binary = std::string(ZV_BINARY_DIR) + "/zentovale";
    if (::access(binary.c_str(), X_OK) != 0) {
        state.SkipWithError("build the zentovale target of this build first");
        return;
    }
    TempFolder save("zv_bench_start");
    std::vector<std::string> args = {binary, "--headless", "--frames", "1", "--save-dir", save.slashed()};
    if (state.range(0) != 0) {
        args.emplace_back("--screenshot");
        args.push_back(save.slashed() + "logo.png");
    }
    if (runGame(args) != 0) {
        state.SkipWithError("the game did not run");
        return;
    }
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        const int code = runGame(args);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        if (code != 0) {
            state.SkipWithError("the game failed");
            return;
        }
    }
}
BENCHMARK(BM_StartToFirstLogoFrame)
    ->ArgName("screenshot")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

// --- the engine as the game sets it up at launch ------------------------------------------------

// A fresh engine with the game's view, data, save file (in a folder of its own), sounds and
// achievements, an empty scene running, and no picture, frame list or font cached.
class FrontEnd {
public:
    FrontEnd() : save("zv_bench_frontend") {
        platform::headless::installForTests();  // the PNG codec
        platform::headless::installRecordingAudio();
        platform::Director::reset();
        platform::Director* director = platform::Director::getInstance();
        director->getView().setFrameSize(960, 540);
        director->getView().setDesignResolutionSize(640, 480, platform::ResolutionPolicy::FIXED_HEIGHT);
        director->setContentScaleFactor(1.0f);
        director->setAnimationInterval(static_cast<double>(1.0f / 60));
        platform::FileUtils& files = platform::FileUtils::getInstance();
        savedRoot = files.getDataRoot();
        savedPaths = files.getSearchPaths();
        savedWritable = files.getWritablePath();
        files.setDataRoot(ZV_GAME_DATA_DIR);
        files.setWritablePath(save.slashed());
        std::vector<std::string> paths(std::begin(files::SEARCH_PATHS), std::end(files::SEARCH_PATHS));
        paths.push_back(files.getWritablePath());
        files.setSearchPaths(paths);
        dropCaches();
        KORVELAB3::SoundManager::init();
        GameData::clearCache();
        GameData::createSaveFile();
        KORVELAB3::AchievementManager::init();
        director->runWithScene(platform::Scene::create());
        director->mainLoop(nullptr);
    }

    ~FrontEnd() {
        MenuScene::googleButton = nullptr;
        GameScene::resetGameScene();
        platform::Director::reset();
        dropCaches();
        GameData::clearCache();
        platform::FileUtils& files = platform::FileUtils::getInstance();
        files.setSearchPaths(savedPaths);
        files.setWritablePath(savedWritable);
        files.setDataRoot(savedRoot);
    }
    FrontEnd(const FrontEnd&) = delete;
    FrontEnd& operator=(const FrontEnd&) = delete;

    static void dropCaches() {
        platform::AutoreleasePool::getInstance().clear();
        platform::BMFont::purgeCache();
        platform::SpriteFrameCache::getInstance().removeSpriteFrames();
        platform::TextureCache::getInstance().removeAllTextures();
    }

private:
    TempFolder save;
    std::string savedRoot;
    std::string savedWritable;
    std::vector<std::string> savedPaths;
};

// --- building the scenes ------------------------------------------------------------------------

// A scene as its switch builds it: the packages in front of it (those of the loading screen that
// leads there, or of the way in for a scene reached without one), whether they load in half colour
// as that screen picks, and the build itself.
struct SceneCase {
    const char* name;
    std::function<std::vector<std::string>()> packages;
    bool halfColour;
    std::function<platform::Scene*()> build;
};

WorldData* world(int index) {
    return WorldDataManager::getManager()->getWorldByIndex(index);
}

std::function<std::vector<std::string>()> packagesOf(SceneIdentifier target, int param1 = -1,
                                                     int param2 = -1) {
    return [=] { return loadingScreenPackages(target, param1, param2).value_or(std::vector<std::string>{}); };
}

const std::vector<SceneCase>& sceneCases() {
    static const std::vector<SceneCase> cases = {
        {"MenuScene", packagesOf(SceneIdentifier::MENU_SCENE), false, [] { return MenuScene::scene(); }},
        {"NarrativeScene", packagesOf(SceneIdentifier::NARRATIVE_SCENE), false,
         [] { return NarrativeScene::create(); }},
        {"VolumeControlScene", packagesOf(SceneIdentifier::VOLUME_CONTROL_SCENE), false,
         [] { return VolumeControlScene::create(); }},
        {"AboutScene", packagesOf(SceneIdentifier::ABOUT_SCENE), false, [] { return AboutScene::scene(); }},
        {"SelectWorldScene", packagesOf(SceneIdentifier::SELECT_WORLD_SCENE), false,
         []() -> platform::Scene* {
             SelectWorldScene* scene = SelectWorldScene::scene();
             if (scene) scene->showLastWorld();
             return scene;
         }},
        {"SelectLevelScene", packagesOf(SceneIdentifier::SELECT_LEVEL_SCENE, 0), false,
         []() -> platform::Scene* {
             SelectLevelScene* scene = SelectLevelScene::scene();
             if (!scene) return nullptr;
             scene->createSelectLevelButtons(world(0));
             scene->setLevelVisible(0);
             return scene;
         }},
        // Reached from the level selection, whose packages bring its pictures.
        {"GameLoaderScene", packagesOf(SceneIdentifier::SELECT_LEVEL_SCENE, 0, 0), false,
         [] { return GameLoaderScene::scene(0); }},
        {"NextPackageScene", packagesOf(SceneIdentifier::NEXT_PACKAGE_SCENE, 0, 1), false,
         [] { return NextPackageScene::scene(world(0), world(1)); }},
        {"TransitionPackageScene", packagesOf(SceneIdentifier::TRANSITION_PACKAGE_SCENE, 0, 1), true,
         [] { return TransitionPackageScene::scene(world(0), world(1)); }},
        // Straight after the flight back to the first world, whose pictures it shows.
        {"EndSceneFirstScreen", packagesOf(SceneIdentifier::TRANSITION_PACKAGE_SCENE, 3, 0), true,
         [] { return EndSceneFirstScreen::scene(); }},
        // Straight after a lost level of the first world, whose pictures are in.
        {"GameOverScene", [] { return std::vector<std::string>{files::worldResourcesPackage(0)}; }, false,
         [] { return GameOverScene::scene(); }},
        // Its pictures load on demand: the first build has them.
        {"LoadingScene", [] { return std::vector<std::string>{}; }, false,
         [] { return LoadingScene::prepareLoadingScene(SceneIdentifier::MENU_SCENE); }},
    };
    return cases;
}

// The packages loaded at once, in the pixel format their loading screen picks.
void loadPackagesOf(const SceneCase& c) {
    const platform::PixelFormat saved = platform::Texture2D::getDefaultAlphaPixelFormat();
    if (c.halfColour) platform::Texture2D::setDefaultAlphaPixelFormat(platform::PixelFormat::RGB5A1);
    for (const std::string& id : c.packages())
        KORVELAB3::ResourceManager::getManager()->loadResourcePackageNow(id);
    platform::Texture2D::setDefaultAlphaPixelFormat(saved);
}

// One scene built over and over, its packages loaded first. The first build, timed on its own,
// also loads whatever the scene shows outside its packages (fonts, pictures loaded on demand);
// later builds find those cached. Taking each built scene apart is not timed.
void BM_BuildScene(benchmark::State& state, const SceneCase& c) {
    FrontEnd engine;
    // The game-over scene follows a lost level of the first world.
    LevelManager::setCurrentLevel(0);
    GameScene::status = GameStatus::STATUS_GAME_OVER;
    loadPackagesOf(c);

    const Clock::time_point start = Clock::now();
    platform::RefPtr<platform::Scene> scene(c.build());
    const double first = millisecondsSince(start);
    if (!scene) {
        state.SkipWithError("the scene was not built");
        return;
    }
    platform::AutoreleasePool::getInstance().clear();
    scene = nullptr;

    for (auto _ : state) {
        scene = c.build();
        state.PauseTiming();
        platform::AutoreleasePool::getInstance().clear();
        scene = nullptr;
        state.ResumeTiming();
    }
    state.counters["first_build_ms"] = first;
}

[[maybe_unused]] const bool registered = [] {
    for (const SceneCase& c : sceneCases()) {
        benchmark::RegisterBenchmark((std::string("BM_BuildScene/") + c.name).c_str(), BM_BuildScene, c)
            ->Repetitions(3)
            ->ReportAggregatesOnly(true)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

// --- the loading screen -------------------------------------------------------------------------

// The loading screen before the tutorial loads "earthResources" and the tutorial's package from
// nothing cached, with completions taken as they come (the loop does not wait for the decoder), at
// a real 60 frames a second. Reported: the longest frame of the loads (the iteration time), the
// frame that hands over without the building of the next scene it starts, that building on its
// own, and how many frames and how long the loads took.
void BM_LoadingScreenFrames(benchmark::State& state) {
    for (auto _ : state) {
        FrontEnd engine;
        platform::Director* director = platform::Director::getInstance();
        KORVELAB3::ResourceManager* resources = KORVELAB3::ResourceManager::getManager();
        LoadingScene* screen = LoadingScene::prepareLoadingScene(SceneIdentifier::TUTORIAL_GAME_SCENE);
        platform::RefPtr<LoadingScene> hold(screen);
        director->runWithScene(screen);

        const auto frame = std::chrono::microseconds(16667);
        Clock::time_point next = Clock::now();
        double longest = 0, handOverFrame = 0, handOver = 0;
        int loadingFrames = 0;
        bool wrapped = false, done = false;
        Clock::time_point loadsStarted;
        for (int i = 0; i < 60 * 30 && !done; ++i) {
            std::this_thread::sleep_until(next);
            next += frame;
            const bool loading = resources->isLoading();
            handOver = -1;
            const Clock::time_point start = Clock::now();
            director->mainLoop(nullptr);
            const double ms = millisecondsSince(start);
            if (!wrapped && resources->isLoading()) {
                // The screen's own completion, timed apart: the next scene's building is not a load.
                wrapped = true;
                loadsStarted = start;
                resources->setResourceLoadListener(screen, [screen, &handOver](platform::Ref*) {
                    const Clock::time_point begin = Clock::now();
                    screen->allResourcesLoaded(nullptr);
                    handOver = millisecondsSince(begin);
                });
            }
            if (loading || resources->isLoading()) {
                ++loadingFrames;
                const double loadsOnly = handOver >= 0 ? ms - handOver : ms;
                if (loadsOnly > longest) longest = loadsOnly;
            }
            if (wrapped && !resources->isLoading()) {
                done = true;
                handOverFrame = ms - (handOver >= 0 ? handOver : 0);
                state.counters["handover_build_ms"] = handOver;
                state.counters["load_ms"] = millisecondsSince(loadsStarted);
            }
        }
        if (!done) {
            resources->setResourceLoadListener(nullptr, nullptr);
            state.SkipWithError("the loads did not finish");
            return;
        }
        state.SetIterationTime(longest / 1000);
        state.counters["longest_frame_ms"] = longest;
        state.counters["handover_frame_ms"] = handOverFrame;
        state.counters["frames"] = loadingFrames;
        // The wrapper points into this frame of the stack.
        resources->setResourceLoadListener(nullptr, nullptr);
        GameScene::resetGameScene();
    }
}
BENCHMARK(BM_LoadingScreenFrames)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->Unit(benchmark::kMillisecond);

}  // namespace

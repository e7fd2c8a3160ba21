// zv_levels_bench: for every level of the catalogue, how long its map takes to become a playing
// scene, and the heaviest frame of its committed 960x540 solution played in this process as a
// headless replay plays it: the update (timers, actions, the world's step), the scene walk with
// the draw submission (to a device that only counts), and the two together. One table row per
// level, in markdown; exit 1 when a level has no solution or its replay does not end complete.
//
//   zv_levels_bench [--runs N] [LEVEL...]     N load timings per level (default 5; the table
//                                             shows the slowest); default: every level
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "bench/SilentDevice.h"
#include "framework/physics/GameMath.h"
#include "framework/services/ResourceManager.h"
#include "game/GameFiles.h"
#include "game/levels/LevelData.h"
#include "game/levels/LevelManager.h"
#include "game/progress/GameData.h"
#include "game/progress/WorldData.h"
#include "game/progress/WorldDataManager.h"
#include "game/scenes/GameScene.h"
#include "platform/backend/headless/RecordingAudio.h"
#include "platform/backend/sdl/SdlImageCodec.h"
#include "platform/base/FileUtils.h"
#include "platform/core/Director.h"
#include "platform/formats/InputScript.h"
#include "platform/render/Renderer.h"
#include "tools/bot/SolutionFile.h"

namespace {

using Clock = std::chrono::steady_clock;
using ZENTOVALE::GameScene;
using ZENTOVALE::GameStatus;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

using zvbench::SilentDevice;

struct Row {
    int level = 0;
    std::string map;
    double loadMs = 0;
    double update = 0, draw = 0, frame = 0;  // heaviest, ms
    long long frames = 0;
    double replayMs = 0;
    std::string fault;
};

// A fresh engine, as a headless run of the game sets it up, with its save folder in `save`.
std::unique_ptr<ZENTOVALE::AppDelegate> launch(const std::string& dataDir, const std::string& save,
                                               const std::string& map, int seed) {
    platform::Director::reset();
    platform::FileUtils& files = platform::FileUtils::getInstance();
    files.setDataRoot(dataDir);
    files.setWritablePath(save);
    ZENTOVALE::GameData::clearCache();
    ZENTOVALE::LevelManager::setCurrentLevel(-1);
    KORVELAB3::GameMath::setFixedSeed(seed);
    platform::sdl::installImageCodec();
    platform::headless::installRecordingAudio();
    platform::Director* director = platform::Director::getInstance();
    director->getView().setViewName("Zentovale");
    director->getView().setFrameSize(960, 540);
    director->setWaitForAsyncLoads(true);
    auto app = std::make_unique<ZENTOVALE::AppDelegate>();
    app->setFirstMap(map);
    if (!app->applicationDidFinishLaunching()) return nullptr;
    return app;
}

void dispatch(const platform::InputEvent& e, bool& down) {
    platform::EventDispatcher& events = platform::Director::getInstance()->getEventDispatcher();
    using Kind = platform::InputEvent::Kind;
    if (e.kind == Kind::TOUCH_DOWN && !down) {
        down = true;
        events.dispatchTouch(platform::TouchPhase::BEGAN, 1, e.position);
    } else if (e.kind == Kind::TOUCH_MOVE && down) {
        events.dispatchTouch(platform::TouchPhase::MOVED, 1, e.position);
    } else if (e.kind == Kind::TOUCH_UP && down) {
        down = false;
        events.dispatchTouch(platform::TouchPhase::ENDED, 1, e.position);
    }
}

void measure(Row& row, const std::string& dataDir, const std::string& save, int runs) {
    const std::string map = dataDir + "/resources/levels/" + row.map;
    const std::string solution =
        std::string(ZV_SOLUTIONS_DIR) + "/" + std::filesystem::path(row.map).stem().string() + ".960x540.txt";
    platform::InputScript script;
    std::string error;
    if (!script.load(solution, error)) {
        row.fault = "no solution: " + error;
        return;
    }

    // The level's build, its world's pictures already in as the pre-game screen leaves them.
    {
        auto app = launch(dataDir, save, map, static_cast<int>(script.seed.value_or(1)));
        if (!app) {
            row.fault = "the game did not start";
            return;
        }
        const int index = row.level - 1;
        KORVELAB3::ResourceManager::getManager()->loadResourcePackageNow(
            ZENTOVALE::files::worldResourcesPackage(index / ZENTOVALE::LevelManager::LEVELS_PER_WORLD));
        for (int i = 0; i < runs; ++i) {
            ZENTOVALE::LevelManager::setCurrentLevel(index);
            const Clock::time_point start = Clock::now();
            platform::RefPtr<GameScene> scene = GameScene::scene();
            scene->getLevelManager()->loadCurrentLevel();
            row.loadMs = std::max(row.loadMs, msSince(start));
            GameScene::resetGameScene();
        }
    }

    // The replay, frame by frame as the headless loop runs it.
    auto app = launch(dataDir, save, map, static_cast<int>(script.seed.value_or(1)));
    if (!app) {
        row.fault = "the game did not start";
        return;
    }
    platform::Director* director = platform::Director::getInstance();
    SilentDevice device;
    const long long frames =
        std::max(zvbot::solutionFrames(solution), static_cast<long long>(script.events.back().frame));
    size_t next = 0;
    bool down = false;
    const Clock::time_point replayStart = Clock::now();
    for (long long i = 0; i < frames; ++i) {
        while (next < script.events.size() && static_cast<long long>(script.events[next].frame) <= i)
            dispatch(script.events[next++], down);
        const Clock::time_point start = Clock::now();
        director->updateFrame();
        const double update = msSince(start);
        const Clock::time_point walk = Clock::now();
        director->drawFrame(&device);
        const double draw = msSince(walk);
        row.update = std::max(row.update, update);
        row.draw = std::max(row.draw, draw);
        row.frame = std::max(row.frame, update + draw);
    }
    row.replayMs = msSince(replayStart);
    row.frames = frames;
    if (GameScene::status != GameStatus::STATUS_LEVEL_COMPLETE) row.fault = "the replay did not end complete";
    GameScene::resetGameScene();
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 5;
    std::vector<int> only;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else if (std::atoi(argv[i]) > 0) {
            only.push_back(std::atoi(argv[i]));
        } else {
            std::fprintf(stderr, "usage: zv_levels_bench [--runs N] [LEVEL...]\n");
            return 2;
        }
    }
    const std::string dataDir = ZV_GAME_DATA_DIR;
    const std::string save =
        (std::filesystem::temp_directory_path() / ("zv_levels_bench_" + std::to_string(::getpid())))
            .string() +
        "/";
    std::filesystem::create_directories(save);

    // The catalogue, read as the game reads it.
    std::vector<Row> rows;
    platform::FileUtils::getInstance().setDataRoot(dataDir);
    platform::FileUtils::getInstance().setSearchPaths(std::vector<std::string>(
        std::begin(ZENTOVALE::files::SEARCH_PATHS), std::end(ZENTOVALE::files::SEARCH_PATHS)));
    for (ZENTOVALE::WorldData* world : ZENTOVALE::WorldDataManager::getManager()->getWorlds()) {
        for (ZENTOVALE::LevelData* level : world->getLevels()) {
            if (only.empty() || std::count(only.begin(), only.end(), level->getId())) {
                Row row;
                row.level = level->getId();
                row.map = level->getFile();
                rows.push_back(row);
            }
        }
    }

    std::printf(
        "| level | map | load ms | heaviest update ms | heaviest walk + submission ms | heaviest frame ms "
        "| frames | replay ms |\n|---|---|---|---|---|---|---|---|\n");
    int failures = 0;
    double worstLoad = 0, worstFrame = 0, replayTotal = 0;
    for (Row& row : rows) {
        measure(row, dataDir, save, runs);
        if (!row.fault.empty()) {
            ++failures;
            std::printf("| %d | %s | %s |||||\n", row.level, row.map.c_str(), row.fault.c_str());
        } else {
            std::printf("| %d | %s | %.2f | %.3f | %.3f | %.3f | %lld | %.0f |\n", row.level, row.map.c_str(),
                        row.loadMs, row.update, row.draw, row.frame, row.frames, row.replayMs);
        }
        std::fflush(stdout);
        worstLoad = std::max(worstLoad, row.loadMs);
        worstFrame = std::max(worstFrame, row.frame);
        replayTotal += row.replayMs;
    }
    std::printf(
        "\nslowest load %.2f ms, heaviest frame %.3f ms, in-process replays %.1f s; %d level(s) failed\n",
        worstLoad, worstFrame, replayTotal / 1000, failures);
    std::filesystem::remove_all(save);
    return failures ? 1 : 0;
}

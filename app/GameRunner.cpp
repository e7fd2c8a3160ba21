/*
 * Turns parsed options into one run of the game and its exit code. The folders, the input script,
 * the window size and the seed are settled first; then the application object and the run settings
 * go to the windowed or the headless runner. The order matters: the save folder must exist and be
 * known before the launch creates the save file, and the seed must be fixed before the game
 * starts. A failure during this setup prints a message and returns 1.
 */
#include "app/GameRunner.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iostream>

#include "app/AppDelegate.h"
#include "app/Outcome.h"
#include "framework/physics/GameConfig.h"
#include "framework/physics/GameMath.h"
#include "platform/backend/headless/HeadlessRunner.h"
#include "platform/backend/sdl/SdlRunner.h"
#include "platform/base/FileUtils.h"
#include "platform/core/InputScript.h"

#ifndef ZV_DEFAULT_DATA_DIR
#define ZV_DEFAULT_DATA_DIR "data"
#endif

namespace ZENTOVALE {

namespace {

std::string defaultSaveDir() {
    // A relative XDG_DATA_HOME is passed over. With no usable HOME either, the folder ends up
    // under the current directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        return std::string(xdg) + "/zentovale/";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/zentovale/";
    return "zentovale-save/";
}

}  // namespace

int runGame(const CommandLine& options) {
    platform::FileUtils& files = platform::FileUtils::getInstance();
    files.setDataRoot(options.dataDir.empty() ? ZV_DEFAULT_DATA_DIR : options.dataDir);
    const std::string saveDir = options.saveDir.empty() ? defaultSaveDir() : options.saveDir;
    if (!platform::FileUtils::createDirectories(saveDir)) {
        std::fprintf(stderr, "zentovale: cannot create the save folder %s\n", saveDir.c_str());
        return 1;
    }
    files.setWritablePath(saveDir);

    platform::RunOptions run;
    platform::InputScript script;
    if (!options.inputPath.empty()) {
        std::string error;
        if (!script.load(options.inputPath, error)) {
            std::fprintf(stderr, "zentovale: %s\n", error.c_str());
            return 1;
        }
        run.input = script.events;
    }
    // The command line wins over the script, here and for the seed below; the script only fills in
    // what was not given.
    const auto window = options.window ? options.window : script.window;
    if (window) {
        run.windowWidth = window->first;
        run.windowHeight = window->second;
    }

    // A recording must replay exactly, so it always runs on a fixed seed.
    std::optional<unsigned> seed = options.seed ? options.seed : script.seed;
    if (!seed && !options.recordPath.empty()) seed = static_cast<unsigned>(std::time(nullptr));
    // A seed above 2147483647 turns negative as an int, so 4294967295 becomes -1; different seeds
    // still stay different.
    if (seed) KORVELAB3::GameMath::setFixedSeed(static_cast<int>(*seed));
    run.seed = seed.value_or(0);
    // A game scene reads these when it is created.
    KORVELAB3::GameConfig::setDrawDebug(options.debugDraw);
    KORVELAB3::GameConfig::setMouseDebug(options.debugDrag);
    run.recordPath = options.recordPath;
    run.frames = options.frames;
    run.screenshotPath = options.screenshotPath;

    bool headless = options.headless;
    if (!headless && !platform::sdl::isDisplayAvailable()) {
        headless = true;
        if (run.screenshotPath.empty()) run.screenshotPath = saveDir + "screenshot.png";
        std::fprintf(stderr, "zentovale: no display available, running headless instead\n");
    }

    AppDelegate app;
    app.setFirstLevel(options.level);
    app.setFirstScene(options.scene);
    app.setFirstTutorial(options.tutorial);
    if (!options.mapPath.empty()) {
        // A map beside the caller, or else a bare name found through the search paths.
        std::error_code error;
        // The error_code form does not throw: a path that can't be examined counts as not here and
        // is passed on as given.
        const bool here = std::filesystem::is_regular_file(options.mapPath, error);
        app.setFirstMap(here ? std::filesystem::absolute(options.mapPath, error).string() : options.mapPath);
    }
    if (!headless) return platform::sdl::run(app, run);

    const int code = platform::headless::run(app, run);
    if (code == 0 && !run.screenshotPath.empty()) {
        std::fprintf(stderr, "zentovale: screenshot written to %s\n", run.screenshotPath.c_str());
    }
    // The outcome goes to standard output even after a failed run, while the messages above go to
    // standard error and so stay out of the JSON line.
    std::cout << describeOutcome() << std::endl;
    return code;
}

}  // namespace ZENTOVALE

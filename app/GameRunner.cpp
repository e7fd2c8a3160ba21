#include "app/GameRunner.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iostream>

#include "app/AppDelegate.h"
#include "app/Outcome.h"
#include "framework/physics/GameConfig.h"
#include "framework/physics/GameMath.h"
#include "game/GameFiles.h"
#include "game/progress/Settings.h"
#include "platform/backend/headless/HeadlessRunner.h"
#include "platform/backend/sdl/SdlRunner.h"
#include "platform/base/FileUtils.h"
#include "platform/base/Log.h"
#include "platform/formats/InputScript.h"

#ifndef ZV_DEFAULT_DATA_DIR
#define ZV_DEFAULT_DATA_DIR "data"
#endif

namespace ZENTOVALE {

namespace {

namespace fs = std::filesystem;
namespace log = platform::log;

// Absolute and without "." or "..": every path later joined to it then means the same whatever
// the current folder, and the confinement of data paths judges it as it is.
std::string absolutePath(const std::string& path) {
    std::error_code error;
    const fs::path absolute = fs::absolute(path, error);
    return (error ? fs::path(path) : absolute).lexically_normal().string();
}

std::string defaultSaveDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        return std::string(xdg) + "/zentovale/";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/zentovale/";
    const std::string here = absolutePath("zentovale-save/");
    log::warning("", "HOME and XDG_DATA_HOME are not set: progress is saved in " + here);
    return here;
}

// The world catalogue is what every data folder has; without it --data names the wrong folder.
bool isDataFolder(const std::string& dir) {
    std::error_code error;
    return fs::is_regular_file(fs::path(dir) / "resources" / "meta" / files::LEVELS_XML, error);
}

}  // namespace

int runGame(const CommandLine& options) {
    log::setVerbose(options.verbose);
    platform::FileUtils& files = platform::FileUtils::getInstance();
    const std::string dataDir = absolutePath(options.dataDir.empty() ? ZV_DEFAULT_DATA_DIR : options.dataDir);
    if (!isDataFolder(dataDir)) {
        log::error(dataDir, std::string("not a data folder of the game: it has no resources/meta/") +
                                files::LEVELS_XML);
        return 1;
    }
    files.setDataRoot(dataDir);
    log::info(dataDir, "the game's data");

    const std::string saveDir = absolutePath(options.saveDir.empty() ? defaultSaveDir() : options.saveDir);
    if (!platform::FileUtils::createDirectories(saveDir)) {
        log::error(saveDir, "cannot create the save folder");
        return 1;
    }
    files.setWritablePath(saveDir);
    log::info(files.getWritablePath(), "progress is saved here");

    platform::RunOptions run;
    platform::InputScript script;
    if (!options.inputPath.empty()) {
        std::string error;
        if (!script.load(options.inputPath, error)) {
            log::error("", error);
            return 1;
        }
        run.input = script.events;
    }
    const auto window = options.window ? options.window : script.window;
    if (window) {
        run.windowWidth = window->first;
        run.windowHeight = window->second;
    }

    // A recording must replay exactly, so it always runs on a fixed seed.
    std::optional<unsigned> seed = options.seed ? options.seed : script.seed;
    if (!seed && !options.recordPath.empty()) seed = static_cast<unsigned>(std::time(nullptr));
    if (seed) KORVELAB3::GameMath::setFixedSeed(static_cast<int>(*seed));
    run.seed = seed.value_or(0);
    // A game scene reads these when it is created.
    KORVELAB3::GameConfig::setDrawDebug(options.debugDraw);
    KORVELAB3::GameConfig::setMouseDebug(options.debugDrag);
    run.recordPath = options.recordPath;
    run.frames = options.frames;
    run.screenshotPath = options.screenshotPath;
    run.device = options.renderer == "software" ? platform::RunOptions::Device::SOFTWARE
                 : options.renderer == "gpu"    ? platform::RunOptions::Device::GPU
                                                : platform::RunOptions::Device::AUTO;

    bool headless = options.headless;
    std::string noDisplay;
    if (!headless && !platform::sdl::isDisplayAvailable(&noDisplay)) {
        headless = true;
        // What the run shows is then only in its last frame.
        if (run.screenshotPath.empty()) run.screenshotPath = files.getWritablePath() + "screenshot.png";
        log::warning("", (noDisplay.empty() ? std::string("no display") : noDisplay) +
                             "; running headless, the last frame goes to " + run.screenshotPath);
    }

    AppDelegate app;
    app.setFirstLevel(options.level);
    app.setFirstScene(options.scene);
    app.setFirstTutorial(options.tutorial);
    if (!options.mapPath.empty()) {
        // A path that names something from here is taken from here; anything else is a bare name
        // for the search paths.
        std::error_code error;
        const bool here = fs::exists(fs::symlink_status(options.mapPath, error));
        app.setFirstMap(here ? absolutePath(options.mapPath) : options.mapPath);
    }
    if (!headless) {
        run.fullscreen = Settings::load().fullscreen;
        return platform::sdl::run(app, run);
    }

    const int code = platform::headless::run(app, run);
    if (code == 0 && !run.screenshotPath.empty()) log::info(run.screenshotPath, "screenshot written");
    // A launch that failed said why and ran nothing to describe.
    if (app.hasLaunched()) std::cout << describeOutcome() << std::endl;
    return code;
}

}  // namespace ZENTOVALE

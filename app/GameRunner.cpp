#include "app/GameRunner.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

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
#ifndef ZV_BUILD_DIR
#define ZV_BUILD_DIR "."
#endif
#ifndef ZV_ICON_FILE
#define ZV_ICON_FILE "zentovale.png"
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

// The folder of the running program, links resolved; empty when the system does not say.
fs::path programFolder() {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : self.parent_path();
}

bool inBuildTree(const fs::path& folder) {
    std::error_code error;
    return !folder.empty() && fs::equivalent(folder, ZV_BUILD_DIR, error);
}

// Where the data may be, in the order tried: the source tree's for a program still in its build
// tree, then the installed layout's, <prefix>/games/zentovale beside <prefix>/share/games/zentovale.
std::vector<std::string> dataFolderPlaces() {
    const fs::path folder = programFolder();
    std::vector<std::string> places;
    if (inBuildTree(folder)) places.push_back(absolutePath(ZV_DEFAULT_DATA_DIR));
    if (!folder.empty())
        places.push_back(
            (folder.parent_path() / "share" / "games" / "zentovale").lexically_normal().string());
    return places;
}

// The window's icon, from the same places as the data; empty when there is none.
std::string iconPath() {
    const fs::path folder = programFolder();
    std::vector<fs::path> places;
    if (inBuildTree(folder)) places.emplace_back(ZV_ICON_FILE);
    if (!folder.empty())
        places.push_back(folder.parent_path() / "share" / "icons" / "hicolor" / "128x128" / "apps" /
                         "zentovale.png");
    for (const fs::path& place : places) {
        std::error_code error;
        if (fs::is_regular_file(place, error)) return place.string();
    }
    return "";
}

}  // namespace

int runGame(const CommandLine& options) {
    log::setVerbose(options.verbose);
    platform::FileUtils& files = platform::FileUtils::getInstance();
    std::string dataDir;
    if (!options.dataDir.empty()) {
        dataDir = absolutePath(options.dataDir);
        if (!isDataFolder(dataDir)) {
            log::error(dataDir, std::string("not a data folder of the game: it has no resources/meta/") +
                                    files::LEVELS_XML);
            return 1;
        }
    } else {
        const std::vector<std::string> places = dataFolderPlaces();
        for (const std::string& place : places) {
            if (isDataFolder(place)) {
                dataDir = place;
                break;
            }
        }
        if (dataDir.empty()) {
            std::string searched;
            for (size_t i = 0; i < places.size(); ++i)
                searched += (i == 0 ? "" : i + 1 == places.size() ? " or " : ", ") + places[i];
            log::error("", "the game's data is not in " + (searched.empty() ? "any known place" : searched) +
                               " (no resources/meta/" + files::LEVELS_XML +
                               "); name its folder with --data DIR");
            return 1;
        }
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
        app.setWatchFirstMap(options.watch);
    }
    if (!headless) {
        run.fullscreen = Settings::load().fullscreen;
        run.iconPath = iconPath();
        return platform::sdl::run(app, run);
    }

    const int code = platform::headless::run(app, run);
    if (code == 0 && !run.screenshotPath.empty()) log::info(run.screenshotPath, "screenshot written");
    // A launch that failed said why and ran nothing to describe.
    if (app.hasLaunched()) std::cout << describeOutcome() << std::endl;
    return code;
}

}  // namespace ZENTOVALE

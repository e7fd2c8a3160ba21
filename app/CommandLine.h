#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/scenes/SceneIdentifier.h"

namespace ZENTOVALE {

// A scene and its arguments: worlds and levels counted from 0, as the code counts them.
// The names and argument shapes are the scene table's (game/scenes/SceneTable.h).
struct SceneChoice {
    std::optional<SceneIdentifier> scene;  // none: the logo
    std::vector<int> args;
};

// The options of the zentovale program.
struct CommandLine {
    bool headless = false;
    long long frames = -1;
    std::string screenshotPath;
    std::optional<std::pair<int, int>> window;
    std::string renderer;  // "software" or "gpu"; empty: the GPU where GL works
    std::string dataDir;
    std::string saveDir;
    std::optional<unsigned> seed;
    std::string inputPath;
    std::string recordPath;
    std::string mapPath;     // start in a game scene playing this map
    bool watch = false;      // with mapPath: play it again whenever it or a file it names changes
    int level = 0;           // start in this catalogue level (its id, from 1); 0: none
    SceneChoice scene;       // start in this front-end scene
    bool tutorial = false;   // start in the tutorial, which then leads to the main menu
    bool debugDraw = false;  // outline every physics body
    bool debugDrag = false;  // drag physics bodies with the finger
    bool verbose = false;    // the log's info lines too
    bool help = false;
    bool version = false;

    // False with a message in `error` for an unknown option or a bad value.
    bool parse(int argc, const char* const* argv, std::string& error);
    static const char* usage();
    // "zentovale VERSION".
    static std::string versionLine();
    // What follows a command-line error, so that it stays one line.
    static constexpr const char* HELP_HINT = "try 'zentovale --help'";
};

}  // namespace ZENTOVALE

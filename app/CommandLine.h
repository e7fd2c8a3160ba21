#pragma once

#include <optional>
#include <string>

namespace ZENTOVALE {

// The options of the zentovale program.
struct CommandLine {
    bool headless = false;
    long long frames = -1;
    std::string screenshotPath;
    std::optional<std::pair<int, int>> window;
    std::string dataDir;
    std::string saveDir;
    std::optional<unsigned> seed;
    std::string inputPath;
    std::string recordPath;
    std::string mapPath;     // start in a game scene playing this map
    bool debugDraw = false;  // outline every physics body
    bool debugDrag = false;  // drag physics bodies with the finger
    bool help = false;

    // False with a message in `error` for an unknown option or a bad value.
    bool parse(int argc, const char* const* argv, std::string& error);
    static const char* usage();
};

}  // namespace ZENTOVALE

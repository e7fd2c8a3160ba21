// zv-bot: plays a map headless and writes the fastest winning input file it finds, for each screen
// shape. See README.md beside this file.

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "tools/bot/Search.h"
#include "tools/bot/Simulation.h"
#include "tools/bot/SolutionFile.h"

#ifndef ZV_DEFAULT_DATA_DIR
#define ZV_DEFAULT_DATA_DIR "data"
#endif

namespace {

namespace fs = std::filesystem;

constexpr unsigned kSeed = 1;

struct Size {
    int width, height;
};

int usage() {
    std::fprintf(stderr,
                 "usage: zv-bot [--data DIR] [--out DIR] [--window WxH]... [--jobs N] [--verbose] MAP.tmx\n"
                 "  writes OUT/MAP.WxH.txt for each window (default 960x540 and 640x480)\n");
    return 2;
}

// The rule of tools/bot/README.md: a person gets half as long again as the bot and five seconds
// to react for a full battery; a clean run without hurry for a middle one.
int goldFor(double bestSeconds) {
    return static_cast<int>(std::ceil(bestSeconds * 1.5 + 5.0));
}
int silverFor(double bestSeconds) {
    return 2 * goldFor(bestSeconds);
}

bool writeSolution(const std::string& path, const std::string& map, Size size,
                   const zvbot::SearchResult& result, double bestSeconds) {
    std::ofstream out(path, std::ios::trunc);
    if (!out) return false;
    char best[32];
    std::snprintf(best, sizeof best, "%.2f", bestSeconds);
    out << "# zentovale input recording, made by zv-bot for " << map << ": won at " << best << " s\n"
        << zvbot::FRAMES_LINE << result.winFrame + 30 << "\n"
        << "seed " << kSeed << "\n"
        << "window " << size.width << "x" << size.height << "\n";
    for (const platform::InputEvent& event : result.events)
        out << platform::formatInputEvent(event) << "\n";
    return static_cast<bool>(out);
}

// One screen shape, in a process of its own: the engine is global.
int solve(const std::string& dataDir, const std::string& mapPath, const std::string& outDir, Size size,
          int jobs, bool verbose) {
    const auto started = std::chrono::steady_clock::now();
    const std::string scratch = (fs::temp_directory_path() / ("zv-bot." + std::to_string(getpid()))).string();
    std::error_code ec;
    fs::create_directories(scratch + "/save", ec);
    int code = 1;
    {
        zvbot::Simulation sim(dataDir, scratch + "/save/", mapPath, size.width, size.height, kSeed);
        const std::string name = fs::path(mapPath).filename().string();
        const zvbot::Simulation::Snapshot start = sim.snapshot();
        if (!sim.launched() || !zvbot::Simulation::level()) {
            std::fprintf(stderr, "zv-bot: %s: the level could not be started\n", mapPath.c_str());
        } else if (platform::log::errorCount() + platform::log::warningCount() > 0) {
            std::fprintf(stderr,
                         "zv-bot: %s: the map has problems (listed above); fix them before solving it\n",
                         mapPath.c_str());
        } else if (start.total == 0) {
            std::fprintf(stderr, "zv-bot: %s: the map has no astronaut to rescue\n", mapPath.c_str());
        } else {
            zvbot::SearchOptions options;
            options.jobs = jobs;
            options.scratchDir = scratch;
            options.verbose = verbose;
            zvbot::Search search(sim, options);
            const zvbot::SearchResult result = search.run();
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
            const std::string stem = fs::path(mapPath).stem().string();
            const std::string sizeName = std::to_string(size.width) + "x" + std::to_string(size.height);
            if (!result.solved) {
                std::fprintf(stderr, "zv-bot: %s: not solved at %s: %s\n", mapPath.c_str(), sizeName.c_str(),
                             result.why.c_str());
            } else {
                const double best = static_cast<double>(result.savedFrame - result.startFrame) / 60.0;
                const std::string path = outDir + "/" + stem + "." + sizeName + ".txt";
                if (!writeSolution(path, name, size, result, best)) {
                    std::fprintf(stderr, "zv-bot: cannot write %s\n", path.c_str());
                } else {
                    const double difficulty = result.shotsSampled
                                                  ? static_cast<double>(result.shotsWon) / result.shotsSampled
                                                  : 0.0;
                    std::printf(
                        "{\"map\":\"%s\",\"window\":\"%s\",\"search_seconds\":%.1f,\"frames_simulated\":%llu,"
                        "\"best_seconds\":%.2f,\"shots_sampled\":%d,\"shots_won\":%d,\"difficulty\":%.3f,"
                        "\"gold\":%d,\"silver\":%d,\"solution\":\"%s\"}\n",
                        name.c_str(), sizeName.c_str(), seconds, result.framesSimulated, best,
                        result.shotsSampled, result.shotsWon, difficulty, goldFor(best), silverFor(best),
                        path.c_str());
                    code = 0;
                }
            }
        }
    }
    fs::remove_all(scratch, ec);
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    std::string dataDir = ZV_DEFAULT_DATA_DIR;
    std::string outDir = ".";
    std::string map;
    std::vector<Size> sizes;
    int jobs = 2;
    bool verbose = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (arg == "--data" || arg == "--out" || arg == "--window" || arg == "--jobs") {
            const char* v = value();
            if (!v) return usage();
            if (arg == "--data") dataDir = v;
            if (arg == "--out") outDir = v;
            if (arg == "--jobs") jobs = std::max(1, std::atoi(v));
            if (arg == "--window") {
                Size size{0, 0};
                char x = 0;
                if (std::sscanf(v, "%d%c%d", &size.width, &x, &size.height) != 3 || x != 'x' ||
                    size.width <= 0 || size.height <= 0 || size.width > 8192 || size.height > 8192)
                    return usage();
                sizes.push_back(size);
            }
        } else if (arg == "--verbose") {
            verbose = true;
        } else if (arg == "--help" || arg == "-h") {
            usage();
            return 0;
        } else if (!arg.empty() && arg[0] == '-') {
            std::fprintf(stderr, "zv-bot: unknown option %s\n", arg.c_str());
            return usage();
        } else if (map.empty()) {
            map = arg;
        } else {
            return usage();
        }
    }
    if (map.empty()) return usage();
    if (sizes.empty()) sizes = {{960, 540}, {640, 480}};
    std::error_code ec;
    if (!fs::is_regular_file(map, ec)) {
        std::fprintf(stderr, "zv-bot: %s: not a readable map file\n", map.c_str());
        return 1;
    }
    map = fs::absolute(map, ec).string();
    dataDir = fs::absolute(dataDir, ec).string();
    if (!fs::is_directory(outDir, ec)) {
        std::fprintf(stderr, "zv-bot: %s: no such folder for the solutions\n", outDir.c_str());
        return 1;
    }

    int failures = 0;
    for (const Size& size : sizes) {
        std::fflush(nullptr);
        const pid_t pid = fork();
        if (pid == 0) {
            const int code = solve(dataDir, map, outDir, size, jobs, verbose);
            std::fflush(nullptr);
            _exit(code);
        }
        int status = 0;
        if (pid < 0 || waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            if (pid > 0 && WIFSIGNALED(status))
                std::fprintf(stderr, "zv-bot: %s: the search at %dx%d died (signal %d)\n", map.c_str(),
                             size.width, size.height, WTERMSIG(status));
            ++failures;
        }
    }
    return failures ? 1 : 0;
}

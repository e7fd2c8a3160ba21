#include "app/CommandLine.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace ZENTOVALE {

namespace {

bool parseWhole(const std::string& text, long long min, long long max, long long& out) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || !end || *end != '\0' || value < min || value > max) return false;
    out = value;
    return true;
}

}  // namespace

const char* CommandLine::usage() {
    return "usage: zentovale [options]\n"
           "  --headless            no window and no audio; fixed 1/60-s frames as fast as possible\n"
           "  --frames N            quit after N frames (headless default: 600)\n"
           "  --screenshot FILE     write the last frame as a PNG\n"
           "  --window WxH          window (or headless view) size in pixels; default 960x540\n"
           "  --data DIR            the game's data folder (default: the installed data/)\n"
           "  --save-dir DIR        where progress is saved (default: $XDG_DATA_HOME/zentovale/)\n"
           "  --seed N              fix the random seed, so that a replay is exact\n"
           "  --input FILE          replay touches, keys and background/foreground events\n"
           "  --record FILE         write this session's events in the --input format\n"
           "  --map FILE.tmx        start straight in a game scene playing this level map\n"
           "  --debug-draw          draw the outlines of the physics bodies over the game\n"
           "  --debug-drag          drag physics bodies with the finger\n"
           "  --help                show this text\n"
           "A headless run prints one JSON line describing the outcome.\n";
}

bool CommandLine::parse(int argc, const char* const* argv, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = "option " + option + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string text;
        if (option == "--help" || option == "-h") {
            help = true;
        } else if (option == "--headless") {
            headless = true;
        } else if (option == "--debug-draw") {
            debugDraw = true;
        } else if (option == "--debug-drag") {
            debugDrag = true;
        } else if (option == "--frames") {
            if (!value(text)) return false;
            if (!parseWhole(text, 0, 1LL << 40, frames)) {
                error = "--frames takes a whole number, not '" + text + "'";
                return false;
            }
        } else if (option == "--seed") {
            long long n = 0;
            if (!value(text)) return false;
            if (!parseWhole(text, 0, 0xffffffffLL, n)) {
                error = "--seed takes a whole number from 0 to 4294967295, not '" + text + "'";
                return false;
            }
            seed = static_cast<unsigned>(n);
        } else if (option == "--window") {
            if (!value(text)) return false;
            int w = 0, h = 0;
            char x = 0, extra = 0;
            if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || x != 'x' || w < 64 ||
                h < 64 || w > 8192 || h > 8192) {
                error = "--window takes WIDTHxHEIGHT in pixels (64 to 8192), not '" + text + "'";
                return false;
            }
            window = std::make_pair(w, h);
        } else if (option == "--screenshot") {
            if (!value(screenshotPath)) return false;
        } else if (option == "--data") {
            if (!value(dataDir)) return false;
        } else if (option == "--save-dir") {
            if (!value(saveDir)) return false;
        } else if (option == "--input") {
            if (!value(inputPath)) return false;
        } else if (option == "--record") {
            if (!value(recordPath)) return false;
        } else if (option == "--map") {
            if (!value(mapPath)) return false;
        } else {
            error = "unknown option '" + option + "'";
            return false;
        }
    }
    return true;
}

}  // namespace ZENTOVALE

// zv-pack: packs frame PNGs into one sprite sheet and its plist frame list.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/pack/SheetPacker.h"

namespace {

void usage() {
    std::fprintf(stderr,
                 "usage: zv-pack [--padding N] --sheet OUT.png --plist OUT.plist FRAME.png...\n"
                 "Packs the frames unrotated and untrimmed, N (default 2) pixels apart; each frame is\n"
                 "listed under its file name.\n");
}

}  // namespace

// Options and frame paths may come in any order, and a repeated option replaces the earlier value.
// The exit status is 0 for help or a finished sheet and 1 for anything refused or failed.
int main(int argc, char** argv) {
    std::string sheet;
    std::string plist;
    int padding = 2;
    std::vector<std::string> frames;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option given last has no value; it then falls through to the `--` branch and is
        // reported as incomplete.
        const bool hasValue = i + 1 < argc;
        if (arg == "--help" || arg == "-h") {
            usage();
            return 0;
        } else if (arg == "--sheet" && hasValue) {
            sheet = argv[++i];
        } else if (arg == "--plist" && hasValue) {
            plist = argv[++i];
        } else if (arg == "--padding" && hasValue) {
            char* end = nullptr;
            const long value = std::strtol(argv[++i], &end, 10);
            // `end` must reach the terminator, so "8px" is refused; a number too big for long
            // comes back as its limit and fails the range test.
            if (*end != '\0' || value < 0 || value > 64) {
                std::fprintf(stderr, "zv-pack: --padding wants a number from 0 to 64, got \"%s\"\n", argv[i]);
                return 1;
            }
            padding = static_cast<int>(value);
        } else if (arg.rfind("--", 0) == 0) {
            std::fprintf(stderr, "zv-pack: unknown or incomplete option \"%s\"\n", arg.c_str());
            usage();
            return 1;
        } else {
            // Anything else is a frame path; packSheet checks its name and content.
            frames.push_back(arg);
        }
    }
    if (sheet.empty() || plist.empty() || frames.empty()) {
        usage();
        return 1;
    }
    std::string error;
    if (!zvtools::packSheet(frames, sheet, plist, padding, error)) {
        std::fprintf(stderr, "zv-pack: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

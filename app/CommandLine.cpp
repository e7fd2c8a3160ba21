#include "app/CommandLine.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "game/GameFiles.h"
#include "game/scenes/SceneTable.h"

namespace ZENTOVALE {

namespace {

// Accepts text only if strtoll uses it to the end and the value lies in min to max, both included.
// `out` is written on success alone, so a caller's default survives a failure. In base 10, "0x10"
// stops at the x and is refused, as is "12 " for its trailing space.
bool parseWhole(const std::string& text, long long min, long long max, long long& out) {
    // With no digits strtoll returns 0, and `end` would already stand on the terminator, so empty
    // text could pass as 0.
    if (text.empty()) return false;
    // strtoll reports overflow through errno but does not clear it, so an old error would
    // otherwise be taken for this call's.
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || !end || *end != '\0' || value < min || value > max) return false;
    out = value;
    return true;
}

std::string sceneForms() {
    std::string forms;
    for (const SceneRow& row : sceneTable()) {
        if (row.name) forms += std::string(forms.empty() ? "" : ", ") + row.form;
    }
    return forms;
}

// "levels:2" -> SELECT_LEVEL_SCENE {2}; false with the reason in `error`.
bool parseScene(const std::string& text, SceneChoice& out, std::string& error) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t colon; (colon = text.find(':', start)) != std::string::npos; start = colon + 1)
        parts.push_back(text.substr(start, colon - start));
    parts.push_back(text.substr(start));

    const SceneRow* named = sceneRowNamed(parts[0]);
    if (!named) {
        error = "--scene: unknown scene '" + parts[0] + "' (one of " + sceneForms() + ")";
        return false;
    }
    const int count = static_cast<int>(parts.size()) - 1;
    if (count < named->minArgs || count > named->maxArgs) {
        error = "--scene " + std::string(named->name) +
                (named->maxArgs == 0 ? std::string(" takes no argument")
                                     : std::string(" is written ") + named->form) +
                ", not '" + text + "'";
        return false;
    }
    SceneChoice choice{named->id, {}};
    for (int i = 1; i <= count; ++i) {
        const bool world = named->argKind == SceneArgKind::WORLD;
        const long long max = (world ? files::WORLD_COUNT : files::LEVEL_COUNT) - 1;
        long long n = 0;
        if (!parseWhole(parts[i], 0, max, n)) {
            error = "--scene " + std::string(named->name) + ": " + (world ? "a world" : "a level") +
                    " is a number from 0 to " + std::to_string(max) + ", not '" + parts[i] + "'";
            return false;
        }
        choice.args.push_back(static_cast<int>(n));
    }
    out = choice;
    return true;
}

const char* const kUsageHead =
    "usage: zentovale [options]\n"
    "  --headless            no window and no audio; fixed 1/60-s frames as fast as possible\n"
    "  --frames N            quit after N frames (headless default: 600)\n"
    "  --screenshot FILE     write the last frame as a PNG\n"
    "  --window WxH          window (or headless view) size in pixels; default 960x540\n"
    "  --renderer NAME       what draws the window: gpu (the default, software when the\n"
    "                          machine has no usable GL) or software\n"
    "  --data DIR            the game's data folder (default: the installed data/)\n"
    "  --save-dir DIR        where progress is saved (default: $XDG_DATA_HOME/zentovale/)\n"
    "  --seed N              fix the random seed, so that a replay is exact\n"
    "  --input FILE          replay touches, keys, wheel and background/foreground events\n"
    "  --record FILE         write this session's events in the --input format\n"
    "  --level N             start straight in level N of the catalogue (1 to 48)\n"
    "  --tutorial            start straight in the tutorial (it ends at the main menu)\n"
    "  --map FILE.tmx        start straight in a game scene playing this level map\n"
    "  --watch               with --map: start the level again whenever the map or a file it\n"
    "                          names (tileset, template, body definition) changes\n";

const char* const kUsageTail =
    "                        (worlds 0 to 3 and levels 0 to 47, counted from 0)\n"
    "  --debug-draw          draw the outlines of the physics bodies over the game\n"
    "  --debug-drag          drag physics bodies with the finger\n"
    "  --verbose             also print the log's info lines\n"
    "  --help                show this text\n"
    "  --version             show the version\n"
    "A headless run prints one JSON line describing the outcome.\n"
    "Controls in the window (beside the left button as the finger):\n"
    "  mouse wheel           reel the rope in, one pull per notch (as rubbing does)\n"
    "  Space                 automatic reeling on and off (as a double click does)\n"
    "  R                     restart the level at once (playing, paused, game over)\n"
    "  Escape                back\n"
    "  F11                   fullscreen on and off\n"
    "  F12                   screenshot\n";

// The scene forms, comma-separated and wrapped under the option's text.
std::string sceneUsage() {
    const std::string indent(26, ' ');
    constexpr size_t kWidth = 90;
    std::string text =
        "  --scene NAME[:ARG...] start straight in one front-end scene, its pictures loaded:\n";
    std::string line;
    for (const SceneRow& row : sceneTable()) {
        if (!row.name) continue;
        if (line.empty()) {
            line = indent + row.form;
        } else if (line.size() + 2 + std::string(row.form).size() + 1 > kWidth) {
            text += line + ",\n";
            line = indent + row.form;
        } else {
            line += std::string(", ") + row.form;
        }
    }
    return text + line + "\n";
}

}  // namespace

const char* CommandLine::usage() {
    static const std::string text = kUsageHead + sceneUsage() + kUsageTail;
    return text.c_str();
}

#ifndef ZV_VERSION
#define ZV_VERSION "0"
#endif

std::string CommandLine::versionLine() {
    return std::string("zentovale ") + ZV_VERSION;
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
        } else if (option == "--version") {
            version = true;
        } else if (option == "--headless") {
            headless = true;
        } else if (option == "--tutorial") {
            tutorial = true;
        } else if (option == "--debug-draw") {
            debugDraw = true;
        } else if (option == "--debug-drag") {
            debugDrag = true;
        } else if (option == "--verbose") {
            verbose = true;
        } else if (option == "--frames") {
            if (!value(text)) return false;
            // No frame at all would end the run before it launched.
            if (!parseWhole(text, 1, 1LL << 40, frames)) {
                error = "--frames takes a whole number from 1, not '" + text + "'";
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
        } else if (option == "--renderer") {
            if (!value(text)) return false;
            if (text != "software" && text != "gpu") {
                error = "--renderer takes software or gpu, not '" + text + "'";
                return false;
            }
            renderer = text;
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
        } else if (option == "--watch") {
            watch = true;
        } else if (option == "--scene") {
            if (!value(text)) return false;
            if (!parseScene(text, scene, error)) return false;
        } else if (option == "--level") {
            long long n = 0;
            if (!value(text)) return false;
            if (!parseWhole(text, 1, files::LEVEL_COUNT, n)) {
                error = "--level takes a level number from 1 to " + std::to_string(files::LEVEL_COUNT) +
                        ", not '" + text + "'";
                return false;
            }
            level = static_cast<int>(n);
        } else {
            error = "unknown option '" + option + "'";
            return false;
        }
    }
    // Each says where the game starts.
    std::vector<std::string> starts;
    if (scene.scene) starts.emplace_back("--scene");
    if (level != 0) starts.emplace_back("--level");
    if (!mapPath.empty()) starts.emplace_back("--map");
    if (tutorial) starts.emplace_back("--tutorial");
    if (starts.size() > 1) {
        error = starts[0] + " and " + starts[1] + " each choose where the game starts; give only one";
        return false;
    }
    if (watch && mapPath.empty()) {
        error = "--watch watches the map of --map; give one";
        return false;
    }
    return true;
}

}  // namespace ZENTOVALE

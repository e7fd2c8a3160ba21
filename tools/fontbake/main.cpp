// zv-fontbake: bakes TrueType/OpenType faces into BMFont text files and page PNGs.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/fontbake/FontBaker.h"

namespace {

// Turns command-line arguments, or the lines of a font list, into FontBakeOptions and passes them
// to bakeFont. main picks the route: one bake from the arguments, or bakeList for one bake per
// listed font. Both routes use parseOptions, which checks values with parseInt and parseColor, so
// a list line takes the same options as the command line. Errors go to stderr, and the first one
// ends the run with exit status 1. The defaults printed by the usage text repeat those in
// FontBakeOptions, so the two must change together.
void usage() {
    std::fprintf(stderr,
                 "usage: zv-fontbake --face FILE --size PX --charset SPEC --out OUT [options]\n"
                 "       zv-fontbake --list FONTS.txt --out-dir DIR\n"
                 "Writes OUT.fnt (BMFont text) and its pages OUT_0.png, OUT_1.png, ...\n"
                 "options:\n"
                 "  --color RRGGBB[AA]          glyph colour (default ffffff: white labels take any tint)\n"
                 "  --outline PX                outline width (default 0)\n"
                 "  --outline-color RRGGBB[AA]  (default 000000)\n"
                 "  --shadow DX,DY              drop shadow offset in pixels, y down (default none)\n"
                 "  --shadow-color RRGGBB[AA]   (default 000000a0)\n"
                 "  --max-page PX               largest page side (default 512)\n"
                 "  --spacing PX                clear pixels between glyphs (default 2)\n"
                 "  --skip-missing              leave out characters the face lacks instead of failing\n"
                 "SPEC: ranges (32-126, U+00C0-U+00FF), single U+XXXX, or literal UTF-8 characters,\n"
                 "separated by spaces.\n"
                 "A font list holds one font a line, '#' starts a comment:\n"
                 "  NAME FACE SIZE --charset \"SPEC\" [options]\n"
                 "with FACE absolute or relative to the list's folder; OUT is DIR/NAME.\n");
}

// Accepts a decimal number only if the whole text is used up and it lies in [min, max]; on failure
// value keeps what it had.
bool parseInt(const std::string& text, int min, int max, int& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    // "12px" stops at 'p' and is refused. A number too big for long comes back from strtol as its
    // limit, which the range test then refuses, and a value that passes fits an int.
    if (*end != '\0' || v < min || v > max) return false;
    value = static_cast<int>(v);
    return true;
}

// Takes six or eight hex digits without a prefix and leaves color untouched on failure.
bool parseColor(const std::string& text, zvtools::BakeColor& color) {
    if (text.size() != 6 && text.size() != 8) return false;
    // strtoul alone would let through signs, spaces and "0x", so each character is checked first.
    for (char c : text) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    }
    const auto hex = [&](size_t at) {
        return static_cast<uint8_t>(std::strtoul(text.substr(at, 2).c_str(), nullptr, 16));
    };
    // Each pair of digits is one channel: "ff8000" gives 255, 128, 0 and, having no fourth pair,
    // an opaque alpha of 255.
    color = {hex(0), hex(2), hex(4), text.size() == 8 ? hex(6) : uint8_t(255)};
    return true;
}

// Applies the options in args[from..]; face, size and output may be absent (the list gives them).
bool parseOptions(const std::vector<std::string>& args, size_t from, zvtools::FontBakeOptions& o,
                  std::string& error) {
    // Options apply in order, so a repeated one overrides the earlier value. After a failure o may
    // hold part of the settings, and callers then give up on it.
    for (size_t i = from; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // The one option without a value, so it is handled before the next word is fetched as one.
        if (arg == "--skip-missing") {
            o.skipMissing = true;
            continue;
        }
        if (arg.rfind("--", 0) != 0) {
            error = "unexpected \"" + arg + "\"";
            return false;
        }
        if (i + 1 >= args.size()) {
            error = arg + " wants a value";
            return false;
        }
        // Moves past the value so that the loop does not read it as an option; the value may
        // itself begin with dashes, as a charset can.
        const std::string& value = args[++i];
        bool ok = true;
        if (arg == "--face") {
            o.facePath = value;
        } else if (arg == "--size") {
            ok = parseInt(value, 1, 100000, o.pixelSize);
        } else if (arg == "--charset") {
            o.charset = value;
        } else if (arg == "--out") {
            o.outputBase = value;
        } else if (arg == "--color") {
            ok = parseColor(value, o.color);
        } else if (arg == "--outline") {
            ok = parseInt(value, 0, 16, o.outline);
        } else if (arg == "--outline-color") {
            ok = parseColor(value, o.outlineColor);
        } else if (arg == "--shadow-color") {
            ok = parseColor(value, o.shadowColor);
        } else if (arg == "--shadow") {
            const size_t comma = value.find(',');
            // Splits at the first comma: "2,-3" sets 2 and -3, while "1,2,3" fails because "2,3"
            // is not a whole number.
            ok = comma != std::string::npos && parseInt(value.substr(0, comma), -16, 16, o.shadowX) &&
                 parseInt(value.substr(comma + 1), -16, 16, o.shadowY);
        } else if (arg == "--max-page") {
            ok = parseInt(value, 16, 8192, o.maxPageSize);
        } else if (arg == "--spacing") {
            ok = parseInt(value, 0, 64, o.spacing);
        } else {
            error = "unknown option \"" + arg + "\"";
            return false;
        }
        if (!ok) {
            error = arg + ": bad value \"" + value + "\"";
            return false;
        }
    }
    return true;
}

// Bakes the fonts in list order and stops at the first bad line; files written for earlier lines
// stay on disk. Returns the process exit status.
int bakeList(const std::string& listPath, const std::string& outDir) {
    namespace fs = std::filesystem;
    std::ifstream in(listPath);
    if (!in) {
        std::fprintf(stderr, "zv-fontbake: %s: cannot read the font list\n", listPath.c_str());
        return 1;
    }
    // Empty when the list is named without a folder, in which case relative faces resolve against
    // the working directory.
    const fs::path listDir = fs::path(listPath).parent_path();
    std::string line;
    int lineNumber = 0, fonts = 0;
    std::vector<std::string> names;
    while (std::getline(in, line)) {
        ++lineNumber;
        const std::string where = listPath + ":" + std::to_string(lineNumber);
        // A '#' inside quotes belongs to a charset; only one outside starts a comment.
        size_t quotes = 0;
        size_t cut = std::string::npos;
        for (size_t k = 0; k < line.size(); ++k) {
            // An escaped quote does not change whether the scan is inside quotes. In `--charset
            // "#" # note` the first '#' follows one quote and is kept; the second follows two and
            // starts the comment.
            if (line[k] == '"' && (k == 0 || line[k - 1] != '\\')) ++quotes;
            if (line[k] == '#' && quotes % 2 == 0) {
                cut = k;
                break;
            }
        }
        if (cut != std::string::npos) line.erase(cut);
        std::vector<std::string> words;
        std::string error;
        if (!zvtools::splitListLine(line, words, error)) {
            std::fprintf(stderr, "zv-fontbake: %s: %s\n", where.c_str(), error.c_str());
            return 1;
        }
        // Blank lines and lines holding only a comment end up here.
        if (words.empty()) continue;
        if (words.size() < 3) {
            std::fprintf(stderr, "zv-fontbake: %s: want NAME FACE SIZE --charset \"SPEC\" [options]\n",
                         where.c_str());
            return 1;
        }
        zvtools::FontBakeOptions o;
        const std::string& name = words[0];
        // The name is joined to outDir below, so a slash or a dot name would point the output
        // somewhere other than a file directly in that folder.
        if (name.find('/') != std::string::npos || name == "." || name == "..") {
            std::fprintf(stderr, "zv-fontbake: %s: the name \"%s\" must be a plain file name\n",
                         where.c_str(), name.c_str());
            return 1;
        }
        // Two fonts of one name would write the same .fnt, the later replacing the earlier.
        for (const std::string& seen : names) {
            if (seen == name) {
                std::fprintf(stderr, "zv-fontbake: %s: \"%s\" is baked twice\n", where.c_str(), name.c_str());
                return 1;
            }
        }
        names.push_back(name);
        const fs::path face(words[1]);
        // With the list at fonts/list.txt, the face "a.ttf" becomes "fonts/a.ttf".
        o.facePath = face.is_absolute() ? face.string() : (listDir / face).string();
        if (!parseInt(words[2], 1, 100000, o.pixelSize)) {
            std::fprintf(stderr, "zv-fontbake: %s: \"%s\" is not a pixel size\n", where.c_str(),
                         words[2].c_str());
            return 1;
        }
        // Options start at the fourth word, after name, face and size.
        if (!parseOptions(words, 3, o, error)) {
            std::fprintf(stderr, "zv-fontbake: %s: %s\n", where.c_str(), error.c_str());
            return 1;
        }
        if (o.charset.empty()) {
            std::fprintf(stderr, "zv-fontbake: %s: no --charset\n", where.c_str());
            return 1;
        }
        // Set after parseOptions, so the output path comes from the name even if the line carries
        // --out.
        o.outputBase = (fs::path(outDir) / name).string();
        std::vector<std::string> written;
        if (!zvtools::bakeFont(o, written, error)) {
            std::fprintf(stderr, "zv-fontbake: %s: %s\n", where.c_str(), error.c_str());
            return 1;
        }
        ++fonts;
    }
    // A list with nothing but blanks and comments counts as a failure, not as an empty success.
    if (fonts == 0) {
        std::fprintf(stderr, "zv-fontbake: %s: no fonts listed\n", listPath.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string listPath, outDir;
    std::vector<std::string> rest;
    // Takes out the list arguments wherever they stand and leaves the others in order for
    // parseOptions. A final --list without a value also lands in rest, where parseOptions reports
    // the missing value.
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--help" || args[i] == "-h") {
            usage();
            return 0;
        } else if (args[i] == "--list" && i + 1 < args.size()) {
            listPath = args[++i];
        } else if (args[i] == "--out-dir" && i + 1 < args.size()) {
            outDir = args[++i];
        } else {
            rest.push_back(args[i]);
        }
    }
    if (!listPath.empty()) {
        // List mode needs an output folder and takes no font options here, since each line brings
        // its own.
        if (outDir.empty() || !rest.empty()) {
            usage();
            return 1;
        }
        return bakeList(listPath, outDir);
    }
    zvtools::FontBakeOptions o;
    std::string error;
    if (!parseOptions(rest, 0, o, error)) {
        std::fprintf(stderr, "zv-fontbake: %s\n", error.c_str());
        usage();
        return 1;
    }
    // parseInt accepts sizes from 1 up, so a pixelSize of 0 means --size was not given.
    if (o.facePath.empty() || o.pixelSize == 0 || o.charset.empty() || o.outputBase.empty()) {
        usage();
        return 1;
    }
    std::vector<std::string> written;
    if (!zvtools::bakeFont(o, written, error)) {
        std::fprintf(stderr, "zv-fontbake: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

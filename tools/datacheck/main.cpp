// zv-datacheck: proves that the data folder holds every file the game loads, and that level maps
// keep the level schema.
//
//   zv-datacheck [--data DIR] [--quiet]                  the whole data folder, its maps included
//   zv-datacheck [--data DIR] --map FILE...              only these maps
//   zv-datacheck --write-tiled-project DIR               the Tiled project and the guide's reference
//
// Prints one line per problem (errors, then warnings) and a summary; exits 1 when there are errors.

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/backend/sdl/SdlImageCodec.h"
#include "tools/datacheck/DataCheck.h"
#include "tools/datacheck/SchemaFiles.h"

int main(int argc, char** argv) {
    std::string dataDir = ZV_DEFAULT_DATA_DIR;
    bool quiet = false;
    std::vector<std::string> maps;
    bool mapMode = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--data") == 0 && i + 1 < argc) {
            dataDir = argv[++i];
        } else if (std::strcmp(argv[i], "--quiet") == 0) {
            quiet = true;  // errors and the summary only
        } else if (std::strcmp(argv[i], "--map") == 0) {
            mapMode = true;
            while (i + 1 < argc && std::strncmp(argv[i + 1], "--", 2) != 0)
                maps.emplace_back(argv[++i]);
        } else if (std::strcmp(argv[i], "--write-tiled-project") == 0 && i + 1 < argc) {
            std::string why;
            if (!zvtools::writeTiledProject(argv[++i], why)) {
                std::fprintf(stderr, "zv-datacheck: %s\n", why.c_str());
                return 1;
            }
            return 0;
        } else if (std::strcmp(argv[i], "-h") == 0 || std::strcmp(argv[i], "--help") == 0) {
            std::printf(
                "usage: zv-datacheck [--data DIR] [--quiet] [--map FILE...]\n"
                "       zv-datacheck --write-tiled-project DIR\n"
                "Checks DIR (default %s) against every file name the game loads, and every map in it\n"
                "against the level schema; with --map, only the maps given (with DIR's files).\n"
                "--write-tiled-project writes the Tiled project, object types, templates and shared\n"
                "tileset into DIR, and the schema reference into DIR/README.md.\n"
                "Exit status 1 when something is missing or broken.\n",
                ZV_DEFAULT_DATA_DIR);
            return 0;
        } else {
            std::fprintf(stderr, "zv-datacheck: unknown option '%s' (try --help)\n", argv[i]);
            return 2;
        }
    }
    if (mapMode && maps.empty()) {
        std::fprintf(stderr, "zv-datacheck: --map needs one or more map files (try --help)\n");
        return 2;
    }

    platform::sdl::installImageCodec();
    const zvtools::DataReport report =
        mapMode ? zvtools::checkMaps(dataDir, maps) : zvtools::checkData(dataDir, zvtools::gameInventory());
    std::string text = zvtools::formatReport(report);
    if (quiet) {
        std::string kept;
        for (size_t start = 0; start < text.size();) {
            const size_t end = text.find('\n', start);
            const std::string line = text.substr(start, end - start + 1);
            if (line.rfind("warning: ", 0) != 0) kept += line;
            start = end == std::string::npos ? text.size() : end + 1;
        }
        text = kept;
    }
    std::fputs(text.c_str(), stdout);
    return report.ok() ? 0 : 1;
}

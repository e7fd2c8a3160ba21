// zv-datacheck: proves that the data folder holds every file the game loads.
//
//   zv-datacheck [--data DIR] [--quiet]
//
// Prints one line per problem (errors, then warnings) and a summary; exits 1 when there are errors.

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/backend/sdl/SdlImageCodec.h"
#include "tools/datacheck/DataCheck.h"

int main(int argc, char** argv) {
    std::string dataDir = ZV_DEFAULT_DATA_DIR;
    bool quiet = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--data") == 0 && i + 1 < argc) {
            dataDir = argv[++i];
        } else if (std::strcmp(argv[i], "--quiet") == 0) {
            quiet = true;  // errors and the summary only
        } else if (std::strcmp(argv[i], "-h") == 0 || std::strcmp(argv[i], "--help") == 0) {
            std::printf(
                "usage: zv-datacheck [--data DIR] [--quiet]\n"
                "Checks DIR (default %s) against every file name the game loads.\n"
                "Exit status 1 when something is missing or broken.\n",
                ZV_DEFAULT_DATA_DIR);
            return 0;
        } else {
            std::fprintf(stderr, "zv-datacheck: unknown option '%s' (try --help)\n", argv[i]);
            return 2;
        }
    }

    platform::sdl::installImageCodec();
    const zvtools::DataReport report = zvtools::checkData(dataDir, zvtools::gameInventory());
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

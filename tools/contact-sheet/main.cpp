// zv-contact-sheet: one PNG of every picture and sheet frame of the game, names under them.
//
//   zv-contact-sheet [--data DIR] [--out FILE.png] [--columns N]

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/backend/sdl/SdlImageCodec.h"
#include "tools/contact-sheet/ContactSheet.h"

// Returns 0 after writing the sheet or printing the help, 1 when the sheet could not be made and 2
// for a bad command line.
int main(int argc, char** argv) {
    std::string dataDir = ZV_DEFAULT_DATA_DIR;
    std::string out = "contact_sheet.png";
    zvtools::ContactSheetOptions options;
    for (int i = 1; i < argc; ++i) {
        // An option that comes last without its value matches none of the branches that need one
        // and ends up reported as unknown.
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--data") == 0 && hasValue) {
            dataDir = argv[++i];
        } else if (std::strcmp(argv[i], "--out") == 0 && hasValue) {
            out = argv[++i];
        } else if (std::strcmp(argv[i], "--columns") == 0 && hasValue) {
            // Text that is not a number gives 0, which writeContactSheet raises to one column.
            options.columns = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "-h") == 0 || std::strcmp(argv[i], "--help") == 0) {
            std::printf(
                "usage: zv-contact-sheet [--data DIR] [--out FILE.png] [--columns N]\n"
                "Writes one PNG with every picture file, sheet frame and font page of DIR\n"
                "(default %s), each with its name and size.\n",
                ZV_DEFAULT_DATA_DIR);
            return 0;
        } else {
            std::fprintf(stderr, "zv-contact-sheet: unknown option '%s' (try --help)\n", argv[i]);
            return 2;
        }
    }

    // Must come before writeContactSheet, which decodes the pictures and saves the PNG through the
    // installed codec.
    platform::sdl::installImageCodec();
    zvtools::ContactSheetSummary summary;
    std::string error;
    if (!zvtools::writeContactSheet(dataDir, out, options, summary, error)) {
        std::fprintf(stderr, "zv-contact-sheet: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s: %d pictures, %d x %d\n", out.c_str(), summary.pictures, summary.width, summary.height);
    return 0;
}

// Feeds arbitrary bytes to the world catalogue reader (levels.xml) and checks what it promises.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/formats/WorldCatalogueData.h"
#include "platform/base/FileUtils.h"
#include "tools/fuzz/FuzzCheck.h"

using namespace ZENTOVALE;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    WorldCatalogueData catalogue;
    std::vector<platform::FormatProblem> problems;
    const bool parsed = parseWorldCatalogue(text, catalogue, problems);
    // A failure says why and leaves nothing; an empty catalogue is always a problem worth a line.
    if (!parsed) require(catalogue.worlds.empty() && problems.size() == 1);
    if (catalogue.worlds.empty()) require(!problems.empty());
    for (const platform::FormatProblem& problem : problems)
        require(!problem.message.empty() && problem.line >= 0);
    int expected = 1;
    bool inOrder = true;
    for (const CatalogueWorld& world : catalogue.worlds) {
        if (world.levels.empty()) inOrder = false;
        for (const CatalogueLevel& level : world.levels) {
            std::string why;
            // Every map name kept stays inside the data folder.
            require(level.file.empty() || platform::FileUtils::isConfinedName(level.file, why));
            if (level.file.empty() || level.id != expected) inOrder = false;
            ++expected;
        }
    }
    // A catalogue of worlds with levels 1, 2, 3 ... each with its map is clean only if nothing else
    // was found; anything out of that order was reported.
    if (!inOrder) require(!problems.empty());
    return 0;
}

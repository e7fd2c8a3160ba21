// Feeds arbitrary bytes to the save file reader (save.xml) and checks what it promises.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/formats/SaveFileData.h"
#include "tools/fuzz/FuzzCheck.h"

using namespace ZENTOVALE;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    SaveFileData save;
    std::string error;
    std::vector<platform::FormatProblem> problems;
    const bool parsed = parseSaveFile(text, save, error, problems);
    if (!parsed) {
        require(!error.empty() && save.results.empty() && !save.hasLevels);
        return 0;
    }
    require(error.empty());
    if (!save.hasLevels) require(save.results.empty() && !problems.empty());
    for (size_t i = 0; i < save.results.size(); ++i) {
        const SavedResult& result = save.results[i];
        if (!result.timed) require(result.time == 0);
        // Results are read by position: one that names another level was reported.
        if (result.id != static_cast<int>(i) + 1) require(!problems.empty());
    }
    return 0;
}

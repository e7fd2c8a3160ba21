#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/formats/FormatProblem.h"

namespace ZENTOVALE {

// One result of the save file "save.xml", as written.
struct SavedResult {
    int id = 0;          // the "id" attribute; 0 when missing
    int battery = 0;     // the <score> text; 0 when missing or not a whole number
    int time = 0;        // the <time> text, whole seconds; 0 when missing or not a whole number
    bool timed = false;  // whether <time> holds a whole number
    int line = 0;
};

struct SaveFileData {
    float version = 0;  // <version value="...">; 0 when missing
    bool hasLevels = false;
    std::vector<SavedResult> results;  // the <level> elements under the root's <levels>, in order
};

// Reads save.xml from memory: the first element as the root whatever its name, its <version> and
// the <level> children of its <levels>. Fails (false, `out` empty, the reason in `error`) only when
// the text does not parse. Parts that are missing read as 0; a result that names another level than
// its position (results are read by position), or whose score or time is not a whole number, is
// noted in `problems`, as is a root without <levels>.
bool parseSaveFile(std::string_view text, SaveFileData& out, std::string& error,
                   std::vector<platform::FormatProblem>& problems);

}  // namespace ZENTOVALE

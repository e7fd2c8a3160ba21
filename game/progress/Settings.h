#pragma once

#include <string>

#include "game/formats/SettingsData.h"

namespace ZENTOVALE {

// The player's settings, kept in settings.xml beside save.xml in the writable folder (never in
// save.xml, whose format is fixed). Reading is lenient: no file is the defaults; a file that
// cannot be read or does not parse logs one line and is the defaults, and is replaced at the next
// save. Saving replaces the file in one step, as save.xml is replaced: the folder holds the old
// file or the new one, never a torn one.
class Settings {
public:
    static constexpr const char* FILE_NAME = "settings.xml";

    static std::string path();
    static SettingsData load();
    // False, after one log line naming the file and the system's reason, when it cannot be written.
    static bool save(const SettingsData& settings);
};

}  // namespace ZENTOVALE

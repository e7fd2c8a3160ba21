#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/formats/FormatProblem.h"

namespace ZENTOVALE {

// What the player's settings file "settings.xml" holds: one element per setting under <settings>,
// its value as text,
//   <settings><fullscreen>true</fullscreen><music_volume>0.4</music_volume></settings>
// Volumes run from 0 to 1 (0 is muted); one the file does not give stays at the audio engine's.
// Settings this version does not know are kept as read and written back, so that a newer version's
// (or a setting added later) survives a run of this one.
struct SettingsData {
    bool fullscreen = false;
    std::optional<float> musicVolume;
    std::optional<float> effectVolume;
    std::vector<std::pair<std::string, std::string>> others;  // name and text, in file order
};

// Reads settings.xml from memory. Fails (false, `out` at its defaults, the reason and its line
// in `error`) when the text does not parse or its root is not <settings>. A setting whose value does
// not read keeps its default and is noted in `problems`.
bool parseSettings(std::string_view text, SettingsData& out, platform::FormatProblem& error,
                   std::vector<platform::FormatProblem>& problems);

// The file's text for `settings`.
std::string formatSettings(const SettingsData& settings);

}  // namespace ZENTOVALE

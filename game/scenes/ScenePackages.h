#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/scenes/SceneIdentifier.h"

namespace ZENTOVALE {

// The resource packages a loading screen loads before it shows its target, in load order, with
// param1 and param2 as the loading screen holds them (-1 when not given). Empty for a target that
// needs nothing loaded (the ending, game over); no value for an identifier without a target.
// Both read the target's row of the scene table.
std::optional<std::vector<std::string>> loadingScreenPackages(SceneIdentifier target, int param1 = -1,
                                                              int param2 = -1);

// Targets whose packages are loaded in 16-bit RGBA 5-5-5-1 (big pictures in half the memory);
// the default pixel format goes back once the target is built.
bool loadsInHalfColour(SceneIdentifier target);

}  // namespace ZENTOVALE

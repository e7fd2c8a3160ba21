#pragma once

#include <string>

#include "app/CommandLine.h"

namespace platform {
class Scene;
}

namespace ZENTOVALE {

// The first scenes a launch can open instead of the logo, each with the pictures and music the
// way in would have given it. Null, with the reason in `error` where there is one, when the scene
// cannot be built.

// A game scene playing the catalogue level of that id (from 1), as the pre-game screen starts
// one; a level whose map is not in the data is refused.
platform::Scene* levelScene(int levelId, std::string& error);
// A game scene playing one map as a loose level outside the catalogue; it shows the first world.
// `mapFile` is a path or a bare name for the search paths; a file that is missing, not a regular
// file or not a map the engine reads is refused.
platform::Scene* mapScene(const std::string& mapFile, std::string& error);
// Why `mapFile` cannot be played, as "--map PATH: what"; "" when it can. A level built from
// anything but a map would be empty and could never end.
std::string mapFault(const std::string& mapFile);
// The tutorial, as the main menu's tutorial button opens it (its end leads back to the menu).
platform::Scene* tutorialScene();
// One front-end scene as its row of the scene table opens it at launch (launchScene). A world the
// catalogue lacks is refused; no scene chosen gives null.
platform::Scene* frontScene(const SceneChoice& choice, std::string& error);

}  // namespace ZENTOVALE

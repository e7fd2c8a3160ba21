/*
 * Tells which resource packages a scene needs before it is shown, and whether they load in the
 * smaller pixel format. A switch on the identifier picks a list of names, and some cases add a
 * package for a particular world. Nothing is loaded or remembered here; the caller gets a list of
 * its own.
 */
#include "game/scenes/ScenePackages.h"

#include <iterator>

#include "game/GameFiles.h"

namespace ZENTOVALE {

namespace {

// The array length is deduced, so a list can grow without a count to update here. The names are
// copied into strings, which lets a case append to the result.
template <size_t N>
std::vector<std::string> packageList(const char* const (&ids)[N]) {
    return std::vector<std::string>(std::begin(ids), std::end(ids));
}

}  // namespace

std::optional<std::vector<std::string>> loadingScreenPackages(SceneIdentifier target, int param1,
                                                              int param2) {
    switch (target) {
        case SceneIdentifier::MENU_SCENE:
            return packageList(files::MENU_SCENE_PACKAGES);
        case SceneIdentifier::SELECT_LEVEL_SCENE: {
            // (level position, world), or the world alone in param1.
            std::vector<std::string> ids = packageList(files::SELECT_LEVEL_SCENE_PACKAGES);
            // A param2 of -1 means the world came alone: (5, 2) and (2, -1) both pick the
            // background of world 2.
            ids.push_back(files::selectLevelBackgroundPackage(param2 == -1 ? param1 : param2));
            return ids;
        }
        case SceneIdentifier::SELECT_WORLD_SCENE:
            return packageList(files::SELECT_WORLD_SCENE_PACKAGES);
        case SceneIdentifier::TRANSITION_PACKAGE_SCENE:
            return std::vector<std::string>{files::TRANSITION_PACKAGE_SCENE_PACKAGE};
        case SceneIdentifier::END_SCENE:
        // An empty list, unlike no value, tells the caller that the target is valid and can be
        // shown at once.
        case SceneIdentifier::GAME_OVER_SCENE:
            // Shown right after the scene whose pictures they use.
            return std::vector<std::string>{};
        case SceneIdentifier::ABOUT_SCENE:
            return std::vector<std::string>{files::ABOUT_SCENE_PACKAGE};
        case SceneIdentifier::VOLUME_CONTROL_SCENE:
            return std::vector<std::string>{files::VOLUME_CONTROL_SCENE_PACKAGE};
        case SceneIdentifier::NEXT_PACKAGE_SCENE:
            return std::vector<std::string>{files::NEXT_PACKAGE_SCENE_PACKAGE};
        case SceneIdentifier::TUTORIAL_GAME_SCENE: {
            // The tutorial needs the resources of world 0, which go ahead of its own packages.
            std::vector<std::string> ids{files::worldResourcesPackage(0)};
            for (const char* id : files::TUTORIAL_GAME_SCENE_PACKAGES)
                ids.emplace_back(id);
            return ids;
        }
        case SceneIdentifier::NARRATIVE_SCENE:
            return std::vector<std::string>{files::NARRATIVE_PACKAGE};
    }
    // Reached by an identifier that has no case above.
    return std::nullopt;
}

bool loadsInHalfColour(SceneIdentifier target) {
    return target == SceneIdentifier::TRANSITION_PACKAGE_SCENE;
}

}  // namespace ZENTOVALE

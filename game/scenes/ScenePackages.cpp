#include "game/scenes/ScenePackages.h"

#include "game/scenes/SceneTable.h"

namespace ZENTOVALE {

std::optional<std::vector<std::string>> loadingScreenPackages(SceneIdentifier target, int param1,
                                                              int param2) {
    const SceneRow* row = sceneRow(target);
    if (!row) return std::nullopt;
    return row->packages({param1, param2});
}

bool loadsInHalfColour(SceneIdentifier target) {
    const SceneRow* row = sceneRow(target);
    return row && row->halfColour;
}

}  // namespace ZENTOVALE

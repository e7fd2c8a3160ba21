/*
 * Frees the levels a package owns and tells by pointer, not by content, whether it holds one.
 */
#include "game/levels/PackageLevel.h"

#include <algorithm>

#include "game/levels/Level.h"

namespace ZENTOVALE {

PackageLevel::~PackageLevel() {
    for (Level* level : levels)
        delete level;
}

bool PackageLevel::contains(const Level* level) const {
    return std::find(levels.begin(), levels.end(), level) != levels.end();
}

}  // namespace ZENTOVALE

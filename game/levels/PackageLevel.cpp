#include "game/levels/PackageLevel.h"

#include "game/levels/Level.h"

namespace ZENTOVALE {

// Here, where Level is complete.
PackageLevel::~PackageLevel() = default;

}  // namespace ZENTOVALE

#include "game/progress/WorldDataManager.h"

#include <cstdio>

namespace ZENTOVALE {

WorldDataManager* WorldDataManager::worldDataManager = nullptr;

WorldDataManager* WorldDataManager::getManager() {
    if (!worldDataManager) worldDataManager = new WorldDataManager();
    return worldDataManager;
}

WorldData* WorldDataManager::getWorldByIndex(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= worlds.size()) return nullptr;
    return worlds[static_cast<size_t>(index)];
}

std::string WorldDataManager::getWorldName(WorldEnum world, bool capitalised) {
    const char* first = nullptr;
    const char* rest = nullptr;
    switch (world) {
        case WorldEnum::EARTH:
            first = capitalised ? "E" : "e";
            rest = "arth";
            break;
        case WorldEnum::MOON:
            first = capitalised ? "M" : "m";
            rest = "oon";
            break;
        case WorldEnum::MARS:
            first = capitalised ? "M" : "m";
            rest = "ars";
            break;
        case WorldEnum::JUPITER:
            first = capitalised ? "J" : "j";
            rest = "upiter";
            break;
        default:
            return "";
    }
    char name[16];
    std::snprintf(name, sizeof name, "%s%s", first, rest);
    return name;
}

}  // namespace ZENTOVALE

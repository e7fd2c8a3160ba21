#pragma once

#include <string>
#include <vector>

#include "game/progress/WorldData.h"

namespace ZENTOVALE {

// The world catalogue, process-wide, created on first use. Reading the catalogue file joins with
// the level sequence; until then the catalogue is empty and a game scene plays loose levels only.
class WorldDataManager {
public:
    static WorldDataManager* worldDataManager;

    static WorldDataManager* getManager();

    void addWorldData(WorldData* world) { worlds.push_back(world); }
    std::vector<WorldData*> getWorlds() const { return worlds; }
    // Null outside the list.
    WorldData* getWorldByIndex(int index) const;

    // "Earth" / "earth" and so on; "" for any other value.
    static std::string getWorldName(WorldEnum world, bool capitalised);

private:
    WorldDataManager() = default;
    std::vector<WorldData*> worlds;
};

}  // namespace ZENTOVALE

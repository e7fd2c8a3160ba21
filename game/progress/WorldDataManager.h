#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/progress/WorldData.h"

namespace ZENTOVALE {

class LevelData;
class SaveData;

// The world catalogue, process-wide, read from "levels.xml" on first use and never changed after.
// An unreadable catalogue leaves it empty.
class WorldDataManager {
public:
    static constexpr int LEVELS_PER_WORLD = 12;
    // 12 levels of 3 points.
    static constexpr int WORLD_BATTERY_POINTS = 36;

    static std::unique_ptr<WorldDataManager> worldDataManager;

    static WorldDataManager* getManager();
    // Frees the catalogue, worlds and levels included; the next getManager() reads the file again.
    static void reset();

    void loadData();
    void addWorldData(std::unique_ptr<WorldData> world) { worlds.push_back(std::move(world)); }
    std::vector<WorldData*> getWorlds() const;
    // Null outside the list.
    WorldData* getWorldByIndex(int index) const;
    // The first world of that name, or -1.
    int getWorldIndex(WorldData* world) const;
    // The level at that position in play order (from 0, over all worlds); null outside the list.
    LevelData* getLevelByIndex(int index) const;

    // "Earth" / "earth" and so on; "" for any other value.
    static std::string getWorldName(WorldEnum world, bool capitalised);

    // Progress figures in percent (see the definitions).
    float getPercentageToNextWorld(int world);
    float getPercentageToEndActualWorld(int world, const std::vector<SaveData*>& saved);
    float getPercentageByWorld(int world, const std::vector<SaveData*>& saved);

private:
    friend struct std::default_delete<WorldDataManager>;
    WorldDataManager() = default;
    ~WorldDataManager() = default;
    WorldDataManager(const WorldDataManager&) = delete;
    WorldDataManager& operator=(const WorldDataManager&) = delete;

    std::vector<std::unique_ptr<WorldData>> worlds;
};

}  // namespace ZENTOVALE

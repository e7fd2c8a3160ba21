#include "game/progress/WorldDataManager.h"

#include <algorithm>
#include <cstdio>

#include "game/GameFiles.h"
#include "game/formats/WorldCatalogueData.h"
#include "game/levels/LevelData.h"
#include "game/progress/GameData.h"
#include "platform/base/FileUtils.h"
#include "platform/base/Log.h"
#include "platform/base/Owners.h"

namespace ZENTOVALE {

std::unique_ptr<WorldDataManager> WorldDataManager::worldDataManager;

WorldDataManager* WorldDataManager::getManager() {
    if (!worldDataManager) {
        worldDataManager.reset(new WorldDataManager());
        worldDataManager->loadData();
    }
    return worldDataManager.get();
}

void WorldDataManager::reset() {
    worldDataManager.reset();
}

void WorldDataManager::loadData() {
    const platform::FileUtils& fileUtils = platform::FileUtils::getInstance();
    const std::string path = fileUtils.fullPathForFilename(files::LEVELS_XML);
    if (path.empty()) {
        platform::log::error(files::LEVELS_XML, "not found on the search paths: there are no worlds to play");
        return;
    }
    WorldCatalogueData catalogue;
    std::vector<platform::FormatProblem> problems;
    const bool parsed = parseWorldCatalogue(fileUtils.getStringFromFile(path), catalogue, problems);
    for (const platform::FormatProblem& problem : problems) {
        if (parsed)
            platform::log::warning(path, problem.line, problem.message);
        else
            platform::log::error(path, problem.line, problem.message + ": there are no worlds to play");
    }

    int index = 0;
    for (const CatalogueWorld& w : catalogue.worlds) {
        auto world = std::make_unique<WorldData>(index++, w.name, w.imageFile, w.transitionImageFile, w.gold,
                                                 w.background);
        for (const CatalogueLevel& level : w.levels)
            world->addLevelData(std::make_unique<LevelData>(level.id, level.file));
        addWorldData(std::move(world));
    }
}

std::vector<WorldData*> WorldDataManager::getWorlds() const {
    return platform::pointersOf(worlds);
}

WorldData* WorldDataManager::getWorldByIndex(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= worlds.size()) return nullptr;
    return worlds[static_cast<size_t>(index)].get();
}

LevelData* WorldDataManager::getLevelByIndex(int index) const {
    if (index < 0) return nullptr;
    size_t left = static_cast<size_t>(index);
    for (const std::unique_ptr<WorldData>& world : worlds) {
        const std::vector<LevelData*> levels = world->getLevels();
        if (left < levels.size()) return levels[left];
        left -= levels.size();
    }
    return nullptr;
}

int WorldDataManager::getWorldIndex(WorldData* world) const {
    if (!world) return -1;
    const std::string name = world->getName();
    // Worlds are matched by name, not by pointer, so a record from outside this list is found too.
    for (size_t i = 0; i < worlds.size(); ++i) {
        if (worlds[i]->getName() == name) return static_cast<int>(i);
    }
    return -1;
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
    // The longest name, "Jupiter", needs 8 bytes with its terminator.
    char name[16];
    std::snprintf(name, sizeof name, "%s%s", first, rest);
    return name;
}

float WorldDataManager::getPercentageToNextWorld(int world) {
    WorldData* current = getWorldByIndex(world);
    if (!current) return 0;
    WorldData* next = getWorldByIndex(world + 1);
    // No next world, or one that asks for nothing more: there is nothing left to earn towards it.
    if (!next) return 100;
    // Only the step between the two worlds counts: figures of 36 and 72 leave 36 points to earn in
    // the current world.
    const int needed = next->getBatteryPoints() - current->getBatteryPoints();
    if (needed <= 0) return 100;
    // Multiplied before dividing, as these are integers: 18 points of 36 give 1800 / 36 = 50,
    // while 18 / 36 would already be 0.
    const int percent = GameData::getTotalWorldBatteryPoints(current) * 100 / needed;
    return static_cast<float>(std::min(percent, 100));
}

float WorldDataManager::getPercentageToEndActualWorld(int world, const std::vector<SaveData*>& saved) {
    if (saved.empty() || !saved.back()) return 0;
    // Wide enough for any id a save file holds. Not limited: past 100 once later worlds have results.
    const long long last = saved.back()->getId();
    return static_cast<float>(100 * (last - LEVELS_PER_WORLD * static_cast<long long>(world)) /
                              LEVELS_PER_WORLD);
}

float WorldDataManager::getPercentageByWorld(int world, const std::vector<SaveData*>& saved) {
    // Points and cleared levels weigh the same: 50 for the one and 100 for the other give 75.
    return 0.5f * getPercentageToNextWorld(world) + 0.5f * getPercentageToEndActualWorld(world, saved);
}

}  // namespace ZENTOVALE

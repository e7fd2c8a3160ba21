#include "game/levels/LevelManager.h"

#include <cmath>

#include "framework/physics/PhWorld.h"
#include "game/levels/Level.h"
#include "game/levels/LevelData.h"
#include "game/levels/PackageLevel.h"
#include "game/play/PlayContext.h"
#include "game/play/PlayEvents.h"
#include "game/progress/WorldDataManager.h"
#include "platform/base/Owners.h"

namespace ZENTOVALE {

int LevelManager::currentLevelIndex = -1;
std::string LevelManager::looseLevelFile;

LevelManager::LevelManager(KORVELAB3::PhWorld* world, ScoreMechanism* scoreMechanism)
    : world(world), scoreMechanism(scoreMechanism) {
    addLevels();
}

LevelManager::~LevelManager() = default;

void LevelManager::addLevels() {
    const std::vector<WorldData*> worlds = WorldDataManager::getManager()->getWorlds();
    for (size_t k = 0; k < worlds.size(); ++k) {
        auto package = std::make_unique<PackageLevel>(worlds[k]->getBatteryPoints());
        package->setPackageNumber(static_cast<int>(k));
        for (LevelData* data : worlds[k]->getLevels())
            package->addLevel(std::make_unique<Level>(data->getId(), data->getFile(), world, scoreMechanism));
        addPackageLevel(std::move(package));
    }
}

void LevelManager::addPackageLevel(std::unique_ptr<PackageLevel> package) {
    packages.push_back(std::move(package));
}

std::vector<PackageLevel*> LevelManager::getPackages() const {
    return platform::pointersOf(packages);
}

int LevelManager::getCurrentWorldIndex() {
    // Floor, not integer division: index -1 gives world -1, where -1 / 12 in integers would give
    // world 0. Index 12 gives world 1.
    return static_cast<int>(
        std::floor(static_cast<float>(currentLevelIndex) / static_cast<float>(LEVELS_PER_WORLD)));
}

Level* LevelManager::getCurrentLevel() {
    if (currentLevelIndex < 0) return currentLevel;
    currentPackage = nullptr;
    int total = 0;
    for (const std::unique_ptr<PackageLevel>& package : packages) {
        total += package->getNumberLevels();
        if (total > currentLevelIndex) {
            currentPackage = package.get();
            return package->getLevel(currentLevelIndex - (total - package->getNumberLevels()));
        }
    }
    return currentLevel;
}

PackageLevel* LevelManager::getCurrentPackage() {
    getCurrentLevel();
    return currentPackage;
}

void LevelManager::loadLevel(std::unique_ptr<Level> level) {
    if (!level) return;
    looseLevelFile = level->getFileName();
    looseLevels.push_back(std::move(level));
    load(looseLevels.back().get());
}

void LevelManager::load(Level* level) {
    if (!level) return;
    currentLevel = level;
    level->loadLevel();
    world->resume();
    world->update();
    world->pause();
}

void LevelManager::loadCurrentLevel() {
    Level* level = getCurrentLevel();
    if (!level && currentLevelIndex < 0 && !looseLevelFile.empty())
        loadLevel(std::make_unique<Level>(0, looseLevelFile, world, scoreMechanism));
    else
        load(level);
}

void LevelManager::nextLevel() {
    PackageLevel* old = getCurrentPackage();
    if (!old) return;
    ++currentLevelIndex;
    PackageLevel* next = getCurrentPackage();
    PlayContext* play = PlayContext::current();
    if (!play) return;
    if (!next)
        play->events().packageFinished(old->getPackageNumber(), -1);
    else if (next->getPackageNumber() == old->getPackageNumber())
        play->events().nextLevelChosen(currentLevelIndex);
    else
        play->events().packageFinished(old->getPackageNumber(), next->getPackageNumber());
}

}  // namespace ZENTOVALE

#include "game/levels/LevelManager.h"

#include <algorithm>
#include <cmath>

#include "framework/physics/PhWorld.h"
#include "game/levels/Level.h"
#include "game/levels/LevelData.h"
#include "game/levels/PackageLevel.h"
#include "game/play/PlayContext.h"
#include "game/play/PlayEvents.h"
#include "game/progress/WorldDataManager.h"

namespace ZENTOVALE {

int LevelManager::currentLevelIndex = -1;
std::string LevelManager::looseLevelFile;

LevelManager::LevelManager(KORVELAB3::PhWorld* world, ScoreMechanism* scoreMechanism)
    : world(world), scoreMechanism(scoreMechanism) {
    addLevels();
}

LevelManager::~LevelManager() {
    // Loose levels first: the one played last is usually among them.
    looseLevels.clear();
    for (PackageLevel* package : packages)
        delete package;
}

void LevelManager::addLevels() {
    const std::vector<WorldData*> worlds = WorldDataManager::getManager()->getWorlds();
    for (size_t k = 0; k < worlds.size(); ++k) {
        auto* package = new PackageLevel(worlds[k]->getBatteryPoints());
        package->setPackageNumber(static_cast<int>(k));
        for (LevelData* data : worlds[k]->getLevels())
            package->addLevel(new Level(data->getId(), data->getFile(), world, scoreMechanism));
        addPackageLevel(package);
    }
}

int LevelManager::getCurrentWorldIndex() {
    return static_cast<int>(
        std::floor(static_cast<float>(currentLevelIndex) / static_cast<float>(LEVELS_PER_WORLD)));
}

Level* LevelManager::getCurrentLevel() {
    if (currentLevelIndex < 0) return currentLevel;
    currentPackage = nullptr;
    int total = 0;
    for (PackageLevel* package : packages) {
        total += package->getNumberLevels();
        if (total > currentLevelIndex) {
            currentPackage = package;
            return package->getLevel(currentLevelIndex - (total - package->getNumberLevels()));
        }
    }
    return currentLevel;
}

PackageLevel* LevelManager::getCurrentPackage() {
    getCurrentLevel();
    return currentPackage;
}

void LevelManager::loadLevel(Level* level) {
    if (!level) return;
    const bool ours = std::any_of(packages.begin(), packages.end(),
                                  [level](PackageLevel* package) { return package->contains(level); });
    const bool adopted =
        std::any_of(looseLevels.begin(), looseLevels.end(),
                    [level](const std::unique_ptr<Level>& loose) { return loose.get() == level; });
    if (!ours && !adopted) {
        looseLevels.emplace_back(level);
        looseLevelFile = level->getFileName();
    }

    currentLevel = level;
    level->loadLevel();
    world->resume();
    world->update();
    world->pause();
}

void LevelManager::loadCurrentLevel() {
    Level* level = getCurrentLevel();
    if (!level && currentLevelIndex < 0 && !looseLevelFile.empty())
        level = new Level(0, looseLevelFile, world, scoreMechanism);
    loadLevel(level);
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

#pragma once

#include <memory>
#include <string>
#include <vector>

namespace KORVELAB3 {
class PhWorld;
}

namespace ZENTOVALE {

class Level;
class PackageLevel;
class ScoreMechanism;

// The game's levels as one sequence cut into packages, one per world of the catalogue, built for
// one game scene. The class-wide current level index (−1: no catalogue level, as in the tutorial)
// picks the current level and package.
//
// The manager owns its packages (which own their levels) and every loose level handed to
// loadLevel; the game scene deletes it before its physics world, so every level takes its
// elements out of the world while the world still exists.
class LevelManager {
public:
    static constexpr int LEVELS_PER_WORLD = 12;
    static int currentLevelIndex;
    // The map of the loose level loaded last (a map opened on its own, the tutorial): with no
    // catalogue level current, it is what a new scene's current level is.
    static std::string looseLevelFile;

    LevelManager(KORVELAB3::PhWorld* world, ScoreMechanism* scoreMechanism);
    ~LevelManager();
    LevelManager(const LevelManager&) = delete;
    LevelManager& operator=(const LevelManager&) = delete;

    void addLevels();
    void addPackageLevel(std::unique_ptr<PackageLevel> package);
    std::vector<PackageLevel*> getPackages() const;

    static void setCurrentLevel(int index) { currentLevelIndex = index; }
    static int getCurrentLevelIndex() { return currentLevelIndex; }
    static int getCurrentWorldIndex();

    // The level at the current index (updating the current package), or the one loaded last.
    Level* getCurrentLevel();
    PackageLevel* getCurrentPackage();

    // Takes a loose level (none of the packages'), loads it and steps the world once while
    // paused, so that every sprite takes its body's place. Null changes nothing.
    void loadLevel(std::unique_ptr<Level> level);
    // The current level, or a fresh copy of the loose level played last, so that a restart
    // replays the same map.
    void loadCurrentLevel();
    // On to the next level: the scene in play hears which (its pre-game screen within a world, the
    // world summary at a world's end). Only while a catalogue level is current.
    void nextLevel();

private:
    // A level the manager holds already.
    void load(Level* level);

    Level* currentLevel = nullptr;
    KORVELAB3::PhWorld* world;
    ScoreMechanism* scoreMechanism;
    PackageLevel* currentPackage = nullptr;
    // Freed in reverse order: the loose levels first, as the one played last is usually among them.
    std::vector<std::unique_ptr<PackageLevel>> packages;
    std::vector<std::unique_ptr<Level>> looseLevels;
};

}  // namespace ZENTOVALE

#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/play/Battery.h"

namespace ZENTOVALE {

class WorldData;

// One level's result.
class SaveData {
public:
    explicit SaveData(int id) : id(id) {}
    int getId() const { return id; }
    // Whole seconds.
    int getTime() const { return time; }
    void setTime(int seconds) { time = seconds; }
    // A BatteryType value.
    int getBattery() const { return battery; }
    void setBattery(int grade) { battery = grade; }

private:
    int id;
    int time = 0;
    int battery = 0;
};

// The player's progress: "save.xml" in the writable path, one result per cleared level in play
// order, and every progress question asked of it. Results are looked up by position: level id n
// is entry n - 1. Main thread only.
class GameData {
public:
    // "save.xml".
    static const char* const savePath;
    // The cache of results in file order; empty means "not loaded". The entries belong to it.
    static std::vector<std::unique_ptr<SaveData>> save;

    GameData() = delete;

    static bool saveFileExist();
    // At launch: writes an empty save file when there is none.
    static void createSaveFile();
    static float getSaveFileVersion();
    // The cached results, reading the file first when the cache is empty. The pointers stay
    // valid until the next saveGame.
    static std::vector<SaveData*> loadGame();
    // Stores one result (not taken over): appended after the last, replacing a slower one.
    static void saveGame(SaveData* result);
    // Forgets the cache, so that the next query reads the file again.
    static void clearCache();

    static int getNumBatteries(WorldData* world, BatteryType grade);
    static int getTotalWorldBatteryPoints(WorldData* world);
    static int getTotalBatteryPoints();
    // Over the first four worlds of the list.
    static int getTotalBatteries(const std::vector<WorldData*>& worlds, BatteryType grade);
    static int getTotalTime(WorldData* world);
    static bool worldIsComplete(WorldData* world);
    // 0 (bronze) up to 132 points, 2 (gold) at 144, 1 (silver) between.
    static int getEndGameLevel();
};

// What the pre-game screen shows about one level: the best time so far and the battery limits of
// its map ("level<index + 1>.tmx").
class LevelInfoRetriever {
public:
    explicit LevelInfoRetriever(int levelIndex);
    int getFullBatteryTime() const { return fullBatteryTime; }
    int getMiddleBatteryTime() const { return middleBatteryTime; }
    int getBestTime() const { return bestTime; }

private:
    int fullBatteryTime = 0;
    int middleBatteryTime = 0;
    int bestTime = 0;
};

}  // namespace ZENTOVALE

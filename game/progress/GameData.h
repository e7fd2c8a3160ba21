#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/play/Battery.h"
#include "platform/base/FileUtils.h"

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
//
// The file is only ever looked for in the writable path, and replaced whole in one step, so a
// crash leaves the old file or the new one. A file that does not parse is kept aside as
// "save.xml.broken" (then ".broken.1" ...) where it is first met, and a fresh file started. One
// that cannot be read at all (no permission, a folder, an I/O error) is left as it is and never
// written over: the game plays on without saving. Each of these, and a failed write, is reported
// on the log channel.
class GameData {
public:
    // "save.xml".
    static const char* const savePath;
    // The cache of results in file order; empty means "not loaded". The entries belong to it.
    static std::vector<std::unique_ptr<SaveData>> save;

    GameData() = delete;

    // The steps of writing save.xml: a temporary file beside it is written, flushed to the disk,
    // then renamed over it. Crash tests set the hook to stop the process at one of them; the game
    // leaves it null.
    using WriteStep = platform::FileUtils::ReplaceStep;
    static void (*writeStepHook)(WriteStep step);

    // In the writable path.
    static bool saveFileExist();
    // At launch: writes an empty save file when there is none (or the one there does not parse).
    static void createSaveFile();
    static float getSaveFileVersion();
    // The cached results, reading the file first when the cache is empty. The pointers stay
    // valid until the next saveGame.
    static std::vector<SaveData*> loadGame();
    // Stores one result (not taken over): appended after the last, replacing a slower one. Only
    // ids from 1 to one past the results saved, and within the catalogue, are taken; a missing
    // file is started afresh. A failed write keeps the old file.
    static void saveGame(SaveData* result);
    // Forgets the cache, so that the next query reads the file again.
    static void clearCache();
    // True once a result (or the fresh file at launch) could not be written in this run.
    static bool saveFailed();
    // A fresh run, for tests.
    static void forgetSaveFailure();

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
// its map, the one the catalogue names for it (the one play opens), and whether that map loads.
class LevelInfoRetriever {
public:
    explicit LevelInfoRetriever(int levelIndex);
    int getFullBatteryTime() const { return fullBatteryTime; }
    int getMiddleBatteryTime() const { return middleBatteryTime; }
    int getBestTime() const { return bestTime; }
    // The catalogue's map name for the level; "" when the catalogue has no such level or no map.
    const std::string& getMapFile() const { return mapFile; }
    bool hasMap() const { return mapLoaded; }

private:
    int fullBatteryTime = 0;
    int middleBatteryTime = 0;
    int bestTime = 0;
    std::string mapFile;
    bool mapLoaded = false;
};

}  // namespace ZENTOVALE

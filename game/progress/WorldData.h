#pragma once

#include <memory>
#include <string>
#include <vector>

namespace ZENTOVALE {

class LevelData;

// The worlds by their position in the catalogue.
enum class WorldEnum : int { EARTH = 0, MOON = 1, MARS = 2, JUPITER = 3 };

// One world of the catalogue; it owns its levels' records.
class WorldData {
public:
    WorldData(int index, std::string name, std::string imageFile, std::string transitionImageFile,
              int batteryPoints, std::string background);
    ~WorldData();
    // A copy would hold the same level pointers and delete them a second time.
    WorldData(const WorldData&) = delete;
    WorldData& operator=(const WorldData&) = delete;

    void addLevelData(std::unique_ptr<LevelData> level);
    std::vector<LevelData*> getLevels() const;
    std::string getName() const { return name; }
    std::string getImgFile() const { return imageFile; }
    std::string getTransitionImgFile() const { return transitionImageFile; }
    std::string getBackgroundPath() const { return background; }
    int getBatteryPoints() const { return batteryPoints; }
    int getIndex() const { return index; }

private:
    int index;
    std::vector<std::unique_ptr<LevelData>> levels;
    std::string name;
    std::string imageFile;
    std::string transitionImageFile;
    int batteryPoints;
    std::string background;
};

}  // namespace ZENTOVALE

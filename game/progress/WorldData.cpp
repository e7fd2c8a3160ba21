#include "game/progress/WorldData.h"

#include "game/levels/LevelData.h"
#include "platform/base/Owners.h"

namespace ZENTOVALE {

WorldData::WorldData(int index, std::string name, std::string imageFile, std::string transitionImageFile,
                     int batteryPoints, std::string background)
    : index(index),
      name(std::move(name)),
      imageFile(std::move(imageFile)),
      transitionImageFile(std::move(transitionImageFile)),
      batteryPoints(batteryPoints),
      background(std::move(background)) {}

WorldData::~WorldData() = default;

void WorldData::addLevelData(std::unique_ptr<LevelData> level) {
    levels.push_back(std::move(level));
}

std::vector<LevelData*> WorldData::getLevels() const {
    return platform::pointersOf(levels);
}

}  // namespace ZENTOVALE

#include "game/progress/WorldData.h"

#include "game/levels/LevelData.h"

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
    std::vector<LevelData*> list;
    list.reserve(levels.size());
    for (const std::unique_ptr<LevelData>& level : levels)
        list.push_back(level.get());
    return list;
}

}  // namespace ZENTOVALE

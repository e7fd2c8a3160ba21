/*
 * Builds one world's record and, when the world goes, deletes the level records handed to it.
 */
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

WorldData::~WorldData() {
    // LevelData is only forward-declared in the header, so the deletes must stand here, where its
    // full type is known.
    for (LevelData* level : levels)
        delete level;
}

}  // namespace ZENTOVALE

#pragma once

#include <string>

#include "platform/scene/Scene.h"

namespace platform {
class Label;
class MenuItem;
class ProgressBar;
class Ref;
class Sprite;
}  // namespace platform

namespace ZENTOVALE {

class WorldData;

// The summary after a world's last level: its battery points, full batteries, total time and the
// way to the next world. One button: on to the flight when the points open the next world (or
// after the last world), otherwise back to the world selection.
class NextPackageScene : public platform::Scene {
public:
    // The target is null after the last world. Autoreleased.
    static NextPackageScene* scene(WorldData* origin, WorldData* target);

    bool init() override;
    void setOriginWorldData(WorldData* world) { originWorldData = world; }
    void setTargetWorldData(WorldData* world) { targetWorldData = world; }
    WorldData* getOriginWorldData() const { return originWorldData; }
    WorldData* getTargetWorldData() const { return targetWorldData; }

    void show();
    void prepareView(int points, int maxPoints, int fullBatteries, int maxBatteries, float percent,
                     int seconds);

    void selectWorldEvent(platform::Ref* sender);
    void transitionPackageSceneEvent(platform::Ref* sender);

    // What the view shows.
    const std::string& getBackgroundName() const { return backgroundName; }
    platform::Sprite* getBackground() const { return background; }
    platform::MenuItem* getButton() const { return button; }
    platform::Label* getPointsLabel() const { return pointsLabel; }
    platform::Label* getTimeLabel() const { return timeLabel; }
    platform::Label* getBatteriesLabel() const { return batteriesLabel; }
    platform::ProgressBar* getProgressBar() const { return progressBar; }

    NextPackageScene() = default;

private:
    WorldData* originWorldData = nullptr;
    WorldData* targetWorldData = nullptr;

    std::string backgroundName;
    platform::Sprite* background = nullptr;
    platform::MenuItem* button = nullptr;
    platform::Label* pointsLabel = nullptr;
    platform::Label* timeLabel = nullptr;
    platform::Label* batteriesLabel = nullptr;
    platform::ProgressBar* progressBar = nullptr;
};

}  // namespace ZENTOVALE

#pragma once

#include <string>

#include "game/play/Battery.h"
#include "platform/base/Types.h"
#include "platform/scene/Scene.h"

namespace platform {
class Label;
class MenuItem;
class Node;
class ProgressBar;
class Ref;
}  // namespace platform

namespace ZENTOVALE {

class LevelInfoRetriever;

// The screen between choosing a level and playing it: the level's title, its best time and the
// three battery limits, while the world's resource package loads behind a progress bar. Once the
// package is in, the bar gives way to play and back. A level whose map does not load says so in
// place of the best time, and its Play stays off.
class GameLoaderScene : public platform::Scene {
public:
    // A new screen (autoreleased) for the level at that index in play order.
    static GameLoaderScene* scene(int levelIndex);

    void initComponents();
    void showBestTime(const LevelInfoRetriever* retriever);
    void createBatteryTime(BatteryType grade, platform::Vec2 position, int seconds);

    // Starts loading the world's package (0.1 s after the entering transition).
    void loadGameScene();
    // Resource-manager listeners: one resource finished, the whole package is in.
    void refreshProgressBar(platform::Ref* sender);
    void showButtons(platform::Ref* sender);

    void playEvent();
    // Back to the same world's level list; nothing until the package is in.
    void backEvent();

    void onEnterTransitionDidFinish() override;

    int getLevelIndex() const { return levelIndex; }
    int getWorld() const;
    platform::Label* getTitle() const { return title; }
    platform::Label* getBestTime() const { return bestTime; }
    // Null for NONE.
    platform::Label* getBatteryTime(BatteryType grade) const;
    platform::ProgressBar* getProgressBar() const { return progressBar; }
    platform::Node* getLoadingGroup() const { return loadingGroup; }
    platform::Node* getButtonGroup() const { return buttonGroup; }
    platform::MenuItem* getPlayButton() const { return playButton; }
    platform::MenuItem* getBackButton() const { return backButton; }
    bool isMapMissing() const { return mapMissing; }

    GameLoaderScene() = default;

private:
    void reportMissingMap(const std::string& mapFile);

    int levelIndex = 0;
    bool mapMissing = false;
    bool loadStarted = false;
    bool buttonsShown = false;
    platform::Label* title = nullptr;
    platform::Label* bestTime = nullptr;
    platform::Label* batteryTimes[3] = {nullptr, nullptr, nullptr};
    platform::Node* loadingGroup = nullptr;
    platform::Node* buttonGroup = nullptr;
    platform::ProgressBar* progressBar = nullptr;
    platform::Node* playLabel = nullptr;
    platform::MenuItem* playButton = nullptr;
    platform::MenuItem* backButton = nullptr;
};

}  // namespace ZENTOVALE

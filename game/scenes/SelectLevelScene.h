#pragma once

#include <vector>

#include "game/layout/Relayout.h"
#include "platform/base/Types.h"
#include "platform/scene/Scene.h"

namespace platform {
class Label;
class Layer;
class Menu;
class MenuItem;
class ProgressBar;
class Ref;
class Slider;
}  // namespace platform

namespace ZENTOVALE {

class SaveData;
class SlideLayer;
class TutorialDialog;
class WorldData;

// One world's twelve levels scattered over a wide background that scrolls sideways, by dragging
// or with the slider at the bottom. Played levels show their battery, the next one is open, the
// rest are locked; a fixed header shows the world's name, points, time and (but in the last
// world) the progress towards the next one. The very first level of the game asks about the
// tutorial first. The back button and the back key return to the world selection.
class SelectLevelScene : public platform::Scene, public Relayout {
public:
    // The scrolling background's width in points.
    static constexpr float BACKGROUND_WIDTH = 1707.0f;
    static constexpr int LEVEL_BUTTONS = 12;
    static constexpr int HEADER_TAG = 1;
    static constexpr int SLIDER_TAG = 1;
    static constexpr int PROGRESS_BAR_TAG = 1;

    // The frame only: return button, back key, slider. createSelectLevelButtons fills it.
    static SelectLevelScene* scene();
    bool init() override;
    void onExit() override;
    // The slider, the header's right-hand displays and the scroll limit follow the visible width;
    // the list keeps its place as far as the new limit allows.
    void layout() override;

    // Once per scene; a null world leaves the frame empty.
    void createSelectLevelButtons(WorldData* world);
    // Scrolls so that the level (its index in the whole game) is in view.
    void setLevelVisible(int level);

    void startLevelEvent(platform::Ref* sender);
    void tutorialDialogBeforeStartLevelEvent(platform::Ref* sender);
    void tutorialYesEvent();
    void tutorialNoEvent();
    // A level index in the whole game, counting from 0.
    void openGameLoaderScene(int level);
    // Back to the world selection on this world; with the tutorial question open it only closes it.
    void returnButtonEvent();
    void controlSlideEvent(platform::Slider* slider, float value);

    // Where button k of a world sits inside the sliding layer.
    static platform::Vec2 levelButtonPosition(int world, int k);

    int getWorldIndex() const { return worldIndex; }
    SlideLayer* getSlideLayer() const { return slideLayer; }
    platform::Layer* getHeaderLayer() const { return headerLayer; }
    platform::Slider* getSlider() const { return slider; }
    platform::Menu* getLevelMenu() const { return levelMenu; }
    platform::MenuItem* getLevelButton(int k) const;
    platform::MenuItem* getReturnButton() const { return returnButton; }
    platform::Label* getWorldNameLabel() const { return worldNameLabel; }
    platform::Label* getPointsLabel() const { return pointsLabel; }
    platform::Label* getTimeLabel() const { return timeLabel; }
    // Null in the last world.
    platform::ProgressBar* getProgressBar() const { return progressBar; }
    platform::Node* getLock() const { return lock; }
    // Null until the tutorial question is first asked.
    TutorialDialog* getTutorialDialog() const { return tutorialDialog; }

    SelectLevelScene() = default;

private:
    platform::MenuItem* createLevelButton(platform::Vec2 position, int k, WorldData* world,
                                          const std::vector<SaveData*>& saves);
    platform::MenuItem* createButtonSelectLevel(platform::Vec2 position, int level, int battery);
    platform::MenuItem* createButtonLockedLevel(platform::Vec2 position);
    void createBackground(platform::Layer* layer, WorldData* world);
    void createReturnButton(platform::Layer* layer);
    void createHeader(WorldData* world, const std::vector<SaveData*>& saves);
    void closeTutorialDialog();
    // The scene has asked for another: no more navigation, no more scrolling.
    void leave();

    int worldIndex = 0;
    platform::Menu* levelMenu = nullptr;
    platform::Layer* headerLayer = nullptr;
    SlideLayer* slideLayer = nullptr;
    platform::Slider* slider = nullptr;
    platform::MenuItem* returnButton = nullptr;
    platform::Label* worldNameLabel = nullptr;
    platform::Label* pointsLabel = nullptr;
    platform::Label* timeLabel = nullptr;
    platform::ProgressBar* progressBar = nullptr;
    platform::Node* lock = nullptr;
    platform::Node* timeDisplay = nullptr;
    platform::Node* progressDisplay = nullptr;
    TutorialDialog* tutorialDialog = nullptr;
    bool leaving = false;
};

}  // namespace ZENTOVALE

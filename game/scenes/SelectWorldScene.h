#pragma once

#include <string>
#include "game/layout/Relayout.h"

#include "platform/scene/Scene.h"

namespace platform {
class Label;
class Menu;
class MenuItem;
class Sprite;
}  // namespace platform

namespace ZENTOVALE {

class WorldData;

// The worlds one at a time on a carousel paged with two arrows. An open world's picture opens its
// level selection; a locked one shows the battery points the player has against those it needs.
// The back button and the back key return to the title menu.
class SelectWorldScene : public platform::Scene, public Relayout {
public:
    // Scale of a world button away from the centre.
    static constexpr float WORLDS_BUTTON_SCALE = 0.6f;
    // Seconds of one slide.
    static constexpr float WORLDS_MOVE_TIME = 0.5f;
    // How far from the centre the waiting buttons sit.
    static constexpr float WORLD_DISPLACEMENT_X = 600.0f;

    // Built, not yet showing a world: the navigation then calls showLastWorld() or show().
    static SelectWorldScene* scene();
    bool init() override;

    // Makes that world the current one at once (kept within the catalogue).
    void show(int index);
    // The open world that comes last in the catalogue; world 0 when none is open.
    void showLastWorld();

    void nextWorldEvent();
    void previousWorldEvent();
    // The current world's level selection.
    void selectWorldEvent();
    // Back to the title menu (also the back key).
    void backEvent();

    // The index-th world button, or null.
    platform::MenuItem* getWorldButton(int index) const;
    bool worldOpened(WorldData* world) const;

    int getCurrentWorld() const { return currentWorld; }
    int getLastWorld() const { return lastWorld; }
    platform::MenuItem* getRightArrow() const { return rightArrow; }
    platform::MenuItem* getLeftArrow() const { return leftArrow; }
    platform::MenuItem* getBackButton() const { return backButton; }
    platform::Sprite* getPageMark() const { return pageMark; }

    SelectWorldScene() = default;

    // The world buttons where show() leaves them for the current world (a slide under way lands
    // at once); the rest keeps to the centre.
    void layout() override;

private:
    void createWorldButtons();
    platform::MenuItem* createWorldButton(WorldData* world);
    platform::MenuItem* createLockedWorldButton(const std::string& name, WorldData* world);
    platform::Label* createBatteriesNeededLabel(int points, WorldData* world);
    void viewArrow();
    void repositionMark();
    // The bulkhead, its arrows in their sockets and the page mark, fitted to the visible width.
    void placeFrame();
    void afterAnimationEvent();
    // Slides the current button out to `outX` and the one at `next` into the centre.
    void slideTo(int next, float outX);

    platform::Menu* worldMenu = nullptr;
    platform::MenuItem* rightArrow = nullptr;
    platform::MenuItem* leftArrow = nullptr;
    platform::MenuItem* backButton = nullptr;
    platform::Sprite* pageMark = nullptr;
    platform::Sprite* wall = nullptr;
    int currentWorld = 0;
    int lastWorld = -1;
    // Set once the scene has asked for another: later taps and keys do nothing.
    bool leaving = false;
};

}  // namespace ZENTOVALE

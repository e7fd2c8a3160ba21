#pragma once

#include "platform/scene/Scene.h"

namespace platform {
class Label;
class MenuItem;
}  // namespace platform

namespace ZENTOVALE {

// Replaces the game when a level is lost: try again, or back to the level list.
class GameOverScene : public platform::Scene {
public:
    // Resumes the director (it may have been paused with the game) and builds the scene.
    static platform::Scene* scene();

    bool init() override;
    // Each leaves the scene; the first of them wins.
    void tryAgainEvent();
    void mainMenuEvent();

    platform::MenuItem* getTryAgainButton() const { return tryAgainButton; }
    // The line saying why the level was lost; null when no reason was recorded.
    platform::Label* getReasonLabel() const { return reasonLabel; }

    GameOverScene() = default;

private:
    platform::MenuItem* tryAgainButton = nullptr;
    platform::Label* reasonLabel = nullptr;
    bool leaving = false;
};

}  // namespace ZENTOVALE

#pragma once

#include "platform/scene/Scene.h"

namespace platform {
class MenuItem;
}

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

    GameOverScene() = default;

private:
    platform::MenuItem* tryAgainButton = nullptr;
    bool leaving = false;
};

}  // namespace ZENTOVALE

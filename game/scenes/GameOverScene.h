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
    void tryAgainEvent();
    void mainMenuEvent();

    GameOverScene() = default;

private:
    platform::MenuItem* tryAgainButton = nullptr;
};

}  // namespace ZENTOVALE

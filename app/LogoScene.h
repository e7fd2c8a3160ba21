#pragma once

#include "platform/scene/Scene.h"

namespace ZENTOVALE {

// The studio's logo: the ship flies in over its light trail while the name fades in.
class LogoScene : public platform::Scene {
public:
    static LogoScene* create();
    bool init() override;

    // Three seconds in: on to the story.
    void callMenuScene();

    LogoScene() = default;
};

}  // namespace ZENTOVALE

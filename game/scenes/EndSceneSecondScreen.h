#pragma once

#include "platform/scene/Layer.h"
#include "platform/scene/Scene.h"

namespace platform {
class Sprite;
}

namespace ZENTOVALE {

// The second ending screen, then the credits 15 s later. Touches and the back key do nothing
// here.
class EndSceneSecondScreen : public platform::Layer {
public:
    static constexpr float SHOW_SECONDS = 15.0f;

    static platform::Scene* scene();
    static EndSceneSecondScreen* create();
    bool init() override;

    // Loads the credits' Earth background (the ending reaches the credits without a loading
    // screen), then the credits.
    void aboutSceneEvent();

    platform::Sprite* getPicture() const { return picture; }

    EndSceneSecondScreen() = default;

private:
    platform::Sprite* picture = nullptr;
};

}  // namespace ZENTOVALE

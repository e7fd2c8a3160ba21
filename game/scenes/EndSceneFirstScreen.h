#pragma once

#include "platform/scene/Layer.h"
#include "platform/scene/Scene.h"

namespace platform {
class Sprite;
}

namespace ZENTOVALE {

// The first screen after the last level: bronze, silver or gold by the battery points earned,
// then the second screen 15 s later. Touches and the back key do nothing here.
class EndSceneFirstScreen : public platform::Layer {
public:
    static constexpr float SHOW_SECONDS = 15.0f;

    static platform::Scene* scene();
    static EndSceneFirstScreen* create();
    bool init() override;

    void secondScreenEvent();

    platform::Sprite* getPicture() const { return picture; }

    EndSceneFirstScreen() = default;

private:
    platform::Sprite* picture = nullptr;
};

}  // namespace ZENTOVALE

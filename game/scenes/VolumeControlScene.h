#pragma once

#include "platform/scene/Scene.h"

namespace platform {
class MenuItem;
class Slider;
class Sprite;
}  // namespace platform

namespace ZENTOVALE {

// The music and effects volumes, each on a slider of 0 to 100 that is heard as it moves. The
// pieces start above the screen and drop into view after a second.
class VolumeControlScene : public platform::Scene {
public:
    static constexpr float DROP_DELAY_SECONDS = 1.0f;
    static constexpr float DROP_SECONDS = 0.5f;
    // How far above its place each piece starts.
    static constexpr float DROP_HEIGHT = 500.0f;

    static VolumeControlScene* create();
    bool init() override;

    // Back to the title menu (also the back key), keeping changed volumes for the next launch.
    void confirmEvent();
    void changeMusicVolumeEvent(float value);
    void changeEffectVolumeEvent(float value);

    platform::Slider* getMusicSlider() const { return musicSlider; }
    platform::Slider* getEffectSlider() const { return effectSlider; }
    platform::MenuItem* getConfirmButton() const { return confirmButton; }
    platform::Sprite* getDisplay() const { return display; }

    VolumeControlScene() = default;

private:
    platform::Slider* musicSlider = nullptr;
    platform::Slider* effectSlider = nullptr;
    platform::MenuItem* confirmButton = nullptr;
    platform::Sprite* display = nullptr;
    bool confirmed = false;
    bool volumesChanged = false;  // saved in settings.xml when the scene is confirmed
};

}  // namespace ZENTOVALE

#pragma once

#include "platform/base/Ref.h"
#include "platform/core/EventDispatcher.h"
#include "platform/scene/Layer.h"

namespace platform {
class Slider;
}

namespace ZENTOVALE {

// A layer that follows horizontal drags between x = 0 and x = -limit width, keeping an attached
// slider in step. It hears every touch before the scene's own listeners and swallows none, so a
// drag that starts on a button scrolls; once a touch has travelled more than 10 points sideways
// it counts as moved, and the owner's buttons ignore its release.
class SlideLayer : public platform::Layer {
public:
    // How far a touch travels sideways before it is a drag rather than a tap.
    static constexpr float MOVE_THRESHOLD = 10.0f;

    static SlideLayer* create();
    bool init() override;
    ~SlideLayer() override;

    // Its value (0 to 100) follows the layer; the owner moves the layer when the slider moves.
    void setControlSlider(platform::Slider* slider) { controlSlider = slider; }
    platform::Slider* getControlSlider() const { return controlSlider; }
    // Never below 0: a window wider than the strip does not scroll.
    void setLimitWidth(float width) { limitWidth = width > 0 ? width : 0; }
    float getLimitWidth() const { return limitWidth; }
    // Clamped to the ends, so that a drag past one stops exactly there.
    void setSlidePositionX(float x);

    // Stops following touches for good (the scene is leaving).
    void removeFromTouchDelegate();
    // Ignores touches while something lies over the layer (a dialog), without forgetting them.
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const;
    bool isListening() const { return touchListener != nullptr; }

    bool isMoved() const { return moved; }

    SlideLayer() = default;

private:
    bool onTouchBegan(platform::Touch* touch);
    void onTouchMoved(platform::Touch* touch);

    platform::Slider* controlSlider = nullptr;  // held by its own parent
    float limitWidth = 0;
    platform::Vec2 startPoint;
    platform::Vec2 lastPoint;
    bool moved = false;
    platform::RefPtr<platform::EventListenerTouchOneByOne> touchListener;
};

}  // namespace ZENTOVALE

#pragma once

#include "game/layout/Relayout.h"
#include "platform/base/Ref.h"
#include "platform/core/EventDispatcher.h"
#include "platform/scene/Label.h"
#include "platform/scene/Layer.h"

namespace ZENTOVALE {

// Darkens a freshly entered level and waits: the first tap anywhere starts the clock and the
// physics. Until then it takes every touch, so nothing of the level reacts.
class StartGameLayer : public platform::LayerColor, public Relayout {
public:
    static constexpr uint8_t OPACITY = 150;

    static StartGameLayer* create();
    bool init() override;
    // The dimming covers the visible area; the prompt stays centred.
    void layout() override;

    // The pulsing "Tap To Continue".
    void createLayer();
    // Pauses the game scene it is in, while the prompt is up.
    void onEnter() override;
    // Starts and resumes play, hides the prompt and stops listening; once.
    void startGame();
    void removeEventListener();

    platform::Label* getPrompt() const { return prompt; }

    StartGameLayer() = default;

private:
    platform::RefPtr<platform::EventListenerTouchOneByOne> touchListener;
    platform::Label* prompt = nullptr;  // a child
    bool started = false;
};

}  // namespace ZENTOVALE

#pragma once

#include "game/scenes/DialogLayer.h"
#include "platform/base/Ref.h"
#include "platform/core/EventDispatcher.h"

namespace ZENTOVALE {

// The title menu's exit question, "CLOSE ZENTOVALE?". The back key opens it (a second one leaves
// it open); "yes" ends the frame loop so that the application shuts down as usual, "no" closes it.
class CloseGameLayer : public DialogLayer {
public:
    static CloseGameLayer* create();
    bool init() override;
    ~CloseGameLayer() override;

    void yesEvent();
    void noEvent();

    void onEnter() override;
    void onExit() override;

    CloseGameLayer() = default;

private:
    void onKeyReleased(platform::KeyCode key);

    // The layer is hidden while it waits for the key, and hidden nodes hear nothing: the key
    // listener has a fixed priority instead, registered while the layer is in the running scene.
    platform::RefPtr<platform::EventListenerKeyboard> keyListener;
};

}  // namespace ZENTOVALE

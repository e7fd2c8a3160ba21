#pragma once

#include <functional>

#include "game/scenes/DialogLayer.h"
#include "platform/base/Ref.h"
#include "platform/core/EventDispatcher.h"

namespace ZENTOVALE {

// The question before the game's first level: "DO YOU WANT" / "TO RUN THE TUTORIAL?". The owner
// wires the yes and no buttons (prepareButtons). The back key, while the question is shown,
// answers neither: it closes the dialog (or runs the owner's back handler) and goes no further.
class TutorialDialog : public DialogLayer {
public:
    static constexpr int TEXT_Z = 2;

    static TutorialDialog* create();
    bool init() override;
    ~TutorialDialog() override;

    // What the back key does while the dialog is shown; close() when none is set.
    void setBackHandler(std::function<void()> handler) { backHandler = std::move(handler); }

    TutorialDialog() = default;

private:
    void onKeyReleased(platform::KeyCode key, platform::Event* event);

    std::function<void()> backHandler;
    platform::RefPtr<platform::EventListenerKeyboard> keyListener;
};

}  // namespace ZENTOVALE

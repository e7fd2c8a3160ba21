#pragma once

#include <functional>

#include "platform/core/EventDispatcher.h"
#include "platform/scene/Layer.h"

namespace ZENTOVALE {

// An invisible layer that runs one action of its owner each time the back key (or backspace) is
// released, whatever else is shown. The owner adds it to its scene; it listens while that scene
// runs.
class BackEventLayer : public platform::Layer {
public:
    static BackEventLayer* create();
    bool init() override;

    // The owner must outlive the layer (it is usually the scene the layer is in).
    template <class Target>
    void setBackEvent(Target* target, void (Target::*action)()) {
        if (!target || !action) {
            backEvent = nullptr;
            return;
        }
        backEvent = [target, action] { (target->*action)(); };
    }
    void setBackEvent(std::function<void()> action) { backEvent = std::move(action); }

    // The platform's back key (escape on the desktop) and backspace.
    static bool isBackKey(platform::KeyCode key) {
        return key == platform::KeyCode::BACK || key == platform::KeyCode::BACKSPACE;
    }

    BackEventLayer() = default;

private:
    void onKeyReleased(platform::KeyCode key);

    std::function<void()> backEvent;
};

}  // namespace ZENTOVALE

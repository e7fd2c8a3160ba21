#pragma once

#include "platform/base/Ref.h"
#include "platform/core/EventDispatcher.h"
#include "platform/scene/Layer.h"
#include "platform/scene/Menu.h"
#include "platform/scene/MenuItem.h"

namespace ZENTOVALE {

// A modal yes/no question: the window dimmed, a panel, a "no" and a "yes" button. While it is
// shown it claims every touch, so nothing underneath reacts; hidden, it stays in its scene.
class DialogLayer : public platform::LayerColor {
public:
    static constexpr int BUTTONS_Z = 2;

    static DialogLayer* create();
    bool init() override;
    ~DialogLayer() override;

    // The two buttons, in a menu above the panel; call once.
    void prepareButtons(platform::MenuItem::Callback yesCallback, platform::MenuItem::Callback noCallback);

    // Shows the dialog and starts taking the touches; showing it again changes nothing.
    void show();
    // Hides it and lets the touches through again.
    void close();
    bool isShown() const { return touchListener != nullptr; }

    platform::Menu* getButtons() const { return buttons; }
    platform::MenuItem* getYesButton() const { return yesButton; }
    platform::MenuItem* getNoButton() const { return noButton; }

    DialogLayer() = default;

private:
    platform::RefPtr<platform::EventListenerTouchOneByOne> touchListener;
    platform::Menu* buttons = nullptr;  // children of the layer
    platform::MenuItem* yesButton = nullptr;
    platform::MenuItem* noButton = nullptr;
};

}  // namespace ZENTOVALE

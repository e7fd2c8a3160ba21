#pragma once

#include <functional>

#include "platform/scene/Node.h"

namespace platform {

// Something a Menu can press: it has a selected look while a finger is on it and calls back when
// released on. Disabled items neither select from touches nor call back.
class MenuItem : public Node {
public:
    // The sender is the item itself.
    using Callback = std::function<void(Ref* sender)>;

    static MenuItem* create();
    static MenuItem* create(Callback callback);
    bool init() override;
    bool initWithCallback(Callback callback);

    void setCallback(Callback callback) { _callback = std::move(callback); }

    // Calls back when enabled. The item (and its menu, scene, ...) may be removed or replaced from
    // inside the callback.
    virtual void activate();
    // The pressed look; the game also calls these from code to show a button held.
    virtual void selected();
    virtual void unselected();
    bool isSelected() const { return _selected; }

    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }

    // The item's bounding box in its parent's space: what a menu hit-tests.
    Rect rect() const { return getBoundingBox(); }

public:
    MenuItem() = default;

protected:
    Callback _callback;
    bool _selected = false;
    bool _enabled = true;
};

}  // namespace platform

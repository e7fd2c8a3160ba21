/*
 * Holds a button's callback with its enabled and selected flags; creation always passes through
 * initWithCallback, and activate runs the callback when a press completes.
 */
#include "platform/scene/MenuItem.h"

#include <utility>

namespace platform {

MenuItem* MenuItem::create() {
    return create(nullptr);
}

MenuItem* MenuItem::create(Callback callback) {
    auto* item = new MenuItem();
    if (item->initWithCallback(std::move(callback))) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

bool MenuItem::init() {
    return initWithCallback(nullptr);
}

bool MenuItem::initWithCallback(Callback callback) {
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    _callback = std::move(callback);
    return true;
}

void MenuItem::activate() {
    // A disabled item, or one created without a callback, ignores the press silently.
    if (!_enabled || !_callback) return;
    // The callback may drop the last reference to this item, or set a new callback: keep both.
    RefPtr<MenuItem> keep(this);
    Callback callback = _callback;
    callback(this);
}

void MenuItem::selected() {
    _selected = true;
}

void MenuItem::unselected() {
    _selected = false;
}

void MenuItem::setEnabled(bool enabled) {
    // Leaves the callback and the selected flag alone, so enabling again restores the button
    // without further setup.
    _enabled = enabled;
}

}  // namespace platform

#pragma once

#include <vector>

#include "platform/scene/Layer.h"
#include "platform/scene/MenuItem.h"

namespace platform {

class Touch;

// A layer of buttons. It sits at (0, 0) and spans the visible area, so its items' positions are
// the layer's. A touch that lands on an enabled, visible item is claimed (and swallowed); that
// item shows selected while the finger is on it, the finger moving onto another item selects
// that one, and the release calls back the item it ends on. Releasing elsewhere, or a cancel,
// calls nothing back. The last finger down on an item is the one followed.
class Menu : public Layer {
public:
    static Menu* create();
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    static Menu* createWithItem(MenuItem* item);
    template <class... More>
    static Menu* create(MenuItem* first, More*... more) {
        return createWithArray(std::vector<MenuItem*>{first, more...});
    }

    bool init() override;
    bool initWithArray(const std::vector<MenuItem*>& items);

    // Items in a column (the first at the top) or a row (the first at the left), centred on
    // the menu's origin, `padding` points apart.
    void alignItemsVertically() { alignItemsVerticallyWithPadding(kDefaultPadding); }
    void alignItemsVerticallyWithPadding(float padding);
    void alignItemsHorizontally() { alignItemsHorizontallyWithPadding(kDefaultPadding); }
    void alignItemsHorizontallyWithPadding(float padding);

    // A disabled menu claims no touch; one being followed is let go without a callback.
    void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }

    void removeChild(Node* child, bool cleanup = true) override;
    void onExit() override;

    static constexpr float kDefaultPadding = 5.0f;

public:
    Menu() = default;

protected:
    // The front-most enabled, visible item under the touch, or null.
    MenuItem* itemForTouch(const Touch* touch);
    // Moves the selection to `item` (null: none).
    void select(MenuItem* item);
    void stopTracking();

    bool onTouchBegan(Touch* touch);
    void onTouchMoved(Touch* touch);
    void onTouchEnded(Touch* touch);
    void onTouchCancelled(Touch* touch);

    bool _enabled = true;
    RefPtr<Touch> _tracked;  // the touch being followed, if any
    RefPtr<MenuItem> _selectedItem;
};

}  // namespace platform

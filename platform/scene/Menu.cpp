/*
 * Arranges buttons and turns a touch into a press on one of them. The listener set up in
 * initWithArray forwards to the four touch handlers: began records the touch to follow, and the
 * others ignore every touch but that one. Selection changes go through select, which pairs
 * selected with unselected, and stopTracking ends a press however it finishes.
 */
#include "platform/scene/Menu.h"

#include <algorithm>

#include "platform/core/Director.h"
#include "platform/core/EventDispatcher.h"
#include "platform/core/Touch.h"

namespace platform {

Menu* Menu::create() {
    return createWithArray({});
}

Menu* Menu::createWithItem(MenuItem* item) {
    return createWithArray({item});
}

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    auto* menu = new Menu();
    if (menu->initWithArray(items)) {
        menu->autorelease();
        return menu;
    }
    delete menu;
    return nullptr;
}

bool Menu::init() {
    return initWithArray({});
}

bool Menu::initWithArray(const std::vector<MenuItem*>& items) {
    if (!Layer::init()) return false;
    setContentSize(Director::getInstance()->getVisibleSize());
    setPosition(Vec2::ZERO);
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    int z = 0;
    for (MenuItem* item : items) {
        // Null entries are skipped without using up a z value. Later items get a higher z and so
        // win a touch where items overlap.
        if (item) addChild(item, z++);
    }

    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* touch, Event*) { return onTouchBegan(touch); };
    listener->onTouchMoved = [this](Touch* touch, Event*) { onTouchMoved(touch); };
    listener->onTouchEnded = [this](Touch* touch, Event*) { onTouchEnded(touch); };
    listener->onTouchCancelled = [this](Touch* touch, Event*) { onTouchCancelled(touch); };
    // The dispatcher keeps the listener; our destructor (through Node's) unregisters it.
    getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

void Menu::alignItemsVerticallyWithPadding(float padding) {
    // Starting at -padding cancels the one padding too many that the loop adds. Heights 20 and 40
    // with padding 10 give 70, so y starts at 35 and the centres land at 25 and -15.
    float height = -padding;
    for (Node* child : _children) {
        height += child->getContentSize().height * child->getScaleY() + padding;
    }
    float y = height / 2;
    for (Node* child : _children) {
        const float h = child->getContentSize().height * child->getScaleY();
        child->setPosition(0, y - h / 2);
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontallyWithPadding(float padding) {
    float width = -padding;
    for (Node* child : _children) {
        width += child->getContentSize().width * child->getScaleX() + padding;
    }
    float x = -width / 2;
    for (Node* child : _children) {
        const float w = child->getContentSize().width * child->getScaleX();
        // Sets the item's centre, which relies on the middle anchor that MenuItem sets up. Widths
        // 20 and 40 with padding 10 give centres at -25 and 15.
        child->setPosition(x + w / 2, 0);
        x += w + padding;
    }
}

void Menu::setEnabled(bool enabled) {
    _enabled = enabled;
    if (!enabled) stopTracking();
}

void Menu::removeChild(Node* child, bool cleanup) {
    // Only removing the selected item ends the press; it is unselected while still a child.
    if (child && _selectedItem && child == _selectedItem.get()) stopTracking();
    Layer::removeChild(child, cleanup);
}

void Menu::onExit() {
    // Leaving the scene may swallow the touch's end: never come back holding a press.
    stopTracking();
    Layer::onExit();
}

MenuItem* Menu::itemForTouch(const Touch* touch) {
    const Vec2 local = convertToNodeSpace(touch->getLocation());
    // The reverse walk finds the front-most item first only if the children are in drawing order,
    // so any pending reordering must be settled before it.
    sortAllChildren();
    for (auto it = _children.rbegin(); it != _children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        if (item->rect().containsPoint(local)) return item;
    }
    return nullptr;
}

void Menu::select(MenuItem* item) {
    // Repeated moves over the same item stop here, so selected() is called once per entry and not
    // on every move.
    if (item == _selectedItem.get()) return;
    if (_selectedItem) _selectedItem->unselected();
    _selectedItem = item;
    if (item) item->selected();
}

void Menu::stopTracking() {
    select(nullptr);
    _tracked = nullptr;
}

bool Menu::onTouchBegan(Touch* touch) {
    if (!_enabled) return false;
    MenuItem* item = itemForTouch(touch);
    // A touch that misses the items returns before _tracked is written, so it cannot disturb a
    // press in progress. One that hits replaces the touch followed, and the earlier finger is then
    // ignored.
    if (!item) return false;
    _tracked = touch;
    select(item);
    return true;
}

void Menu::onTouchMoved(Touch* touch) {
    if (touch != _tracked.get()) return;
    // Moving off the items selects none but keeps following the touch, so sliding back on selects
    // again.
    select(itemForTouch(touch));
}

void Menu::onTouchEnded(Touch* touch) {
    if (touch != _tracked.get()) return;
    // The end may land somewhere the last move did not.
    select(itemForTouch(touch));
    // Taken before stopTracking clears the selection; null when the release is off the items.
    RefPtr<MenuItem> item = _selectedItem;
    // The callback may remove this menu or replace the scene: finish with our own state first
    // and hold on to ourselves until it returns.
    RefPtr<Menu> keep(this);
    stopTracking();
    if (item) item->activate();
}

void Menu::onTouchCancelled(Touch* touch) {
    if (touch != _tracked.get()) return;
    stopTracking();
}

}  // namespace platform

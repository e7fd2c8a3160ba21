#include "game/scenes/DialogLayer.h"

#include "framework/physics/SpriteUtil.h"
#include "framework/services/DefaultMenuItem.h"
#include "game/GameFiles.h"
#include "game/layout/Relayout.h"
#include "platform/core/Director.h"

namespace ZENTOVALE {

using KORVELAB3::DefaultMenuItem;

namespace {
constexpr platform::Color4B kDim{0, 0, 0, 100};
}  // namespace

DialogLayer* DialogLayer::create() {
    return platform::makeAutoreleased<DialogLayer>();
}

bool DialogLayer::init() {
    const platform::Size size = platform::Director::getInstance()->getVisibleSize();
    if (!initWithColor(kDim, size.width, size.height)) return false;
    setVisible(false);
    Anchors::addTo(this)->fill(this);
    if (platform::Sprite* panel = KORVELAB3::SpriteUtil::loadSprite(files::POPUP_YES_NO_BACKGROUND_PNG)) {
        panel->setPosition(size.width / 2 + 10, size.height / 2 + 10);
        addChild(panel, 0);
    }
    return true;
}

DialogLayer::~DialogLayer() {
    if (touchListener) getEventDispatcher().removeEventListener(touchListener.get());
}

void DialogLayer::prepareButtons(platform::MenuItem::Callback yesCallback,
                                 platform::MenuItem::Callback noCallback) {
    // The first menu stays with its callbacks; a repeated call is dropped together with the
    // callbacks it brought, so the buttons are never doubled.
    if (buttons) return;
    const float w = platform::Director::getInstance()->getVisibleSize().width;
    DefaultMenuItem* no = DefaultMenuItem::create(files::POPUP_NO_BUTTON_1_PNG, files::POPUP_NO_BUTTON_2_PNG,
                                                  std::move(noCallback), KORVELAB3::Effect::FXTocLASERlow);
    DefaultMenuItem* yes = DefaultMenuItem::create(files::POPUP_YES_BUTTON_1_PNG,
                                                   files::POPUP_YES_BUTTON_2_PNG, std::move(yesCallback));
    // Both buttons or none: if one cannot be made, buttons stays null and a later call may try
    // again.
    if (!no || !yes) return;
    no->setPosition(w / 2 - 130, 145);
    yes->setPosition(w / 2 + 120, 145);
    buttons = platform::Menu::create(no, yes);
    if (!buttons) return;
    // With the menu at the origin the positions above count from the layer's corner: for a width
    // of 800, "no" stands at x 270 and "yes" at 520.
    buttons->setPosition(0, 0);
    addChild(buttons, BUTTONS_Z);
    noButton = no;
    yesButton = yes;
}

void DialogLayer::show() {
    if (touchListener) return;
    touchListener = platform::EventListenerTouchOneByOne::create();
    touchListener->setSwallowTouches(true);
    // Every touch is ours; the buttons, drawn above the layer, hear theirs first.
    touchListener->onTouchBegan = [](platform::Touch*, platform::Event*) { return true; };
    getEventDispatcher().addEventListenerWithSceneGraphPriority(touchListener.get(), this);
    setVisible(true);
}

void DialogLayer::close() {
    if (touchListener) {
        getEventDispatcher().removeEventListener(touchListener.get());
        // Clearing the reference makes isShown false and lets the next show build a new listener;
        // without it the dialog could not be opened again.
        touchListener = nullptr;
    }
    setVisible(false);
}

}  // namespace ZENTOVALE

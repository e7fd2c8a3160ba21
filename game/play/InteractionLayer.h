#pragma once

#include <box2d/box2d.h>

#include "platform/base/Ref.h"
#include "platform/core/EventDispatcher.h"
#include "platform/scene/Layer.h"
#include "platform/scene/MenuItemImage.h"

namespace KORVELAB3 {
class Element;
class PhElement;
}  // namespace KORVELAB3

namespace ZENTOVALE {

class HookGun;

// The player's finger: drag from the docked hook and let go to fire it like a slingshot, rub the
// screen to reel the rope in, tap twice quickly to switch automatic reeling on or off. On the
// desktop the mouse wheel reels too and Space is the switch. Shows the control icons in the lower
// left corner. Child 5001 of the game scene.
class InteractionLayer : public platform::Layer {
public:
    // A double tap is two touch begins closer than this, in milliseconds.
    static constexpr int DOUBLE_TAP_MS = 300;
    // Finger travel, in metres, that reels in one segment.
    static constexpr float RUB_STEP = 1.0f;
    // Strength per metre of pull, and the most a pull gives.
    static constexpr float FORCE_PER_METRE = 2.5f;
    static constexpr float MAX_FORCE = 10.0f;
    static constexpr float AUTO_RETRACT_INTERVAL = 0.02f;

    static InteractionLayer* create();
    bool init() override;
    ~InteractionLayer() override;

    // The fire icon while docked, the retract icons while the hook is out.
    void setVisibleShootIcon(bool docked);
    KORVELAB3::Element* getRetractIcon() const { return retractIcon.get(); }

    // The stop button follows the game's pause and resume. Disabling also drops a drag in
    // progress, so that a pull begun before a pause or the level's end never fires.
    void enable();
    void disable();
    // While disabled every touch is taken and ignored (the tutorial).
    void enableTouchListener() { touchEnabled = true; }
    void disableTouchListener() { touchEnabled = false; }
    bool isTouchEnabled() const { return touchEnabled; }
    void removeEventListener();
    platform::EventListenerTouchOneByOne* getTouchListener() const { return touchListener.get(); }

    void autoRetractOn();
    void autoRetractOff();
    void autoRetractOnOff();
    void autoRetractEvent();
    bool isAutoRetract() const { return autoRetract; }

    // The body of the first hook fixture under the point (metres), or null.
    b2Body* getBodyByPoint(b2Vec2 point);
    // The engine clock, so that a replay sees the same double taps.
    int getMilliSecond() const;
    // The touch in world metres.
    b2Vec2 calcScreenPoint(platform::Touch* touch) const;

    bool onTouchBegan(platform::Touch* touch, platform::Event* event);
    void onTouchMoved(platform::Touch* touch, platform::Event* event);
    void onTouchEnded(platform::Touch* touch, platform::Event* event);
    // One reel-in step per notch, either way: the rope is never paid out by hand.
    void onWheel(int notches);
    // Space: the double tap's switch.
    void onKeyPressed(platform::KeyCode key);

    // The aim: last direction (metres) and strength, 0 after each shot.
    b2Vec2 getShootDirection() const { return shootDirection; }
    float getForce() const { return force; }
    KORVELAB3::Element* getShootButton() const { return shootButton.get(); }
    KORVELAB3::Element* getRetractButton() const { return retractButton.get(); }
    platform::MenuItemImage* getAutoRetractButton() const { return autoRetractButton; }

    InteractionLayer() = default;

private:
    // The current level's gun, or null.
    static HookGun* hookGun();
    void autoRetractTick();
    void dropDrag();

    platform::MenuItemImage* autoRetractButton = nullptr;
    platform::RefPtr<platform::EventListenerTouchOneByOne> touchListener;
    platform::RefPtr<platform::EventListenerKeyboard> keyListener;
    platform::RefPtr<platform::EventListenerMouseWheel> wheelListener;
    KORVELAB3::PhElement* touchedElement = nullptr;
    b2Vec2 shootDirection{0.0f, 0.0f};
    float force = 0.0f;
    bool autoRetract = false;
    // Far enough back that the first touch is never the second of a double tap.
    int lastTouchTime = -100000;
    b2Vec2 touchStart{0.0f, 0.0f};
    b2Vec2 lastPoint{0.0f, 0.0f};
    float travel = 0.0f;
    platform::RefPtr<KORVELAB3::Element> panel, retractButton, retractIcon, shootButton;
    bool touchEnabled = true;
};

}  // namespace ZENTOVALE

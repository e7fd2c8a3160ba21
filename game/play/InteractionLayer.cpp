#include "game/play/InteractionLayer.h"

#include <algorithm>
#include <cstdlib>

#include "framework/physics/Element.h"
#include "framework/physics/GameMath.h"
#include "framework/physics/PhElement.h"
#include "framework/physics/PhWorld.h"
#include "game/GameFiles.h"
#include "game/levels/Level.h"
#include "game/play/Hook.h"
#include "game/play/HookGun.h"
#include "game/play/HookQueryCallback.h"
#include "game/play/PlayContext.h"
#include "game/play/SpaceShip.h"
#include "platform/core/Director.h"
#include "platform/scene/Menu.h"
#include "platform/scene/Scene.h"

namespace ZENTOVALE {

using KORVELAB3::GameMath;
using KORVELAB3::PhWorld;

namespace {

const char* const kAutoRetractKey = "InteractionLayer::autoRetract";
// Half the side, in metres, of the tiny box that stands for a point in a Box2D query, which takes
// boxes only.
constexpr float kQueryHalfSize = 0.001f;

bool playing() {
    return PlayContext::current() && PlayContext::playing();
}

// An exact zero vector serves as the mark for "not set" in touchStart and lastPoint.
bool isZero(b2Vec2 v) {
    return v.x == 0.0f && v.y == 0.0f;
}

// An icon: the element keeps its sprite, which is drawn in the layer.
platform::RefPtr<KORVELAB3::Element> icon(platform::Layer* layer, const char* image, int z,
                                          platform::Vec2 position) {
    platform::RefPtr<KORVELAB3::Element> element = platform::autoreleased(new KORVELAB3::Element(image));
    if (platform::Sprite* sprite = element->getSprite()) {
        sprite->setPosition(position);
        layer->addChild(sprite, z);
    }
    return element;
}

void setIconVisible(KORVELAB3::Element* element, bool visible) {
    if (element && element->getSprite()) element->getSprite()->setVisible(visible);
}

}  // namespace

InteractionLayer* InteractionLayer::create() {
    return platform::makeAutoreleased<InteractionLayer>();
}

bool InteractionLayer::init() {
    if (!Layer::init()) return false;

    touchListener = platform::EventListenerTouchOneByOne::create();
    touchListener->setSwallowTouches(true);
    touchListener->onTouchBegan = [this](platform::Touch* t, platform::Event* e) {
        return onTouchBegan(t, e);
    };
    touchListener->onTouchMoved = [this](platform::Touch* t, platform::Event* e) { onTouchMoved(t, e); };
    touchListener->onTouchEnded = [this](platform::Touch* t, platform::Event* e) { onTouchEnded(t, e); };
    getEventDispatcher().addEventListenerWithSceneGraphPriority(touchListener.get(), this);
    keyListener = platform::EventListenerKeyboard::create();
    keyListener->onKeyPressed = [this](platform::KeyCode key, platform::Event*) { onKeyPressed(key); };
    getEventDispatcher().addEventListenerWithSceneGraphPriority(keyListener.get(), this);
    wheelListener = platform::EventListenerMouseWheel::create();
    wheelListener->onWheel = [this](int notches, platform::Event*) { onWheel(notches); };
    getEventDispatcher().addEventListenerWithSceneGraphPriority(wheelListener.get(), this);

    panel = icon(this, files::RETRACT_PANEL_PNG, 7, platform::Vec2(0, 0));
    if (panel->getSprite()) panel->getSprite()->setAnchorPoint(platform::Vec2(0, 0));
    shootButton = icon(this, files::SHOOT_BTN_PNG, 8, platform::Vec2(40, 40));
    retractButton = icon(this, files::RETRACT_BTN_PNG, 8, platform::Vec2(40, 40));
    retractIcon = icon(this, files::RING_RETRACT_PNG, 10, platform::Vec2(42, 41));

    autoRetractButton =
        platform::MenuItemImage::create(files::STOP_RETRACT_BTN_PNG, files::STOP_RETRACT_BTN_PNG,
                                        [this](platform::Ref*) { autoRetractEvent(); });
    if (autoRetractButton) {
        autoRetractButton->setPosition(40, 40);
        autoRetractButton->setOpacity(0);
        platform::Menu* menu = platform::Menu::create(autoRetractButton);
        menu->setPosition(0, 0);
        addChild(menu, 9);
    }
    return true;
}

InteractionLayer::~InteractionLayer() {
    // The listener's callbacks capture this layer, so the listener has to leave the dispatcher
    // before the layer is gone.
    removeEventListener();
}

HookGun* InteractionLayer::hookGun() {
    PlayContext* play = PlayContext::current();
    if (!play) return nullptr;
    Level* level = play->getCurrentLevel();
    SpaceShip* ship = level ? level->getSpaceship() : nullptr;
    return ship ? ship->getHookGun() : nullptr;
}

// --- icons and switches -------------------------------------------------------------------------

void InteractionLayer::setVisibleShootIcon(bool docked) {
    setIconVisible(shootButton.get(), docked);
    setIconVisible(retractButton.get(), !docked);
    setIconVisible(retractIcon.get(), !docked);
}

void InteractionLayer::enable() {
    if (autoRetractButton) autoRetractButton->setEnabled(true);
}

void InteractionLayer::disable() {
    if (autoRetractButton) autoRetractButton->setEnabled(false);
    dropDrag();
}

void InteractionLayer::dropDrag() {
    if (touchedElement) {
        if (HookGun* gun = hookGun()) {
            if (Hook* hook = gun->getHook()) hook->setArrowVisible(false);
        }
    }
    // Zeroing touchStart keeps a finger that is still down from building up a new pull, since
    // onTouchMoved aims only from a nonzero start. Zeroing force keeps the touch end from firing.
    touchedElement = nullptr;
    touchStart.SetZero();
    force = 0.0f;
}

void InteractionLayer::removeEventListener() {
    for (platform::EventListener* listener : std::initializer_list<platform::EventListener*>{
             touchListener.get(), keyListener.get(), wheelListener.get()}) {
        if (listener) getEventDispatcher().removeEventListener(listener);
    }
    touchListener = nullptr;
    keyListener = nullptr;
    wheelListener = nullptr;
}

// --- automatic reeling --------------------------------------------------------------------------

void InteractionLayer::autoRetractOn() {
    if (autoRetractButton) autoRetractButton->setOpacity(255);
    // An interval of 0.02 seconds asks for up to 50 reel-in steps a second. The key lets
    // autoRetractOff() cancel exactly this schedule.
    schedule([this](float) { autoRetractTick(); }, AUTO_RETRACT_INTERVAL, kAutoRetractKey);
    autoRetract = true;
}

void InteractionLayer::autoRetractOff() {
    if (autoRetractButton) autoRetractButton->setOpacity(0);
    unschedule(kAutoRetractKey);
    autoRetract = false;
}

void InteractionLayer::autoRetractOnOff() {
    HookGun* gun = hookGun();
    // With no gun, or with the hook docked, there is nothing to reel in, so the switch goes to off
    // whatever its state was.
    if (autoRetract || !gun || gun->wasRetract()) {
        autoRetractOff();
    } else {
        autoRetractOn();
    }
}

void InteractionLayer::autoRetractEvent() {
    autoRetractOnOff();
}

void InteractionLayer::autoRetractTick() {
    // A pause skips the step but keeps the schedule, so reeling carries on by itself afterwards.
    if (!playing() || platform::Director::getInstance()->isPaused()) return;
    HookGun* gun = hookGun();
    if (!gun) return;
    // The pay-out threshold is raised before each step, so that the gun is less ready to add rope
    // while it is being reeled in.
    gun->maxForce();
    gun->retractRope();
    if (gun->wasRetract()) autoRetractOff();
}

// --- geometry -----------------------------------------------------------------------------------

b2Body* InteractionLayer::getBodyByPoint(b2Vec2 point) {
    PlayContext* play = PlayContext::current();
    if (!play || !play->getWorld()) return nullptr;
    HookQueryCallback callback(point);
    b2AABB box;
    box.lowerBound = point - b2Vec2(kQueryHalfSize, kQueryHalfSize);
    box.upperBound = point + b2Vec2(kQueryHalfSize, kQueryHalfSize);
    play->getWorld()->getB2World()->QueryAABB(&callback, box);
    b2Fixture* fixture = callback.getFixture();
    return fixture ? fixture->GetBody() : nullptr;
}

int InteractionLayer::getMilliSecond() const {
    return static_cast<int>(platform::Director::getInstance()->getClockMillis());
}

b2Vec2 InteractionLayer::calcScreenPoint(platform::Touch* touch) const {
    // The physics layer's points are the world's: it moves when the window's width changes.
    const platform::Scene* scene = getScene();
    const platform::Node* world = scene ? scene->getChildByTag(PlayContext::PHYSICS_LAYER_TAG) : nullptr;
    if (!world) world = scene;
    const platform::Vec2 p = world ? world->convertToNodeSpace(touch->getLocation()) : touch->getLocation();
    return b2Vec2(p.x / PhWorld::POINTS_PER_METRE, p.y / PhWorld::POINTS_PER_METRE);
}

// --- touches ------------------------------------------------------------------------------------

bool InteractionLayer::onTouchBegan(platform::Touch* touch, platform::Event*) {
    if (!touchEnabled) return true;
    // Each touch measures its rubbing afresh; the jump from where the last touch ended is no rub.
    lastPoint.SetZero();
    travel = 0.0f;
    if (playing()) {
        if (HookGun* gun = hookGun()) gun->maxForce();
        const int now = getMilliSecond();
        // Touch begins at 1000 and 1250 ms are 250 apart and switch reeling. A third at 1450 is
        // measured from 1250 and switches it back. Grabbing the docked hook returns before
        // lastTouchTime is set, so such a touch does not count as a first tap.
        if (now - lastTouchTime < DOUBLE_TAP_MS) autoRetractOnOff();

        const b2Vec2 p = calcScreenPoint(touch);
        if (b2Body* body = getBodyByPoint(p)) {
            touchedElement = KORVELAB3::PhElement::elementOf(body);
            if (touchedElement && touchedElement->getType() == KORVELAB3::Type::HOOK) {
                auto* hook = static_cast<Hook*>(touchedElement);
                if (hook->isConnectedWithHookGun()) {
                    // The pull is measured from the hook's body position, not from where the
                    // finger landed in the large sensor disc.
                    touchStart = body->GetPosition();
                    hook->setArrowVisible(true);
                    return true;
                }
                // A hook that is out cannot be dragged; the touch goes on as a possible tap or
                // rub.
                touchedElement = nullptr;
            }
        }
    }
    touchStart.SetZero();
    lastTouchTime = getMilliSecond();
    return true;
}

void InteractionLayer::onTouchMoved(platform::Touch* touch, platform::Event*) {
    if (!touchEnabled || !playing()) return;
    HookGun* gun = hookGun();
    const b2Vec2 p = calcScreenPoint(touch);

    if (!isZero(touchStart) && gun && gun->wasRetract()) {
        // A slingshot: the hook flies away from where the finger pulls.
        const b2Vec2 d = touchStart - p;
        gun->setHookGunAngle(d);
        shootDirection = d;
        // A pull of 2 metres gives a strength of 5; from 4 metres on it stays at 10.
        force = std::min(d.Length() * FORCE_PER_METRE, MAX_FORCE);
        if (Hook* hook = gun->getHook()) {
            // Green and blue share g, so the arrow's colour lies between white at 255 and pure red
            // at 0.
            const auto g = static_cast<uint8_t>(255.0f - GameMath::rangeTransform(force, MAX_FORCE, 255.0f));
            hook->setArrowColor(platform::Color3B(255, g, g));
            hook->setArrowScale(GameMath::rangeTransform(force, MAX_FORCE, 0.2f) + 1.0f);
        }
    }

    // The first move only sets the starting point and adds no distance.
    if (isZero(lastPoint)) lastPoint = p;
    travel += GameMath::distance(p, lastPoint);
    lastPoint = p;
    // Travel is path length, so rubbing back and forth counts. Three moves of 0.4 metres reach 1.2
    // and reel in one segment; the extra 0.2 is dropped. A single long move also gives just one
    // step.
    if (travel > RUB_STEP) {
        travel = 0.0f;
        if (gun && !gun->wasRetract()) {
            // Rubbing by hand takes over from automatic reeling, which is switched off before the
            // step.
            autoRetractOff();
            gun->retractRope();
        }
    }
}

void InteractionLayer::onTouchEnded(platform::Touch*, platform::Event*) {
    if (!touchEnabled) return;
    HookGun* gun = hookGun();
    // The threshold drops before the shot, so the rope can be paid out as soon as the hook flies.
    // It drops on any touch end handled here, fired or not.
    if (gun) gun->minForce();
    // With force still at zero, as after a tap without a pull, nothing is fired.
    if (touchedElement && force > 0.0f && touchedElement->getType() == KORVELAB3::Type::HOOK && gun &&
        playing()) {
        gun->shoot(shootDirection, force);
        force = 0.0f;
    }
    if (gun) {
        if (Hook* hook = gun->getHook()) hook->setArrowVisible(false);
    }
    touchedElement = nullptr;
}

// --- the desktop's wheel and keys ---------------------------------------------------------------

void InteractionLayer::onWheel(int notches) {
    if (!touchEnabled || !playing()) return;
    HookGun* gun = hookGun();
    if (!gun || gun->wasRetract()) return;
    autoRetractOff();
    // A pull holds the rope as a finger on the screen does; the next finger lifted lets it go.
    gun->maxForce();
    for (int i = std::abs(notches); i > 0 && !gun->wasRetract(); --i)
        gun->retractRope();
}

void InteractionLayer::onKeyPressed(platform::KeyCode key) {
    if (key != platform::KeyCode::AUTO_REEL || !touchEnabled || !playing()) return;
    autoRetractOnOff();
}

}  // namespace ZENTOVALE

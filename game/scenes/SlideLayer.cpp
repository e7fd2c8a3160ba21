#include "game/scenes/SlideLayer.h"

#include <cmath>

#include "platform/scene/Slider.h"

namespace ZENTOVALE {

namespace {
// Before the scene's own listeners (the buttons and the slider).
constexpr int kTouchPriority = -1;
}  // namespace

SlideLayer* SlideLayer::create() {
    return platform::makeAutoreleased<SlideLayer>();
}

bool SlideLayer::init() {
    if (!Layer::init()) return false;
    touchListener = platform::EventListenerTouchOneByOne::create();
    touchListener->setSwallowTouches(false);
    touchListener->onTouchBegan = [this](platform::Touch* touch, platform::Event*) {
        return onTouchBegan(touch);
    };
    touchListener->onTouchMoved = [this](platform::Touch* touch, platform::Event*) { onTouchMoved(touch); };
    touchListener->onTouchEnded = [](platform::Touch*, platform::Event*) {};
    getEventDispatcher().addEventListenerWithFixedPriority(touchListener.get(), kTouchPriority);
    return true;
}

SlideLayer::~SlideLayer() {
    // A fixed-priority listener outlives any scene: it must not call a layer that is gone.
    removeFromTouchDelegate();
}

void SlideLayer::removeFromTouchDelegate() {
    if (!touchListener) return;
    getEventDispatcher().removeEventListener(touchListener.get());
    touchListener = nullptr;
}

void SlideLayer::setTouchEnabled(bool enabled) {
    if (touchListener) touchListener->setEnabled(enabled);
}

bool SlideLayer::isTouchEnabled() const {
    return touchListener && touchListener->isEnabled();
}

bool SlideLayer::onTouchBegan(platform::Touch* touch) {
    startPoint = lastPoint = touch->getLocation();
    moved = false;
    return true;
}

void SlideLayer::onTouchMoved(platform::Touch* touch) {
    const platform::Vec2 p = touch->getLocation();
    setSlidePositionX(getPositionX() + (p.x - lastPoint.x));
    lastPoint = p;
    if (std::fabs(p.x - startPoint.x) > MOVE_THRESHOLD) moved = true;
}

void SlideLayer::setSlidePositionX(float x) {
    if (x > 0) x = 0;
    if (x < -limitWidth) x = -limitWidth;
    if (controlSlider && limitWidth > 0) controlSlider->setValue(std::fabs(x) / limitWidth * 100);
    // After the slider, whose owner may move the layer too: the layer lands where it was asked.
    setPositionX(x);
}

}  // namespace ZENTOVALE

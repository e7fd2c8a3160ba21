#include "game/scenes/BackEventLayer.h"

namespace ZENTOVALE {

BackEventLayer* BackEventLayer::create() {
    return platform::makeAutoreleased<BackEventLayer>();
}

bool BackEventLayer::init() {
    if (!Layer::init()) return false;
    auto* listener = platform::EventListenerKeyboard::create();
    listener->onKeyReleased = [this](platform::KeyCode key, platform::Event*) { onKeyReleased(key); };
    // Tied to this layer: it hears keys only while the layer's scene is the one running.
    getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

void BackEventLayer::onKeyReleased(platform::KeyCode key) {
    if (!isBackKey(key) || !backEvent) return;
    // The action may replace the scene and with it this layer: run a copy.
    const std::function<void()> action = backEvent;
    action();
}

}  // namespace ZENTOVALE

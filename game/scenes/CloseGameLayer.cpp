/*
 * Adds a question and two buttons to the dialog it inherits, then waits, hidden, for the back key
 * to be released. The key listener is built once in init and joins the dispatcher in onEnter and
 * leaves it in onExit, so it follows the layer's time in the scene. The answers go to the
 * director, which ends the loop, or back to the hidden waiting state.
 */
#include "game/scenes/CloseGameLayer.h"

#include "game/GameFiles.h"
#include "game/scenes/BackEventLayer.h"
#include "platform/core/Director.h"
#include "platform/scene/Label.h"

namespace ZENTOVALE {

namespace {
constexpr int kTextZ = 2;
constexpr int kKeyPriority = 1;
}  // namespace

CloseGameLayer* CloseGameLayer::create() {
    return platform::makeAutoreleased<CloseGameLayer>();
}

bool CloseGameLayer::init() {
    if (!DialogLayer::init()) return false;
    platform::Director* director = platform::Director::getInstance();
    const platform::Size size = director->getVisibleSize();
    if (platform::Label* question =
            platform::Label::createWithBMFont(files::YANONE_KAFFEESATZ_BOLD_1_FNT, "CLOSE ZENTOVALE?")) {
        question->setScale(director->getContentScaleFactor() * 0.5f);
        question->setPosition(size.width / 2, 255);
        addChild(question, kTextZ);
    }
    keyListener = platform::EventListenerKeyboard::create();
    // The callback holds a bare this, so the listener must leave the dispatcher before the layer
    // dies; the destructor removes it too, for a layer that goes without a last onExit.
    keyListener->onKeyReleased = [this](platform::KeyCode key, platform::Event*) { onKeyReleased(key); };
    prepareButtons([this](platform::Ref*) { yesEvent(); }, [this](platform::Ref*) { noEvent(); });
    return true;
}

CloseGameLayer::~CloseGameLayer() {
    if (keyListener) getEventDispatcher().removeEventListener(keyListener.get());
}

void CloseGameLayer::onEnter() {
    DialogLayer::onEnter();
    if (keyListener) getEventDispatcher().addEventListenerWithFixedPriority(keyListener.get(), kKeyPriority);
}

void CloseGameLayer::onExit() {
    // The listener is taken out but the object is kept, so a later onEnter can register the same
    // one again.
    if (keyListener) getEventDispatcher().removeEventListener(keyListener.get());
    DialogLayer::onExit();
}

void CloseGameLayer::onKeyReleased(platform::KeyCode key) {
    if (!BackEventLayer::isBackKey(key) || !isRunning()) return;
    show();
}

void CloseGameLayer::yesEvent() {
    // The frame loop ends after this frame and the application shuts down the usual way (the
    // save file and the audio are closed there); nothing is cut short here.
    platform::Director::getInstance()->end();
}

void CloseGameLayer::noEvent() {
    close();
}

}  // namespace ZENTOVALE

/*
 * Adds two lines of text and a keyboard listener to the base dialog and answers the back key. A
 * released back key reaches onKeyReleased, which consumes it and then runs the owner's handler or,
 * with none set, close(). The listener's callback holds a plain pointer to the dialog, so the
 * destructor takes it out of the dispatcher.
 */
#include "game/tutorial/TutorialDialog.h"

#include "game/GameFiles.h"
#include "game/scenes/BackEventLayer.h"
#include "platform/core/Director.h"
#include "platform/scene/Label.h"

namespace ZENTOVALE {

TutorialDialog* TutorialDialog::create() {
    return platform::makeAutoreleased<TutorialDialog>();
}

bool TutorialDialog::init() {
    if (!DialogLayer::init()) return false;
    platform::Director* director = platform::Director::getInstance();
    const float w = director->getVisibleSize().width;
    const float scale = director->getContentScaleFactor() * 0.5f;
    struct Line {
        const char* text;
        float y;
    };
    for (const Line& line : {Line{"DO YOU WANT", 280}, Line{"TO RUN THE TUTORIAL?", 235}}) {
        platform::Label* label =
            platform::Label::createWithBMFont(files::YANONE_KAFFEESATZ_BOLD_1_FNT, line.text);
        // A label that cannot be made is left out; the other line and the key handling still work.
        if (!label) continue;
        label->setScale(scale);
        label->setPosition(w / 2, line.y);
        addChild(label, TEXT_Z);
    }

    keyListener = platform::EventListenerKeyboard::create();
    keyListener->onKeyReleased = [this](platform::KeyCode key, platform::Event* event) {
        onKeyReleased(key, event);
    };
    // Tied to the layer: while it is hidden it hears nothing.
    getEventDispatcher().addEventListenerWithSceneGraphPriority(keyListener.get(), this);
    return true;
}

TutorialDialog::~TutorialDialog() {
    if (keyListener) getEventDispatcher().removeEventListener(keyListener.get());
}

void TutorialDialog::onKeyReleased(platform::KeyCode key, platform::Event* event) {
    // Other keys, and a back key while the dialog is not shown, are left to the other listeners.
    if (!BackEventLayer::isBackKey(key) || !isShown()) return;
    // The key is the dialog's: the screen's own back action must not also run.
    if (event) event->stopPropagation();
    if (backHandler) {
        // Runs a copy: the handler may set another one or drop the dialog, which would destroy the
        // stored function while it is running.
        const std::function<void()> handler = backHandler;
        handler();
    } else {
        close();
    }
}

}  // namespace ZENTOVALE

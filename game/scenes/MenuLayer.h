#pragma once

#include "game/layout/Relayout.h"
#include "game/play/PlayEvents.h"
#include "platform/base/Ref.h"
#include "platform/scene/Layer.h"
#include "platform/scene/Menu.h"
#include "platform/scene/MenuItem.h"

namespace KORVELAB3 {
class Element;
}

namespace ZENTOVALE {

// The pause menu: a pause button in the top left corner that slides a window with three
// buttons (level list, resume, restart) down into view, and slides it away again on resume.
// Nothing answers while the window slides. A snapped rope or a cleared level turns the pause
// button off: play is over.
class MenuLayer : public platform::Layer, public Relayout, public PlayEvents {
public:
    static constexpr float SLIDE_SECONDS = 0.8f;

    static MenuLayer* create();
    bool init() override;
    ~MenuLayer() override;
    // The window stays centred on the level, open or closed.
    void layout() override;

    // Pauses with the window sliding in, or slides it out and resumes; only while the game is
    // paused or playing and no slide is under way.
    void pauseOrResumeEvent();
    bool checkIfCanPauseOrResume() const { return canPauseOrResume; }

    void enablePauseButton();
    void disablePauseButton();
    void ropeSnapped() override { disablePauseButton(); }
    void levelCleared() override { disablePauseButton(); }
    void enableInGameMenuButtons();
    void disableInGameMenuButtons();
    // The window shown and the pause button off, or the reverse.
    void showInGameMenuButtons();
    void hideInGameMenuButtons();

    // Leave for the level list, or play the level again; the first of them wins.
    void selectLevelEvent();
    void restartEvent();

    platform::MenuItem* getPauseButton() const { return pauseButton; }
    KORVELAB3::Element* getPauseWindow() const { return pauseWindow.get(); }
    // The window's sprite, which slides.
    platform::Node* getWindow() const { return window; }
    platform::MenuItem* getLevelListButton() const { return levelListButton; }
    platform::MenuItem* getResumeButton() const { return resumeButton; }
    platform::MenuItem* getRestartButton() const { return restartButton; }

    MenuLayer() = default;

private:
    void afterPauseEvent();
    void resumeEvent();

    platform::MenuItem* pauseButton = nullptr;  // in a menu on this layer
    platform::RefPtr<KORVELAB3::Element> pauseWindow;
    platform::Node* window = nullptr;               // a child: the element's sprite
    platform::MenuItem* levelListButton = nullptr;  // in a menu on the window
    platform::MenuItem* resumeButton = nullptr;
    platform::MenuItem* restartButton = nullptr;
    bool canPauseOrResume = true;
    bool leaving = false;
};

}  // namespace ZENTOVALE

#pragma once

#include "game/play/GameTime.h"
#include "game/play/PlayEvents.h"
#include "game/tutorial/TutorialLayer.h"
#include "platform/base/Ref.h"

namespace ZENTOVALE {

// The tutorial's state machine. The game tells it what the player does (shots, dockings, grips,
// deaths, the last rescue); its own one-second clock opens the first boards two seconds after the
// tutorial level was prepared and declares a miss five seconds after a shot that neither gripped
// nor docked. Each step pauses the game under the overlay until its last screen is dismissed.
//
// One instance at a time, made on first use. Ending the tutorial forgets it, so the next level
// asks a fresh one; the old one stays a child of its game scene until the scene goes away.
class TutorialManager : public GameTime {
public:
    static constexpr int LAYER_Z = 20;
    // Whole seconds on the clock.
    static constexpr float START_DELAY = 1.0f;
    static constexpr float MISS_DELAY = 4.0f;

    // Where the end board leads: 0 the main menu, 1 the first level's pre-game screen.
    static int tutorialNextScene;

    static TutorialManager* getInstance();
    // What the tutorial hears of play: each event goes to the instance in charge at that moment.
    static PlayEvents& listener();

    // The level loader, on a map marked "tutorial".
    void prepareTutorialMode();
    bool isTutorialLevel() const { return tutorialLevel; }
    void shootHook();
    void hookRetracted();
    void hitHookInAstronaut();
    void noHitHookInAstronaut();
    void updateTime(float seconds) override;
    void startTutorial();
    void showTutorialStep(TutorialStep step);
    void endTutorial();
    void gameOver();
    void stopTutorial();

    float getCurrentTime() const { return currentTime; }
    float getShotTime() const { return shotTime; }
    float getStartTime() const { return startTime; }
    bool isHitShown() const { return hitShown; }
    TutorialLayer* getTutorialLayer() const { return tutorialLayer.get(); }

    TutorialManager() = default;

private:
    float currentTime = 0;
    float shotTime = -1;
    float startTime = -1;
    bool tutorialLevel = false;
    bool hitShown = false;
    platform::RefPtr<TutorialLayer> tutorialLayer;
};

}  // namespace ZENTOVALE

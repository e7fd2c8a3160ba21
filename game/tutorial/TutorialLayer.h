#pragma once

#include "platform/base/Ref.h"
#include "platform/core/EventDispatcher.h"
#include "platform/scene/Layer.h"
#include "platform/scene/Sprite.h"

namespace platform {
class MenuItemImage;
}

namespace ZENTOVALE {

// What the tutorial overlay can show, each a run of screens that ends on its last one.
enum class TutorialStep : int {
    START_TUTORIAL = 0,            // two boards, then the launch-hook hint
    HIT_HOOK_IN_ASTRONAUT = 1,     // three boards, then the retrieve-hook hint
    NO_HIT_HOOK_IN_ASTRONAUT = 2,  // two boards, then the retrieve-hook hint
    GAME_OVER = 3,                 // one board; its next button restarts the tutorial
    END_TUTORIAL = 4,              // one board; its next button leaves the tutorial
};

// The dimmed overlay of the tutorial: a picture board with a character, a blinking arrow, an
// animated hand and a next button. While it is in the scene it takes every touch, so only the
// next button works; the game behind it is paused by the manager.
class TutorialLayer : public platform::LayerColor {
public:
    static constexpr uint8_t OPACITY = 150;
    static constexpr int MENU_Z = 2;
    static constexpr int BOX_ARROW_Z = 50;

    static TutorialLayer* create();
    bool init() override;
    ~TutorialLayer() override;

    // A step starts at its first screen.
    void setStep(TutorialStep newStep);
    TutorialStep getStep() const { return step; }
    // The screen of the current step at the screen count, which then moves on; past the last
    // screen nothing changes.
    void nextStep();
    // The next button: leave the tutorial, restart it, show the next screen, or give the game back.
    void nextEvent();

    void loadStep(const char* board, const char* character, bool withArrow);
    void endStep();
    void clearSprites();

    void showStartTutorial1();
    void showStartTutorial2();
    void showHitMonkey1();
    void showHitMonkey2();
    void showHitMonkey3();
    void showNoHitMonkey1();
    void showNoHitMonkey2();
    void showEndTutorial();
    void showGameOver();
    // A hand that pulls the docked hook back, over and over.
    void showLaunchHookStep();
    // The two ways of reeling in: an arrow bobbing over the reel button and a hand rubbing circles.
    void showRetrieveHookStep();

    int getScreenCount() const { return screenCount; }
    bool isLastScreen() const { return lastScreen; }
    bool isEnd() const { return end; }
    bool isGameOver() const { return gameOver; }
    platform::Sprite* getBoard() const { return board.get(); }
    platform::Sprite* getCharacter() const { return character.get(); }
    platform::Sprite* getBoxArrow() const { return boxArrow.get(); }
    platform::Sprite* getHand() const { return hand.get(); }
    platform::Sprite* getHintArrow() const { return hintArrow.get(); }
    platform::MenuItemImage* getNextButton() const { return nextButton; }
    platform::EventListenerTouchOneByOne* getTouchListener() const { return touchListener.get(); }

    void onEnter() override;
    void onExit() override;

    TutorialLayer() = default;

private:
    // Added to the overlay, or null when the picture is missing.
    platform::Sprite* addSprite(const char* name, platform::Vec2 position, int z = 0);
    void removeEventListener();

    TutorialStep step = TutorialStep::START_TUTORIAL;
    int screenCount = 0;
    bool lastScreen = false;
    bool end = false;
    bool gameOver = false;
    platform::RefPtr<platform::EventListenerTouchOneByOne> touchListener;
    platform::RefPtr<platform::Sprite> board, character, boxArrow, hand, hintArrow;
    platform::MenuItemImage* nextButton = nullptr;  // in a child menu
};

}  // namespace ZENTOVALE

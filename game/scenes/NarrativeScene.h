#pragma once

#include "platform/scene/Scene.h"

namespace platform {
class MenuItem;
}

namespace ZENTOVALE {

// The story after the logo: eight pictures, one every 6.7 s, each fading in over the last, to
// the story's own music; then the title menu. The skip button goes there at once.
class NarrativeScene : public platform::Scene {
public:
    static constexpr int PAGE_COUNT = 8;
    static constexpr float PAGE_SECONDS = 6.7f;
    static constexpr float FADE_IN_SECONDS = 1.2f;

    static NarrativeScene* create();
    bool init() override;
    // The story starts when the scene comes on screen, not when it is built.
    void onEnter() override;

    // Music, then the pages and the hand-over to the menu.
    void runNarrative();
    void nextStep();
    void endNarrative();

    int getPictureCounter() const { return pictureCounter; }
    platform::MenuItem* getSkipButton() const { return skipButton; }

    NarrativeScene() = default;

private:
    int pictureCounter = 0;
    platform::MenuItem* skipButton = nullptr;
    bool started = false;
    bool ended = false;
};

}  // namespace ZENTOVALE

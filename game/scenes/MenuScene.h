#pragma once

#include "platform/scene/Scene.h"

namespace platform {
class Layer;
class MenuItem;
class MenuItemImage;
}  // namespace platform

namespace ZENTOVALE {

// The title menu: start, tutorial, settings and credits; the back key asks whether to quit.
// The platform bridge recognises it by its tag.
class MenuScene : public platform::Scene {
public:
    static constexpr int TAG = 333;

    // Whether the player is signed in to the games service; followed from the platform bridge
    // whichever scene is running.
    static bool isGooglePlusConnected;
    // The games-service button, shown selected while signed in. No button is built for it, so it
    // stays null; the look follows the flag should one ever be set.
    static platform::MenuItemImage* googleButton;

    // Also takes the sign-in state over from the bridge and follows its changes.
    static MenuScene* scene();

    bool init() override;

    void startGameEvent();
    void tutorialEvent();
    void configEvent();
    void aboutEvent();
    // Reachable from no button (there is no games-service button).
    void googleEvent();
    void showAchievementsEvent();

    // The plain layer holding the picture and the buttons.
    platform::Layer* getContentLayer() const { return content; }
    platform::MenuItem* getStartButton() const { return startButton; }
    platform::MenuItem* getTutorialButton() const { return tutorialButton; }
    platform::MenuItem* getConfigButton() const { return configButton; }
    platform::MenuItem* getAboutButton() const { return aboutButton; }

    MenuScene() = default;

private:
    static void followSignIn(bool signedIn);

    platform::Layer* content = nullptr;
    platform::MenuItem* startButton = nullptr;
    platform::MenuItem* tutorialButton = nullptr;
    platform::MenuItem* configButton = nullptr;
    platform::MenuItem* aboutButton = nullptr;
};

}  // namespace ZENTOVALE

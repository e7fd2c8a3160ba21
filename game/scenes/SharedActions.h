#pragma once

namespace platform {
class Scene;
}

namespace ZENTOVALE {

// How one scene gives way to the next.
enum class TransitionType : int {
    FADE = 0,              // out to black, the new scene fades in
    FADE_BOTTOM_LEFT = 1,  // the old scene vanishes in tiles towards the bottom-left corner
    CROSS_FADE = 2,        // the two scenes cross-fade
};

// Every change of screen. Each scene's music, builder and transition are its row of the scene
// table (SceneTable.h), which the operations named after scenes go through. Main thread only.
class SharedActions {
public:
    SharedActions() = delete;

    // Any other transition value replaces nothing; the purge drops every texture and sprite
    // frame nothing uses any more, after the switch.
    static void changeScene(TransitionType type, float duration, platform::Scene* scene, bool purge);
    // FADE, 1 s, purge.
    static void changeScene(platform::Scene* scene);
    // FADE, 1 s.
    static void changeScene(platform::Scene* scene, bool purge);

    static void playTitleScreenMusicIfNotPlaying();
    static void playLobbyMusicIfNotPlaying();

    static void mainMenuScene();
    static void aboutScene();
    static void volumeControlScene();
    static void narrativeScene();
    static void selectWorldScene();
    static void selectWorldScene(int world);
    static void selectLevelScene(int world);
    static void selectLevelScene(int level, int world);
    static void gameLoaderScene(int level);
    // A new game scene playing the catalogue level at that index.
    static void gameScene(int level);
    static void tutorialGameScene();
    static void nextPackageScene(int world);
    static void nextPackageScene(int world, int nextWorld);
    static void transitionPackageScene(int world);
    static void transitionPackageScene(int world, int other);
    static void endSceneFirstScreen();
    static void endSceneSecondScreen();
    // Once per lost level: a second call finds STATUS_GAME_OVER and does nothing.
    static void gameOverScene();

    // A new game scene on the same level (or the same loose map), shown at once without a fade.
    static void restartGame();
    static void restartTutorial();
    static void nextLevel();

    // The game scene, if any; with the flag also the music and every effect.
    static void pause(bool withSound);
    static void resume();
};

}  // namespace ZENTOVALE

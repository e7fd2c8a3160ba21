#include "game/scenes/SharedActions.h"

#include "framework/services/SoundManager.h"
#include "game/levels/LevelManager.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/SceneTable.h"
#include "platform/core/Director.h"
#include "platform/core/Transition.h"

namespace ZENTOVALE {

using KORVELAB3::Music;
using KORVELAB3::SoundManager;

namespace {

// As the game scene's row switches to it.
constexpr float kFadeSeconds = 1.0f;

}  // namespace

// --- switching ----------------------------------------------------------------------------------

void SharedActions::changeScene(TransitionType type, float duration, platform::Scene* scene, bool purge) {
    platform::Director* director = platform::Director::getInstance();
    platform::Scene* transition = nullptr;
    // A null scene leaves the transition null, as does a type outside the three cases. The running
    // scene then stays, though a requested purge still happens.
    if (scene) {
        switch (type) {
            case TransitionType::FADE:
                transition = platform::TransitionFade::create(duration, scene);
                break;
            case TransitionType::FADE_BOTTOM_LEFT:
                transition = platform::TransitionFadeBL::create(duration, scene);
                break;
            case TransitionType::CROSS_FADE:
                transition = platform::TransitionCrossFade::create(duration, scene);
                break;
        }
    }
    if (transition) director->replaceScene(transition);
    // Comes after the replacement, when the new scene is already built: the textures it holds are
    // in use by now and survive the purge.
    if (purge) director->purgeUnusedTextures();
}

void SharedActions::changeScene(platform::Scene* scene) {
    changeScene(TransitionType::FADE, kFadeSeconds, scene, true);
}

void SharedActions::changeScene(platform::Scene* scene, bool purge) {
    changeScene(TransitionType::FADE, kFadeSeconds, scene, purge);
}

// --- music --------------------------------------------------------------------------------------

void SharedActions::playTitleScreenMusicIfNotPlaying() {
    // The menu and the about screen share this track; the check lets it play on between them
    // instead of starting over.
    if (!SoundManager::isThisMusicPlaying(Music::TITLE_SCREEN))
        SoundManager::playMusic(Music::TITLE_SCREEN, true);
}

void SharedActions::playLobbyMusicIfNotPlaying() {
    if (!SoundManager::isThisMusicPlaying(Music::LOBBY_RADIO))
        SoundManager::playMusic(Music::LOBBY_RADIO, true);
}

// --- through the scene table --------------------------------------------------------------------

void SharedActions::mainMenuScene() {
    showScene(SceneIdentifier::MENU_SCENE);
}

void SharedActions::aboutScene() {
    showScene(SceneIdentifier::ABOUT_SCENE);
}

void SharedActions::volumeControlScene() {
    showScene(SceneIdentifier::VOLUME_CONTROL_SCENE);
}

void SharedActions::narrativeScene() {
    showScene(SceneIdentifier::NARRATIVE_SCENE);
}

void SharedActions::selectWorldScene() {
    showScene(SceneIdentifier::SELECT_WORLD_SCENE);
}

void SharedActions::selectWorldScene(int world) {
    showScene(SceneIdentifier::SELECT_WORLD_SCENE, {world});
}

void SharedActions::selectLevelScene(int world) {
    showScene(SceneIdentifier::SELECT_LEVEL_SCENE, {world});
}

void SharedActions::selectLevelScene(int level, int world) {
    showScene(SceneIdentifier::SELECT_LEVEL_SCENE, {level, world});
}

void SharedActions::gameLoaderScene(int level) {
    showScene(SceneIdentifier::GAME_LOADER_SCENE, {level});
}

void SharedActions::nextPackageScene(int world) {
    showScene(SceneIdentifier::NEXT_PACKAGE_SCENE, {world});
}

void SharedActions::nextPackageScene(int world, int nextWorld) {
    showScene(SceneIdentifier::NEXT_PACKAGE_SCENE, {world, nextWorld});
}

void SharedActions::transitionPackageScene(int world) {
    showScene(SceneIdentifier::TRANSITION_PACKAGE_SCENE, {world});
}

void SharedActions::transitionPackageScene(int world, int other) {
    showScene(SceneIdentifier::TRANSITION_PACKAGE_SCENE, {world, other});
}

void SharedActions::endSceneFirstScreen() {
    showScene(SceneIdentifier::END_SCENE);
}

void SharedActions::endSceneSecondScreen() {
    showScene(SceneIdentifier::END_SECOND_SCREEN_SCENE);
}

void SharedActions::gameScene(int level) {
    showScene(SceneIdentifier::GAME_SCENE, {level});
}

void SharedActions::tutorialGameScene() {
    showScene(SceneIdentifier::TUTORIAL_GAME_SCENE);
}

void SharedActions::gameOverScene() {
    showScene(SceneIdentifier::GAME_OVER_SCENE);
}

// --- the same play again ------------------------------------------------------------------------

void SharedActions::restartGame() {
    GameScene* scene = freshGameScene();
    if (!scene) return;
    // A retry is wanted at once: no fade, straight to the level's start prompt.
    platform::Director::getInstance()->replaceScene(scene);
    scene->getLevelManager()->loadCurrentLevel();
    SoundManager::stopAllEffects();
    SoundManager::playMusic(Music::MAIN_THEME, true);
    resume();
}

void SharedActions::restartTutorial() {
    GameScene* scene = freshGameScene();
    if (!scene) return;
    changeScene(TransitionType::FADE, kFadeSeconds, scene, false);
    loadTutorialLevel(scene);
    SoundManager::stopAllEffects();
    SoundManager::playMusic(Music::MAIN_THEME, true);
    resume();
}

void SharedActions::nextLevel() {
    GameScene* scene = freshGameScene();
    if (!scene) return;
    changeScene(TransitionType::FADE, kFadeSeconds, scene, false);
    scene->getLevelManager()->loadCurrentLevel();
}

void SharedActions::pause(bool withSound) {
    if (GameScene::gameScene) GameScene::gameScene->pause();
    // Without the flag only the game scene is paused, and the sound plays on.
    if (!withSound) return;
    SoundManager::pauseMusic();
    SoundManager::pauseAllEffects();
}

void SharedActions::resume() {
    if (GameScene::gameScene) GameScene::gameScene->resume();
    // There is no flag on this side: music and effects are resumed even after pause(false).
    SoundManager::resumeMusic();
    SoundManager::resumeAllEffects();
}

}  // namespace ZENTOVALE

#include "game/scenes/SharedActions.h"

#include "framework/services/ResourceManager.h"
#include "framework/services/SoundManager.h"
#include "game/GameFiles.h"
#include "game/levels/Level.h"
#include "game/levels/LevelManager.h"
#include "game/play/GameScene.h"
#include "game/scenes/GameOverScene.h"
#include "platform/core/Director.h"
#include "platform/core/Transition.h"

namespace ZENTOVALE {

using KORVELAB3::Music;
using KORVELAB3::SoundManager;

namespace {

constexpr float kFadeSeconds = 1.0f;
constexpr float kGameOverFadeSeconds = 2.5f;

// A game scene of its own: whatever scene was current stops being so first.
GameScene* newGameScene() {
    GameScene::resetGameScene();
    return GameScene::scene();
}

void loadTutorialLevel(GameScene* scene) {
    LevelManager::setCurrentLevel(-1);
    scene->getLevelManager()->loadLevel(
        new Level(0, files::LEVEL_TUTORIAL_TMX, scene->getWorld(), scene->getScoreMechanism()));
}

}  // namespace

// --- switching ----------------------------------------------------------------------------------

void SharedActions::changeScene(TransitionType type, float duration, platform::Scene* scene, bool purge) {
    platform::Director* director = platform::Director::getInstance();
    platform::Scene* transition = nullptr;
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
    if (!SoundManager::isThisMusicPlaying(Music::TITLE_SCREEN))
        SoundManager::playMusic(Music::TITLE_SCREEN, true);
}

void SharedActions::playLobbyMusicIfNotPlaying() {
    if (!SoundManager::isThisMusicPlaying(Music::LOBBY_RADIO))
        SoundManager::playMusic(Music::LOBBY_RADIO, true);
}

// --- the front end ------------------------------------------------------------------------------
// These scenes join with the front end; each keeps its music rule meanwhile.

void SharedActions::mainMenuScene() {
    playTitleScreenMusicIfNotPlaying();
}

void SharedActions::aboutScene() {
    playTitleScreenMusicIfNotPlaying();
}

void SharedActions::volumeControlScene() {}

void SharedActions::narrativeScene() {}

void SharedActions::selectWorldScene() {
    playLobbyMusicIfNotPlaying();
}

void SharedActions::selectWorldScene(int /*world*/) {
    playLobbyMusicIfNotPlaying();
}

void SharedActions::selectLevelScene(int world) {
    selectLevelScene(0, world);
}

void SharedActions::selectLevelScene(int /*level*/, int /*world*/) {
    playLobbyMusicIfNotPlaying();
}

void SharedActions::gameLoaderScene(int level) {
    // Until the pre-game screen loads the world's package in front of the level, the level starts
    // at once with its world's pictures.
    KORVELAB3::ResourceManager::getManager()->loadResourcePackageNow(
        files::worldResourcesPackage(level / LevelManager::LEVELS_PER_WORLD));
    gameScene(level);
}

void SharedActions::nextPackageScene(int /*world*/) {
    // The end of the last world: the ending follows the world summary.
}

void SharedActions::nextPackageScene(int /*world*/, int /*nextWorld*/) {
    // Until the world summary and the flight exist, the next world's first level follows.
    gameLoaderScene(LevelManager::getCurrentLevelIndex());
}

void SharedActions::transitionPackageScene(int /*world*/) {}

void SharedActions::transitionPackageScene(int /*world*/, int /*other*/) {}

void SharedActions::endSceneFirstScreen() {}

void SharedActions::endSceneSecondScreen() {}

// --- play ---------------------------------------------------------------------------------------

void SharedActions::gameScene(int level) {
    SoundManager::playMusic(Music::MAIN_THEME, true);
    GameScene* scene = newGameScene();
    if (!scene) return;
    changeScene(TransitionType::FADE, kFadeSeconds, scene, false);
    LevelManager::setCurrentLevel(level);
    scene->getLevelManager()->loadCurrentLevel();
}

void SharedActions::tutorialGameScene() {
    SoundManager::playMusic(Music::MAIN_THEME, true);
    GameScene* scene = newGameScene();
    if (!scene) return;
    changeScene(TransitionType::FADE, kFadeSeconds, scene, false);
    loadTutorialLevel(scene);
}

void SharedActions::gameOverScene() {
    if (GameScene::status == GameStatus::STATUS_GAME_OVER) return;
    SoundManager::stopAllEffects();
    SoundManager::playMusic(Music::GAME_OVER, false);
    if (GameScene::gameScene) GameScene::gameScene->pause(GameStatus::STATUS_GAME_OVER);
    changeScene(TransitionType::CROSS_FADE, kGameOverFadeSeconds, GameOverScene::scene(), false);
    GameScene::resetGameScene();
    platform::Director::getInstance()->resume();
}

void SharedActions::restartGame() {
    GameScene* scene = newGameScene();
    if (!scene) return;
    changeScene(TransitionType::FADE, kFadeSeconds, scene, false);
    scene->getLevelManager()->loadCurrentLevel();
    SoundManager::stopAllEffects();
    SoundManager::playMusic(Music::MAIN_THEME, true);
    resume();
}

void SharedActions::restartTutorial() {
    GameScene* scene = newGameScene();
    if (!scene) return;
    changeScene(TransitionType::FADE, kFadeSeconds, scene, false);
    loadTutorialLevel(scene);
    SoundManager::stopAllEffects();
    SoundManager::playMusic(Music::MAIN_THEME, true);
    resume();
}

void SharedActions::nextLevel() {
    GameScene* scene = newGameScene();
    if (!scene) return;
    changeScene(TransitionType::FADE, kFadeSeconds, scene, false);
    scene->getLevelManager()->loadCurrentLevel();
}

void SharedActions::pause(bool withSound) {
    if (GameScene::gameScene) GameScene::gameScene->pause();
    if (!withSound) return;
    SoundManager::pauseMusic();
    SoundManager::pauseAllEffects();
}

void SharedActions::resume() {
    if (GameScene::gameScene) GameScene::gameScene->resume();
    SoundManager::resumeMusic();
    SoundManager::resumeAllEffects();
}

}  // namespace ZENTOVALE

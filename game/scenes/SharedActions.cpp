#include "game/scenes/SharedActions.h"

#include "framework/services/ResourceManager.h"
#include "framework/services/SoundManager.h"
#include "game/GameFiles.h"
#include "game/levels/Level.h"
#include "game/levels/LevelManager.h"
#include "game/play/GameScene.h"
#include "game/progress/WorldDataManager.h"
#include "game/scenes/AboutScene.h"
#include "game/scenes/EndSceneFirstScreen.h"
#include "game/scenes/EndSceneSecondScreen.h"
#include "game/scenes/GameLoaderScene.h"
#include "game/scenes/GameOverScene.h"
#include "game/scenes/MenuScene.h"
#include "game/scenes/NarrativeScene.h"
#include "game/scenes/NextPackageScene.h"
#include "game/scenes/SelectLevelScene.h"
#include "game/scenes/SelectWorldScene.h"
#include "game/scenes/TransitionPackageScene.h"
#include "game/scenes/VolumeControlScene.h"
#include "platform/core/Director.h"
#include "platform/core/Transition.h"
#include "platform/render/SpriteFrameCache.h"

namespace ZENTOVALE {

using KORVELAB3::Music;
using KORVELAB3::SoundManager;

namespace {

constexpr float kFadeSeconds = 1.0f;
constexpr float kGameOverFadeSeconds = 2.5f;
constexpr float kAboutFadeSeconds = 2.0f;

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

void SharedActions::mainMenuScene() {
    playTitleScreenMusicIfNotPlaying();
    changeScene(TransitionType::FADE, kFadeSeconds, MenuScene::scene(), false);
}

void SharedActions::aboutScene() {
    playTitleScreenMusicIfNotPlaying();
    changeScene(TransitionType::FADE_BOTTOM_LEFT, kAboutFadeSeconds, AboutScene::scene(), true);
}

void SharedActions::volumeControlScene() {
    changeScene(TransitionType::FADE, kFadeSeconds, VolumeControlScene::create(), true);
}

void SharedActions::narrativeScene() {
    // The story starts its own music.
    changeScene(TransitionType::FADE, kFadeSeconds, NarrativeScene::create(), true);
}

void SharedActions::selectWorldScene() {
    playLobbyMusicIfNotPlaying();
    SelectWorldScene* scene = SelectWorldScene::scene();
    if (!scene) return;
    scene->showLastWorld();
    changeScene(TransitionType::FADE, kFadeSeconds, scene, false);
}

void SharedActions::selectWorldScene(int world) {
    playLobbyMusicIfNotPlaying();
    SelectWorldScene* scene = SelectWorldScene::scene();
    if (!scene) return;
    scene->show(world);
    changeScene(TransitionType::FADE, kFadeSeconds, scene, false);
}

void SharedActions::selectLevelScene(int world) {
    selectLevelScene(0, world);
}

void SharedActions::selectLevelScene(int level, int world) {
    playLobbyMusicIfNotPlaying();
    SelectLevelScene* scene = SelectLevelScene::scene();
    if (!scene) return;
    scene->createSelectLevelButtons(WorldDataManager::getManager()->getWorldByIndex(world));
    scene->setLevelVisible(level);
    changeScene(TransitionType::FADE, kFadeSeconds, scene, false);
}

void SharedActions::gameLoaderScene(int level) {
    playLobbyMusicIfNotPlaying();
    // The level selection, the flight and the tutorial bring the screen's pictures along; any
    // other way in (a level started on its own, then the next one) loads them here.
    if (!platform::SpriteFrameCache::getInstance().getSpriteFrameByName(files::GAME_LOADER_PLAY_1_PNG))
        KORVELAB3::ResourceManager::getManager()->loadResourcePackageNow(files::GAME_LOADER_SCENE_PACKAGE);
    changeScene(TransitionType::FADE, kFadeSeconds, GameLoaderScene::scene(level), true);
}

void SharedActions::nextPackageScene(int world) {
    WorldData* origin = WorldDataManager::getManager()->getWorldByIndex(world);
    changeScene(TransitionType::FADE, kFadeSeconds, NextPackageScene::scene(origin, nullptr), true);
}

void SharedActions::nextPackageScene(int world, int nextWorld) {
    WorldDataManager* worlds = WorldDataManager::getManager();
    NextPackageScene* scene =
        NextPackageScene::scene(worlds->getWorldByIndex(world), worlds->getWorldByIndex(nextWorld));
    changeScene(TransitionType::FADE, kFadeSeconds, scene, true);
}

void SharedActions::transitionPackageScene(int world) {
    WorldData* origin = WorldDataManager::getManager()->getWorldByIndex(world);
    changeScene(TransitionType::FADE, kFadeSeconds, TransitionPackageScene::scene(origin, nullptr), true);
}

void SharedActions::transitionPackageScene(int world, int other) {
    WorldDataManager* worlds = WorldDataManager::getManager();
    TransitionPackageScene* scene =
        TransitionPackageScene::scene(worlds->getWorldByIndex(world), worlds->getWorldByIndex(other));
    changeScene(TransitionType::FADE, kFadeSeconds, scene, true);
}

void SharedActions::endSceneFirstScreen() {
    changeScene(TransitionType::FADE, kFadeSeconds, EndSceneFirstScreen::scene(), true);
}

void SharedActions::endSceneSecondScreen() {
    changeScene(TransitionType::FADE, kFadeSeconds, EndSceneSecondScreen::scene(), true);
}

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
    // A retry is wanted at once: no fade, straight to the level's start prompt.
    platform::Director::getInstance()->replaceScene(scene);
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

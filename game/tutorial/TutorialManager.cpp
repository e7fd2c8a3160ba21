#include "game/tutorial/TutorialManager.h"

#include "game/play/GameScene.h"

namespace ZENTOVALE {

int TutorialManager::tutorialNextScene = 0;

namespace {

// Held with one reference of its own; a plain pointer, so nothing is torn down at exit.
TutorialManager* g_instance = nullptr;

}  // namespace

TutorialManager* TutorialManager::getInstance() {
    // A tutorial whose game scene went away without its end (the scene was replaced) must not
    // make the next level a tutorial, nor keep its first-grip flag.
    if (g_instance && g_instance->tutorialLevel &&
        (!GameScene::gameScene || g_instance->getParent() != GameScene::gameScene))
        g_instance->stopTutorial();
    if (!g_instance) {
        g_instance = new TutorialManager();
        g_instance->init();
    }
    return g_instance;
}

// --- events from the game ---------------------------------------------------------------------

void TutorialManager::prepareTutorialMode() {
    GameScene* scene = GameScene::gameScene;
    // Without a game scene there is nothing to guide.
    if (!scene) return;
    // In the scene, so that the clock counts its frames.
    if (!getParent()) scene->addChild(this);
    // Made earlier, the instance may have counted frames under an engine that is gone since.
    scheduleUpdate();
    scene->disableInteractionLayer();
    start();
    tutorialLevel = true;
    startTime = currentTime;
}

void TutorialManager::shootHook() {
    if (tutorialLevel) shotTime = currentTime;
}

void TutorialManager::hookRetracted() {
    if (tutorialLevel) shotTime = -1;
}

void TutorialManager::hitHookInAstronaut() {
    if (!tutorialLevel) return;
    // Every grip settles the shot, not only the first: a later shot that grips and is still out
    // five seconds on is no miss.
    shotTime = -1;
    if (hitShown) return;
    hitShown = true;
    showTutorialStep(TutorialStep::HIT_HOOK_IN_ASTRONAUT);
}

void TutorialManager::noHitHookInAstronaut() {
    shotTime = -1;
    showTutorialStep(TutorialStep::NO_HIT_HOOK_IN_ASTRONAUT);
}

void TutorialManager::updateTime(float seconds) {
    currentTime = seconds;
    if (shotTime > 0 && seconds - shotTime > MISS_DELAY) {
        shotTime = -1;
        noHitHookInAstronaut();
    }
    if (startTime >= 0 && seconds - startTime > START_DELAY) {
        startTime = -1;
        startTutorial();
    }
}

// --- steps ------------------------------------------------------------------------------------

void TutorialManager::startTutorial() {
    if (GameScene* scene = GameScene::gameScene) scene->enableInteractionLayer();
    showTutorialStep(TutorialStep::START_TUTORIAL);
}

void TutorialManager::showTutorialStep(TutorialStep step) {
    GameScene* scene = GameScene::gameScene;
    if (!scene) return;
    // A death before the first boards still needs an overlay for its own board.
    if (!tutorialLayer) tutorialLayer = TutorialLayer::create();
    if (!tutorialLayer) return;
    scene->pause();
    if (!tutorialLayer->getParent()) scene->addChild(tutorialLayer.get(), LAYER_Z);
    tutorialLayer->setStep(step);
    tutorialLayer->nextStep();
}

void TutorialManager::endTutorial() {
    if (!tutorialLevel) return;
    // Forgetting the instance may drop the last hold on it.
    platform::RefPtr<TutorialManager> self(this);
    stopTutorial();
    showTutorialStep(TutorialStep::END_TUTORIAL);
}

void TutorialManager::gameOver() {
    platform::RefPtr<TutorialManager> self(this);
    stopTutorial();
    showTutorialStep(TutorialStep::GAME_OVER);
}

void TutorialManager::stopTutorial() {
    tutorialLevel = false;
    stop();
    if (g_instance == this) {
        g_instance = nullptr;
        release();
    }
}

}  // namespace ZENTOVALE

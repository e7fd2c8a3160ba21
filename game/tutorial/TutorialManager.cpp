#include "game/tutorial/TutorialManager.h"

#include <utility>

#include "game/scenes/GameScene.h"

namespace ZENTOVALE {

int TutorialManager::tutorialNextScene = 0;

namespace {

// The instance's one reference. The holder is never destroyed, so nothing is torn down at exit.
platform::RefPtr<TutorialManager>& instance() {
    static auto* held = new platform::RefPtr<TutorialManager>();
    return *held;
}

// A loss or the last rescue in the tutorial's level is the tutorial's to answer; elsewhere the
// game scene answers it. The scene hears first and lets these pass in the tutorial.
class Listener final : public PlayEvents {
public:
    void tutorialMapLoaded() override { TutorialManager::getInstance()->prepareTutorialMode(); }
    void shotFired() override { TutorialManager::getInstance()->shootHook(); }
    void hookDocked() override { TutorialManager::getInstance()->hookRetracted(); }
    void hookGripped() override { TutorialManager::getInstance()->hitHookInAstronaut(); }
    void ropeSnapped() override { lost(); }
    void astronautDied(LossReason /*reason*/) override { lost(); }
    void levelCleared() override {
        if (TutorialManager* tutorial = TutorialManager::getInstance(); tutorial->isTutorialLevel())
            tutorial->endTutorial();
    }

private:
    static void lost() {
        if (TutorialManager* tutorial = TutorialManager::getInstance(); tutorial->isTutorialLevel())
            tutorial->gameOver();
    }
};

}  // namespace

PlayEvents& TutorialManager::listener() {
    static Listener ear;
    return ear;
}

TutorialManager* TutorialManager::getInstance() {
    // A tutorial whose game scene went away without its end (the scene was replaced) must not
    // make the next level a tutorial, nor keep its first-grip flag.
    platform::RefPtr<TutorialManager>& held = instance();
    if (held && held->tutorialLevel && (!GameScene::gameScene || held->getParent() != GameScene::gameScene))
        held->stopTutorial();
    if (!held) {
        held = platform::makeRef<TutorialManager>();
        held->init();
    }
    return held.get();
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
    if (instance() == this) {
        // Forgotten first, then the hold goes (perhaps the last one on this instance: nothing follows).
        const platform::RefPtr<TutorialManager> last = std::move(instance());
    }
}

}  // namespace ZENTOVALE

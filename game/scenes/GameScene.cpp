#include "game/scenes/GameScene.h"

#include <vector>

#include "debug/B2DebugDrawLayer.h"
#include "debug/PhDebugLayer.h"
#include "framework/physics/Element.h"
#include "framework/physics/GameConfig.h"
#include "framework/physics/GameMath.h"
#include "framework/physics/PhWorld.h"
#include "framework/services/AchievementManager.h"
#include "framework/services/SoundManager.h"
#include "game/levels/Ground.h"
#include "game/levels/Level.h"
#include "game/levels/LevelManager.h"
#include "game/levels/PackageLevel.h"
#include "game/play/InteractionLayer.h"
#include "game/play/PlayGuides.h"
#include "game/play/ScoreMechanism.h"
#include "game/play/SpaceShip.h"
#include "game/scenes/BackEventLayer.h"
#include "game/scenes/Background.h"
#include "game/scenes/LoadingScene.h"
#include "game/scenes/MenuLayer.h"
#include "game/scenes/NextLevelLayer.h"
#include "game/scenes/SharedActions.h"
#include "game/scenes/StartGameLayer.h"
#include "game/tutorial/TutorialManager.h"
#include "platform/actions/Actions.h"
#include "platform/core/Director.h"

namespace ZENTOVALE {

using KORVELAB3::PhWorld;

GameScene* GameScene::gameScene = nullptr;
GameStatus& GameScene::status = PlayContext::status;
LossReason GameScene::lossReason = LossReason::UNKNOWN;
bool GameScene::mouseDebug = false;
bool GameScene::drawDebug = false;

namespace {

const char* const kUpdateKey = "GameScene::updateGame";
constexpr float kDebugRatio = 32.0f;
constexpr int kDebugDrawMode = 1;
constexpr int kDebugDrawZ = 999999;
constexpr int kMenuZ = 2;
constexpr int kNextLevelZ = 3;
constexpr int kBackKeyZ = 5;
constexpr int kStartGameZ = 5;
// Above the level's background and scenery, below the rope; the markers above the level.
constexpr int kTrailZ = 1;
constexpr int kMarkersZ = 0;
// Below everything a level puts on the physics layer.
constexpr int kBackgroundZ = 0;

// The physics world asks the running game scene's drag layer about the drag joint.
KORVELAB3::PhDebugJointOwner* debugJointOwner() {
    if (!GameScene::gameScene) return nullptr;
    return dynamic_cast<KORVELAB3::PhDebugLayer*>(GameScene::gameScene->getLayer(GameScene::PH_DEBUG_LAYER));
}

// Play objects find the scene they play in: the current one, whatever set it.
PlayContext* currentPlay() {
    return GameScene::gameScene;
}

}  // namespace

// --- creation and teardown ----------------------------------------------------------------------

GameScene* GameScene::scene() {
    if (gameScene) return gameScene;
    gameScene = platform::makeAutoreleased<GameScene>();
    return gameScene;
}

GameScene::GameScene() = default;

bool GameScene::init() {
    mouseDebug = KORVELAB3::GameConfig::isMouseDebug();
    drawDebug = KORVELAB3::GameConfig::isDrawDebug();
    platform::Director::getInstance()->resume();
    PlayContext::setSource(&currentPlay);
    playEvents.subscribe(this);
    playEvents.subscribe(&TutorialManager::listener());
    createLayers();
    initGame();
    debug();
    KORVELAB3::AchievementManager::unlock(KORVELAB3::Acvt::START_GAME);
    return Scene::init();
}

void GameScene::createLayers() {
    builtOffset = KORVELAB3::GameMath::getScreenOffSet();
    physicsLayer = platform::Layer::create();
    addChild(physicsLayer, 0, PHYSICS_LAYER);
    if (ShotTrail* trail = ShotTrail::create()) physicsLayer->addChild(trail, kTrailZ);
    if (OffScreenMarkers* markers = OffScreenMarkers::create(this)) addChild(markers, kMarkersZ);
    interactionLayer = InteractionLayer::create();
    addChild(interactionLayer, 1, INTERACTION_LAYER);
    if (NextLevelLayer* nextLevel = NextLevelLayer::create())
        addChild(nextLevel, kNextLevelZ, NEXT_LEVEL_LAYER);
}

void GameScene::initGame() {
    KORVELAB3::GameMath::newRandomSeed();
    world = std::make_unique<PhWorld>(b2Vec2(0.0f, 0.0f), physicsLayer);
    setVisibleShootIcon(true);

    ground = platform::makeRef<Ground>();
    world->setGround(ground.get());

    scoreMechanism = platform::makeRef<ScoreMechanism>(physicsLayer);
    levelManager = std::make_unique<LevelManager>(world.get(), scoreMechanism.get());
    scoreMechanism->stop();

    // A new scene is not playing yet. Left as it was, the status of the scene before would reach
    // into this one's load step (rope snaps, level completion).
    status = GameStatus::STATUS_PAUSED;
    lossReason = LossReason::UNKNOWN;
}

void GameScene::debug() {
    PhWorld::setDebugJointProvider(&debugJointOwner);
    if (drawDebug) {
        if (auto* layer =
                KORVELAB3::B2DebugDrawLayer::create(world->getB2World(), kDebugRatio, kDebugDrawMode))
            addChild(layer, kDebugDrawZ, B2_DEBUG_DRAW_LAYER);
    }
    if (mouseDebug) {
        if (auto* layer = KORVELAB3::PhDebugLayer::create()) {
            layer->addIgnoreType(KORVELAB3::Type::HOOK);
            layer->setPhWorld(world.get());
            addChild(layer, 2, PH_DEBUG_LAYER);
        }
    }
}

GameScene::~GameScene() {
    if (gameScene == this) gameScene = nullptr;
    teardown();
}

void GameScene::teardown() {
    if (!world) return;
    stopAllActions();
    unscheduleAllCallbacks();

    // A drag joint still held by the debug layer goes first, while its bodies exist.
    if (auto* drag = dynamic_cast<KORVELAB3::PhDebugLayer*>(getLayer(PH_DEBUG_LAYER))) {
        if (b2MouseJoint* joint = drag->getMouseJoint()) {
            world->getB2World()->DestroyJoint(joint);
            drag->setMouseJointToNull();
        }
        drag->setPhWorld(nullptr);
    }
    if (auto* outline = getLayer(B2_DEBUG_DRAW_LAYER)) outline->removeFromParentAndCleanup(true);
    // The level manager, the elements and the world go with the members, in their declared order.
}

void GameScene::recordLoss(LossReason reason) {
    if (lossReason == LossReason::UNKNOWN) lossReason = reason;
}

void GameScene::resetGameScene() {
    if (!gameScene) return;
    if (gameScene->interactionLayer) gameScene->interactionLayer->removeEventListener();
    if (auto* drag = dynamic_cast<KORVELAB3::PhDebugLayer*>(gameScene->getLayer(PH_DEBUG_LAYER)))
        drag->removeEventListener();
    gameScene = nullptr;
}

// --- queries ------------------------------------------------------------------------------------

platform::Node* GameScene::getLayer(int tag) const {
    return getChildByTag(tag);
}

Level* GameScene::getCurrentLevel() const {
    return levelManager ? levelManager->getCurrentLevel() : nullptr;
}

bool GameScene::isTutorialLevel() const {
    return TutorialManager::getInstance()->isTutorialLevel();
}

int GameScene::getCurrentLevelNumber() const {
    Level* level = getCurrentLevel();
    return level ? level->getLevelNumber() : 0;
}

int GameScene::getCurrentPackageNumber() const {
    PackageLevel* package = levelManager ? levelManager->getCurrentPackage() : nullptr;
    return package ? package->getPackageNumber() : 0;
}

KORVELAB3::Element* GameScene::getRetractIcon() const {
    return interactionLayer ? interactionLayer->getRetractIcon() : nullptr;
}

void GameScene::setVisibleShootIcon(bool docked) {
    if (interactionLayer) interactionLayer->setVisibleShootIcon(docked);
}

void GameScene::enableInteractionLayer() {
    if (interactionLayer) interactionLayer->enableTouchListener();
}

void GameScene::disableInteractionLayer() {
    if (interactionLayer) interactionLayer->disableTouchListener();
}

// --- the main loop ------------------------------------------------------------------------------

void GameScene::start() {
    schedule([this](float dt) { updateGame(dt); }, UPDATE_INTERVAL, kUpdateKey);
    if (scoreMechanism) scoreMechanism->start();
}

void GameScene::updateGame(float /*dt*/) {
    if (!world) return;
    if (!world->isPaused()) ++stepCount;
    world->update();
}

void GameScene::onEnter() {
    inLifecycle = true;
    Scene::onEnter();
    inLifecycle = false;
    // The window may have changed while the scene waited behind a loading screen.
    Relayout::layOutAll(this);
    // The tutorial level plays at once, without the clock's display or any overlay; a second
    // entrance leaves it as it is.
    if (TutorialManager::getInstance()->isTutorialLevel()) {
        if (isScheduled(kUpdateKey)) return;
        if (scoreMechanism) scoreMechanism->hide();
        start();
        resume();
        return;
    }
    addOverlays();
}

void GameScene::addOverlays() {
    // Entered once; a second entrance keeps the overlays it has.
    if (menuLayer || startGameLayer) return;
    menuLayer = MenuLayer::create();
    if (menuLayer) {
        addChild(menuLayer, kMenuZ, MENU_LAYER);
        playEvents.subscribe(menuLayer);
    }
    if (BackEventLayer* backKey = BackEventLayer::create()) {
        backKey->setBackEvent(this, &GameScene::pauseOrResumeEvent);
        addChild(backKey, kBackKeyZ);
    }
    auto* restartKey = platform::EventListenerKeyboard::create();
    restartKey->onKeyPressed = [this](platform::KeyCode key, platform::Event*) {
        if (key == platform::KeyCode::RESTART) restartKeyEvent();
    };
    getEventDispatcher().addEventListenerWithSceneGraphPriority(restartKey, this);
    // Last, so that it is in front: it pauses the game as it enters and starts it on the tap.
    startGameLayer = StartGameLayer::create();
    if (startGameLayer) {
        addChild(startGameLayer, kStartGameZ, START_GAME_LAYER);
    } else {
        start();
        resume();
    }
}

void GameScene::layout() {
    if (world) world->setLayerShift(platform::Vec2(KORVELAB3::GameMath::getScreenOffSet() - builtOffset, 0));
}

void GameScene::onExit() {
    inLifecycle = true;
    Scene::onExit();
    inLifecycle = false;
}

// --- pause and resume ---------------------------------------------------------------------------

void GameScene::pause() {
    if (inLifecycle) {
        Node::pause();
        return;
    }
    pause(GameStatus::STATUS_PAUSED);
}

void GameScene::pause(GameStatus newStatus) {
    status = newStatus;
    if (world) world->pause();
    if (interactionLayer) interactionLayer->disable();
    if (Level* level = getCurrentLevel()) {
        if (SpaceShip* ship = level->getSpaceship()) ship->pauseParticleEffects();
    }
    if (!physicsLayer) return;
    physicsLayer->pause();
    const std::vector<platform::RefPtr<platform::Node>> children(physicsLayer->getChildren().begin(),
                                                                 physicsLayer->getChildren().end());
    for (const auto& child : children)
        recursivelyPauseNode(child.get());
}

void GameScene::resume() {
    if (inLifecycle) {
        Node::resume();
        return;
    }
    status = GameStatus::STATUS_PLAYING;
    if (world) world->resume();
    if (interactionLayer) interactionLayer->enable();
    if (Level* level = getCurrentLevel()) {
        if (SpaceShip* ship = level->getSpaceship()) ship->resumeParticleEffects();
    }
    if (!physicsLayer) return;
    physicsLayer->resume();
    const std::vector<platform::RefPtr<platform::Node>> children(physicsLayer->getChildren().begin(),
                                                                 physicsLayer->getChildren().end());
    for (const auto& child : children)
        recursivelyResumeNode(child.get());
}

// A node and its own children; the walk stops there, two levels below the physics layer.
void GameScene::recursivelyPauseNode(platform::Node* node) {
    node->pause();
    const std::vector<platform::RefPtr<platform::Node>> children(node->getChildren().begin(),
                                                                 node->getChildren().end());
    for (const auto& child : children)
        child->pause();
}

void GameScene::recursivelyResumeNode(platform::Node* node) {
    node->resume();
    const std::vector<platform::RefPtr<platform::Node>> children(node->getChildren().begin(),
                                                                 node->getChildren().end());
    for (const auto& child : children)
        child->resume();
}

// --- ends of play -------------------------------------------------------------------------------

void GameScene::gameOverScene() {
    // A scene that play has left must not switch away from whatever replaced it.
    if (gameScene != this) return;
    if (status != GameStatus::STATUS_PLAYING && status != GameStatus::STATUS_LOST) return;
    // The switch freezes play with STATUS_GAME_OVER first, so that a second call finds it.
    SharedActions::gameOverScene();
}

void GameScene::restartKeyEvent() {
    if (gameScene != this) return;
    // While it plays, paused, or in the moment between a loss and the game-over scene; a cleared
    // level has its overlay's own buttons.
    if (status != GameStatus::STATUS_PLAYING && status != GameStatus::STATUS_PAUSED &&
        status != GameStatus::STATUS_LOST)
        return;
    SharedActions::restartGame();
}

void GameScene::pauseOrResumeEvent() {
    if (startGameLayer && startGameLayer->isVisible()) return;
    if (menuLayer) menuLayer->pauseOrResumeEvent();
}

// --- what play reports ---------------------------------------------------------------------------

void GameScene::levelBuilding(platform::Layer* layer) {
    if (!layer) return;
    layer->addChild(Background::getInGameBackground(static_cast<WorldEnum>(getCurrentPackageNumber())),
                    kBackgroundZ);
}

void GameScene::shotFired() {
    setVisibleShootIcon(false);
}

void GameScene::hookDocked() {
    setVisibleShootIcon(true);
}

void GameScene::ropeReeled(float degrees) {
    if (KORVELAB3::Element* icon = getRetractIcon()) icon->setRotation(icon->getRotation() + degrees);
}

void GameScene::ropeSnapped() {
    if (interactionLayer) {
        interactionLayer->autoRetractOff();
        interactionLayer->removeEventListener();
    }
    if (isTutorialLevel()) return;
    status = GameStatus::STATUS_LOST;
    recordLoss(LossReason::ROPE_SNAPPED);
    // A second to see the rope go before the game-over scene.
    runAction(platform::Sequence::create(platform::DelayTime::create(1.0f), platform::CallFunc::create([] {
                                             if (gameScene) gameScene->gameOverScene();
                                         })));
}

void GameScene::astronautHit(LossReason reason) {
    // The hit is the loss, not the end of the burn: another death during it comes second.
    if (!isTutorialLevel()) recordLoss(reason);
}

void GameScene::astronautDied(LossReason reason) {
    if (isTutorialLevel()) return;
    recordLoss(reason);
    gameOverScene();
}

void GameScene::levelLost() {
    gameOverScene();
}

void GameScene::levelCleared() {
    if (isTutorialLevel()) return;
    if (auto* overlay = dynamic_cast<NextLevelLayer*>(getLayer(NEXT_LEVEL_LAYER))) overlay->show();
    pause(GameStatus::STATUS_LEVEL_COMPLETE);
    KORVELAB3::SoundManager::stopAllEffects();
}

void GameScene::nextLevelChosen(int levelIndex) {
    SharedActions::gameLoaderScene(levelIndex);
}

void GameScene::packageFinished(int package, int nextPackage) {
    if (nextPackage < 0)
        LoadingScene::load(SceneIdentifier::NEXT_PACKAGE_SCENE, package);
    else
        LoadingScene::load(SceneIdentifier::NEXT_PACKAGE_SCENE, package, nextPackage);
}

}  // namespace ZENTOVALE

#pragma once

#include <memory>

#include "game/layout/Relayout.h"
#include "game/play/LossReason.h"
#include "game/play/PlayContext.h"
#include "game/play/PlayEvents.h"
#include "platform/base/Ref.h"
#include "platform/scene/Layer.h"
#include "platform/scene/Scene.h"

namespace KORVELAB3 {
class Element;
class PhElement;
class PhWorld;
}  // namespace KORVELAB3

namespace ZENTOVALE {

class InteractionLayer;
class Level;
class LevelManager;
class MenuLayer;
class ScoreMechanism;
class StartGameLayer;

// The scene a level is played in: the physics layer with every element, the controls above it,
// the physics world, the ground, the level clock and the level manager, and the main loop that
// steps the world once per frame.
//
// At most one game scene exists at a time, reached through GameScene::gameScene. A scene is torn
// down in one order whatever state play is in: the level manager with its levels (which take their
// elements and joints out of the world), then whatever element is still in the world, then the
// physics world with its Box2D world, and last the nodes. An element's destructor therefore may
// run after its body and joints are gone: destructors release references and touch no Box2D object.
//
// It is the PlayContext of its play objects while it is current, and answers what they report.
// It hears each event before the tutorial does: in the tutorial's level it leaves losses and the
// last rescue to the tutorial, whose answer ends the tutorial.
class GameScene : public platform::Scene, public Relayout, public PlayContext, private PlayEvents {
public:
    // Children by tag.
    static constexpr int PHYSICS_LAYER = PHYSICS_LAYER_TAG;
    static constexpr int INTERACTION_LAYER = 5001;
    static constexpr int B2_DEBUG_DRAW_LAYER = 5002;
    static constexpr int PH_DEBUG_LAYER = 5003;
    static constexpr int MENU_LAYER = 5004;
    static constexpr int NEXT_LEVEL_LAYER = 5005;
    static constexpr int START_GAME_LAYER = 5007;

    // The main loop's interval, a little under a 1/60-s frame: a timer fires at most once a frame,
    // so the world steps exactly once each frame.
    static constexpr float UPDATE_INTERVAL = 0.015f;

    static GameScene* gameScene;
    // Play's own status (PlayContext::status) under the scene's name.
    static GameStatus& status;
    // Why the level was lost, for the game-over scene; UNKNOWN until a loss records one, and again
    // in every new game scene.
    static LossReason lossReason;
    static bool mouseDebug;
    static bool drawDebug;

    // The current game scene, created (autoreleased) when there is none; null if creation fails.
    static GameScene* scene();
    // Ends the current scene's reign: its touch listeners go, gameScene becomes null. The scene
    // itself lives until the engine lets go of it.
    static void resetGameScene();
    // The first loss of a level names it: the rope that snaps and the astronaut that drifts off
    // during the second that follows lose the level to the snap.
    static void recordLoss(LossReason reason);
    static void setMouseDebug(bool enabled) { mouseDebug = enabled; }
    static void setDrawDebug(bool enabled) { drawDebug = enabled; }

    bool init() override;
    ~GameScene() override;

    // The child with that tag, or null.
    platform::Node* getLayer(int tag) const;
    KORVELAB3::PhWorld* getWorld() const override { return world.get(); }
    LevelManager* getLevelManager() const { return levelManager.get(); }
    ScoreMechanism* getScoreMechanism() const { return scoreMechanism.get(); }
    InteractionLayer* getInteractionLayer() const { return interactionLayer; }
    // The start prompt and the pause menu, once the scene has been entered (never in the tutorial).
    StartGameLayer* getStartGameLayer() const { return startGameLayer; }
    MenuLayer* getMenuLayer() const { return menuLayer; }
    Level* getCurrentLevel() const override;
    bool isTutorialLevel() const override;
    PlayEvents& events() override { return playEvents; }
    // Another ear on this scene's play, after those already there.
    void subscribe(PlayEvents* listener) { playEvents.subscribe(listener); }
    void unsubscribe(PlayEvents* listener) { playEvents.unsubscribe(listener); }
    // 0 without a current level.
    int getCurrentLevelNumber() const;
    // 0 without a current package, as the background chooses the first world then.
    int getCurrentPackageNumber() const;

    KORVELAB3::Element* getRetractIcon() const;
    void setVisibleShootIcon(bool docked);
    void enableInteractionLayer();
    void disableInteractionLayer();

    // Schedules the main loop and starts the level clock.
    void start();
    // One physics step; the time is ignored, so a late frame slows the game down.
    void updateGame(float dt);

    // Freezes the world, the controls, the ship's flame and the physics layer with two levels of
    // nodes below it.
    void pause(GameStatus newStatus);
    void pause() override;
    // The mirror image, with STATUS_PLAYING.
    void resume() override;

    // An astronaut died or the rope snapped: the switch to the game-over scene, only while
    // playing or lost (so once).
    void gameOverScene();
    // The back key: nothing while the start prompt is up, otherwise the pause menu opens or closes.
    void pauseOrResumeEvent();
    // R: the level again at once, straight to its start prompt (never in the tutorial).
    void restartKeyEvent();

    void onEnter() override;
    void onExit() override;
    // The level was built centred on the visible width it had: the physics layer (the level, its
    // background and the clock) moves so that it stays centred on the width there is now.
    void layout() override;

    // Frames the main loop has stepped the world (a test and benchmark aid).
    unsigned long long getStepCount() const { return stepCount; }

    GameScene();

private:
    // What play reports.
    void levelBuilding(platform::Layer* layer) override;
    void shotFired() override;
    void hookDocked() override;
    void ropeReeled(float degrees) override;
    void ropeSnapped() override;
    void astronautHit(LossReason reason) override;
    void astronautDied(LossReason reason) override;
    void levelLost() override;
    void levelCleared() override;
    void nextLevelChosen(int levelIndex) override;
    void packageFinished(int package, int nextPackage) override;

    void createLayers();
    void initGame();
    void debug();
    // The pause menu, the back key and the start prompt.
    void addOverlays();
    // What must go before the members: the scene's timers and actions, and the debug layers'
    // hold on the world.
    void teardown();
    static void recursivelyPauseNode(platform::Node* node);
    static void recursivelyResumeNode(platform::Node* node);

    // Children of the scene; the two overlays are null until the scene is entered.
    StartGameLayer* startGameLayer = nullptr;
    InteractionLayer* interactionLayer = nullptr;
    platform::RefPtr<ScoreMechanism> scoreMechanism;
    MenuLayer* menuLayer = nullptr;

    PlayEventFanOut playEvents;
    platform::Layer* physicsLayer = nullptr;
    float builtOffset = 0;  // the screen offset the level's bodies were placed at
    unsigned long long stepCount = 0;
    // The engine's own enter and exit pause and resume the scene node only; pause() and resume()
    // called by the game act on play.
    bool inLifecycle = false;

    // In teardown order, last first (members go in reverse): the level manager with its levels,
    // then the physics world, which takes what is still in it out before its Box2D world goes.
    // The score keeper above outlives them; the nodes go last, with the scene.
    std::unique_ptr<KORVELAB3::PhWorld> world;
    platform::RefPtr<KORVELAB3::PhElement> ground;
    std::unique_ptr<LevelManager> levelManager;
};

}  // namespace ZENTOVALE

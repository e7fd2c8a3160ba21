#pragma once

namespace KORVELAB3 {
class PhWorld;
}

namespace ZENTOVALE {

class Level;
class PlayEvents;

// Whether play runs. One for the game (GameScene::status names it too); 0 only before the first
// game scene.
enum class GameStatus : int {
    STATUS_PAUSED = 1,          // frozen, can be resumed
    STATUS_PLAYING = 2,         // touches, rope snaps, laser hits and level completion act only now
    STATUS_LEVEL_COMPLETE = 3,  // frozen; the last astronaut is aboard
    STATUS_LOST = 4,            // play goes on until the game-over call a moment later
    STATUS_GAME_OVER = 5,       // frozen; the game-over scene is on its way
};

// What play objects see of the scene they play in: its world, its level, whether that level is
// the tutorial's, and where they say what happened. The game scene is one; play objects find the
// current one here and never reach the scene itself.
class PlayContext {
public:
    // The physics layer's tag among the scene's children: touches are read in its points.
    static constexpr int PHYSICS_LAYER_TAG = 5000;

    // Set by the scene as play starts, pauses and ends; a hit that will kill marks it lost at once.
    static GameStatus status;
    static bool playing() { return status == GameStatus::STATUS_PLAYING; }

    // The context play is in, null when there is none. The scene says once how to find it, so
    // that it is always the scene that is current at that moment.
    static PlayContext* current();
    static void setSource(PlayContext* (*source)());

    virtual KORVELAB3::PhWorld* getWorld() const = 0;
    virtual Level* getCurrentLevel() const = 0;
    // In the tutorial's level a loss brings up its own board instead of ending play, and the last
    // rescue ends the tutorial.
    virtual bool isTutorialLevel() const = 0;
    virtual PlayEvents& events() = 0;

protected:
    PlayContext() = default;
    ~PlayContext() = default;
};

}  // namespace ZENTOVALE

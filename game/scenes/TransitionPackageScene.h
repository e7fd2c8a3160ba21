#pragma once

#include <string>

#include "platform/base/Types.h"
#include "platform/scene/Scene.h"

namespace platform {
class Layer;
class MenuItem;
class ParticleSystem;
class Sprite;
}  // namespace platform

namespace ZENTOVALE {

class WorldData;

// The 16-second flight from a finished world to the next one past asteroids and satellites. Its
// one button, there from the start, opens the next world's first level, or the ending when the
// flight goes back to the first world.
class TransitionPackageScene : public platform::Scene {
public:
    // A null target flies to nowhere and leads to the ending. Autoreleased.
    static TransitionPackageScene* scene(WorldData* origin, WorldData* target);

    void setOriginWorld(WorldData* world) { originWorld = world; }
    void setTargetWorld(WorldData* world) { targetWorld = world; }
    WorldData* getOriginWorld() const { return originWorld; }
    WorldData* getTargetWorld() const { return targetWorld; }

    void startAnimation();
    void createFinishAnimationButton(platform::Layer* parent);
    // A scenery picture on the layer that waits `delay` seconds, then crosses from startX to endX.
    platform::Sprite* prepareMoveAnimation(const std::string& picture, float delay, float startX, float endX,
                                           float time, bool flipped = false);

    // Timed changes of the exhaust.
    void startEngine();
    void finishedMove();
    void stopEngine();

    void nextLevelEvent();
    void endSceneEvent();

    platform::MenuItem* getFinishButton() const { return finishButton; }
    platform::Sprite* getShip() const { return ship; }
    platform::Layer* getLayer() const { return layer; }
    platform::ParticleSystem* getExhaust() const { return exhaust; }

    TransitionPackageScene() = default;

private:
    WorldData* originWorld = nullptr;
    WorldData* targetWorld = nullptr;
    platform::MenuItem* finishButton = nullptr;
    platform::Sprite* ship = nullptr;
    platform::Layer* layer = nullptr;
    platform::ParticleSystem* exhaust = nullptr;
    platform::Color4F hotFlameEnd;
};

}  // namespace ZENTOVALE

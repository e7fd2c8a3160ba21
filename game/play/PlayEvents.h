#pragma once

#include <vector>

#include "game/play/LossReason.h"

namespace platform {
class Layer;
}

namespace ZENTOVALE {

// What happens in play that the rest of the game answers: play objects say it through the current
// PlayContext, and whoever cares subscribes (the game scene, its pause menu, the tutorial). Each
// one does nothing unless overridden.
class PlayEvents {
public:
    virtual ~PlayEvents() = default;

    // A level starts building on `layer`: what lies below all its elements goes in now.
    virtual void levelBuilding(platform::Layer* /*layer*/) {}
    // The level just built is the tutorial's.
    virtual void tutorialMapLoaded() {}

    virtual void shotFired() {}
    // The hook is back in the gun.
    virtual void hookDocked() {}
    // A claw tip holds an astronaut: once per tip on every step it holds.
    virtual void hookGripped() {}
    // The rope grew or shrank by a segment, which turns the reel by that much.
    virtual void ropeReeled(float /*degrees*/) {}
    virtual void ropeSnapped() {}

    // A hit the astronaut dies of once its animation ends: the level is lost from now on.
    virtual void astronautHit(LossReason /*reason*/) {}
    virtual void astronautDied(LossReason /*reason*/) {}
    // A death from before play began ends the level now that it plays.
    virtual void levelLost() {}
    // Every astronaut is aboard.
    virtual void levelCleared() {}

    // On from a cleared level: the next level of the same package, or the end of a package
    // (`nextPackage` -1 after the last).
    virtual void nextLevelChosen(int /*levelIndex*/) {}
    virtual void packageFinished(int /*package*/, int /*nextPackage*/) {}
};

// Hands each event to every subscriber, in the order they subscribed. A subscriber that leaves
// during an event hears nothing more of it.
class PlayEventFanOut final : public PlayEvents {
public:
    void subscribe(PlayEvents* listener);
    void unsubscribe(PlayEvents* listener);

    void levelBuilding(platform::Layer* layer) override;
    void tutorialMapLoaded() override;
    void shotFired() override;
    void hookDocked() override;
    void hookGripped() override;
    void ropeReeled(float degrees) override;
    void ropeSnapped() override;
    void astronautHit(LossReason reason) override;
    void astronautDied(LossReason reason) override;
    void levelLost() override;
    void levelCleared() override;
    void nextLevelChosen(int levelIndex) override;
    void packageFinished(int package, int nextPackage) override;

private:
    template <class Call>
    void each(Call call);

    std::vector<PlayEvents*> listeners;
};

}  // namespace ZENTOVALE

#pragma once

#include <memory>
#include <vector>

#include "framework/physics/PhParticle.h"
#include "platform/scene/Node.h"

namespace KORVELAB3 {

class PhWorld;

// One stream of particles: ticks them on its own 1/60-s timer, apart from the world's update, and
// takes them out of the world when the stream stops. The manager node sits in the world's layer, so
// pausing the layer's children pauses the ticks too.
//
// The manager keeps a reference to each particle until it has removed it. Removing is safe to
// repeat and safe after the world itself is gone (then there is nothing left to remove from).
class PhParticleManager : public platform::Node {
public:
    static constexpr float TICK_INTERVAL = 0.016666668f;

    // Joins the world's layer at z-order 0, paused.
    explicit PhParticleManager(PhWorld* world);
    ~PhParticleManager() override;

    // Appends the particle and adds it to the world (sprite at z-order z).
    void addParticle(PhParticle* particle) { addParticle(particle, 2); }
    void addParticle(PhParticle* particle, int z);
    std::vector<PhParticle*> getParticles() const { return _particles; }

    // Starts the timer and clears paused.
    void start();
    // Ticks do nothing while paused; the timer keeps running.
    void setPause(bool paused) { _paused = paused; }
    bool isPaused() const { return _paused; }
    // Ends the timer and removes the particles.
    void stop();
    // Takes every particle out of the world and forgets it.
    void removeParticles();

    // One tick: each particle present when it starts counts down, refreshes, and relaunches when
    // its life is below 1.
    void updateParticles(float dt);

private:
    bool worldAlive() const { return _world && !_worldLife.expired(); }

    bool _paused = true;
    PhWorld* _world;
    std::vector<PhParticle*> _particles;
    std::weak_ptr<const void> _worldLife;
};

}  // namespace KORVELAB3

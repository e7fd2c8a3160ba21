/*
 * Runs a stream of particles: addParticle retains each one and puts it into the world, the timer
 * begun by start ticks them, and stop or the destructor takes them out again. The world may go
 * first, so its life token is checked before each later use of the pointer.
 */
#include "framework/physics/PhParticleManager.h"

#include "framework/physics/PhWorld.h"
#include "platform/base/Ref.h"

namespace KORVELAB3 {

namespace {
const char* const kTickKey = "updateParticles";
}  // namespace

PhParticleManager::PhParticleManager(PhWorld* world) : _world(world) {
    if (!_world) return;
    _worldLife = _world->getLifeToken();
    if (platform::Layer* layer = _world->getLayer()) layer->addChild(this, 0);
}

PhParticleManager::~PhParticleManager() {
    stop();
}

void PhParticleManager::addParticle(PhParticle* particle, int z) {
    if (!particle) return;
    particle->retain();
    _particles.push_back(particle);
    if (worldAlive()) _world->addPhElement(particle, z);
}

void PhParticleManager::start() {
    schedule([this](float dt) { updateParticles(dt); }, TICK_INTERVAL, kTickKey);
    _paused = false;
}

void PhParticleManager::stop() {
    unschedule(kTickKey);
    removeParticles();
}

void PhParticleManager::removeParticles() {
    // Forget first: removal may run again from a handler, from stop() or from the destructor.
    std::vector<PhParticle*> particles;
    particles.swap(_particles);
    const bool alive = worldAlive();
    for (PhParticle* particle : particles) {
        if (alive) _world->removePhElement(particle);
        particle->release();
    }
}

void PhParticleManager::updateParticles(float /*dt*/) {
    if (_paused) return;
    // Particles added by a handler wait for the next tick; the second loop test covers a handler
    // that empties the list.
    const size_t count = _particles.size();
    for (size_t n = 0; n < count && n < _particles.size(); ++n) {
        // Keeps the particle alive if its own handler removes it.
        platform::RefPtr<PhParticle> particle(_particles[n]);
        particle->updateParticle();
        particle->refresh();
        if (particle->getLife() < 1) particle->initialState();
    }
}

}  // namespace KORVELAB3

/*
 * Checks how a particle manager ticks its particles: a tick refreshes a particle and takes one
 * from its life, and a life that runs out leads to a relaunch. The fixture builds a world on a
 * layer of the running scene. Tests let frames() drive the manager's ticks, while world->update()
 * moves the bodies separately. Bubble counts the callbacks it receives, and the fixture holds a
 * reference to it until TearDown, so the counters stay readable after the manager has dropped the
 * particle.
 */
#include "framework/physics/PhParticleManager.h"

#include <gtest/gtest.h>

#include <vector>

#include "framework/physics/PhWorld.h"
#include "platform/scene/Layer.h"
#include "support/EngineTest.h"

using namespace KORVELAB3;

namespace {

// The shape is a member because addShape takes its address: the pointer stays valid for as long as
// the bubble exists.
class Bubble : public PhParticle {
public:
    explicit Bubble(int life, int relaunchLife = 3) : PhParticle(life), relaunchLife(relaunchLife) {
        setBodyType(b2_dynamicBody);
        shape.m_radius = 0.03125f;
        addShape(&shape);
    }
    void refresh() override {
        ++refreshes;
        if (onRefresh) onRefresh();
    }
    // Called when the life has run out. It has to set a new life, which is how the particle starts
    // its next round.
    void initialState() override {
        ++relaunches;
        setLife(relaunchLife);
    }
    int relaunchLife;
    int refreshes = 0;
    int relaunches = 0;
    std::function<void()> onRefresh;
    b2CircleShape shape;
};

class PhParticleTest : public platform::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = runScene();
        layer = platform::Layer::create();
        scene->addChild(layer);
        world = new PhWorld(b2Vec2(0, 0), layer);
        manager = new PhParticleManager(world);
    }
    void TearDown() override {
        // The game's order: the world goes first, the layer (with the manager) later.
        delete world;
        manager->release();
        for (Bubble* b : bubbles)
            b->release();
        EngineTest::TearDown();
    }
    Bubble* bubble(int life) {
        auto* b = new Bubble(life);
        bubbles.push_back(b);
        return b;
    }

    platform::Scene* scene = nullptr;
    platform::Layer* layer = nullptr;
    PhWorld* world = nullptr;
    PhParticleManager* manager = nullptr;
    std::vector<Bubble*> bubbles;
};

TEST_F(PhParticleTest, TheManagerJoinsTheLayerPausedAndAddsParticlesToTheWorld) {
    EXPECT_EQ(manager->getParent(), layer);
    EXPECT_EQ(manager->getLocalZOrder(), 0);
    EXPECT_TRUE(manager->isPaused());
    Bubble* a = bubble(5);
    Bubble* b = bubble(5);
    manager->addParticle(a);
    manager->addParticle(b, 4);
    EXPECT_EQ(manager->getParticles(), (std::vector<PhParticle*>{a, b}));
    EXPECT_NE(a->getBody(), nullptr);
    EXPECT_EQ(a->getParent(), layer);
    EXPECT_EQ(a->getImageFile(), "particle.png");
    frames(3);
    EXPECT_EQ(a->getLife(), 5) << "not started: no ticks";
}

TEST_F(PhParticleTest, AParticleIsRelaunchedOnTheTickItsLifeRunsOut) {
    Bubble* b = bubble(3);
    manager->addParticle(b);
    manager->start();
    frames(2);
    EXPECT_EQ(b->refreshes, 2);
    EXPECT_EQ(b->relaunches, 0);
    EXPECT_EQ(b->getLife(), 1);
    frames(1);
    EXPECT_EQ(b->refreshes, 3) << "refreshed on the relaunching tick too";
    EXPECT_EQ(b->relaunches, 1);
    EXPECT_EQ(b->getLife(), 3);
}

TEST_F(PhParticleTest, PausedTicksLeaveLivesAloneWhileBodiesStillMove) {
    Bubble* b = bubble(10);
    manager->addParticle(b);
    manager->start();
    frames(1);
    manager->setPause(true);
    b->setLinearVelocity(b2Vec2(6, 0));
    // The world starts paused as well, independently of the manager, so it needs its own resume
    // before bodies move.
    world->resume();
    for (int i = 0; i < 5; ++i) {
        frames(1);
        world->update();
    }
    // One tick before the pause took the life from 10 to 9. The five paused frames change nothing,
    // yet the body covers 6 * 5 / 60 = 0.5.
    EXPECT_EQ(b->getLife(), 9);
    EXPECT_EQ(b->refreshes, 1);
    EXPECT_NEAR(b->getWorldPosition().x, 0.5f, 1e-4);
    manager->setPause(false);
    frames(1);
    EXPECT_EQ(b->getLife(), 8);
}

TEST_F(PhParticleTest, ParticlesAddedDuringATickWaitForTheNextOne) {
    Bubble* first = bubble(10);
    Bubble* added = bubble(10);
    first->onRefresh = [&] {
        // The size check limits this to one addition: on the second tick the list holds two
        // particles, so the same bubble is not added again.
        if (manager->getParticles().size() == 1) manager->addParticle(added);
    };
    manager->addParticle(first);
    manager->start();
    frames(1);
    EXPECT_EQ(added->refreshes, 0);
    EXPECT_EQ(added->getLife(), 10);
    frames(1);
    EXPECT_EQ(added->refreshes, 1);
}

TEST_F(PhParticleTest, StoppingRemovesTheParticlesOnceAndALaterRemovalIsHarmless) {
    Bubble* a = bubble(3);
    Bubble* b = bubble(3);
    manager->addParticle(a);
    manager->addParticle(b);
    manager->start();
    frames(1);
    manager->stop();
    EXPECT_TRUE(manager->getParticles().empty());
    EXPECT_EQ(world->getB2World()->GetBodyCount(), 0);
    EXPECT_EQ(a->getParent(), nullptr);
    EXPECT_FALSE(manager->isScheduled("updateParticles"));
    manager->removeParticles();  // again
    frames(2);
    EXPECT_EQ(a->refreshes, 1);
}

TEST_F(PhParticleTest, RemovingAfterTheWorldIsGoneTouchesNothing) {
    Bubble* a = bubble(3);
    manager->addParticle(a);
    manager->start();
    delete world;
    // Cleared so that the delete in TearDown acts on null and does not free the world twice.
    world = nullptr;
    manager->removeParticles();  // would reach into the freed Box2D world otherwise
    EXPECT_TRUE(manager->getParticles().empty());
    // A handler that stops the stream in the middle of a tick ends the tick safely.
    auto* second = new PhParticleManager(nullptr);
    Bubble* b = bubble(3);
    Bubble* c = bubble(3);
    // b comes before c in the list, so its refresh empties the list before c has had its turn.
    b->onRefresh = [&] { second->stop(); };
    second->addParticle(b);
    second->addParticle(c);
    // This manager is never started, so the test lifts the initial pause itself and calls the tick
    // directly.
    second->setPause(false);
    second->updateParticles(1.0f / 60);
    EXPECT_EQ(b->refreshes, 1);
    EXPECT_EQ(c->refreshes, 0);
    second->release();
}

}  // namespace

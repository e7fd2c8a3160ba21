#include "platform/scene/ParticleSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/core/Director.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/Scene.h"

namespace {

using namespace platform;

// Keeps what the renderer hands the device, batch by batch.
struct CaptureDevice : RenderDevice {
    // Holds its own copies of vertices and indices, so tests can read them long after
    // drawTriangles has returned.
    struct Batch {
        const Texture2D* texture = nullptr;
        BlendFunc blend;
        std::vector<Vertex> vertices;
        std::vector<uint16_t> indices;
    };
    std::vector<Batch> batches;

    // Clearing here leaves one frame's batches at a time. A reference into batches is therefore
    // dead after the next frame(); take it anew or copy the value.
    void beginFrame(Color4B) override { batches.clear(); }
    void endFrame() override {}
    void drawTriangles(const Texture2D* texture, BlendFunc blend, const Vertex* vertices, size_t vertexCount,
                       const uint16_t* indices, size_t indexCount) override {
        batches.push_back(
            {texture, blend, {vertices, vertices + vertexCount}, {indices, indices + indexCount}});
    }
    void beginStencil(float, bool) override {}
    void beginClippedContent() override {}
    void endClip() override {}
};

// The time step behind the frame counts below: 30 frames are half a second.
constexpr float kFrame = 1.0f / 60;

class ParticleSystemTest : public ::testing::Test {
protected:
    // The director is shared by the whole process, so state from an earlier test must go first.
    // One frame passes before the test body starts, so the body begins with the scene already
    // running.
    void SetUp() override {
        Director::reset();
        Director::getInstance()->getView().setFrameSize(640, 480);
        // Design size equals frame size, so the view needs no scaling between the two.
        Director::getInstance()->getView().setDesignResolutionSize(640, 480, ResolutionPolicy::SHOW_ALL);
        Director::getInstance()->setAnimationInterval(static_cast<double>(kFrame));
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        frame();
    }
    void TearDown() override { Director::reset(); }

    void frame(int n = 1) {
        for (int i = 0; i < n; ++i)
            Director::getInstance()->mainLoop(&device);
    }

    // A still, long-lived emitter: particles stay where they are born unless a test says otherwise.
    static ParticleSystem* quietEmitter(int total, float rate) {
        ParticleSystem* emitter = ParticleSystem::create(total);
        // At 6000 a second, 100 particles are due each frame. A capacity of up to 100 thus fills
        // in the first frame and all its particles share one age.
        emitter->setEmissionRate(rate);
        emitter->setLife(100);
        emitter->setSpeed(0);
        return emitter;
    }

    // Centre of the i-th quad of the first batch of the last frame.
    Vec2 centre(size_t i) const {
        // Vertices 0 and 3 are opposite corners, so their mean is the centre however the quad is
        // turned or scaled. at() throws when nothing was drawn, which fails the test instead of
        // reading past the end.
        const auto& v = device.batches.at(0).vertices;
        return (v.at(i * 4).pos + v.at(i * 4 + 3).pos) * 0.5f;
    }

    Scene* scene = nullptr;
    CaptureDevice device;
};

TEST_F(ParticleSystemTest, EmitsAtItsRateUpToCapacity) {
    struct Case {
        int total;
        float rate;  // negative: leave the default
        float life;
        float seconds;
        int expected;
    };
    // First row: 30 a second is half a particle a frame, 30 after 60 frames. Third row: 50 / 5
    // gives 10 a second. Last row: 7.5 / 60 = 0.125 a frame, 15 after 120 frames, so fractions
    // must carry over from frame to frame.
    const Case cases[] = {
        {100, 30, 100, 1, 30},
        {20, 100, 100, 1, 20},    // capped at the capacity
        {50, -1, 5, 1, 10},       // default rate: total / life
        {100, 7.5f, 100, 2, 15},  // an eighth of a particle a frame still adds up
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        ParticleSystem* emitter = ParticleSystem::create(c.total);
        emitter->setLife(c.life);
        if (c.rate >= 0) emitter->setEmissionRate(c.rate);
        scene->addChild(emitter);
        // The half rounds to the nearest whole frame, where the cast alone would cut 59.99 down to
        // 59.
        frame(static_cast<int>(c.seconds * 60 + 0.5f));
        // One particle of slack, as rounding in the summed time can move a birth into the
        // neighbouring frame.
        EXPECT_NEAR(emitter->getParticleCount(), c.expected, 1);
        EXPECT_LE(emitter->getParticleCount(), c.total);
        emitter->removeFromParent();
    }
}

TEST_F(ParticleSystemTest, ParticlesDieAtTheEndOfTheirLife) {
    ParticleSystem* emitter = quietEmitter(10, 6000);
    // Half a second is 30 frames. The checks sit at ages of 28 and 31 frames, on either side of
    // the limit, so rounding at frame 30 itself cannot matter.
    emitter->setLife(0.5f);
    scene->addChild(emitter);
    frame();
    ASSERT_EQ(emitter->getParticleCount(), 10);
    // Without this, new particles would take the places of the dead and the count would never
    // reach 0.
    emitter->stopSystem();
    frame(28);
    EXPECT_EQ(emitter->getParticleCount(), 10);
    frame(3);
    EXPECT_EQ(emitter->getParticleCount(), 0);

    // With a life variance every particle is gone by life + var, some before life - var ends.
    emitter->setLifeVar(0.25f);
    // Starts emission again after the stop above; the new life settings apply to the particles
    // born from here on.
    emitter->resetSystem();
    frame();
    emitter->stopSystem();
    // Lives now range from 0.25 to 0.75 s, or 15 to 45 frames. At 14 frames nobody can have died,
    // and at 46 nobody can be left. At 30, the middle, the test counts on the ten random lives
    // falling on both sides.
    frame(14);
    EXPECT_EQ(emitter->getParticleCount(), 10);
    frame(16);
    EXPECT_GT(emitter->getParticleCount(), 0);
    EXPECT_LT(emitter->getParticleCount(), 10);
    frame(16);
    EXPECT_EQ(emitter->getParticleCount(), 0);
}

TEST_F(ParticleSystemTest, ColoursKeepTheirValueAndClampOnlyInTheQuads) {
    ParticleSystem* emitter = quietEmitter(1, 6000);
    emitter->setLife(1);
    emitter->setStartColor({20, 20, 250, 0});
    emitter->setEndColor({0, 0, 0, 1});
    scene->addChild(emitter);
    // The setter must keep values far above 1 as they are; the interpolation below depends on it.
    EXPECT_EQ(emitter->getStartColor(), Color4F(20, 20, 250, 0));
    frame();  // born and drawn at age 0
    ASSERT_EQ(emitter->getParticleCount(), 1);

    // Clamping at birth would give grey here; interpolating the stored values keeps it white.
    frame(30);
    // Halfway through the life the colour is (10, 10, 125, 0.5). Red, green and blue clamp to 255,
    // and alpha becomes 0.5 * 255, about 128.
    Color4B c = device.batches.at(0).vertices.at(0).color;
    EXPECT_EQ(c.r, 255);
    EXPECT_EQ(c.b, 255);
    EXPECT_NEAR(c.a, 128, 1);
    // All four corners carry the particle's one colour.
    for (const Vertex& v : device.batches[0].vertices)
        EXPECT_EQ(v.color, c);

    // Near the end red has come down through 1: 20 * 2/60 of full.
    frame(28);
    // At 58 of 60 frames blue is still 250 * 2/60 = 8.3, so it stays at 255, while red is 0.667 *
    // 255 = 170. Alpha is 58/60 * 255, about 247.
    c = device.batches.at(0).vertices.at(0).color;
    EXPECT_NEAR(c.r, 170, 1);
    EXPECT_EQ(c.b, 255);
    EXPECT_NEAR(c.a, 247, 1);

    // The node's opacity scales what is shown.
    emitter->setOpacity(128);
    frame();
    // One frame later alpha is 59/60 * 255, about 251, before the node's opacity scales it to
    // about 126.
    EXPECT_NEAR(device.batches.at(0).vertices.at(0).color.a, 251 * 128 / 255, 1);
}

TEST_F(ParticleSystemTest, FiniteDurationStopsEmittingAndRemovesTheEmitter) {
    // Held here because the second half has the emitter leave the scene by itself and then still
    // queries it.
    RefPtr<ParticleSystem> emitter = quietEmitter(100, 60);
    emitter->setDuration(0.5f);
    scene->addChild(emitter.get());
    // Half a second at one particle a frame gives 30; the ten further frames must add none. With a
    // life of 100 s none dies either, so the count also holds through the next 20.
    frame(40);
    EXPECT_FALSE(emitter->isActive());
    EXPECT_NEAR(emitter->getParticleCount(), 30, 1);
    frame(20);
    EXPECT_NEAR(emitter->getParticleCount(), 30, 1);
    EXPECT_EQ(emitter->getParent(), scene);  // no auto-removal asked for

    emitter->setLife(0.25f);
    emitter->setAutoRemoveOnFinish(true);
    // Restarts the half-second duration, so the emitter is active again for about 30 frames.
    emitter->resetSystem();
    // Emission ends near frame 30 and each particle lives 15 frames, so at frame 32 the youngest
    // are still there. By frame 52 the last have died, and only then may the emitter be removed.
    frame(32);
    EXPECT_FALSE(emitter->isActive());
    EXPECT_GT(emitter->getParticleCount(), 0);  // the last ones still burn
    EXPECT_EQ(emitter->getParent(), scene);
    frame(20);
    EXPECT_EQ(emitter->getParent(), nullptr);
    EXPECT_EQ(emitter->getReferenceCount(), 1u);  // only ours: the scene let it go
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(ParticleSystemTest, PausedOrDetachedEmittersStandStill) {
    ParticleSystem* emitter = quietEmitter(100, 30);
    emitter->setSpeed(60);
    emitter->setAngle(0);
    scene->addChild(emitter);
    frame(10);
    const int count = emitter->getParticleCount();
    ASSERT_GT(count, 0);
    // A copy, not a reference, so it outlives the frames that follow.
    const Vec2 before = centre(0);

    emitter->pause();
    frame(30);
    EXPECT_EQ(emitter->getParticleCount(), count);
    // Also shows that a paused emitter is still drawn: with no batch, centre() would throw.
    EXPECT_EQ(centre(0), before);

    emitter->resume();
    frame(10);
    EXPECT_GT(emitter->getParticleCount(), count);
    EXPECT_GT(centre(0).x, before.x);

    // Outside a running scene nothing is emitted.
    RefPtr<Node> holder = Node::create();
    ParticleSystem* detached = quietEmitter(100, 30);
    holder->addChild(detached);
    frame(30);
    EXPECT_EQ(detached->getParticleCount(), 0);
}

TEST_F(ParticleSystemTest, FirePresetSettings) {
    ParticleSystem* fire = ParticleSystem::createFire();
    ASSERT_NE(fire, nullptr);
    EXPECT_EQ(fire->getTotalParticles(), 250);
    EXPECT_EQ(fire->getDuration(), ParticleSystem::DURATION_INFINITY);
    EXPECT_EQ(fire->getGravity(), Vec2(0, 0));
    EXPECT_EQ(fire->getRadialAccel(), 0);
    EXPECT_EQ(fire->getRadialAccelVar(), 0);
    EXPECT_EQ(fire->getSpeed(), 60);
    EXPECT_EQ(fire->getSpeedVar(), 20);
    EXPECT_EQ(fire->getAngle(), 90);
    EXPECT_EQ(fire->getAngleVar(), 10);
    EXPECT_EQ(fire->getPosVar(), Vec2(40, 20));
    EXPECT_EQ(fire->getLife(), 3);
    // Exact comparison works here because 0.25 has an exact float form; the emission rate of 250 /
    // 3 has none and needs the tolerant check.
    EXPECT_EQ(fire->getLifeVar(), 0.25f);
    EXPECT_EQ(fire->getStartSize(), 54);
    EXPECT_EQ(fire->getStartSizeVar(), 10);
    // A marker value rather than a size: the particles keep the size they were born with.
    EXPECT_EQ(fire->getEndSize(), ParticleSystem::SIZE_SAME_AS_START);
    // Capacity divided by life: about 83 births a second fill the system in roughly the time one
    // particle lives.
    EXPECT_FLOAT_EQ(fire->getEmissionRate(), 250.0f / 3);
    EXPECT_EQ(fire->getStartColor(), Color4F(0.76f, 0.25f, 0.12f, 1.0f));
    EXPECT_EQ(fire->getStartColorVar(), Color4F(0, 0, 0, 0));
    EXPECT_EQ(fire->getEndColor(), Color4F(0, 0, 0, 1));
    EXPECT_EQ(fire->getEndColorVar(), Color4F(0, 0, 0, 0));
    EXPECT_EQ(fire->getBlendFunc(), BlendFunc::ADDITIVE);
    EXPECT_TRUE(fire->isActive());

    // The blob: white, opaque in the middle, nothing at the corners, shared by every fire.
    Texture2D* blob = fire->getTexture();
    ASSERT_NE(blob, nullptr);
    // Compares pointers, so a second fire that built an equal texture of its own would fail.
    EXPECT_EQ(blob, ParticleSystem::createFire()->getTexture());
    EXPECT_EQ(blob->getPixelsWide(), 32);
    EXPECT_EQ(blob->getPixelsHigh(), 32);
    // With 32 pixels a side the exact centre lies between pixels 15 and 16, so alpha is only asked
    // to be nearly full here.
    const Color4B middle = blob->pixelAt(16, 16);
    EXPECT_EQ(middle.r, 255);
    EXPECT_GT(middle.a, 240);
    // Halfway out to the left edge alpha must already have dropped, which a hard-edged disc would
    // not show.
    EXPECT_LT(blob->pixelAt(8, 16).a, middle.a);
    EXPECT_EQ(blob->pixelAt(0, 0).a, 0);
    EXPECT_EQ(blob->pixelAt(31, 31).a, 0);
}

TEST_F(ParticleSystemTest, TheBlobKeepsItsSoftEdgeWhateverFormatTheFirstFireIsMadeIn) {
    // A scene that loads its pictures in one alpha bit may be the first to light a fire.
    Texture2D::setDefaultAlphaPixelFormat(PixelFormat::RGB5A1);
    Texture2D* blob = ParticleSystem::createFire()->getTexture();
    Texture2D::setDefaultAlphaPixelFormat(PixelFormat::RGBA8888);
    ASSERT_NE(blob, nullptr);
    EXPECT_EQ(blob->getPixelFormat(), PixelFormat::RGBA8888);
    const uint8_t edge = blob->pixelAt(8, 16).a;
    EXPECT_GT(edge, 0);
    EXPECT_LT(edge, 255);
}

TEST_F(ParticleSystemTest, AllParticlesGoOutAsOneBatch) {
    ParticleSystem* fire = ParticleSystem::createFire();
    fire->setPosition(320, 100);
    scene->addChild(fire);
    // Four seconds exceed the longest possible life of 3 + 0.25 s, so births and deaths have both
    // been going on.
    frame(240);  // long enough to have a full system whose oldest particles died
    const int count = fire->getParticleCount();
    EXPECT_GT(count, 200);
    // The fire is the only thing in the scene that draws; a second batch would mean its particles
    // were split.
    ASSERT_EQ(device.batches.size(), 1u);
    EXPECT_EQ(Director::getInstance()->getRenderer().getDrawCallCount(), 1u);
    const auto& batch = device.batches[0];
    EXPECT_EQ(batch.texture, ParticleSystem::getBuiltInTexture());
    EXPECT_EQ(batch.blend, BlendFunc::ADDITIVE);
    EXPECT_EQ(batch.vertices.size(), size_t(count) * 4);
    ASSERT_EQ(batch.indices.size(), size_t(count) * 6);
    // Each quad: its own four corners, as the triangles 0-1-2 and 3-2-1.
    for (size_t q = 0; q < size_t(count); ++q) {
        // Indices count from the start of the batch, so quad 2 starts at 8 and must read 8, 9, 10,
        // 11, 10, 9. The preset's 250 particles need 1000 vertices, well within 16 bits.
        const uint16_t b = static_cast<uint16_t>(q * 4);
        const std::vector<uint16_t> expected{
            b, uint16_t(b + 1), uint16_t(b + 2), uint16_t(b + 3), uint16_t(b + 2), uint16_t(b + 1)};
        ASSERT_EQ(std::vector<uint16_t>(batch.indices.begin() + q * 6, batch.indices.begin() + q * 6 + 6),
                  expected);
    }
    // The fire rises: its particles are above the emitter on average.
    float sumY = 0;
    for (size_t q = 0; q < size_t(count); ++q)
        sumY += centre(q).y;
    // The emitter stands at y = 100. Particles rise about 60 a second and are about 1.5 s old on
    // average, which puts the mean near 190 and leaves a wide margin above 150.
    EXPECT_GT(sumY / count, 150);
}

TEST_F(ParticleSystemTest, SameSeedSameParticles) {
    auto run = [this](uint32_t seed) {
        // Each run gets a fresh director, and the time step has to be set again after the reset.
        // The run uses its own scene from here on, not the fixture's; frame() looks the director
        // up anew and so drives the new one.
        Director::reset();
        Director::getInstance()->setAnimationInterval(static_cast<double>(kFrame));
        Scene* s = Scene::create();
        Director::getInstance()->runWithScene(s);
        ParticleSystem* fire = ParticleSystem::createFire();
        // Must come before the first frame, since births already draw random numbers.
        fire->setRandomSeed(seed);
        fire->setPosition(200, 50);
        s->addChild(fire);
        frame(90);
        std::vector<Vec2> positions;
        for (const Vertex& v : device.batches.at(0).vertices)
            positions.push_back(v.pos);
        return positions;
    };
    // The engine must not touch the process-wide generators the game seeds for replays.
    srand48(7);
    srand(7);
    // Notes the first value each generator yields after seed 7, then seeds both again. If a run
    // draws from either one, the values read afterwards differ from these.
    const long nextLrand = lrand48();
    const int nextRand = rand();
    srand48(7);
    srand(7);

    const std::vector<Vec2> first = run(1234);
    EXPECT_EQ(lrand48(), nextLrand);
    EXPECT_EQ(rand(), nextRand);
    // Exact equality of every vertex, with no tolerance: a replay must not drift even by rounding.
    EXPECT_EQ(run(1234), first);
    EXPECT_NE(run(1235), first);
}

TEST_F(ParticleSystemTest, PositionTypeDecidesWhatParticlesFollow) {
    struct Case {
        ParticleSystem::PositionType type;
        Vec2 expected;  // in the world, after moving the emitter by (50, 0) and its parent by (0, 30)
    };
    // Before the move all three agree: parent (60, 40) + emitter (30, 40) + source (10, 20) =
    // (100, 100). Afterwards FREE keeps that world position, RELATIVE takes on the parent's 30 up,
    // and GROUPED takes on the emitter's 50 to the right as well.
    const Case cases[] = {
        {ParticleSystem::PositionType::FREE, {100, 100}},
        {ParticleSystem::PositionType::RELATIVE, {100, 130}},
        {ParticleSystem::PositionType::GROUPED, {150, 130}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        Node* parent = Node::create();
        parent->setPosition(60, 40);
        // With room for one particle and a life of 100 s, the quad read after the move is the one
        // born before it.
        ParticleSystem* emitter = quietEmitter(1, 6000);
        emitter->setPositionType(c.type);
        emitter->setSourcePosition({10, 20});
        emitter->setPosition(30, 40);
        parent->addChild(emitter);
        scene->addChild(parent);
        frame();
        ASSERT_EQ(emitter->getParticleCount(), 1);
        EXPECT_NEAR(centre(0).x, 100, 1e-3);
        EXPECT_NEAR(centre(0).y, 100, 1e-3);
        emitter->setPosition(80, 40);
        parent->setPosition(60, 70);
        frame();
        EXPECT_NEAR(centre(0).x, c.expected.x, 1e-3);
        EXPECT_NEAR(centre(0).y, c.expected.y, 1e-3);
        parent->removeFromParent();
        // A frame without the emitter empties the device, so the next case cannot read this case's
        // quad.
        frame();
    }
}

TEST_F(ParticleSystemTest, MotionFollowsAngleGravityAndAccelerations) {
    struct Case {
        const char* name;
        float angle, speed;
        Vec2 gravity;
        float radial, tangential;
        Vec2 expected;  // displacement after half a second
    };
    // Velocity changes before position each frame: over 30 frames gravity g moves g * 465 / 3600.
    const Case cases[] = {
        {"right", 0, 60, {0, 0}, 0, 0, {30, 0}},
        {"up", 90, 60, {0, 0}, 0, 0, {0, 30}},
        {"up-left", 135, 60, {0, 0}, 0, 0, {-21.213f, 21.213f}},
        {"gravity", 0, 0, {0, -120}, 0, 0, {0, -15.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleSystem* emitter = quietEmitter(1, 6000);
        emitter->setAngle(c.angle);
        emitter->setSpeed(c.speed);
        emitter->setGravity(c.gravity);
        emitter->setPosition(300, 200);
        scene->addChild(emitter);
        frame();
        // Taken after the birth frame, when the age is 0, so that exactly 30 steps of motion lie
        // between the two readings.
        const Vec2 start = centre(0);
        frame(30);
        EXPECT_NEAR(centre(0).x - start.x, c.expected.x, 0.05f);
        EXPECT_NEAR(centre(0).y - start.y, c.expected.y, 0.05f);
        emitter->removeFromParent();
    }

    // Radial pushes away from the source; tangential turns counter-clockwise around it.
    ParticleSystem* emitter = quietEmitter(40, 6000);
    // The emitter stays at the origin and spreads along x only, so each particle starts on the x
    // axis and its x is its signed distance from the source.
    emitter->setPosVar({10, 0});
    emitter->setRadialAccel(100);
    emitter->setTangentialAccel(100);
    scene->addChild(emitter);
    frame();
    ASSERT_EQ(emitter->getParticleCount(), 40);
    std::vector<Vec2> start;
    for (size_t i = 0; i < 40; ++i)
        start.push_back(centre(i));
    frame(30);
    for (size_t i = 0; i < 40; ++i) {
        // Too close to the source to have a clear side, so the checks on direction would mean
        // little.
        if (std::abs(start[i].x) < 0.5f) continue;
        EXPECT_GT(std::abs(centre(i).x), std::abs(start[i].x));
        // Counter-clockwise means up on the right of the source and down on the left, so the sign
        // of y must match the sign of the starting x.
        EXPECT_EQ(centre(i).y > 0, start[i].x > 0);
    }
}

TEST_F(ParticleSystemTest, QuadsGrowAndSpinOverTheirLife) {
    ParticleSystem* emitter = quietEmitter(1, 6000);
    emitter->setLife(1);
    emitter->setStartSize(10);
    emitter->setEndSize(30);
    // Equal start and end spin hold the turn at 90 degrees, so later only the size changes.
    emitter->setStartSpin(90);
    emitter->setEndSpin(90);
    emitter->setPosition(100, 100);
    scene->addChild(emitter);
    frame();
    // A quarter turn clockwise brings the top left corner to the top right.
    const auto& v = device.batches.at(0).vertices;
    // Unturned, a quad of size 10 around (100, 100) has its top left at (95, 105); turned, that
    // corner is at (105, 105). Its texture coordinates stay (0, 0), so the picture turns with the
    // quad.
    EXPECT_NEAR(v.at(0).pos.x, 105, 1e-3);
    EXPECT_NEAR(v.at(0).pos.y, 105, 1e-3);
    EXPECT_EQ(v.at(0).u, 0);
    EXPECT_EQ(v.at(0).v, 0);
    EXPECT_NEAR(v.at(3).pos.x, 95, 1e-3);
    EXPECT_NEAR(v.at(3).pos.y, 95, 1e-3);

    frame(30);
    // Fetched again because the frames since have replaced the batches. Halfway from 10 to 30 the
    // size is 20, and the turn has put corner 0 on the right, which makes the difference positive.
    const auto& half = device.batches.at(0).vertices;
    EXPECT_NEAR(half.at(0).pos.x - half.at(3).pos.x, 20, 0.05f);

    // The node's own scale and rotation apply to the quads too.
    emitter->setScale(2);
    frame();
    const auto& scaled = device.batches.at(0).vertices;
    // At frame 31 the size is 10 + 20 * 31/60 = 20.33, and the scale of 2 doubles it to 40.67.
    EXPECT_NEAR(scaled.at(0).pos.x - scaled.at(3).pos.x, 2 * (20 + 20.0f / 60), 0.1f);
}

}  // namespace

#include "debug/B2DebugDrawLayer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

#include "platform/core/Director.h"
#include "platform/render/SoftwareRasterizer.h"
#include "platform/scene/Layer.h"
#include "support/EngineTest.h"

using KORVELAB3::B2DebugDrawLayer;
using platform::Color4B;
using platform::SoftwareRasterizer;
using platform::Vec2;

namespace {

using PixelTest = std::function<bool(Color4B)>;

// Whether any pixel within `reach` pixels of a design point (y up) passes.
bool anyNear(const SoftwareRasterizer& r, Vec2 at, int reach, const PixelTest& test) {
    const int cx = static_cast<int>(std::lround(at.x)), cy = static_cast<int>(std::lround(480 - at.y));
    for (int y = cy - reach; y <= cy + reach; ++y)
        for (int x = cx - reach; x <= cx + reach; ++x)
            if (test(r.pixelAt(x, y))) return true;
    return false;
}

// Box2D's colours as this renderer brightens them.
const PixelTest kStaticShape = [](Color4B c) { return c.g > 230 && c.r > 110 && c.r < 170 && c.b < 170; };
const PixelTest kBoundingBox = [](Color4B c) { return c.r > 230 && c.b > 230 && c.g < 120; };
const PixelTest kJoint = [](Color4B c) { return c.g > 230 && c.b > 230; };
const PixelTest kXAxis = [](Color4B c) { return c.r > 230 && c.g < 60 && c.b < 60; };

// A static box of half extent 1 m turned by 45 degrees at (5, 7.5) m, a dynamic circle of
// radius 0.5 m at (12, 7.5) m and a distance joint between their centres: every kind of thing
// the flags can switch, each where nothing else is drawn.
class B2DebugDrawLayerTest : public platform::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = runScene();
        world = std::make_unique<b2World>(b2Vec2(0, 0));
        b2BodyDef boxDef;
        boxDef.position.Set(5, 7.5f);
        boxDef.angle = b2_pi / 4;
        box = world->CreateBody(&boxDef);
        b2PolygonShape square;
        square.SetAsBox(1, 1);
        box->CreateFixture(&square, 0);

        b2BodyDef ballDef;
        ballDef.type = b2_dynamicBody;
        ballDef.position.Set(12, 7.5f);
        b2Body* ball = world->CreateBody(&ballDef);
        b2CircleShape round;
        round.m_radius = 0.5f;
        ball->CreateFixture(&round, 1);

        b2DistanceJointDef joint;
        joint.Initialize(box, ball, box->GetPosition(), ball->GetPosition());
        world->CreateJoint(&joint);
    }
    void TearDown() override {
        scene->removeAllChildren();
        frames(1);  // the removed layers go before the world they draw
        world.reset();
        EngineTest::TearDown();
    }
    void render(SoftwareRasterizer& r) { platform::Director::getInstance()->mainLoop(&r); }

    platform::Scene* scene = nullptr;
    std::unique_ptr<b2World> world;
    b2Body* box = nullptr;
};

TEST_F(B2DebugDrawLayerTest, NeedsAWorldAndAPositiveRatio) {
    EXPECT_EQ(B2DebugDrawLayer::create(nullptr, 32, 1), nullptr);
    EXPECT_EQ(B2DebugDrawLayer::create(world.get(), 0, 1), nullptr);
    EXPECT_EQ(B2DebugDrawLayer::create(world.get(), -32, 1), nullptr);
    EXPECT_EQ(B2DebugDrawLayer::create(world.get(), std::numeric_limits<float>::quiet_NaN(), 1), nullptr);
    B2DebugDrawLayer* layer = B2DebugDrawLayer::create(world.get(), 32, 1);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getWorld(), world.get());
    EXPECT_FLOAT_EQ(layer->getDebugRenderer()->getRatio(), 32);
}

// Each mode's flags, and what Box2D then draws through the layer: shapes (0x01), joints (0x02),
// bounding boxes (0x04) and centres of mass (0x10). Broad-phase pairs (0x08) draw nothing in 2.4.
TEST_F(B2DebugDrawLayerTest, EachModeSetsItsFlagsAndDrawsWhatTheyName) {
    const struct {
        int mode;
        uint32 flags;
    } cases[] = {
        {1, 0x11}, {2, 0x15}, {3, 0x0F}, {4, 0x0E}, {5, 0x15},  {6, 0x1E},
        {7, 0x17}, {8, 0x1B}, {9, 0x1F}, {0, 0x01}, {10, 0x01}, {-1, 0x01},
    };
    // Design points: the box's upper right edge, its rotated x axis, its fattened bounding box's
    // upper right corner (1.414 + 0.1 m out), and the joint half-way between the bodies.
    const Vec2 centre(160, 240);
    const float half = 32 * std::sqrt(2.0f);
    const Vec2 edge = centre + Vec2(half / 2, half / 2);
    const Vec2 axis = centre + Vec2(4.5f, 4.5f);
    const float corner = half + 3.2f;
    const Vec2 boxCorner = centre + Vec2(corner, corner);
    const Vec2 jointMiddle(272, 240);

    for (const auto& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        B2DebugDrawLayer* layer = B2DebugDrawLayer::create(world.get(), 32, c.mode);
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->getFlags(), c.flags);
        EXPECT_EQ(B2DebugDrawLayer::flagsForMode(c.mode), c.flags);
        scene->addChild(layer, 999999);
        SoftwareRasterizer r(640, 480);
        render(r);
        EXPECT_EQ(anyNear(r, edge, 1, kStaticShape), (c.flags & 0x01) != 0);
        EXPECT_EQ(anyNear(r, jointMiddle, 1, kJoint), (c.flags & 0x02) != 0);
        EXPECT_EQ(anyNear(r, boxCorner, 3, kBoundingBox), (c.flags & 0x04) != 0);
        EXPECT_EQ(anyNear(r, axis, 1, kXAxis), (c.flags & 0x10) != 0);
        scene->removeChild(layer);
    }
}

TEST_F(B2DebugDrawLayerTest, DrawsInItsOwnCoordinatesAtItsRatio) {
    // Half the ratio inside a layer moved by (50, 20): the box's edge lands at half the distance
    // from the moved origin.
    platform::Layer* parent = platform::Layer::create();
    parent->setPosition(Vec2(50, 20));
    scene->addChild(parent);
    B2DebugDrawLayer* layer = B2DebugDrawLayer::create(world.get(), 16, 1);
    parent->addChild(layer);
    SoftwareRasterizer r(640, 480);
    render(r);
    const float half = 16 * std::sqrt(2.0f);
    const Vec2 centre(50 + 80, 20 + 120);
    EXPECT_TRUE(anyNear(r, centre + Vec2(half / 2, half / 2), 1, kStaticShape));
    EXPECT_FALSE(
        anyNear(r, Vec2(160, 240) + Vec2(16 * std::sqrt(2.0f), 16 * std::sqrt(2.0f)), 2, kStaticShape))
        << "nothing where the box would be at ratio 32 without the move";

    // The world moves on; the next frame draws it where it is now.
    box->SetTransform(b2Vec2(20, 7.5f), b2_pi / 4);
    render(r);
    EXPECT_FALSE(anyNear(r, centre + Vec2(half / 2, half / 2), 1, kStaticShape));
    EXPECT_TRUE(anyNear(r, Vec2(50 + 320, 140) + Vec2(half / 2, half / 2), 1, kStaticShape));
}

}  // namespace

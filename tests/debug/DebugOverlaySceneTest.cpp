#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "DebugStage.h"
#include "debug/B2DebugDrawLayer.h"
#include "debug/PhDebugLayer.h"
#include "platform/render/ImageCodec.h"
#include "platform/render/SoftwareRasterizer.h"

using namespace debugtest;
using KORVELAB3::B2DebugDrawLayer;
using KORVELAB3::GameConfig;
using KORVELAB3::PhDebugLayer;
using platform::Color4B;
using platform::SoftwareRasterizer;
using platform::TouchPhase;

namespace {

// The overlay as a game scene sets it up when both switches are on: a box, a circle and a
// polygon over the ground strip, all from definition files with their pictures, the outline
// layer above everything and the drag layer above the physics layer.
class DebugOverlaySceneTest : public DebugStage {
protected:
    void SetUp() override {
        DebugStage::SetUp();
        GameConfig::setDrawDebug(true);
        GameConfig::setMouseDebug(true);
        crate = add("box.xml", Vec2(200, 240), Type::ASTEROID);
        ball = add("circle.xml", Vec2(320, 240), Type::ASTRONAUT_PART);
        house = add("polygon.xml", Vec2(440, 240), Type::SATELLITE);
        hook = add("circle.xml", Vec2(560, 360), Type::HOOK);

        if (GameConfig::isDrawDebug()) {
            outlines = B2DebugDrawLayer::create(world->getB2World(), 32, 1);
            ASSERT_NE(outlines, nullptr);
            scene->addChild(outlines, 999999, 5002);
        }
        if (GameConfig::isMouseDebug()) {
            drag = PhDebugLayer::create();
            drag->setPhWorld(world);
            drag->addIgnoreType(Type::HOOK);
            scene->addChild(drag, 1, 5003);
            PhWorld::setDebugJointProvider([this]() -> KORVELAB3::PhDebugJointOwner* {
                return static_cast<PhDebugLayer*>(scene->getChildByTag(5003));
            });
        }
        play(1);  // sprites onto their bodies
    }

    void render(SoftwareRasterizer& r) { platform::Director::getInstance()->mainLoop(&r); }
    // Framebuffer pixel at a design point (y up).
    static Color4B at(const SoftwareRasterizer& r, Vec2 p) {
        return r.pixelAt(static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(480 - p.y)));
    }
    static bool anyNear(const SoftwareRasterizer& r, Vec2 p, const std::function<bool(Color4B)>& test) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (test(at(r, p + Vec2(float(dx), float(dy))))) return true;
        return false;
    }
    // Box2D's dynamic-body pink and static-body green, brightened, as the outlines draw them.
    static bool dynamicOutline(Color4B c) {
        return c.r > 240 && c.g > 170 && c.g < 215 && c.b > 170 && c.b < 215;
    }
    static bool staticOutline(Color4B c) {
        return c.g > 240 && c.r > 120 && c.r < 165 && c.b > 120 && c.b < 165;
    }

    TypedElement* crate = nullptr;
    TypedElement* ball = nullptr;
    TypedElement* house = nullptr;
    TypedElement* hook = nullptr;
    B2DebugDrawLayer* outlines = nullptr;
    PhDebugLayer* drag = nullptr;
};

TEST_F(DebugOverlaySceneTest, OutlinesAreDrawnOverTheSprites) {
    SoftwareRasterizer r(640, 480);
    render(r);
    const std::string path = std::string(ZV_BINARY_DIR) + "/debug_draw.png";
    ASSERT_TRUE(platform::savePng(r.getImage(), path)) << path;

    // On every shape's edge, the outline: a box side, the circle's rim, the polygon's slope and
    // the ground's top.
    EXPECT_TRUE(anyNear(r, Vec2(224, 232), dynamicOutline)) << "box right side";
    EXPECT_TRUE(anyNear(r, Vec2(212, 256), dynamicOutline)) << "box top";
    EXPECT_TRUE(anyNear(r, Vec2(320, 220), dynamicOutline)) << "circle bottom";
    EXPECT_TRUE(anyNear(r, Vec2(320 - 20 * 0.7071f, 240 + 20 * 0.7071f), dynamicOutline)) << "circle rim";
    EXPECT_TRUE(anyNear(r, Vec2(440 - 12, 240 + 14.4f), dynamicOutline)) << "polygon roof";
    EXPECT_TRUE(anyNear(r, Vec2(440 + 24, 240 - 8), dynamicOutline)) << "polygon wall";
    EXPECT_TRUE(anyNear(r, Vec2(100, 24), staticOutline)) << "ground top";

    // Inside, the sprites still show through the translucent fill: blue crate, orange ball, green
    // house, grey ground.
    const Color4B box = at(r, Vec2(190, 232)), circle = at(r, Vec2(312, 232)), poly = at(r, Vec2(430, 230)),
                  strip = at(r, Vec2(100, 12));
    EXPECT_GT(box.b, box.g + 40);
    EXPECT_GT(box.b, 150);
    EXPECT_GT(circle.r, circle.b + 60);
    EXPECT_GT(poly.g, poly.r + 40);
    EXPECT_GT(poly.g, poly.b + 30);
    EXPECT_NEAR(strip.r, strip.b, 40);
    EXPECT_GT(strip.g, 100);
    // The sprites alone, without the overlay's tint, differ from what is shown.
    EXPECT_NE(box, (Color4B{60, 100, 200, 255}));

    // Away from every body the frame stays clear.
    const Color4B empty = at(r, Vec2(320, 420));
    EXPECT_LT(empty.r + empty.g + empty.b, 30);
}

TEST_F(DebugOverlaySceneTest, AScriptedDragMovesABodyAndReleasingItFreesIt) {
    // The ball is pulled 100 points up by the finger over half a second.
    touch(TouchPhase::BEGAN, Vec2(320, 240));
    ASSERT_NE(drag->getMouseJoint(), nullptr);
    for (int i = 1; i <= 30; ++i) {
        touch(TouchPhase::MOVED, Vec2(320, 240 + i * 100.0f / 30));
        play(1);
    }
    play(30);
    const b2Vec2 held = ball->getBody()->GetPosition();
    EXPECT_NEAR(held.y * 32, 340, 6);
    EXPECT_NEAR(held.x * 32, 320, 2);
    touch(TouchPhase::ENDED, Vec2(320, 340));
    EXPECT_EQ(drag->getMouseJoint(), nullptr);
    EXPECT_EQ(world->getB2World()->GetJointCount(), 0);

    // Free again: it drifts on with what velocity it had, the finger gone.
    const b2Vec2 v = ball->getBody()->GetLinearVelocity();
    play(20);
    EXPECT_NEAR(ball->getBody()->GetLinearVelocity().y, v.y, 1e-4f);

    // The outline followed the body and the sprite: the rim is drawn around the new place.
    SoftwareRasterizer r(640, 480);
    render(r);
    const Vec2 centre = pointsOf(ball->getBody()->GetPosition());
    EXPECT_NEAR(ball->getSprite()->getPosition().y, centre.y, 1e-3f);
    EXPECT_TRUE(anyNear(r, centre + Vec2(0, -20), dynamicOutline));
    EXPECT_FALSE(anyNear(r, Vec2(320, 220), dynamicOutline)) << "nothing left at its old rim";
    platform::savePng(r.getImage(), std::string(ZV_BINARY_DIR) + "/debug_drag.png");

    // The hook is passed by: no joint, the hook stays.
    touch(TouchPhase::BEGAN, Vec2(560, 360));
    EXPECT_EQ(drag->getMouseJoint(), nullptr);
    touch(TouchPhase::ENDED, Vec2(560, 360));
}

TEST_F(DebugOverlaySceneTest, SavingADraggedAstronautPartLeavesNoJoint) {
    touch(TouchPhase::BEGAN, Vec2(320, 240));
    ASSERT_NE(drag->getMouseJoint(), nullptr);
    play(5);
    world->removePhElement(ball);  // saved: the ship takes it off the world mid-drag
    EXPECT_EQ(drag->getMouseJoint(), nullptr);
    touch(TouchPhase::MOVED, Vec2(330, 250));
    play(5);
    touch(TouchPhase::ENDED, Vec2(330, 250));
    SoftwareRasterizer r(640, 480);
    render(r);  // the outlines have one body fewer, and nothing refers to the gone one
    EXPECT_FALSE(anyNear(r, Vec2(320, 220), dynamicOutline));
}

}  // namespace

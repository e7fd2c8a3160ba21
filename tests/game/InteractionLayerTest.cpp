#include <gtest/gtest.h>

#include <cmath>

#include "game/play/Rope.h"
#include "platform/scene/Sprite.h"
#include "tests/support/SandboxTest.h"

namespace {

using namespace ZENTOVALE;
using platform::Vec2;

// The aim holds on a 4:3 and on a 16:9 screen alike.
class InteractionLayerTest : public zvtest::SandboxTest,
                             public ::testing::WithParamInterface<platform::Size> {
protected:
    void SetUp() override {
        sandboxOptions.width = GetParam().width;
        sandboxOptions.height = GetParam().height;
        SandboxTest::SetUp();
        open("rescue.tmx");
        ASSERT_NE(hook(), nullptr);
        ASSERT_TRUE(gun()->wasRetract());
    }
    // Fires the docked hook with a pull of `pull` points to the left.
    void fire(float pull) {
        const Vec2 h = onScreen(hook()->getBody());
        down(h);
        move(h - Vec2(pull, 0));
        up(h - Vec2(pull, 0));
    }
};

TEST_P(InteractionLayerTest, APullAimsLikeASlingshotAndReleaseFires) {
    const Vec2 h = onScreen(hook()->getBody());
    down(h);
    platform::Sprite* arrow = hook()->getArrow()->getSprite();
    ASSERT_NE(arrow, nullptr);
    EXPECT_TRUE(arrow->isVisible());
    const struct {
        Vec2 pull;
        float force;
        float scale;
        uint8_t green;
    } cases[] = {
        {Vec2(0, 32), 2.5f, 1.05f, 191},  // a metre
        {Vec2(128, 0), 10.0f, 1.2f, 0},   // four metres: full strength
        {Vec2(0, 300), 10.0f, 1.2f, 0},   // more gives no more
        {Vec2(64, 0), 5.0f, 1.1f, 127},   // two metres, to the left
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.force);
        move(h - c.pull);
        EXPECT_FLOAT_EQ(controls()->getForce(), c.force);
        EXPECT_NEAR(arrow->getScaleY(), c.scale, 1e-5f);
        EXPECT_EQ(arrow->getColor(), platform::Color3B(255, c.green, c.green));
        const b2Vec2 d = controls()->getShootDirection();
        EXPECT_NEAR(gun()->getBody()->GetAngle(), std::atan2(d.y, d.x), 1e-5f)
            << "the gun turns with the aim";
    }
    EXPECT_TRUE(gun()->wasRetract()) << "nothing fires before the finger lifts";

    up(h - Vec2(64, 0));
    EXPECT_FALSE(gun()->wasRetract());
    EXPECT_FALSE(arrow->isVisible());
    EXPECT_EQ(controls()->getForce(), 0.0f);
    frames(2);
    // Away from the pull: along +x.
    const b2Vec2 v = hook()->getBody()->GetLinearVelocity();
    EXPECT_GT(v.x, 1.0f);
    EXPECT_NEAR(std::atan2(v.y, v.x), 0.0f, 0.1f);
}

TEST_P(InteractionLayerTest, ADragThatDoesNotStartOnTheDockedHookNeverFires) {
    const Vec2 h = onScreen(hook()->getBody());
    // From empty space, more than 80 points away.
    down(h + Vec2(0, 120));
    move(h + Vec2(-64, 120));
    up(h + Vec2(-64, 120));
    EXPECT_EQ(controls()->getForce(), 0.0f);
    EXPECT_TRUE(gun()->wasRetract());

    // Begun on the hook, interrupted by a pause.
    down(h);
    move(h - Vec2(64, 0));
    EXPECT_FLOAT_EQ(controls()->getForce(), 5.0f);
    game()->pause();
    game()->resume();
    up(h - Vec2(64, 0));
    EXPECT_TRUE(gun()->wasRetract()) << "a drag begun before a pause does not fire";

    // Begun on the hook, outlived by the level.
    down(h);
    move(h - Vec2(64, 0));
    game()->pause(GameStatus::STATUS_LEVEL_COMPLETE);
    up(h - Vec2(64, 0));
    EXPECT_TRUE(gun()->wasRetract()) << "nor one begun before the level ended";
}

TEST_P(InteractionLayerTest, RubbingReelsInAndEachTouchMeasuresAfresh) {
    fire(128);
    frames(40);
    ASSERT_FALSE(gun()->wasRetract());
    Rope* rope = gun()->getRope();
    ASSERT_GT(rope->getSegmentCount(), 3);

    down(Vec2(500, 100));
    move(Vec2(500, 110));
    up(Vec2(500, 110));
    // A new touch far away: its first move is no rub of the jump.
    const int segments = rope->getSegmentCount();
    const int pulls = rope->getPullAttempts();
    down(Vec2(100, 400));
    move(Vec2(100, 401));
    EXPECT_EQ(rope->getSegmentCount(), segments);
    EXPECT_EQ(rope->getPullAttempts(), pulls);
    // 40 points more is over a metre: one reel-in step (a removal, or a pull).
    move(Vec2(100, 441));
    EXPECT_EQ((segments - rope->getSegmentCount()) + (rope->getPullAttempts() - pulls), 1);
    up(Vec2(100, 441));
}

TEST_P(InteractionLayerTest, DoubleTapSwitchesAutomaticReeling) {
    // While docked a double tap leaves it off.
    for (int i = 0; i < 2; ++i) {
        down(Vec2(500, 400));
        up(Vec2(500, 400));
    }
    EXPECT_FALSE(controls()->isAutoRetract());

    fire(128);
    frames(30);
    for (bool expected : {true, false}) {
        frames(30);  // the taps before are long gone
        for (int i = 0; i < 2; ++i) {
            down(Vec2(500, 400));
            up(Vec2(500, 400));
        }
        EXPECT_EQ(controls()->isAutoRetract(), expected);
    }
    controls()->autoRetractOn();
    controls()->autoRetractEvent();
    EXPECT_FALSE(controls()->isAutoRetract()) << "the stop button";

    // Automatic reeling ends by itself once the hook docks.
    controls()->autoRetractOn();
    for (int i = 0; i < 3000 && !gun()->wasRetract(); ++i)
        frames(1);
    EXPECT_TRUE(gun()->wasRetract());
    EXPECT_FALSE(controls()->isAutoRetract());
}

INSTANTIATE_TEST_SUITE_P(Screens, InteractionLayerTest,
                         ::testing::Values(platform::Size(640, 480), platform::Size(960, 540)),
                         [](const ::testing::TestParamInfo<platform::Size>& info) {
                             return info.param.width == 640 ? std::string("FourThree")
                                                            : std::string("SixteenNine");
                         });

}  // namespace

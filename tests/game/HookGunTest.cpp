// The hook gun: docking, firing, the pay-out rule and the reel-in rules, on a running game scene.
#include <cmath>

#include "RescueFixture.h"
#include "game/play/InteractionLayer.h"

namespace rescue {

namespace {

const b2Vec2 kUp(0.0f, 1.0f);

b2Joint* jointBetween(b2Body* a, b2Body* b) {
    for (b2JointEdge* edge = a->GetJointList(); edge; edge = edge->next) {
        if (edge->other == b) return edge->joint;
    }
    return nullptr;
}

}  // namespace

using HookGunTest = RescueTest;

TEST_F(HookGunTest, TheShipDocksTheHookSilentlyAndHoldsItWhileDocked) {
    play(MapSpec());
    EXPECT_TRUE(gun()->wasRetract());
    EXPECT_TRUE(hook()->isConnectedWithHookGun());
    EXPECT_EQ(gun()->getSegmentCount(), 1);
    EXPECT_NE(gun()->getDockWeld(), nullptr);
    EXPECT_EQ(effects("FXRetractedRope"), 0u);

    // The gun sits 20 points up the ship's axis and points along it, the hook with it.
    const b2Body* shipBody = ship()->getBody();
    const b2Vec2 mount = shipBody->GetWorldPoint(b2Vec2(0.0f, 0.625f));
    EXPECT_NEAR((gun()->getWorldPosition() - mount).Length(), 0.0f, 0.01f);
    EXPECT_NEAR(gun()->getBody()->GetAngle(), shipBody->GetAngle() + b2_pi / 2, 1e-4f);

    // Even with the lowest threshold nothing pays out while docked, and the hook stays on the gun.
    gun()->minForce();
    for (int i = 0; i < 120; ++i) {
        frames(1);
        ASSERT_EQ(gun()->getSegmentCount(), 1);
        ASSERT_LT((hook()->getWorldPosition() - gun()->getWorldPosition()).Length(), 1e-3f);
    }
    EXPECT_FALSE(rope()->isDrawEnabled());
}

TEST_F(HookGunTest, AimingAndFiringWorkOnlyWhileDocked) {
    play(MapSpec());
    gun()->setHookGunAngle(b2Vec2(1.0f, 1.0f));
    EXPECT_NEAR(gun()->getBody()->GetAngle(), b2_pi / 4, 1e-5f);

    gun()->shoot(b2Vec2(1.0f, 1.0f), 5.0f);
    EXPECT_FALSE(gun()->wasRetract());
    EXPECT_FALSE(hook()->isConnectedWithHookGun());
    EXPECT_EQ(gun()->getDockWeld(), nullptr);
    EXPECT_TRUE(rope()->isDrawEnabled());
    EXPECT_FALSE(scene()->getInteractionLayer()->getShootButton()->getSprite()->isVisible());
    EXPECT_EQ(effects("FXShoot"), 1u);
    frames(5);

    const float angle = gun()->getBody()->GetAngle();
    gun()->setHookGunAngle(b2Vec2(-1.0f, 0.0f));
    gun()->shoot(b2Vec2(-1.0f, 0.0f), 10.0f);
    EXPECT_EQ(gun()->getBody()->GetAngle(), angle);
    EXPECT_EQ(effects("FXShoot"), 1u);
}

TEST_F(HookGunTest, AZeroDirectionReleasesTheHookWithoutAPush) {
    play(MapSpec());
    gun()->shoot(b2Vec2(0.0f, 0.0f), 10.0f);
    EXPECT_FALSE(gun()->wasRetract());
    // Tied to the hook-end segment, not pushed.
    EXPECT_NE(jointBetween(hook()->getBody(), rope()->getRopePartB()->getBody()), nullptr);
    frames(1);
    EXPECT_LT(hook()->getBody()->GetLinearVelocity().Length(), 1.0f);
}

TEST_F(HookGunTest, ALaunchAfterAGripIsSlowerByTheMassRatioNotByHalf) {
    play(MapSpec());
    b2Body* body = hook()->getBody();
    const float heavy = body->GetMass();
    hook()->lessDensity();
    const float light = body->GetMass();
    hook()->moreDensity();
    // The sensor disc keeps its density 0.1 and its 1.96 kg.
    const float disc = b2_pi * Hook::SENSOR_RADIUS * Hook::SENSOR_RADIUS * Hook::SENSOR_DENSITY;
    EXPECT_NEAR((light - disc) / (heavy - disc), 0.5f, 1e-4f);

    gun()->shoot(kUp, 6.0f);
    frames(1);
    const float fast = body->GetLinearVelocity().Length();
    EXPECT_NEAR(fast, HookGun::SHOT_FORCE * 6.0f / 60.0f, 0.5f);
    ASSERT_GT(reelIn(400), 0);
    frames(10);

    hook()->lessDensity();  // as a grip leaves it
    gun()->shoot(kUp, 6.0f);
    EXPECT_EQ(body->GetMass(), heavy);
    frames(1);
    EXPECT_NEAR(body->GetLinearVelocity().Length() / fast, light / heavy, 0.03f);
}

// The rule, replayed from what the gun sees each step: the pull on the hook-end link, the stretch
// measured by the last drawing, and the speed of the gun-end segment. A shot always leaves with the
// low threshold (the finger has just lifted); a finger put down again raises it.
TEST_F(HookGunTest, TheRopePaysOutOneSegmentAStepByThePayOutRuleUpTo61) {
    for (bool fingerDown : {false, true}) {
        SCOPED_TRACE(fingerDown ? "finger down" : "finger up");
        play(MapSpec());
        gun()->minForce();
        gun()->shoot(kUp, 10.0f);
        int most = 1;
        for (int i = 0; i < 240; ++i) {
            if (fingerDown && i == 4) gun()->maxForce();
            const float threshold = gun()->getPayOutThreshold();
            const int before = gun()->getSegmentCount();
            const float stretch = rope()->getRopeTension();
            RopePart* gunEnd = rope()->getRopePartA();
            frames(1);
            const int after = gun()->getSegmentCount();
            const float pull = rope()->getRopePartB()->getForceJointA();
            const float speed = gunEnd->getBody()->GetLinearVelocity().Length();
            const bool mayGrow = stretch < HookGun::SLACK_TENSION ||
                                 (speed < HookGun::SLOW_SPEED && threshold == HookGun::MIN_FORCE);
            const bool grows = before <= HookGun::SEGMENT_LIMIT && mayGrow && pull > threshold;
            // With one segment the growth itself replaces the link the pull was read from.
            if (before > 1) {
                ASSERT_EQ(after, before + (grows ? 1 : 0)) << "step " << i;
            } else {
                ASSERT_LE(after - before, 1);
            }
            most = std::max(most, after);
        }
        if (fingerDown) {
            EXPECT_GT(most, 4);
            EXPECT_LT(most, 30);  // only a strong pull lets more rope out
        } else {
            EXPECT_EQ(most, HookGun::SEGMENT_LIMIT + 1);
        }
        leave();
    }
}

TEST_F(HookGunTest, ReelingPullsSixTimesBeforeItRemovesAFarSegment) {
    play(MapSpec());
    gun()->minForce();
    fire(kUp, 6.0f, 30);
    const int n = gun()->getSegmentCount();
    ASSERT_GT(n, 10);

    // Hold the gun-end segment a metre from the gun: six calls pull, the seventh removes.
    auto holdAway = [](float metres) {
        RopePart* gunEnd = rope()->getRopePartA();
        gunEnd->getBody()->SetTransform(gun()->getWorldPosition() + b2Vec2(metres, 0.0f), 0.0f);
        gunEnd->getBody()->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
    };
    holdAway(1.0f);
    for (int call = 1; call <= 6; ++call) {
        gun()->retractRope();
        EXPECT_EQ(gun()->getSegmentCount(), n);
        EXPECT_EQ(rope()->getPullAttempts(), call);
        // The pull wakes the segment and pushes it towards the gun.
        EXPECT_TRUE(rope()->getRopePartA()->getBody()->IsAwake());
    }
    gun()->retractRope();
    EXPECT_EQ(gun()->getSegmentCount(), n - 1);
    EXPECT_EQ(rope()->getPullAttempts(), 0);

    // Close to the gun a segment goes at once; six pulls before it leave the count reset.
    for (int call = 0; call < 6; ++call)
        gun()->retractRope();
    EXPECT_EQ(rope()->getPullAttempts(), 6);
    holdAway(0.2f);
    gun()->retractRope();
    EXPECT_EQ(gun()->getSegmentCount(), n - 2);
    EXPECT_EQ(rope()->getPullAttempts(), 0);
}

TEST_F(HookGunTest, WithTwoSegmentsLeftAFarGunEndIsOnlyPulled) {
    play(MapSpec());
    gun()->minForce();
    fire(kUp, 3.0f, 3);
    while (gun()->getSegmentCount() > 2)
        gun()->retractRope();
    ASSERT_EQ(gun()->getSegmentCount(), 2);

    RopePart* gunEnd = rope()->getRopePartA();
    gunEnd->getBody()->SetTransform(gun()->getWorldPosition() + b2Vec2(0.35f, 0.0f), 0.0f);
    gunEnd->getBody()->SetLinearVelocity(b2Vec2(3.0f, 0.0f));
    rope()->getRopePartB()->getBody()->SetLinearVelocity(b2Vec2(0.0f, 3.0f));
    gun()->retractRope();
    EXPECT_EQ(gun()->getSegmentCount(), 2);
    EXPECT_EQ(rope()->getRopePartB()->getBody()->GetLinearVelocity().Length(), 0.0f);
    EXPECT_TRUE(gunEnd->getBody()->IsAwake());

    gunEnd->getBody()->SetTransform(gun()->getWorldPosition() + b2Vec2(0.25f, 0.0f), 0.0f);
    gun()->retractRope();
    EXPECT_EQ(gun()->getSegmentCount(), 1);
    EXPECT_FALSE(gun()->wasRetract());
    EXPECT_EQ(effects("FXRetractedRope"), 0u);
}

TEST_F(HookGunTest, RubbingWhileDockedReelsNothing) {
    play(MapSpec());
    ASSERT_TRUE(gun()->wasRetract());
    b2WeldJoint* weld = gun()->getDockWeld();
    ASSERT_NE(weld, nullptr);
    // Several metres of rubbing, away from the ship and the buttons.
    platform::EventDispatcher& input = platform::Director::getInstance()->getEventDispatcher();
    input.dispatchTouch(platform::TouchPhase::BEGAN, 1, {100, 300});
    for (int i = 0; i < 6; ++i)
        input.dispatchTouch(platform::TouchPhase::MOVED, 1, {100, i % 2 ? 300.0f : 400.0f});
    input.dispatchTouch(platform::TouchPhase::ENDED, 1, {100, 300});
    frames(1);
    EXPECT_TRUE(gun()->wasRetract());
    EXPECT_EQ(gun()->getSegmentCount(), 1);
    EXPECT_EQ(gun()->getDockWeld(), weld);
    EXPECT_EQ(effects("FXRetractedRope"), 0u) << "no reel-in step ran";
}

TEST_F(HookGunTest, TheHookDocksOnTheCallAfterOneSegmentIsLeftWithItsSound) {
    play(MapSpec());
    gun()->minForce();
    fire(kUp, 6.0f, 40);
    gun()->maxForce();  // reeling holds the threshold up
    int calls = 0;
    while (gun()->getSegmentCount() > 1 && calls < 600) {
        gun()->retractRope();
        ++calls;
        frames(1);
    }
    ASSERT_EQ(gun()->getSegmentCount(), 1);
    EXPECT_FALSE(gun()->wasRetract());
    EXPECT_EQ(effects("FXRetractedRope"), 0u);

    gun()->retractRope();
    EXPECT_TRUE(gun()->wasRetract());
    EXPECT_TRUE(hook()->isConnectedWithHookGun());
    EXPECT_NE(gun()->getDockWeld(), nullptr);
    EXPECT_EQ(effects("FXRetractedRope"), 1u);
    EXPECT_TRUE(scene()->getInteractionLayer()->getShootButton()->getSprite()->isVisible());
    // The hold brings the hook home wherever it was, and the rope is no longer drawn.
    frames(1);
    EXPECT_LT((hook()->getWorldPosition() - gun()->getWorldPosition()).Length(), 1e-3f);
    EXPECT_FALSE(rope()->isDrawEnabled());
    // Once docked, more calls only dock again.
    gun()->retractRope(false);
    EXPECT_EQ(effects("FXRetractedRope"), 1u);
}

}  // namespace rescue

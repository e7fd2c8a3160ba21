// The rope: its stretch measure, the turns of the retract icon, and the snap.
#include "RescueFixture.h"
#include "game/play/InteractionLayer.h"

namespace rescue {

namespace {
const b2Vec2 kUp(0.0f, 1.0f);
}  // namespace

class RopeTest : public RescueTest {
protected:
    static float longestLink() {
        float longest = 0.0f;
        for (RopePart* part : rope()->getSegments())
            longest = std::max(longest, part->getForceJoint());
        return longest;
    }
    // A fully paid-out rope straight up from the ship.
    static void payOutFully() {
        gun()->minForce();
        gun()->shoot(kUp, 6.0f);
        for (int i = 0; i < 300 && gun()->getSegmentCount() <= HookGun::SEGMENT_LIMIT; ++i)
            frames(1);
    }
};

TEST_F(RopeTest, TheTensionIsTheLinksSumOverTheSegmentCount) {
    play(MapSpec());
    EXPECT_EQ(rope()->getRopeTension(), 0.0f);
    gun()->minForce();
    fire(kUp, 6.0f, 30);
    const std::vector<RopePart*>& segments = rope()->getSegments();
    float sum = 0.0f;
    for (size_t i = 0; i + 1 < segments.size(); ++i)
        sum += segments[i]->getForceJoint();
    EXPECT_FLOAT_EQ(rope()->getRopeTension(), sum / static_cast<float>(segments.size()));
    // Unstretched links sit between the pivot's 0.1875 m and the tether's 0.23 m.
    EXPECT_GT(rope()->getRopeTension(), 0.15f);
    EXPECT_LT(longestLink(), RopePart::TETHER_TO_PART + 0.05f);
}

TEST_F(RopeTest, GrowingAndShrinkingTurnTheRetractIconByARadianEach) {
    play(MapSpec());
    KORVELAB3::Element* icon = scene()->getRetractIcon();
    ASSERT_NE(icon, nullptr);
    ASSERT_TRUE(icon->spriteLoaded());
    const float start = icon->getRotation();
    gun()->minForce();
    fire(kUp, 4.0f, 12);
    const int n = gun()->getSegmentCount();
    EXPECT_NEAR(icon->getRotation(), start - 57.29578f * static_cast<float>(n - 1), 1e-2f);
    ASSERT_GT(reelIn(600), 0);
    EXPECT_NEAR(icon->getRotation(), start, 1e-2f);
}

TEST_F(RopeTest, AnOverstretchedLinkSnapsTheRopeAndEndsTheGameASecondLater) {
    play(MapSpec());
    payOutFully();
    InteractionLayer* controls = scene()->getInteractionLayer();
    controls->autoRetractOn();
    ASSERT_NE(controls->getTouchListener(), nullptr);

    RopePart* middle = rope()->getSegments()[30];
    middle->getBody()->SetTransform(middle->getWorldPosition() + b2Vec2(1.5f, 0.0f), 0.0f);
    frames(1);
    EXPECT_EQ(GameScene::status, GameStatus::STATUS_LOST);
    EXPECT_EQ(effects("FXSnap"), 1u);
    EXPECT_FALSE(middle->isLockedA());
    EXPECT_FALSE(controls->isAutoRetract());
    EXPECT_EQ(controls->getTouchListener(), nullptr);

    // Play goes on, lost, for a second; a lost game never snaps again.
    frames(55);
    EXPECT_EQ(GameScene::status, GameStatus::STATUS_LOST);
    EXPECT_EQ(effects("FXSnap"), 1u);
    frames(10);
    EXPECT_EQ(GameScene::status, GameStatus::STATUS_GAME_OVER);
}

TEST_F(RopeTest, AStretchedLinkSleepsWhileTheGameIsNotPlayingButDoesNotSnap) {
    play(MapSpec());
    payOutFully();
    GameScene::status = GameStatus::STATUS_LOST;
    RopePart* middle = rope()->getSegments()[30];
    RopePart* neighbour = rope()->getSegments()[31];
    middle->getBody()->SetTransform(middle->getWorldPosition() + b2Vec2(1.5f, 0.0f), 0.0f);
    frames(1);
    ASSERT_GT(middle->getForceJoint(), RopePart::SNAP_DISTANCE);
    EXPECT_TRUE(middle->isLockedA());
    EXPECT_EQ(effects("FXSnap"), 0u);
    EXPECT_FALSE(middle->getBody()->IsAwake());
    EXPECT_FALSE(neighbour->getBody()->IsAwake());
    EXPECT_EQ(middle->getBody()->GetLinearVelocity().Length(), 0.0f);
}

// What it takes under Box2D 2.4.1 to stretch the paid-out rope past the 0.5-m and 0.8-m tests: a
// steady pull on the hook away from the ship.
TEST_F(RopeTest, OnlyAHardSteadyPullStretchesTheRopeToItsLimits) {
    struct Case {
        float newtons;
        bool sleeps;
        bool snaps;
    };
    for (const Case& c : {Case{50.0f, false, false}, Case{250.0f, true, false}, Case{1000.0f, true, true}}) {
        SCOPED_TRACE(c.newtons);
        play(MapSpec());
        payOutFully();
        float longest = 0.0f;
        for (int i = 0; i < 120 && GameScene::status == GameStatus::STATUS_PLAYING; ++i) {
            hook()->getBody()->ApplyForceToCenter(b2Vec2(0.0f, c.newtons), true);
            frames(1);
            longest = std::max(longest, longestLink());
        }
        EXPECT_EQ(longest > RopePart::SLEEP_DISTANCE, c.sleeps) << longest;
        EXPECT_EQ(GameScene::status == GameStatus::STATUS_LOST, c.snaps);
        leave();
    }
}

}  // namespace rescue

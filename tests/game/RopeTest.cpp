// The rope: its stretch measure, the turns of the retract icon, and the snap.
#include <algorithm>

#include "RescueFixture.h"
#include "game/play/InteractionLayer.h"
#include "game/play/PlayEvents.h"
#include "game/scenes/MenuLayer.h"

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
    // Pulls the hook away from the ship with a steady force until a link passes `metres`, at most a
    // second; the stretched segment, or null.
    static RopePart* pullUntil(float metres, float newtons = 1000.0f) {
        for (int i = 0; i < 60; ++i) {
            hook()->getBody()->ApplyForceToCenter(b2Vec2(0.0f, newtons), true);
            frames(1);
            for (RopePart* part : rope()->getSegments()) {
                if (part->getForceJoint() > metres) return part;
            }
        }
        return nullptr;
    }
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
    const auto& segments = rope()->getSegments();
    float sum = 0.0f;
    for (size_t i = 0; i + 1 < segments.size(); ++i)
        sum += segments[i]->getForceJoint();
    EXPECT_FLOAT_EQ(rope()->getRopeTension(), sum / static_cast<float>(segments.size()));
    // Links sit at most at the tether's 0.23 m, less where the rope bends.
    EXPECT_GT(rope()->getRopeTension(), 0.1f);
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

    RopePart* snapped = pullUntil(RopePart::SNAP_DISTANCE);
    ASSERT_NE(snapped, nullptr);
    EXPECT_EQ(GameScene::status, GameStatus::STATUS_LOST);
    EXPECT_EQ(effects("FXSnap"), 1u);
    // One link let go: the first that the step found beyond the limit.
    const auto& segments = rope()->getSegments();
    EXPECT_EQ(std::count_if(segments.begin(), segments.end(), [](RopePart* p) { return !p->isLockedA(); }),
              1);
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
    RopePart* stretched = pullUntil(RopePart::SNAP_DISTANCE);
    ASSERT_NE(stretched, nullptr);
    EXPECT_TRUE(stretched->isLockedA());
    EXPECT_EQ(effects("FXSnap"), 0u);
    EXPECT_EQ(GameScene::status, GameStatus::STATUS_LOST);
    // Both ends of the link were stopped and put to sleep after the step.
    const auto& segments = rope()->getSegments();
    const size_t i = std::find(segments.begin(), segments.end(), stretched) - segments.begin();
    ASSERT_LT(i + 1, segments.size());
    for (RopePart* end : {stretched, segments[i + 1].get()}) {
        EXPECT_FALSE(end->getBody()->IsAwake());
        EXPECT_EQ(end->getBody()->GetLinearVelocity().Length(), 0.0f);
    }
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

// A subscriber of the scene, for as long as the test holds it.
struct Ear : PlayEvents {
    explicit Ear(GameScene* scene) : scene(scene) { scene->subscribe(this); }
    ~Ear() override { scene->unsubscribe(this); }
    void shotFired() override { ++shots; }
    void ropeSnapped() override { ++snaps; }
    platform::RefPtr<GameScene> scene;
    int shots = 0, snaps = 0;
};

// A snap reaches each ear of the scene once: the scene (lost, the controls gone), its pause menu
// (the button off) and anyone else who asked.
TEST_F(RopeTest, ASnapReachesEverySubscriberOnce) {
    GameScene* game = play(MapSpec());
    MenuLayer* menu = game->getMenuLayer();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->getPauseButton()->isEnabled());
    Ear one(game), two(game);
    game->subscribe(&one);  // again: still once
    payOutFully();
    ASSERT_NE(pullUntil(RopePart::SNAP_DISTANCE), nullptr);
    EXPECT_EQ(one.snaps, 1);
    EXPECT_EQ(two.snaps, 1);
    EXPECT_EQ(one.shots, 1);
    EXPECT_EQ(GameScene::status, GameStatus::STATUS_LOST);
    EXPECT_EQ(GameScene::lossReason, LossReason::ROPE_SNAPPED);
    EXPECT_FALSE(menu->getPauseButton()->isEnabled());
    EXPECT_EQ(game->getInteractionLayer()->getTouchListener(), nullptr);
}

// Once the scene is no longer current, its play objects reach none of its subscribers.
TEST_F(RopeTest, ASceneThatIsGoneHearsNothingOfItsPlayObjects) {
    GameScene* game = play(MapSpec());
    Ear ear(game);
    platform::RefPtr<HookGun> held(gun());
    GameScene::resetGameScene();
    held->shoot(kUp, 6.0f);
    EXPECT_EQ(ear.shots, 0);
    EXPECT_FALSE(held->wasRetract()) << "the shot itself went off";
}

}  // namespace rescue

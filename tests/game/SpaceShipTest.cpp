// The spaceship: its float about where it was placed, at both screen shapes, and its flame.
#include "RescueFixture.h"
#include "platform/scene/ParticleSystem.h"

namespace rescue {

using SpaceShipTest = RescueTest;

TEST_F(SpaceShipTest, AShipAtRestSetsOffTowardsPositiveXAndYWithAPositiveSpin) {
    play(MapSpec());
    // The level manager's step after loading was the ship's first.
    const b2Body* body = ship()->getBody();
    EXPECT_GT(body->GetLinearVelocity().x, 0.0f);
    EXPECT_GT(body->GetLinearVelocity().y, 0.0f);
    EXPECT_GT(body->GetAngularVelocity(), 0.0f);
    EXPECT_LT(body->GetLinearVelocity().x, SpaceShip::DRIFT_SPEED);
}

// Within 5 points of where it was placed the ship keeps its motion and turns back each time it
// strays past them; on a wide screen as on a 4:3 one, because the anchor carries the screen offset.
TEST_F(SpaceShipTest, TheShipFloatsAboutWhereItWasPlacedAtEitherScreenShape) {
    for (int width : {640, 854}) {
        SCOPED_TRACE(width);
        useWindow(width, 480);
        play(MapSpec());
        const platform::Vec2 placed(320.0f + KORVELAB3::GameMath::getScreenOffSet(), 100.0f);
        EXPECT_NEAR(ship()->getDriftAnchor().x, placed.x, 1e-3f);
        EXPECT_NEAR(ship()->getDriftAnchor().y, placed.y, 1e-3f);

        int turns = 0;
        float farthest = 0.0f;
        b2Vec2 velocity = ship()->getBody()->GetLinearVelocity();
        for (int i = 0; i < 1200; ++i) {
            frames(1);
            const b2Vec2 now = ship()->getBody()->GetLinearVelocity();
            if (now.x != velocity.x || now.y != velocity.y) ++turns;
            velocity = now;
            farthest = std::max(farthest, ship()->getSprite()->getPosition().distance(placed));
        }
        EXPECT_LT(farthest, 8.0f);
        EXPECT_GT(turns, 0);
        EXPECT_LT(turns, 120);  // floating, not re-chosen every step
        leave();
    }
}

TEST_F(SpaceShipTest, TheFlameBurnsBehindTheShipAndFreezesWithThePause) {
    play(MapSpec());
    platform::ParticleSystem* flame = ship()->getEngineFlame();
    ASSERT_NE(flame, nullptr);
    EXPECT_EQ(flame->getParent(), ship()->getSprite());
    EXPECT_EQ(flame->getLocalZOrder(), -1);
    EXPECT_FLOAT_EQ(flame->getEmissionRate(), 200.0f);
    EXPECT_FLOAT_EQ(flame->getAngle(), 260.0f);
    frames(30);
    EXPECT_GT(flame->getParticleCount(), 0);

    scene()->pause();
    const int count = flame->getParticleCount();
    frames(30);
    EXPECT_EQ(flame->getParticleCount(), count);
    EXPECT_TRUE(flame->getScheduler().isTargetPaused(flame));
    scene()->resume();
    EXPECT_FALSE(flame->getScheduler().isTargetPaused(flame));
}

}  // namespace rescue

// The numbers the designer's guide (data/resources/levels/README.md) gives for laying out a level,
// measured in play: a level built on them must still be winnable when they change, so a change
// here means the guide (and maybe the levels) must follow.
#include <algorithm>
#include <cstdio>

#include "RescueFixture.h"
#include "game/levels/AlienDistanceSensor.h"
#include "game/levels/LevelSchema.h"

namespace rescue {

namespace {
const b2Vec2 kUp(0.0f, 1.0f);
constexpr float kFullPull = 10.0f;
}  // namespace

class LevelNumbersTest : public RescueTest {
protected:
    static float pointsFromShip() {
        const b2Vec2 d = hook()->getBody()->GetPosition() - ship()->getBody()->GetPosition();
        return d.Length() * kPointsPerMetre;
    }
};

// A shot straight up from the ship, the finger lifted: the rope pays out to its last segment while
// the hook flies, and the hook flies on, stretching the rope, until the rope springs it back.
TEST_F(LevelNumbersTest, HowFarTheHookFlies) {
    const struct {
        float pull;
        float paidOutMin, paidOutMax;  // points out when the last segment pays out
        float reachMin, reachMax;      // the farthest it gets
    } cases[] = {
        {kFullPull, 360, 410, 540, 610},
        {6.25f, 240, 300, 440, 520},
    };
    for (const auto& c : cases) {
        MapSpec spec;
        spec.shipAt = {320, 40};
        play(spec);
        gun()->minForce();
        gun()->shoot(kUp, c.pull);
        frames(2);
        const float launch = hook()->getBody()->GetLinearVelocity().Length();
        float paidOut = 0.0f, reach = 0.0f;
        int reachFrame = 0;
        for (int i = 0; i < 240; ++i) {
            frames(1);
            if (paidOut == 0.0f && gun()->getSegmentCount() > HookGun::SEGMENT_LIMIT)
                paidOut = pointsFromShip();
            if (pointsFromShip() > reach) {
                reach = pointsFromShip();
                reachFrame = i + 3;
            }
        }
        std::printf(
            "pull %.2f: launch %.1f m/s (%.0f points/s); %d segments of %.0f points paid out at %.0f "
            "points; farthest %.0f points after %d frames\n",
            c.pull, launch, launch * kPointsPerMetre, gun()->getSegmentCount(), HookGun::SEGMENT_SIZE,
            paidOut, reach, reachFrame);
        EXPECT_EQ(gun()->getSegmentCount(), HookGun::SEGMENT_LIMIT + 1) << c.pull;
        EXPECT_EQ(GameScene::status, GameStatus::STATUS_PLAYING) << "the stretch snapped the rope";
        EXPECT_GT(paidOut, c.paidOutMin) << c.pull;
        EXPECT_LT(paidOut, c.paidOutMax) << c.pull;
        EXPECT_GT(reach, c.reachMin) << c.pull;
        EXPECT_LT(reach, c.reachMax) << c.pull;
        leave();
    }
}

// The height is fixed at 480 points; the width follows the window's shape.
TEST_F(LevelNumbersTest, VisibleWidthAtFourThirdsAndSixteenNinths) {
    const struct {
        int width, height;
        float points;
    } cases[] = {{640, 480, 640.0f}, {1024, 768, 640.0f}, {960, 540, 853.33f}, {1920, 1080, 853.33f}};
    for (const auto& c : cases) {
        useWindow(c.width, c.height);
        const platform::Size visible = platform::Director::getInstance()->getView().getVisibleSize();
        EXPECT_NEAR(visible.height, 480.0f, 0.01f) << c.width << "x" << c.height;
        EXPECT_NEAR(visible.width, c.points, 0.01f) << c.width << "x" << c.height;
    }
    EXPECT_EQ(LevelSchema::PLAYFIELD_WIDTH, 640.0f);
}

// What the fields push: the hook's and an astronaut's mass (a laser's and an asteroid's push scale
// with the mass, an alien's does not).
TEST_F(LevelNumbersTest, MassesTheFieldsPush) {
    play(MapSpec());
    const float hookMass = hook()->getBody()->GetMass();
    float astronautMass = 0.0f;
    for (Astronaut* astronaut : level()->astronauts)
        astronautMass = astronaut->getAstronautBody()->getBody()->GetMass();
    std::printf("hook %.3f kg, astronaut body %.3f kg; an alien's \"force\" 1 gives the hook %.4f m/s2\n",
                hookMass, astronautMass, AlienDistanceSensor::FORCE_SCALE / hookMass);
    EXPECT_GT(hookMass, 1.0f);
    EXPECT_GT(astronautMass, 0.0f);
}

}  // namespace rescue

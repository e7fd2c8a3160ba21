// Lasers: what the level builds from its "Lasers" layer, the timetables and the switching chain,
// what stops a beam, and what a live beam does to what it hits.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "framework/physics/PhElementDefManager.h"
#include "game/levels/Asteroid.h"
#include "game/levels/LaserEmitter.h"
#include "game/levels/LaserTarget.h"
#include "game/levels/LaserWall.h"
#include "game/play/Astronaut.h"
#include "game/play/AstronautPart.h"
#include "game/play/RopePart.h"
#include "tests/game/HazardFixture.h"

namespace {

using namespace ZENTOVALE;
using KORVELAB3::PhElement;
using platform::Vec2;

constexpr float kMetre = 32.0f;

class LaserTest : public zvtest::HazardFixture {
protected:
    static const auto& posts() { return level()->getLasers(); }
    static LaserWall* wall(size_t post, size_t beam = 0) { return posts()[post]->getWalls()[beam].get(); }
    static LaserTarget* target(size_t post, size_t beam = 0) {
        return posts()[post]->getTargets()[beam].get();
    }

    // Frames until the beam is live (charging takes half a second).
    static void untilFiring(LaserWall* beam) {
        for (int i = 0; i < 120 && !beam->isFiring(); ++i)
            frames(1);
        ASSERT_TRUE(beam->isFiring());
    }

    static Asteroid* rock(bool kinematic = false) {
        auto* asteroid = new Asteroid(
            world(), KORVELAB3::PhElementDefManager::getManager()->getPhElementDef("asteroid_small.xml"));
        asteroid->setKinematic(kinematic);
        return asteroid;
    }
    static Hook* flyingHook() {
        auto* hook = new Hook(world());
        hook->setConnectedInHookGun(false);
        return hook;
    }
    // A beam's line in metres: the point at `along` metres from its start.
    static b2Vec2 onBeam(LaserWall* beam, float along) {
        const Vec2 d = (beam->getEnd() - beam->getStart()).normalized();
        const Vec2 p = beam->getStart() + d * (along * kMetre);
        return b2Vec2(p.x / kMetre, p.y / kMetre);
    }
    static PhElement* hitElement(LaserWall* beam) {
        const KORVELAB3::RayCastData* hit = beam->getFirstContact();
        return hit ? PhElement::elementOf(hit->getFixture()) : nullptr;
    }
};

// --- the timetable on its own -------------------------------------------------------------------

TEST_F(LaserTest, TimetablesRunOnOffAndReloadFrameByFrame) {
    // (delay, on, off) in frames, and after which of the first 700 updates the timetable says on.
    struct Case {
        float delay, on, off;
        std::vector<std::pair<int, int>> onSpans;  // [from, to) in updates done
    };
    const Case cases[] = {
        // On 120 after the delay, off 180, then a reload frame: each later on period is 121 long.
        {60, 120, 180, {{0, 180}, {360, 481}, {661, 700}}},
        {0, 0, 30, {{0, 700}}},  // never switches off
        {10, 20, 0, {{0, 30}}},  // off after the first period, for good
        {0, 0, 0, {{0, 700}}},   // on for good
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.delay << " " << c.on << " " << c.off);
        platform::RefPtr<LaserTarget> t(
            platform::autoreleased(new LaserTarget(Vec2(1, 2), c.delay, c.on, c.off)));
        EXPECT_EQ(t->initLaser(), c.delay == 0);
        for (int done = 0; done < 700; ++done) {
            bool expected = false;
            for (const auto& span : c.onSpans)
                expected = expected || (done >= span.first && done < span.second);
            ASSERT_EQ(t->checkOnLaser(), expected) << "after " << done << " updates";
            ASSERT_EQ(t->initLaser(), done >= c.delay) << "after " << done << " updates";
            t->update(1.0f / 60);
        }
    }
}

TEST_F(LaserTest, TimesAreRoundedToWholeFramesSoTheTimetableNeverStalls) {
    const struct {
        float given, frames;
    } cases[] = {
        {66.0000015f, 66},  // a hair off a whole frame
        {19.8f, 20},        // 0.33 s
        {0.6f, 1},
        {59.5f, 60},
        {12.25f, 12},
        {-120, 0},
        {NAN, 0},
        {INFINITY, LaserTarget::MAX_FRAMES},
        {1e30f, LaserTarget::MAX_FRAMES},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        EXPECT_EQ(LaserTarget::wholeFrames(c.given), c.frames);
    }
    // 1.1 s on and 0.33 s (19.8 frames) off from a map: both periods end and the cycle goes on.
    platform::RefPtr<LaserTarget> t(
        platform::autoreleased(new LaserTarget(Vec2(), 0, 1.1f * 60, 0.33f * 60)));
    int switches = 0;
    bool was = t->checkOnLaser();
    for (int i = 0; i < 400; ++i) {
        t->update(0);
        if (t->checkOnLaser() != was) ++switches;
        was = t->checkOnLaser();
    }
    EXPECT_GE(switches, 8);
    EXPECT_EQ(t->getTimeOn(), 66);
    EXPECT_EQ(t->getTimeOff(), 20);
}

// --- the loader ---------------------------------------------------------------------------------

TEST_F(LaserTest, TheLevelBuildsPostsAndBeamsAsTheMapSays) {
    openHazard("laser_targets.tmx");
    // hub, east, north, aimer, strange: no phDef, a missing definition and an empty one give no post.
    ASSERT_EQ(posts().size(), 5u);
    const float s = std::trunc(KORVELAB3::GameMath::getScreenOffSet());
    for (LaserEmitter* post : posts()) {
        EXPECT_EQ(post->getType(), KORVELAB3::Type::LASER_EMITTER);
        ASSERT_NE(post->getBody(), nullptr);
        EXPECT_EQ(post->getSprite()->getLocalZOrder(), LaserEmitter::WORLD_Z);
        for (b2Fixture* f = post->getBody()->GetFixtureList(); f; f = f->GetNext())
            EXPECT_EQ(f->GetFilterData().groupIndex, -1) << "posts never collide with one another";
    }

    // Targets for beams 1 and 3 but none for 2: one beam, aimed at "east", times in frames.
    LaserEmitter* hub = posts()[0];
    ASSERT_EQ(hub->getWalls().size(), 1u);
    ASSERT_EQ(hub->getTargets().size(), 1u);
    EXPECT_EQ(target(0)->getTargetPosition(), Vec2(560, 396));
    EXPECT_EQ(target(0)->getInitialDelay(), 30);
    EXPECT_EQ(target(0)->getTimeOn(), 90);
    EXPECT_EQ(target(0)->getTimeOff(), 135);
    EXPECT_EQ(wall(0)->getStart(), Vec2(80 + s, 396));
    EXPECT_EQ(wall(0)->getEnd(), Vec2(560 + s, 396));
    EXPECT_EQ(wall(0)->getTarget(), target(0));
    EXPECT_EQ(wall(0)->getEmitter(), hub);
    platform::Node* layer = game()->getLayer(GameScene::PHYSICS_LAYER);
    EXPECT_EQ(wall(0)->getParent(), layer);
    EXPECT_EQ(target(0)->getParent(), layer);
    EXPECT_EQ(wall(0)->getLocalZOrder(), LaserEmitter::BEAM_Z);
    EXPECT_EQ(wall(0)->getImpactPoint()->getSprite()->getParent(), layer);
    EXPECT_EQ(wall(0)->getImpactPoint()->getSprite()->getLocalZOrder(), LaserWall::MARKER_Z);

    // Posts without targets fire nothing.
    EXPECT_TRUE(posts()[1]->getWalls().empty());
    EXPECT_TRUE(posts()[2]->getWalls().empty());

    // "aimer": an object without a body still marks a beam's end; a name of no object gives no
    // beam and the count goes on; a post aimed at itself gets a beam of no length.
    LaserEmitter* aimer = posts()[3];
    ASSERT_EQ(aimer->getTargets().size(), 3u);
    EXPECT_EQ(target(3, 0)->getTargetPosition(), Vec2(316, 196));
    EXPECT_EQ(target(3, 1)->getTargetPosition(), Vec2(80, 196));
    EXPECT_EQ(target(3, 2)->getTargetPosition(), Vec2(560, 396));
    // Beam 4's times: -2 s is none, 0.6 frames one, 1.1 s 66 frames.
    EXPECT_EQ(target(3, 2)->getInitialDelay(), 0);
    EXPECT_EQ(target(3, 2)->getTimeOn(), 1);
    EXPECT_EQ(target(3, 2)->getTimeOff(), 66);

    // Not numbers: no push and a timetable that is always on.
    LaserEmitter* strange = posts()[4];
    EXPECT_EQ(strange->getLaserForce(), 0.0f);
    EXPECT_EQ(wall(4)->getLaserForce(), 0.0f);
    EXPECT_EQ(target(4)->getInitialDelay(), 0);
    EXPECT_EQ(target(4)->getTimeOn(), LaserTarget::MAX_FRAMES);
    EXPECT_EQ(target(4)->getTimeOff(), 0);

    // Everything plays on, the beam of no length included.
    frames(90);
    EXPECT_TRUE(wall(3, 1)->isFiring());
    EXPECT_EQ(wall(3, 1)->getBeamEnd(), wall(3, 1)->getStart());
    EXPECT_FALSE(wall(3, 1)->getImpactPoint()->getSprite()->isVisible());
    EXPECT_EQ(GameScene::status, GameStatus::STATUS_PLAYING);
}

// The level takes its posts, beams, timetables and markers with it; play goes on without them.
TEST_F(LaserTest, ALevelTakesItsLasersWithIt) {
    openHazard("laser_targets.tmx");
    Level* other = loadAlongside("laser_hits.tmx");
    ASSERT_EQ(other->getLasers().size(), 4u);
    platform::RefPtr<LaserEmitter> post(other->getLasers()[0]);
    platform::RefPtr<LaserWall> beam(post->getWalls()[0].get());
    platform::RefPtr<LaserTarget> timetable(post->getTargets()[0].get());
    platform::RefPtr<platform::Sprite> marker(beam->getImpactPoint()->getSprite());
    frames(40);
    ASSERT_TRUE(beam->isFiring());
    ASSERT_NE(beam->getShootingSprite(), nullptr);

    delete other;
    EXPECT_EQ(post->getBody(), nullptr);
    EXPECT_EQ(beam->getParent(), nullptr);
    EXPECT_EQ(timetable->getParent(), nullptr);
    EXPECT_EQ(marker->getParent(), nullptr);
    EXPECT_FALSE(beam->isFiring());
    EXPECT_EQ(beam->getShootingSprite(), nullptr);
    beam->paint();  // a beam still queued in this frame draws nothing and touches nothing
    EXPECT_EQ(beam->getBeamEnd(), beam->getStart());
    frames(3);
    EXPECT_EQ(beam->getReferenceCount(), 2u) << "this test and the post";
    post = nullptr;
    EXPECT_EQ(beam->getReferenceCount(), 1u);
    EXPECT_EQ(timetable->getReferenceCount(), 1u);
    EXPECT_EQ(posts().size(), 5u);
    EXPECT_EQ(GameScene::status, GameStatus::STATUS_PLAYING);
}

// --- switching ----------------------------------------------------------------------------------

TEST_F(LaserTest, ABeamChargesFiresAndSwitchesOffOnItsTimetable) {
    openHazard("laser_timing.tmx");
    ASSERT_EQ(posts().size(), 7u);
    LaserWall* beam = wall(0);
    LaserTarget* timetable = target(0);
    platform::Sprite* post = posts()[0]->getSprite();

    // A paused game stands still.
    const float delayLeft = timetable->getDelayLeft();
    game()->pause(GameStatus::STATUS_PAUSED);
    frames(30);
    EXPECT_EQ(timetable->getDelayLeft(), delayLeft);
    game()->resume();

    // The frames (counted as the timetable's updates) on which things change.
    struct Change {
        int frame;
        bool value;
    };
    std::vector<Change> table, on, firing;
    bool wasTable = timetable->checkOnLaser(), wasOn = beam->isOn(), wasFiring = beam->isFiring();
    int delayEnd = -1;
    for (int frame = 0; frame < 1200; ++frame) {
        frames(1);
        if (delayEnd < 0 && timetable->initLaser()) delayEnd = frame;
        if (timetable->checkOnLaser() != wasTable)
            table.push_back({frame, wasTable = timetable->checkOnLaser()});
        if (beam->isOn() != wasOn) on.push_back({frame, wasOn = beam->isOn()});
        if (beam->isFiring() != wasFiring) firing.push_back({frame, wasFiring = beam->isFiring()});

        // Live means drawn to its target; otherwise nothing is drawn.
        ASSERT_EQ(beam->getBeamEnd(), beam->isFiring() ? beam->getEnd() : beam->getStart()) << frame;
        ASSERT_FALSE(beam->getImpactPoint()->getSprite()->isVisible()) << "nothing is in the way";
        if (!beam->isOn()) {
            ASSERT_EQ(post->getChildrenCount(), 0u) << frame;
        }
    }
    ASSERT_GE(delayEnd, 0);
    ASSERT_GE(table.size(), 6u);
    // Off 120 frames after the delay, on 180 later, then on periods of 121 and off periods of 180.
    EXPECT_EQ(table[0].frame - delayEnd, 120);
    EXPECT_FALSE(table[0].value);
    EXPECT_EQ(table[1].frame - table[0].frame, 180);
    for (size_t i = 2; i < table.size(); ++i)
        EXPECT_EQ(table[i].frame - table[i - 1].frame, table[i].value ? 180 : 121) << i;

    // The beam follows within a tenth of a second; each switch on charges for half a second first.
    ASSERT_GE(on.size(), 5u);
    ASSERT_EQ(firing.size(), on.size());
    for (size_t i = 0; i < on.size(); ++i) {
        SCOPED_TRACE(i);
        const int follows = i == 0 ? delayEnd : table[i - 1].frame;
        EXPECT_EQ(on[i].value, i % 2 == 0);
        EXPECT_GE(on[i].frame - follows, 0);
        EXPECT_LE(on[i].frame - follows, 7);
        if (on[i].value) {
            EXPECT_NEAR(firing[i].frame - on[i].frame, 30, 1);
            EXPECT_TRUE(firing[i].value);
        } else {
            EXPECT_EQ(firing[i].frame, on[i].frame);
        }
    }
}

TEST_F(LaserTest, SwitchedOffWhileChargingTheBeamNeverFires) {
    openHazard("laser_timing.tmx");
    LaserWall* beam = wall(2);  // on 0.2 s, off 1 s: shorter than the charge
    platform::Sprite* post = posts()[2]->getSprite();
    bool charged = false, fired = false, cleared = false;
    for (int frame = 0; frame < 400; ++frame) {
        frames(1);
        fired = fired || beam->isFiring();
        if (beam->isOn()) {
            charged = true;
            ASSERT_NE(beam->getChargingSprite(), nullptr);
            EXPECT_EQ(beam->getChargingSprite()->getParent(), post);
            EXPECT_EQ(beam->getChargingSprite()->getPosition(), Vec2(100, 100));
        } else if (charged) {
            cleared = true;
            EXPECT_EQ(post->getChildrenCount(), 0u) << "the charging picture goes";
        }
        EXPECT_EQ(beam->getBeamEnd(), beam->getStart());
    }
    EXPECT_TRUE(charged);
    EXPECT_TRUE(cleared);
    EXPECT_FALSE(fired);
}

// Two beams of one post: the first switching off takes only its own pictures, and the second,
// charging at that moment, still fires.
TEST_F(LaserTest, ABeamSwitchingOffLeavesTheOtherBeamOfItsPostAlone) {
    openHazard("laser_timing.tmx");
    ASSERT_EQ(posts()[4]->getWalls().size(), 2u);
    LaserWall* first = wall(4, 0);   // on 0.2 s
    LaserWall* second = wall(4, 1);  // on for good, from 0.1 s
    bool overlapped = false;
    for (int frame = 0; frame < 90 && !second->isFiring(); ++frame) {
        const bool wasOn = first->isOn();
        frames(1);
        if (wasOn && !first->isOn()) {
            overlapped = second->isOn() && !second->isFiring();
            EXPECT_EQ(first->getChargingSprite(), nullptr);
            ASSERT_NE(second->getChargingSprite(), nullptr);
            EXPECT_EQ(second->getChargingSprite()->getParent(), posts()[4]->getSprite());
        }
    }
    EXPECT_TRUE(overlapped) << "the first went off while the second charged";
    EXPECT_TRUE(second->isFiring());
    EXPECT_FALSE(first->isFiring());
    EXPECT_EQ(second->getShootingSprite()->getParent(), posts()[4]->getSprite());
}

// --- what stops a beam and what it does ---------------------------------------------------------

TEST_F(LaserTest, SensorsRopesAndPostsLetTheBeamThroughTheFirstSolidBodyStopsIt) {
    openHazard("laser_hits.tmx");
    LaserWall* beam = wall(0);
    untilFiring(beam);
    ASSERT_EQ(hitElement(beam), nullptr) << "the target post does not stop it";

    // A hook whose grab disc crosses the beam, a rope segment across it, a rock whose field
    // crosses it, and two solid rocks in it, the far one made first.
    place(flyingHook(), onBeam(beam, 2) + b2Vec2(0, 2));
    place(new RopePart(12), onBeam(beam, 3.5f), 1.5707963f);
    Asteroid* field = rock();
    field->setGravityRadius(96);
    place(field, onBeam(beam, 5) + b2Vec2(0, 2.5f));
    field->initAsteroid();
    Asteroid* far = place(rock(), onBeam(beam, 11));
    Asteroid* near = place(rock(), onBeam(beam, 8));

    // Every one of them is crossed, but the near rock is what the beam stops at.
    beam->getFirstContact();
    EXPECT_EQ(hitElement(beam), near);
    const KORVELAB3::RayCastData* hit = beam->getFirstContact();
    ASSERT_NE(hit, nullptr);
    EXPECT_LT(hit->getPoint().x, near->getBody()->GetPosition().x);
    EXPECT_NEAR(hit->getPoint().y, beam->getStart().y / kMetre, 1e-4f);

    frames(1);
    const Vec2 drawnTo = beam->getBeamEnd();
    EXPECT_LT(drawnTo.x, near->getBody()->GetPosition().x * kMetre);
    EXPECT_GT(drawnTo.x, onBeam(beam, 6).x * kMetre);
    platform::Sprite* marker = beam->getImpactPoint()->getSprite();
    EXPECT_TRUE(marker->isVisible());
    EXPECT_EQ(marker->getPosition(), drawnTo);

    // The near rock gone, the far one stops it; gone too, the beam reaches its target again.
    world()->removePhElement(near);
    frames(1);
    EXPECT_EQ(hitElement(beam), far);
    world()->removePhElement(far);
    frames(1);
    EXPECT_EQ(beam->getBeamEnd(), beam->getEnd());
    EXPECT_FALSE(marker->isVisible());
}

TEST_F(LaserTest, APushingBeamPushesHooksAndDynamicRocksAlongIt) {
    openHazard("laser_hits.tmx");
    LaserWall* pushing = wall(0);  // laserForce 5
    LaserWall* still = wall(2);    // laserForce 0
    untilFiring(pushing);
    untilFiring(still);

    struct Case {
        const char* what;
        LaserWall* beam;
        bool kinematic;
        bool hook;
        bool pushed;
    };
    const Case cases[] = {
        {"hook, pushing beam", pushing, false, true, true},
        {"rock, pushing beam", pushing, false, false, true},
        {"kinematic rock, pushing beam", pushing, true, false, false},
        {"hook, beam without push", still, false, true, false},
        {"rock, beam without push", still, false, false, false},
    };
    constexpr int kFrames = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PhElement* element = c.hook ? static_cast<PhElement*>(place(flyingHook(), onBeam(c.beam, 6)))
                                    : static_cast<PhElement*>(place(rock(c.kinematic), onBeam(c.beam, 6)));
        frames(1);
        rest(element);
        frames(kFrames);
        ASSERT_EQ(hitElement(c.beam), element) << "it stops the beam";
        EXPECT_TRUE(c.beam->getImpactPoint()->getSprite()->isVisible());
        const b2Vec2 v = element->getBody()->GetLinearVelocity();
        if (c.pushed) {
            // About laserForce per second, whatever the mass, into the surface the beam meets.
            const float perFrame = c.beam->getLaserForce() / 60;
            EXPECT_NEAR(v.Length(), kFrames * perFrame, 1.5f * perFrame);
            EXPECT_GT(v.x, 0.5f * v.Length()) << "away from the post";
        } else {
            EXPECT_EQ(v, b2Vec2(0, 0));
        }
        world()->removePhElement(element);
        frames(1);
    }

    // Beams act only while the game is played.
    GameScene::status = GameStatus::STATUS_PAUSED;
    PhElement* rockInBeam = place(rock(), onBeam(pushing, 6));
    frames(5);
    EXPECT_EQ(hitElement(pushing), rockInBeam);
    EXPECT_EQ(rockInBeam->getBody()->GetLinearVelocity(), b2Vec2(0, 0));
    GameScene::status = GameStatus::STATUS_PLAYING;
}

TEST_F(LaserTest, ALiveBeamBurnsAnAstronautAndTheGameIsOver) {
    // The game over takes the scene away: the test keeps it to look at.
    platform::RefPtr<GameScene> scene(openHazard("laser_burn.tmx"));
    Level* burnLevel = level();
    ASSERT_EQ(burnLevel->astronauts.size(), 1u);
    Astronaut* astronaut = burnLevel->astronauts.front();
    platform::RefPtr<Astronaut> hold(astronaut);
    platform::Sprite* body = astronaut->getAstronautBody()->getSprite();
    ASSERT_EQ(body->getChildrenCount(), 0u);
    LaserWall* beam = wall(0);

    int frame = 0;
    for (; frame < 120 && GameScene::status == GameStatus::STATUS_PLAYING; ++frame)
        frames(1);
    ASSERT_EQ(GameScene::status, GameStatus::STATUS_LOST) << "burnt on the first live frame";
    EXPECT_TRUE(beam->isFiring());
    PhElement* burnt = hitElement(beam);
    EXPECT_TRUE(burnt == astronaut->getAstronautBody() || burnt == astronaut->getHead());
    ASSERT_EQ(body->getChildrenCount(), 1u) << "the burn";
    platform::Node* burn = body->getChildren().front();
    EXPECT_EQ(burn->getPosition(), Vec2(20, 10));
    EXPECT_EQ(burn->getLocalZOrder(), 5);

    // A second hit while it burns changes nothing: no second burn, the status left alone.
    GameScene::status = GameStatus::STATUS_PLAYING;
    frames(3);
    EXPECT_EQ(body->getChildrenCount(), 1u);
    EXPECT_EQ(GameScene::status, GameStatus::STATUS_PLAYING);
    GameScene::status = GameStatus::STATUS_LOST;

    // Three flames (0.24 s), the parts gone, three ashes and an empty frame (0.32 s), 0.3 s, game over.
    int gone = -1, over = -1;
    for (int i = 3; i < 120 && over < 0; ++i) {
        frames(1);
        if (gone < 0 && astronaut->getAstronautBody()->getImageFile() == files::EMPTY_PNG) gone = i;
        if (GameScene::status == GameStatus::STATUS_GAME_OVER) over = i;
    }
    EXPECT_NEAR(gone, 15, 2);
    EXPECT_NEAR(over, 52, 3);
    ASSERT_NE(astronaut->getAstronautBody()->getBody(), nullptr);
    EXPECT_FALSE(astronaut->getAstronautBody()->getBody()->IsEnabled());
    EXPECT_EQ(astronaut->getHead()->getImageFile(), files::EMPTY_PNG);
    EXPECT_TRUE(astronaut->isDead());
    EXPECT_TRUE(burnLevel->astronauts.empty());
}

}  // namespace

// Asteroids: what the level builds from its "Asteroids" layer, the held-back velocities, the
// gravity field's pull and its rings, and the knock of rocks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "framework/physics/PhElementDef.h"
#include "framework/physics/PhElementDefManager.h"
#include "game/levels/Asteroid.h"
#include "game/levels/AsteroidGravityDraw.h"
#include "game/levels/AsteroidGravitySensor.h"
#include "game/play/AstronautPart.h"
#include "tests/game/HazardFixture.h"

namespace {

using namespace ZENTOVALE;
using KORVELAB3::PhElement;

constexpr float kStep = 1.0f / 60;

class AsteroidTest : public zvtest::HazardFixture {
protected:
    static const auto& rocks() { return level()->getAsteroids(); }

    // One world step, whether or not play has started: the steps a test counts are its own.
    static void step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            const bool paused = world()->isPaused();
            world()->resume();
            world()->update();
            if (paused) world()->pause();
        }
    }

    static AstronautPart* part() {
        return new AstronautPart(
            KORVELAB3::PhElementDefManager::getManager()->getPhElementDef(files::ASTRONAUT_BODY_XML),
            nullptr);
    }
    // The contacts the field pulls an element through: touching, and not the hook's grab disc.
    static int pullingContacts(Asteroid* rock, PhElement* element) {
        int count = 0;
        for (b2ContactEdge* e = rock->getSensor()->getBody()->GetContactList(); e; e = e->next) {
            b2Contact* c = e->contact;
            if (e->other != element->getBody() || !c->IsTouching()) continue;
            if (element->getType() == KORVELAB3::Type::HOOK) {
                auto* hook = static_cast<Hook*>(element);
                auto disc = [hook](b2Fixture* f) {
                    return hook->isSensorDiscData(reinterpret_cast<void*>(f->GetUserData().pointer));
                };
                if (disc(c->GetFixtureA()) || disc(c->GetFixtureB())) continue;
            }
            ++count;
        }
        return count;
    }
    // Velocity gained in one step from a pull of strength g towards `to`, per pulling contact.
    static b2Vec2 pullPerStep(b2Vec2 from, b2Vec2 to, float g) {
        b2Vec2 d = to - from;
        d.Normalize();
        return kStep * g / 10 * d;
    }
};

TEST_F(AsteroidTest, TheLevelBuildsEachRockAsItsObjectSays) {
    openHazard("asteroid_kinds.tmx");
    ASSERT_EQ(rocks().size(), 6u);
    KORVELAB3::PhElementDef* medium =
        KORVELAB3::PhElementDefManager::getManager()->getPhElementDef("asteroid_medium.xml");

    // The kinematic rock shows the "_s" picture; the next one of the same definition the plain
    // picture again, which the shared definition still names.
    Asteroid* kinematic = rocks()[0];
    EXPECT_EQ(kinematic->getImageFile(), "asteroid_medium_s.png");
    ASSERT_NE(kinematic->getSprite(), nullptr);
    EXPECT_EQ(kinematic->getBody()->GetType(), b2_kinematicBody);
    EXPECT_EQ(rocks()[1]->getImageFile(), "asteroid_medium.png");
    ASSERT_NE(rocks()[1]->getSprite(), nullptr);
    EXPECT_EQ(rocks()[1]->getBody()->GetType(), b2_dynamicBody);
    EXPECT_EQ(medium->getImageFile(), "asteroid_medium.png");

    for (Asteroid* rock : rocks()) {
        EXPECT_EQ(rock->getType(), KORVELAB3::Type::ASTEROID);
        EXPECT_EQ(rock->getSprite()->getLocalZOrder(), Asteroid::WORLD_Z);
        EXPECT_EQ(rock->getSprite()->getParent(), game()->getLayer(GameScene::PHYSICS_LAYER));
        ASSERT_NE(rock->getSensor()->getBody(), nullptr) << "every rock's sensor is in the world";
    }

    // 96.7 points: a disc of 96 / 32 metres welded on, rings from the exact radius at the picture's
    // centre under it, strength 6.69 / 6.69.
    Asteroid* field = rocks()[2];
    AsteroidGravitySensor* sensor = field->getSensor();
    EXPECT_TRUE(field->hasGravity());
    EXPECT_FLOAT_EQ(sensor->getGravityForce(), 1.0f);
    ASSERT_NE(sensor->getBody()->GetFixtureList(), nullptr);
    EXPECT_EQ(sensor->getBody()->GetFixtureList()->GetNext(), nullptr);
    EXPECT_TRUE(sensor->getBody()->GetFixtureList()->IsSensor());
    EXPECT_FLOAT_EQ(sensor->getBody()->GetFixtureList()->GetShape()->m_radius, 3.0f);
    EXPECT_EQ(sensor->getFixeElement(), field);
    EXPECT_LT(b2Distance(sensor->getBody()->GetPosition(), field->getBody()->GetPosition()), 1e-4f);
    AsteroidGravityDraw* rings = field->getGravityDraw();
    ASSERT_NE(rings, nullptr);
    EXPECT_FLOAT_EQ(rings->getRadius(), 96.7f);
    EXPECT_EQ(rings->getParent(), field->getSprite());
    EXPECT_EQ(rings->getLocalZOrder(), Asteroid::RINGS_Z);
    const platform::Size picture = field->getSprite()->getContentSize();
    EXPECT_EQ(rings->getPosition(),
              platform::Vec2(std::floor(picture.width / 2), std::floor(picture.height / 2)));

    // 0 and below: no field, no rings, the sensor a bare body left where it was made.
    for (Asteroid* bare : {rocks()[4], rocks()[5]}) {
        EXPECT_FALSE(bare->hasGravity());
        EXPECT_EQ(bare->getGravityDraw(), nullptr);
        EXPECT_EQ(bare->getSensor()->getBody()->GetFixtureList(), nullptr);
        EXPECT_EQ(bare->getSensor()->getFixeElement(), nullptr);
    }
}

TEST_F(AsteroidTest, VelocitiesWaitForTheDelayAndComeOnce) {
    openHazard("asteroid_kinds.tmx");
    Asteroid* now = rocks()[0];  // no delay
    Asteroid* twoSeconds = rocks()[2];
    Asteroid* almostTwo = rocks()[3];  // 1.9 s: one whole second

    // The level's first step already gave the undelayed rock its velocities.
    EXPECT_EQ(now->getDelayCounter(), -1);
    EXPECT_EQ(now->getBody()->GetLinearVelocity(), b2Vec2(0.5f, 0));
    EXPECT_FLOAT_EQ(now->getBody()->GetAngularVelocity(), 0.25f);

    // Steps taken so far, as the two-second rock counts them.
    const int taken = 120 - twoSeconds->getDelayCounter();
    ASSERT_GE(taken, 1);
    ASSERT_LT(taken, 60);
    EXPECT_EQ(almostTwo->getDelayCounter(), 60 - taken);

    const struct {
        Asteroid* rock;
        int releaseStep;
        b2Vec2 velocity;
        float spin;
    } cases[] = {{almostTwo, 61, b2Vec2(0, -1), 0}, {twoSeconds, 121, b2Vec2(1, 0), 0.5f}};
    int at = taken;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.releaseStep);
        for (; at < c.releaseStep - 1; ++at) {
            step();
            ASSERT_EQ(c.rock->getBody()->GetLinearVelocity(), b2Vec2(0, 0)) << "step " << at + 1;
            ASSERT_EQ(c.rock->getBody()->GetAngularVelocity(), 0.0f);
        }
        step();
        ++at;
        EXPECT_EQ(c.rock->getBody()->GetLinearVelocity(), c.velocity);
        EXPECT_FLOAT_EQ(c.rock->getBody()->GetAngularVelocity(), c.spin);
        EXPECT_EQ(c.rock->getDelayCounter(), -1);
    }
    // Once given, never again.
    rest(twoSeconds);
    step(5);
    EXPECT_EQ(twoSeconds->getBody()->GetLinearVelocity(), b2Vec2(0, 0));
    EXPECT_EQ(twoSeconds->getDelayCounter(), -1);
    EXPECT_EQ(now->getBody()->GetLinearVelocity(), b2Vec2(0.5f, 0)) << "a kinematic rock keeps its course";
}

// Objects the loader cannot build are left out; values that are not numbers do no harm.
TEST_F(AsteroidTest, BadObjectsAreSkippedOrTakeDefaults) {
    openHazard("asteroid_bad.tmx");
    ASSERT_EQ(rocks().size(), 4u) << "no phDef, a missing definition and an empty phDef give no rock";
    Asteroid* notNumbers = rocks()[0];
    EXPECT_FALSE(notNumbers->hasGravity());
    EXPECT_FLOAT_EQ(notNumbers->getSensor()->getGravityForce(), 0.0f);
    EXPECT_EQ(notNumbers->getDelayCounter(), -1) << "no delay";
    EXPECT_EQ(notNumbers->getDelayLinearVelocity(), b2Vec2(0, 0));

    // Half a point: a field too small for a disc, and rings Box2D never sees.
    Asteroid* tiny = rocks()[1];
    EXPECT_TRUE(tiny->hasGravity());
    EXPECT_EQ(tiny->getSensor()->getBody()->GetFixtureList(), nullptr);
    EXPECT_EQ(tiny->getSensor()->getFixeElement(), nullptr) << "nothing to weld on";
    EXPECT_EQ(tiny->getDelayCounter(), -1) << "a negative delay is none";
    EXPECT_EQ(tiny->getBody()->GetLinearVelocity(), b2Vec2(1, 0));

    EXPECT_GT(rocks()[2]->getDelayCounter(), 1000000) << "an endless delay stays far away";
    EXPECT_EQ(rocks()[3]->getDelayCounter(), -1) << "a rock without properties";

    frames(30);
    for (Asteroid* rock : rocks()) {
        const b2Vec2 p = rock->getBody()->GetPosition();
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    }
    close();
}

// The level takes its rocks and their sensors out of the world while the world goes on.
TEST_F(AsteroidTest, ALevelTakesItsRocksAndSensorsWithIt) {
    openHazard("asteroid_field.tmx");
    b2World* b2 = world()->getB2World();
    const int joints = b2->GetJointCount();
    Level* other = loadAlongside("asteroid_kinds.tmx");
    ASSERT_EQ(other->getAsteroids().size(), 6u);
    platform::RefPtr<Asteroid> rock(other->getAsteroids()[2]);
    platform::RefPtr<AsteroidGravitySensor> sensor(rock->getSensor());
    ASSERT_NE(sensor->getBody(), nullptr);
    EXPECT_GT(b2->GetJointCount(), joints) << "the field is welded on";

    delete other;
    EXPECT_EQ(rock->getBody(), nullptr);
    EXPECT_EQ(sensor->getBody(), nullptr);
    for (b2Body* body = b2->GetBodyList(); body; body = body->GetNext()) {
        PhElement* element = PhElement::elementOf(body);
        EXPECT_TRUE(element != rock.get() && element != sensor.get());
        EXPECT_EQ(dynamic_cast<Asteroid*>(element) && element != rocks()[0], false) << "another rock left";
    }
    int fieldWelds = 0;
    for (b2Joint* joint = b2->GetJointList(); joint; joint = joint->GetNext()) {
        if (dynamic_cast<AsteroidGravitySensor*>(PhElement::elementOf(joint->GetBodyA()))) ++fieldWelds;
    }
    EXPECT_EQ(fieldWelds, 1) << "only the first level's field stays welded";
    EXPECT_EQ(rock->getSprite()->getParent(), nullptr);
    frames(1);  // nodes taken off the layer are let go of at the end of a frame
    EXPECT_EQ(rock->getReferenceCount(), 1u) << "only this test holds the rock now";
    rock = nullptr;
    EXPECT_EQ(sensor->getReferenceCount(), 1u) << "the rock let go of its sensor";
    frames(3);  // play goes on without them
}

TEST_F(AsteroidTest, TheFieldPullsFlyingHooksAndAstronautsTowardsTheRock) {
    openHazard("asteroid_field.tmx");
    ASSERT_EQ(rocks().size(), 1u);
    Asteroid* rock = rocks()[0];
    ASSERT_FLOAT_EQ(rock->getSensor()->getGravityForce(), 10.0f);
    const b2Vec2 centre = rock->getBody()->GetPosition();

    // A flying hook 2.2 m below the rock, its x axis across the pull; one docked beside it; the
    // grab disc of a third reaches into the field while its claw stays out.
    Hook* flying = place(new Hook(world()), centre + b2Vec2(0, -2.2f));
    flying->setConnectedInHookGun(false);
    Hook* docked = place(new Hook(world()), centre + b2Vec2(-2.4f, -1.0f));
    Hook* discOnly = place(new Hook(world()), centre + b2Vec2(5.5f, 0), 3.1415927f);
    discOnly->setConnectedInHookGun(false);
    // Two astronaut parts in the field, one twice as heavy.
    AstronautPart* light = place(part(), centre + b2Vec2(-2.2f, 1.6f));
    AstronautPart* heavy = place(part(), centre + b2Vec2(2.0f, 2.0f));
    heavy->setDensity(2 * heavy->getBody()->GetFixtureList()->GetDensity());
    ASSERT_GT(heavy->getBody()->GetMass(), 1.9f * light->getBody()->GetMass());

    step();  // the field finds them and pulls
    const int hookContacts = pullingContacts(rock, flying);
    ASSERT_GE(hookContacts, 1);
    ASSERT_EQ(pullingContacts(rock, discOnly), 0);
    ASSERT_GE(pullingContacts(rock, docked), 1);
    const b2Body* hook = flying->getBody();
    const b2Vec2 hookAt = hook->GetPosition();
    const b2Vec2 pullPoint = hook->GetWorldPoint(b2Vec2(0.5f, 0));
    const b2Vec2 hookCentre = hook->GetWorldCenter();
    const b2Vec2 dockedAt = docked->getBody()->GetPosition();
    for (PhElement* e : std::initializer_list<PhElement*>{flying, docked, discOnly, light, heavy})
        rest(e);
    step();  // the pull shows

    const b2Vec2 hookGain = hookContacts * pullPerStep(hookAt, centre, 10);
    EXPECT_NEAR(hook->GetLinearVelocity().x, hookGain.x, 1e-4f);
    EXPECT_NEAR(hook->GetLinearVelocity().y, hookGain.y, 1e-4f);
    EXPECT_GT(hook->GetLinearVelocity().y, 0) << "up, towards the rock";
    // The pull acts 0.5 m along the hook's axis, off its centre of mass: it turns the hook.
    const b2Vec2 force = (hook->GetMass() / kStep) * hookGain;
    const float inertia = hook->GetInertia() - hook->GetMass() * hook->GetLocalCenter().LengthSquared();
    const float spin = b2Cross(pullPoint - hookCentre, force) / inertia * kStep;
    EXPECT_GT(std::fabs(spin), 1e-3f);
    EXPECT_NEAR(hook->GetAngularVelocity(), spin, 1e-3f * std::fabs(spin));

    // (A docked hook rests its body each step, so only its place shows a pull.)
    EXPECT_LT(b2Distance(docked->getBody()->GetPosition(), dockedAt), 1e-6f) << "a docked hook is left alone";
    EXPECT_EQ(discOnly->getBody()->GetLinearVelocity(), b2Vec2(0, 0)) << "the grab disc is not the hook";

    // The same acceleration whatever the mass: the force grows with it.
    for (AstronautPart* p : {light, heavy}) {
        const b2Vec2 gain = pullingContacts(rock, p) * pullPerStep(p->getBody()->GetPosition(), centre, 10);
        EXPECT_NEAR(p->getBody()->GetLinearVelocity().x, gain.x, 1e-4f);
        EXPECT_NEAR(p->getBody()->GetLinearVelocity().y, gain.y, 1e-4f);
        EXPECT_GT(gain.Length(), 0.9f * kStep);
        EXPECT_NEAR(p->getBody()->GetAngularVelocity(), 0, 1e-6f) << "astronauts are pulled at the centre";
    }
}

TEST_F(AsteroidTest, AnAstronautOnTheRockIsNotPulled) {
    openHazard("asteroid_field.tmx");
    Asteroid* rock = rocks()[0];
    const b2Vec2 centre = rock->getBody()->GetPosition();
    AstronautPart* onRock = place(part(), centre + b2Vec2(0.9f, 0));
    AstronautPart* free = place(part(), centre + b2Vec2(0, 2.5f));
    step();
    ASSERT_NE(onRock->getContactByType(KORVELAB3::Type::ASTEROID), nullptr) << "it lies on the rock";
    ASSERT_GE(pullingContacts(rock, onRock), 1) << "and inside the field";

    // Both moved to free places in the field at rest: only what the field did in that step shows.
    onRock->getBody()->SetTransform(centre + b2Vec2(2.5f, 0), 0);
    free->getBody()->SetTransform(centre + b2Vec2(0, 2.5f), 0);
    rest(onRock);
    rest(free);
    step();
    EXPECT_NEAR(onRock->getBody()->GetLinearVelocity().Length(), 0, 1e-6f);
    EXPECT_GT(free->getBody()->GetLinearVelocity().Length(), 0.5f * kStep);
    EXPECT_LT(free->getBody()->GetLinearVelocity().y, 0);
}

TEST_F(AsteroidTest, RocksKnockLoudlyOnlyWhenTheyHitHard) {
    const struct {
        const char* map;
        bool loud;
    } cases[] = {{"asteroid_knock_soft.tmx", false}, {"asteroid_knock_hard.tmx", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.map);
        audio->clearCalls();
        openHazard(c.map);
        ASSERT_EQ(rocks().size(), 2u);
        bool touched = false;
        float hardest = 0;
        for (int i = 0; i < 120; ++i) {
            step();
            if (b2Contact* knock = rocks()[0]->getContactByType(KORVELAB3::Type::ASTEROID)) {
                touched = true;
                hardest = std::max(hardest, knock->GetManifold()->points[0].normalImpulse);
            }
        }
        ASSERT_TRUE(touched) << "the rocks meet";
        EXPECT_EQ(hardest > Asteroid::LOUD_IMPULSE, c.loud) << hardest;
        const size_t knocks = effects("FXAsteroidFast.ogg");
        if (c.loud) {
            EXPECT_GE(knocks, 1u);
        } else {
            EXPECT_EQ(knocks, 0u);
        }
        close();
    }
}

TEST_F(AsteroidTest, RingsPulseInwardAndStandStillWhilePaused) {
    platform::RefPtr<AsteroidGravityDraw> rings(platform::autoreleased(new AsteroidGravityDraw(100)));
    EXPECT_EQ(rings->getRingColor(), platform::Color3B(95, 70, 150));
    EXPECT_EQ(rings->getPulseColor(), platform::Color3B(163, 73, 164));
    GameScene::status = GameStatus::STATUS_PLAYING;
    for (int i = 0; i < 3; ++i)
        rings->paint();
    EXPECT_NEAR(rings->getPhase(), 0.45f, 1e-5f);
    EXPECT_NEAR(rings->getPulseRadius(), 100 - 2.34f * 0.45f, 1e-4f);
    EXPECT_NEAR(rings->getPulseAlpha(), 30 - 0.5f * 0.45f, 1e-4f);

    GameScene::status = GameStatus::STATUS_PAUSED;
    const float radius = rings->getPulseRadius();
    for (int i = 0; i < 10; ++i)
        rings->paint();
    EXPECT_FLOAT_EQ(rings->getPhase(), 0.45f);
    EXPECT_FLOAT_EQ(rings->getPulseRadius(), radius);

    // 134 frames from the edge to about 47 points inside, then back to the edge.
    GameScene::status = GameStatus::STATUS_PLAYING;
    for (int i = 3; i < 133; ++i)
        rings->paint();
    EXPECT_LT(rings->getPhase(), 20.0f);
    rings->paint();
    EXPECT_EQ(rings->getPhase(), 0.0f);
    EXPECT_NEAR(rings->getPulseRadius(), 100 - 2.34f * 20.1f, 1e-2f);
    rings->paint();
    EXPECT_NEAR(rings->getPulseRadius(), 100 - 2.34f * 0.15f, 1e-4f);
}

}  // namespace

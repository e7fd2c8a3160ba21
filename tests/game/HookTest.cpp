// The hook: gripping astronauts with its tips, the rigid grip, the aiming target, and the rescue of
// a gripped astronaut at the ship.
#include "RescueFixture.h"
#include "game/play/AstronautProximitySensor.h"
#include "game/play/HookQueryCallback.h"

namespace rescue {

namespace {

// A drifting rock in the hook's way, as asteroids will be. (Against a static or kinematic body a
// fast hook is stopped by Box2D's continuous collision, whose impulses are not kept in the manifold.)
class Rock : public KORVELAB3::PhElement {
public:
    explicit Rock(bool sensor) {
        setBodyType(b2_dynamicBody);
        setDensity(10.0f);  // 12 kg, a rock that the hook does not simply push away
        box.SetAsBox(1.0f, 0.3f);
        enableSensor(sensor);
        addShape(&box);
    }
    KORVELAB3::Type getType() override { return KORVELAB3::Type::ASTEROID; }
    b2PolygonShape box;
};

}  // namespace

class HookTest : public RescueTest {
protected:
    // An astronaut just beside the ship, and one far up in the corner so the level goes on.
    GameScene* playBeside(float dx, float dy) {
        MapSpec spec;
        spec.shipAt = {320, 60};
        spec.astronauts = {Placed{320 + dx, 60 + dy}, Placed{40, 440}};
        return play(spec);
    }
    static Astronaut* first() { return level()->astronauts.front(); }
    // Turns the gun to `aim`, lets it settle and fires with `force` (0 to 10), the rope paying out
    // at the lightest pull.
    static void aimAndShoot(b2Vec2 aim, float force) {
        gun()->setHookGunAngle(aim);
        frames(20);
        gun()->minForce();
        gun()->shoot(aim, force);
    }
    // Aims at the astronaut's body and fires; true once a tip holds it.
    static bool shootAt(Astronaut* astronaut, float force, int steps = 60) {
        aimAndShoot(astronaut->getAstronautBody()->getWorldPosition() - gun()->getWorldPosition(), force);
        for (int i = 0; i < steps; ++i) {
            frames(1);
            if (hook()->getUpperTip()->isLock() || hook()->getLowerTip()->isLock()) return true;
        }
        return false;
    }
};

TEST_F(HookTest, ATipThatTouchesAnAstronautPinsIt) {
    playBeside(70, 40);
    Astronaut* astronaut = first();
    const float heavy = hook()->getBody()->GetMass();
    ASSERT_TRUE(shootAt(astronaut, 4.0f));
    HookTip* tip = hook()->getUpperTip()->isLock() ? hook()->getUpperTip() : hook()->getLowerTip();

    EXPECT_EQ(tip->getLockedElement(), static_cast<KORVELAB3::PhElement*>(astronaut->getAstronautBody()));
    EXPECT_TRUE(astronaut->isHooked());
    EXPECT_FALSE(astronaut->getProximitySensor()->isActive());
    ASSERT_EQ(astronaut->getHookTips().size(), 1u);
    EXPECT_EQ(astronaut->getHookTips().front().get(), tip);
    EXPECT_EQ(effects("FXCatch"), 1u);
    // The pin keeps the hook and the part colliding, and the claw got lighter.
    EXPECT_TRUE(tip->getPin()->GetCollideConnected());
    EXPECT_LT(hook()->getBody()->GetMass(), heavy);

    // Touching on, the tip pins only once.
    b2RevoluteJoint* pin = tip->getPin();
    frames(10);
    EXPECT_EQ(tip->getPin(), pin);
    EXPECT_EQ(effects("FXCatch"), 1u);
}

TEST_F(HookTest, BothTipsOnOnePartMakeTheGripRigid) {
    playBeside(0, 150);  // straight up the gun's axis: the claw closes on the body with both tips
    ASSERT_TRUE(shootAt(first(), 5.0f));
    frames(3);
    for (HookTip* tip : {hook()->getUpperTip(), hook()->getLowerTip()}) {
        ASSERT_TRUE(tip->isLock());
        EXPECT_EQ(tip->getLockedElement(), static_cast<KORVELAB3::PhElement*>(first()->getAstronautBody()));
        EXPECT_TRUE(tip->getPin()->IsLimitEnabled());
        EXPECT_EQ(tip->getPin()->GetLowerLimit(), tip->getPin()->GetUpperLimit());
    }
    EXPECT_FALSE(unlocked(KORVELAB3::Acvt::DOUBLE_CATCH)) << "one part is no double catch";
}

TEST_F(HookTest, TipsOnTwoAstronautsAreADoubleCatchThatStaysLoose) {
    MapSpec spec;
    spec.shipAt = {320, 60};
    spec.astronauts = {Placed{306, 210}, Placed{334, 210}, Placed{40, 440}};
    play(spec);
    aimAndShoot(b2Vec2(0.0f, 1.0f), 5.0f);
    frames(60);
    HookTip* upper = hook()->getUpperTip();
    HookTip* lower = hook()->getLowerTip();
    ASSERT_TRUE(upper->isLock() && lower->isLock());
    EXPECT_NE(upper->getLockedElement(), lower->getLockedElement());
    EXPECT_TRUE(unlocked(KORVELAB3::Acvt::DOUBLE_CATCH));
    // Only both tips on one part make the grip rigid: two astronauts still swing on their pins.
    EXPECT_FALSE(upper->getPin()->IsLimitEnabled());
    EXPECT_FALSE(lower->getPin()->IsLimitEnabled());
}

TEST_F(HookTest, TheNearMissAchievementIsForAHookThatFliesOnPast) {
    // Docked beside an astronaut, the hook is close but going nowhere.
    playBeside(30, 90);
    frames(60);
    EXPECT_LT(first()->getProximitySensor()->getDistance(), 100.0f) << "the sensor measured the hook";
    EXPECT_FALSE(unlocked(KORVELAB3::Acvt::PROXIMITY_SENSOR));

    // Shot straight up past an astronaut just off its line.
    restart(640, 480);
    playBeside(40, 140);
    aimAndShoot(b2Vec2(0.0f, 1.0f), 5.0f);
    frames(60);
    EXPECT_FALSE(first()->isHooked());
    EXPECT_TRUE(unlocked(KORVELAB3::Acvt::PROXIMITY_SENSOR));

    // Further off only the hook's wide grab disc sweeps the astronaut's box: no near miss.
    restart(640, 480);
    playBeside(60, 140);
    aimAndShoot(b2Vec2(0.0f, 1.0f), 5.0f);
    frames(60);
    EXPECT_FALSE(unlocked(KORVELAB3::Acvt::PROXIMITY_SENSOR));
}

TEST_F(HookTest, AGrippedAstronautReeledToTheShipIsSavedFadesAndLeaves) {
    MapSpec spec;
    spec.shipAt = {320, 60};
    spec.astronauts = {Placed{390, 100}};
    play(spec);
    Astronaut* astronaut = first();
    ASSERT_TRUE(shootAt(astronaut, 4.0f));

    int calls = 0;
    while (!astronaut->isSaved() && calls < 400) {
        gun()->maxForce();
        gun()->retractRope();
        ++calls;
        frames(1);
    }
    ASSERT_TRUE(astronaut->isSaved());
    EXPECT_EQ(astronaut->getAstronautBody()->getImageFile(), ZENTOVALE::files::ASTRONAUT_COMPLETE_PNG);
    EXPECT_EQ(astronaut->getHead()->getSprite()->getOpacity(), 0);
    EXPECT_FALSE(astronaut->getAstronautBody()->getBody()->IsEnabled());
    // Still in the list while it fades, so the level is not over yet.
    EXPECT_EQ(level()->astronauts.size(), 1u);
    EXPECT_EQ(GameScene::status, GameStatus::STATUS_PLAYING);

    frames(58);
    EXPECT_EQ(level()->astronauts.size(), 1u);
    frames(4);
    EXPECT_TRUE(level()->astronauts.empty());
    EXPECT_EQ(astronaut->getAstronautBody()->getBody(), nullptr);  // out of the world
    EXPECT_FALSE(hook()->getUpperTip()->isLock());
    EXPECT_FALSE(hook()->getLowerTip()->isLock());
    EXPECT_EQ(GameScene::status, GameStatus::STATUS_LEVEL_COMPLETE);
    EXPECT_EQ(level()->getSavedAstronautCount(), 1);
}

// A hard knock (normal impulse above 6) sounds on every step it lasts; a soft one, or one through a
// sensor, never does.
TEST_F(HookTest, KnockingARockHardPlaysTheBump) {
    struct Case {
        float force;
        bool sensor;
        bool bumps;
    };
    // 1.5 reaches the rock and shoves it, softly.
    for (const Case& c : {Case{10.0f, false, true}, Case{1.5f, false, false}, Case{10.0f, true, false}}) {
        SCOPED_TRACE(testing::Message() << c.force << (c.sensor ? " through a sensor" : ""));
        audio->clearCalls();
        play(MapSpec());
        platform::RefPtr<Rock> rock = platform::autoreleased(new Rock(c.sensor));
        rock->setBodyPosition(b2Vec2(0.0f, 0.0f));
        world()->addPhElement(rock);
        rock->getBody()->SetTransform(gun()->getWorldPosition() + b2Vec2(0.0f, 2.5f), 0.0f);
        const b2Vec2 start = rock->getBody()->GetPosition();
        gun()->minForce();
        fire(b2Vec2(0.0f, 1.0f), c.force, 90);
        EXPECT_EQ(effects("FXBumpLow") > 0, c.bumps);
        if (!c.sensor) {
            EXPECT_GT((rock->getBody()->GetPosition() - start).Length(), 0.2f) << "the hook reached it";
        }
        leave();
    }
}

TEST_F(HookTest, TheHookIsFoundAnywhereOnItsSensorDisc) {
    play(MapSpec());
    const b2Vec2 centre = hook()->getWorldPosition();
    auto find = [](b2Vec2 point) {
        HookQueryCallback query(point);
        b2AABB box;
        box.lowerBound = point - b2Vec2(0.001f, 0.001f);
        box.upperBound = point + b2Vec2(0.001f, 0.001f);
        world()->getB2World()->QueryAABB(&query, box);
        return query.getFixture();
    };
    for (b2Vec2 offset : {b2Vec2(0, 0), b2Vec2(2.0f, 0), b2Vec2(0, -2.45f), b2Vec2(-1.7f, 1.7f)}) {
        b2Fixture* found = find(centre + offset);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->GetBody(), hook()->getBody());
    }
    EXPECT_EQ(find(centre + b2Vec2(2.6f, 0)), nullptr);
    EXPECT_EQ(find(centre + b2Vec2(0, 3.0f)), nullptr);
}

// Wherever the shot came from, an astronaut reeled in to the docked hook touches the ship.
TEST_F(HookTest, AGrippedAstronautReeledInFromAnySideIsSaved) {
    struct Case {
        const char* side;
        float dx, dy;  // from the ship, in points
    };
    const Case cases[] = {
        {"above", 0, 140},  {"far above", 0, 260}, {"above left", -100, 120}, {"above right", 100, 120},
        {"left", -140, 30}, {"right", 140, 30},    {"steep left", -50, 180},  {"steep right", 50, 180},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        MapSpec spec;
        spec.shipAt = {320, 80};
        spec.astronauts = {Placed{320 + c.dx, 80 + c.dy}};
        play(spec);
        Astronaut* astronaut = first();
        ASSERT_TRUE(shootAt(astronaut, 5.0f, 120));
        for (int calls = 0; !astronaut->isSaved() && calls < 600; ++calls) {
            gun()->maxForce();
            gun()->retractRope();
            frames(1);
        }
        EXPECT_TRUE(astronaut->isSaved());
        // The level is cleared: the next case plays a scene of its own.
        leave();
    }
}

}  // namespace rescue

// Astronauts: oxygen and panic, the deaths, the bubbles, the voices and a rescue without the hook.
#include "RescueFixture.h"
#include "framework/physics/PhParticleManager.h"
#include "game/layout/Relayout.h"
#include "game/play/AstronautOxygen.h"
#include "game/play/AstronautProximitySensor.h"

namespace rescue {

class AstronautTest : public RescueTest {
protected:
    // The astronaut under test in the middle of the screen, a bystander in a corner.
    GameScene* playWith(int oxygen) {
        MapSpec spec;
        spec.shipAt = {320, 60};
        spec.astronauts = {Placed{320, 300, oxygen}, Placed{40, 440}};
        return play(spec);
    }
    static Astronaut* first() { return level()->astronauts.front(); }
    static void moveTo(Astronaut* astronaut, b2Vec2 metres) {
        for (AstronautPart* part : {astronaut->getAstronautBody(), astronaut->getHead()})
            part->getBody()->SetTransform(metres, 0.0f);
    }
};

TEST_F(AstronautTest, FiveSecondsOfOxygenPanicOnStep81AndDieOnStep301) {
    // The game over leaves play, and the scene stops being the current one.
    const platform::RefPtr<GameScene> game(playWith(5));
    Level* played = level();
    Astronaut* astronaut = first();
    EXPECT_EQ(astronaut->getFullOxygen(), 300);
    while (steps() < 80)
        frames(1);
    EXPECT_FALSE(astronaut->isPanicking());
    EXPECT_EQ(voices(), 0u);
    frames(1);
    EXPECT_EQ(steps(), 81u);
    EXPECT_TRUE(astronaut->isPanicking());
    EXPECT_EQ(astronaut->getOxygen(), 219);
    EXPECT_EQ(voices(), 1u);
    // The head starts shaking at once: the neck's motor turns at 1 to 3 radians a second.
    ASSERT_NE(astronaut->getNeck(), nullptr);
    EXPECT_TRUE(astronaut->getNeck()->IsMotorEnabled());
    EXPECT_GE(std::abs(astronaut->getNeck()->GetMotorSpeed()), 1.0f);
    EXPECT_LT(std::abs(astronaut->getNeck()->GetMotorSpeed()), 3.0f);

    while (steps() < 300)
        frames(1);
    EXPECT_FALSE(astronaut->isDead());
    frames(1);
    EXPECT_EQ(game->getStepCount() + 1, 301u);
    EXPECT_TRUE(astronaut->isDead());
    EXPECT_EQ(played->astronauts.size(), 1u);  // the bystander
    EXPECT_TRUE(astronaut->getOxygenBubbles()->getParticles().empty());
    EXPECT_EQ(GameScene::status, GameStatus::STATUS_GAME_OVER);
}

TEST_F(AstronautTest, TheLastAstronautDyingIsGameOverNeverLevelComplete) {
    MapSpec spec;
    spec.astronauts = {Placed{320, 300, 1}};
    const platform::RefPtr<GameScene> game(play(spec));
    Level* played = level();
    frames(90);
    EXPECT_TRUE(played->astronauts.empty());
    EXPECT_EQ(GameScene::status, GameStatus::STATUS_GAME_OVER);
    frames(30);
    EXPECT_EQ(GameScene::status, GameStatus::STATUS_GAME_OVER);
}

TEST_F(AstronautTest, WithoutOxygenAnAstronautNeverSuffocatesAndHasNoBubbles) {
    playWith(0);
    frames(600);
    EXPECT_FALSE(first()->isDead());
    EXPECT_FALSE(first()->isPanicking());
    EXPECT_EQ(first()->getOxygenBubbles(), nullptr);
    EXPECT_EQ(GameScene::status, GameStatus::STATUS_PLAYING);
}

// More than 100 points beyond any edge of the visible area, unhooked, is death; at either shape of
// screen, the screen offset included.
TEST_F(AstronautTest, DriftingOffScreenKillsOnlyTheUnhooked) {
    struct Case {
        float x, y;  // screen points; W and H added where the case says
        bool fromRight, fromTop;
        bool hooked;
        bool dies;
    };
    const Case cases[] = {
        {120, 200, true, false, false, true},   {90, 200, true, false, false, false},
        {-120, 200, false, false, false, true}, {300, 120, false, true, false, true},
        {300, -120, false, false, false, true}, {120, 200, true, false, true, false},
        {300, -150, false, false, true, false},
    };
    for (int width : {640, 854}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << width << " x=" << c.x << " y=" << c.y << " hooked=" << c.hooked);
            useWindow(width, 480);
            playWith(0);
            const platform::Size visible = platform::Director::getInstance()->getVisibleSize();
            const float x = c.fromRight ? visible.width + c.x : c.x;
            const float y = c.fromTop ? visible.height + c.y : c.y;
            Astronaut* astronaut = first();
            astronaut->setHookedAstronaut(c.hooked);
            moveTo(astronaut, b2Vec2(x / kPointsPerMetre, y / kPointsPerMetre));
            // The astronaut is stepped before its parts in the world's walk, so it judges where the
            // body's sprite was put one step earlier.
            frames(2);
            EXPECT_EQ(astronaut->isDead(), c.dies);
            EXPECT_EQ(GameScene::status == GameStatus::STATUS_GAME_OVER, c.dies);
            leave();
        }
    }
}

// A window narrowed during play moves the level's layer; the loss is judged where the astronaut
// shows, not where it sits in the layer.
TEST_F(AstronautTest, DriftingOffScreenIsJudgedWhereTheAstronautShowsAfterAResize) {
    useWindow(854, 480);
    playWith(0);
    useWindow(640, 480);
    Relayout::layOutAll(GameScene::gameScene);
    frames(1);
    const float shift = GameScene::gameScene->getChildByTag(GameScene::PHYSICS_LAYER)->getPositionX();
    ASSERT_LT(shift, -100.0f) << "the layer keeps the level centred on the narrower window";
    Astronaut* astronaut = first();
    for (const auto& [beyond, dies] : {std::pair{90.0f, false}, std::pair{120.0f, true}}) {
        SCOPED_TRACE(beyond);
        moveTo(astronaut, b2Vec2((640 + beyond - shift) / kPointsPerMetre, 200 / kPointsPerMetre));
        frames(2);
        EXPECT_EQ(astronaut->isDead(), dies);
    }
}

TEST_F(AstronautTest, FortyBubblesRiseFromTheHelmetAndStopWithThePause) {
    playWith(30);
    KORVELAB3::PhParticleManager* bubbles = first()->getOxygenBubbles();
    ASSERT_NE(bubbles, nullptr);
    const std::vector<KORVELAB3::PhParticle*> all = bubbles->getParticles();
    ASSERT_EQ(all.size(), static_cast<size_t>(Astronaut::BUBBLES));
    for (KORVELAB3::PhParticle* bubble : all) {
        EXPECT_FLOAT_EQ(static_cast<AstronautOxygen*>(bubble)->getForce(), 2.7f);
        EXPECT_LT(bubble->getLife(), 60);
    }
    frames(61);  // every bubble has been launched from the helmet once
    const b2Vec2 head = first()->getHead()->getWorldPosition();
    for (KORVELAB3::PhParticle* bubble : all)
        EXPECT_LT((bubble->getWorldPosition() - head).Length(), 3.0f);

    scene()->pause();
    std::vector<int> lives;
    for (KORVELAB3::PhParticle* bubble : all)
        lives.push_back(bubble->getLife());
    frames(20);
    for (size_t i = 0; i < all.size(); ++i)
        EXPECT_EQ(all[i]->getLife(), lives[i]);
}

TEST_F(AstronautTest, ASecondVoiceWithinASecondIsDropped) {
    playWith(0);
    first()->playRandomEffect();
    first()->playRandomEffect();
    EXPECT_EQ(voices(), 1u);
    frames(62);
    first()->playRandomEffect();
    EXPECT_EQ(voices(), 2u);
}

TEST_F(AstronautTest, ALaserBurnsTheAstronautThenKillsIt) {
    playWith(0);
    Astronaut* astronaut = first();
    astronaut->laserDie();
    EXPECT_EQ(GameScene::status, GameStatus::STATUS_LOST);
    const size_t burns = astronaut->getAstronautBody()->getSprite()->getChildrenCount();
    astronaut->laserDie();  // a second hit during the burn is ignored
    EXPECT_EQ(astronaut->getAstronautBody()->getSprite()->getChildrenCount(), burns);

    frames(70);  // six frames of 0.08 s, the empty one, 0.3 s
    EXPECT_EQ(astronaut->getAstronautBody()->getImageFile(), ZENTOVALE::files::EMPTY_PNG);
    EXPECT_FALSE(astronaut->getHead()->getBody()->IsEnabled());
    EXPECT_TRUE(astronaut->isDead());
    EXPECT_EQ(GameScene::status, GameStatus::STATUS_GAME_OVER);
}

TEST_F(AstronautTest, TouchingTheShipWhileNotPlayingChangesThePictureButSavesNobody) {
    playWith(0);
    GameScene::status = GameStatus::STATUS_PAUSED;
    first()->saveAstronaut();
    EXPECT_EQ(first()->getAstronautBody()->getImageFile(), ZENTOVALE::files::ASTRONAUT_COMPLETE_PNG);
    EXPECT_FALSE(first()->isSaved());
}

TEST_F(AstronautTest, AnAstronautDriftingIntoTheShipIsSavedWithoutTheHook) {
    MapSpec spec;
    spec.shipAt = {320, 60};
    spec.astronauts = {Placed{430, 50, 0, 0, -3.0f, 0}, Placed{40, 440}};
    play(spec);
    Astronaut* astronaut = first();
    for (int i = 0; i < 90 && !astronaut->isSaved(); ++i)
        frames(1);
    ASSERT_TRUE(astronaut->isSaved());
    EXPECT_FALSE(astronaut->isHooked());
    EXPECT_TRUE(unlocked(KORVELAB3::Acvt::UNHOOKED_RESCUE));
    EXPECT_TRUE(unlocked(KORVELAB3::Acvt::FIRST_RESCUE));
    EXPECT_EQ(astronaut->getProximitySensor()->getBody(), nullptr);  // taken out of the world
    frames(65);
    EXPECT_EQ(level()->astronauts.size(), 1u);
    EXPECT_EQ(GameScene::status, GameStatus::STATUS_PLAYING);  // the bystander is still out there
}

}  // namespace rescue

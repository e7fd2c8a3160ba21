// Aliens: building them from the map, the patrol along their path (and back onto it), the repelling
// field with its wave and sound, and their animations.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "framework/physics/PhElementDefManager.h"
#include "framework/services/ResourceManager.h"
#include "game/levels/Alien.h"
#include "game/levels/AlienDistanceDraw.h"
#include "game/levels/AlienDistanceSensor.h"
#include "game/play/Astronaut.h"
#include "game/play/AstronautPart.h"
#include "platform/render/SpriteFrameCache.h"
#include "platform/scene/Layer.h"
#include "tests/game/HazardFixture.h"

namespace {

using namespace ZENTOVALE;
using KORVELAB3::PhElement;
using KORVELAB3::PhWorld;
using KORVELAB3::Type;

constexpr float kPpm = PhWorld::POINTS_PER_METRE;
const char* const kForceField = "FXForceField.ogg";

// A small disc that reports whatever type a case needs.
class Probe : public PhElement {
public:
    Probe(Type type, float density, b2BodyType bodyType = b2_dynamicBody) : _type(type) {
        setBodyType(bodyType);
        setDensity(density);
        _disc.m_radius = 0.2f;
        addShape(&_disc);
    }
    Type getType() override { return _type; }

private:
    Type _type;
    b2CircleShape _disc;
};

// The hazard pictures loaded.
class AlienFixture : public zvtest::HazardFixture {
protected:
    void SetUp() override {
        HazardFixture::SetUp();
        KORVELAB3::ResourceManager::getManager()->loadResourcePackageNow("gameplay");
    }
    size_t forceFieldSounds() const { return effects(kForceField); }
};

// Aliens in a bare world of our own, stepped by hand: a world step, then one frame of the engine
// (actions, animations and drawing); the game status reads "playing". That world, not a level's,
// is the `world` here.
class AlienStage : public AlienFixture {
protected:
    void SetUp() override {
        AlienFixture::SetUp();
        platform::Scene* scene = platform::Scene::create();
        platform::Director::getInstance()->runWithScene(scene);
        layer = platform::Layer::create();
        scene->addChild(layer);
        frames(1);
        world = new PhWorld(b2Vec2(0, 0), layer);
        world->resume();
        savedStatus = GameScene::status;
        GameScene::status = GameStatus::STATUS_PLAYING;
    }
    void TearDown() override {
        for (Alien* alien : aliens) {
            world->removePhElement(alien->getSensor());
            world->removePhElement(alien);
            alien->release();
        }
        for (PhElement* element : others) {
            world->removePhElement(element);
            element->release();
        }
        delete world;
        GameScene::status = savedStatus;
        AlienFixture::TearDown();
    }

    static KORVELAB3::PhElementDef* definition(const std::string& name = files::ALIEN_XML) {
        return KORVELAB3::PhElementDefManager::getManager()->getPhElementDef(name);
    }
    // Names in data files stay inside the data folders: the test's folder is searched too.
    static KORVELAB3::PhElementDef* dynamicDefinition() {
        platform::FileUtils::getInstance().addSearchPath(std::string(ZV_TEST_DATA_DIR) + "/game/hazards");
        return definition("alien_dynamic.xml");
    }

    struct Point {
        float x, y;  // metres
        float speed = 0, pause = 0;
    };
    // An alien at `at` (metres) with a field, on the path (metres), in the world and initialised.
    Alien* makeAlien(b2Vec2 at, float radius = 0, float force = 0, const std::vector<Point>& path = {},
                     KORVELAB3::PhElementDef* def = definition()) {
        auto* alien = new Alien(world, def);
        aliens.push_back(alien);
        alien->setRadius(radius);
        alien->setForce(force);
        for (const Point& p : path)
            alien->addPositionMove(b2Vec2(p.x * kPpm, p.y * kPpm), p.speed, p.pause);
        world->addPhElement(alien, Alien::WORLD_Z);
        alien->setBodyPosition(at);
        alien->initAlien();
        return alien;
    }
    template <class T>
    T* add(T* element, b2Vec2 at) {
        others.push_back(element);
        world->addPhElement(element);
        element->setBodyPosition(at);
        return element;
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) {
            world->update();
            frames(1);
        }
    }
    // Steps until the alien has reached `index` (at most `limit` steps); the steps taken, or -1.
    int stepsUntilReached(Alien* alien, int index, int limit) {
        for (int i = 1; i <= limit; ++i) {
            steps(1);
            if (alien->getCurrentIndex() == index) return i;
        }
        return -1;
    }

    platform::Layer* layer = nullptr;
    PhWorld* world = nullptr;
    std::vector<Alien*> aliens;
    std::vector<PhElement*> others;
    GameStatus savedStatus{};
};

// --- building from the map ------------------------------------------------------------------------

class AlienLevelTest : public AlienFixture {
protected:
    static float offset() { return KORVELAB3::GameMath::getScreenOffSet(); }
    static b2Vec2 metres(float x, float y) { return b2Vec2((x + offset()) / kPpm, y / kPpm); }
};

TEST_F(AlienLevelTest, BuildsEachAlienWithItsFieldAndPath) {
    openHazard("alien_level.tmx");
    ASSERT_NE(level(), nullptr);
    const auto& aliens = level()->getAliens();
    ASSERT_EQ(aliens.size(), 3u);

    // "a1": its path from the polygon, a leg without its own speed going at "mDefault".
    Alien* a1 = aliens[0];
    EXPECT_EQ(a1->getType(), Type::ALIEN);
    EXPECT_EQ(a1->getBody()->GetType(), b2_kinematicBody) << "collisions cannot push it off its path";
    EXPECT_EQ(a1->getSprite()->getLocalZOrder(), Alien::WORLD_Z);
    EXPECT_FLOAT_EQ(a1->getForce(), 10);
    EXPECT_FLOAT_EQ(a1->getRadius(), 64);
    EXPECT_EQ(a1->getSpeeds(), (std::vector<float>{3, 5, 3}));
    EXPECT_EQ(a1->getPauses(), (std::vector<float>{0.5f, 1, 0.25f}));
    const b2Vec2 expected[] = {metres(288, 448), metres(608, 448), metres(608, 256)};
    ASSERT_EQ(a1->getPositions().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(a1->getPositions()[i].x, expected[i].x, 1e-4f) << i;
        EXPECT_NEAR(a1->getPositions()[i].y, expected[i].y, 1e-4f) << i;
    }
    EXPECT_NEAR(a1->getBody()->GetPosition().x, expected[0].x, 1e-4f)
        << "starts on point 1, not at the object";
    EXPECT_NEAR(a1->getBody()->GetPosition().y, expected[0].y, 1e-4f);
    ASSERT_NE(a1->getSensor(), nullptr);
    b2Body* field = a1->getSensor()->getBody();
    ASSERT_NE(field, nullptr);
    ASSERT_NE(field->GetFixtureList(), nullptr);
    EXPECT_TRUE(field->GetFixtureList()->IsSensor());
    EXPECT_FLOAT_EQ(field->GetFixtureList()->GetShape()->m_radius, 2.0f);
    EXPECT_NEAR((field->GetPosition() - a1->getBody()->GetPosition()).Length(), 0, 1e-4f);
    EXPECT_EQ(a1->getSensor()->getTypes(), (std::vector<Type>{Type::HOOK, Type::ASTRONAUT_PART}));

    // "ghost" names no path: it stays where the map put it.
    Alien* ghost = aliens[1];
    EXPECT_TRUE(ghost->getPositions().empty());
    EXPECT_NEAR(ghost->getBody()->GetPosition().x, metres(336, 144).x, 1e-4f);
    EXPECT_NEAR(ghost->getBody()->GetPosition().y, metres(336, 144).y, 1e-4f);
    ASSERT_NE(ghost->getSensor(), nullptr);

    // No properties at all: no name (so not the nameless polygon either), no field, still its look.
    Alien* bare = aliens[2];
    EXPECT_TRUE(bare->getPositions().empty());
    EXPECT_EQ(bare->getSensor(), nullptr);
    EXPECT_FLOAT_EQ(bare->getForce(), 0);
    ASSERT_NE(bare->getDistanceDraw(), nullptr);
    EXPECT_NE(bare->getHeadSprite(), nullptr);
    EXPECT_NEAR(bare->getBody()->GetPosition().x, metres(176, 48).x, 1e-4f);

    frames(30);
    EXPECT_NEAR(ghost->getBody()->GetPosition().x, metres(336, 144).x, 1e-4f) << "no path: no flight";
}

TEST_F(AlienLevelTest, WithoutItsDefinitionNoAlienIsBuilt) {
    KORVELAB3::PhElementDefManager* definitions = KORVELAB3::PhElementDefManager::getManager();
    KORVELAB3::PhElementDef* real = definitions->getPhElementDef(files::ALIEN_XML);
    ASSERT_NE(real, nullptr);
    definitions->addPhElementDef(files::ALIEN_XML, nullptr);
    openHazard("alien_level.tmx");
    definitions->addPhElementDef(files::ALIEN_XML, real);
    ASSERT_NE(level(), nullptr);
    EXPECT_TRUE(level()->getAliens().empty());
    EXPECT_EQ(level()->astronauts.size(), 1u) << "the rest of the level is there";
    frames(10);
}

// The path "mDefault" 3, "m2" 5 (no "m1", no "m3"), pauses 0.5, 1 and 0.25 s, seen frame by frame.
TEST_F(AlienLevelTest, PatrolsAtEachLegsSpeedWaitsAndLoops) {
    openHazard("alien_level.tmx");
    ASSERT_NE(level(), nullptr);
    ASSERT_FALSE(level()->getAliens().empty());
    Alien* alien = level()->getAliens().front();
    const std::vector<b2Vec2> points = alien->getPositions();
    ASSERT_EQ(points.size(), 3u);
    b2Body* body = alien->getBody();

    struct Run {
        float speed;  // 0: waiting
        int frames;
        b2Vec2 end;
    };
    std::vector<Run> runs;
    for (int i = 0; i < 900; ++i) {
        frames(1);
        const float speed = body->GetLinearVelocity().Length();
        const bool waiting = speed < 1e-4f;
        if (runs.empty() || (runs.back().speed == 0) != waiting ||
            (!waiting && std::fabs(runs.back().speed - speed) > 1e-3f))
            runs.push_back({waiting ? 0.0f : speed, 0, body->GetPosition()});
        ++runs.back().frames;
        runs.back().end = body->GetPosition();
    }
    auto cell = [](b2Vec2 p) { return KORVELAB3::GameMath::round(p); };
    auto inCellOf = [&](b2Vec2 p, int point) {
        return cell(p).x == cell(points[point]).x && cell(p).y == cell(points[point]).y;
    };

    // wait at 1, 3 m/s, wait at 2, 5 m/s, wait at 3, 3 m/s back, wait at 1, 3 m/s again.
    ASSERT_GE(runs.size(), 8u);
    const struct {
        float speed;
        int point;   // where a wait is
        int frames;  // how long a wait lasts
    } expected[] = {{0, 0, 30}, {3, 1, 0}, {0, 1, 60}, {5, 2, 0},
                    {0, 2, 15}, {3, 0, 0}, {0, 0, 30}, {3, 1, 0}};
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        if (expected[i].speed == 0) {
            EXPECT_EQ(runs[i].speed, 0);
            EXPECT_NEAR(runs[i].frames, expected[i].frames, 3);
            EXPECT_TRUE(inCellOf(runs[i].end, expected[i].point));
        } else {
            EXPECT_NEAR(runs[i].speed, expected[i].speed, 1e-3f);
        }
    }
    // Each leg takes its length at its speed: 10 m at 3 m/s is 200 frames.
    EXPECT_NEAR(runs[1].frames, 200 - 30, 20) << "arrives half a metre early, in the point's cell";
}

// --- the patrol's own rules -----------------------------------------------------------------------

TEST_F(AlienStage, PathsAreSettledBeforeTheFirstLeg) {
    using Points = std::vector<Point>;
    const struct {
        const char* what;
        Points path;
        Points flown;  // positions, leaving speeds and pauses
    } cases[] = {
        {"no points", {}, {}},
        {"a single point", {{5, 5, 2, 1}}, {}},
        {"two points in one cell", {{5, 5, 2, 1}, {5.2f, 5.1f, 2, 1}}, {}},
        {"every point in one cell", {{5, 5, 2, 1}, {5.1f, 5, 2, 1}, {5.2f, 5.1f, 2, 1}}, {}},
        {"a leg inside one cell",
         {{5, 5, 2, 0.5f}, {5.3f, 5, 4, 0.25f}, {9, 5, 3, 0.1f}},
         {{5, 5, 4, 0.75f}, {9, 5, 3, 0.1f}}},
        {"the last point in the first one's cell",
         {{5, 5, 2, 0.5f}, {9, 5, 3, 0.25f}, {5.2f, 5.2f, 4, 1}},
         {{5, 5, 2, 1.5f}, {9, 5, 3, 0.25f}}},
        {"negative speeds", {{5, 5, -2, 0.1f}, {9, 5, -3, 0.1f}}, {{5, 5, 2, 0.1f}, {9, 5, 3, 0.1f}}},
        {"a sound path",
         {{5, 5, 2, 0.1f}, {9, 5, 3, 0.1f}, {9, 8, 3, 0.1f}},
         {{5, 5, 2, 0.1f}, {9, 5, 3, 0.1f}, {9, 8, 3, 0.1f}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Alien* alien = makeAlien(b2Vec2(5, 5), 0, 0, c.path);
        steps(1);
        ASSERT_EQ(alien->getPositions().size(), c.flown.size());
        for (size_t i = 0; i < c.flown.size(); ++i) {
            EXPECT_NEAR(alien->getPositions()[i].x, c.flown[i].x, 1e-5f);
            EXPECT_NEAR(alien->getPositions()[i].y, c.flown[i].y, 1e-5f);
            EXPECT_FLOAT_EQ(alien->getSpeeds()[i], c.flown[i].speed);
            EXPECT_FLOAT_EQ(alien->getPauses()[i], c.flown[i].pause);
        }
        // Two laps' worth of steps: the index never runs past the path, and every stop is visited.
        std::vector<bool> visited(c.flown.size(), false);
        for (int i = 0; i < 900; ++i) {
            steps(1);
            const int index = alien->getCurrentIndex();
            ASSERT_GE(index, -1);
            ASSERT_LT(index, static_cast<int>(std::max<size_t>(1, c.flown.size())));
            if (index >= 0) visited[static_cast<size_t>(index)] = true;
        }
        for (size_t i = 0; i < visited.size(); ++i)
            EXPECT_TRUE(visited[i]) << "stop " << i;
        if (c.flown.empty()) {
            EXPECT_NEAR(alien->getBody()->GetPosition().x, 5, 1e-5f) << "no path: it stays";
            EXPECT_NEAR(alien->getBody()->GetPosition().y, 5, 1e-5f);
        }
    }
}

// A leg so fast that a step carries the alien over its target's cell still ends there.
TEST_F(AlienStage, AFastLegStillEndsOnItsPoint) {
    // 10.7 m at 100 m/s: steps of 1.67 m land at 10 and 11.67, both outside the cell of 10.7.
    Alien* alien = makeAlien(b2Vec2(0.3f, 5), 0, 0, {{0.3f, 5, 100, 0}, {11, 5, 100, 0.5f}});
    ASSERT_GT(stepsUntilReached(alien, 1, 60), 0);
    EXPECT_NEAR(alien->getBody()->GetPosition().x, 11, 1e-3f);
    EXPECT_EQ(alien->getBody()->GetLinearVelocity().Length(), 0.0f) << "it waits there";
    ASSERT_GT(stepsUntilReached(alien, 0, 120), 0) << "and comes back";
}

// A hit that changes the alien's velocity never sends it away for good.
TEST_F(AlienStage, AKnockedAlienGetsBackOnItsPath) {
    const std::vector<Point> path = {{3, 5, 3, 0.5f}, {13, 5, 3, 0.5f}};

    // The game's alien is kinematic: a heavy rock flying into it changes nothing.
    Alien* kinematic = makeAlien(b2Vec2(3, 5), 64, 1, path);
    steps(40);  // on the first leg
    ASSERT_TRUE(kinematic->isFlying());
    auto* rock = add(new Probe(Type::ASTEROID, 100), kinematic->getBody()->GetPosition() + b2Vec2(1, 2));
    rock->getBody()->SetLinearVelocity(b2Vec2(0, -10));
    for (int i = 0; i < 30; ++i) {
        steps(1);
        EXPECT_NEAR(kinematic->getBody()->GetLinearVelocity().x, 3, 1e-5f);
        EXPECT_NEAR(kinematic->getBody()->GetPosition().y, 5, 1e-5f);
    }

    // A dynamic one is knocked aside in flight and while it waits, and still flies its laps.
    Alien* dynamic =
        makeAlien(b2Vec2(3, 10), 64, 1, {{3, 10, 3, 0.5f}, {13, 10, 3, 0.5f}}, dynamicDefinition());
    ASSERT_EQ(dynamic->getBody()->GetType(), b2_dynamicBody);
    steps(60);
    ASSERT_TRUE(dynamic->isFlying());
    b2Body* body = dynamic->getBody();
    body->ApplyLinearImpulseToCenter(body->GetMass() * b2Vec2(-6, 15), true);
    const int toSecond = stepsUntilReached(dynamic, 1, 600);
    ASSERT_GT(toSecond, 0) << "reached point 2 after the hit";
    steps(10);  // waiting there
    ASSERT_FALSE(dynamic->isFlying());
    body->ApplyLinearImpulseToCenter(body->GetMass() * b2Vec2(0, -8), true);
    steps(2);
    EXPECT_LT(body->GetLinearVelocity().Length(), 1e-3f) << "a knock while waiting is stopped";
    const int home = stepsUntilReached(dynamic, 0, 600);
    ASSERT_GT(home, 0) << "back at point 1";
    EXPECT_LT(std::fabs(body->GetPosition().y - 10), 0.5f);
    EXPECT_GT(stepsUntilReached(dynamic, 1, 600), 0) << "and on the next lap";
}

// --- the field --------------------------------------------------------------------------------------

TEST_F(AlienStage, TheFieldPushesAstronautPartsAwayWithItsForceWhateverTheirMass) {
    const struct {
        b2Vec2 at;  // from the alien, metres
        float density;
    } cases[] = {{{2.5f, 0}, 1}, {{0, -2.5f}, 30}, {{-1.5f, 2}, 5}, {{3.6f, 0}, 0.2f}};
    Alien* alien = makeAlien(b2Vec2(10, 10), 128, 10);  // 4 m, 1 N per contact
    const b2Vec2 centre = alien->getBody()->GetPosition();
    std::vector<Probe*> probes;
    for (const auto& c : cases)
        probes.push_back(add(new Probe(Type::ASTRONAUT_PART, c.density), centre + c.at));
    Probe* rock = add(new Probe(Type::ASTEROID, 1), centre + b2Vec2(0, 3));
    Probe* still = add(new Probe(Type::ASTRONAUT_PART, 1, b2_kinematicBody), centre + b2Vec2(-3, 0));

    steps(2);  // the contacts begin, the push of that step moves them in the next
    for (size_t i = 0; i < probes.size(); ++i) {
        SCOPED_TRACE(i);
        b2Body* body = probes[i]->getBody();
        const b2Vec2 away = (1.0f / cases[i].at.Length()) * cases[i].at;
        const b2Vec2 impulse = body->GetMass() * body->GetLinearVelocity();
        EXPECT_NEAR(impulse.x, away.x / 60, 1e-5f);
        EXPECT_NEAR(impulse.y, away.y / 60, 1e-5f);
    }
    EXPECT_EQ(rock->getBody()->GetLinearVelocity().Length(), 0.0f) << "only hooks and astronauts";
    EXPECT_EQ(still->getBody()->GetLinearVelocity().Length(), 0.0f) << "only dynamic bodies move";
    EXPECT_TRUE(alien->getDistanceDraw()->isActive());

    // Outside the field nothing happens.
    Alien* lonely = makeAlien(b2Vec2(30, 30), 32, 10);
    Probe* far = add(new Probe(Type::ASTRONAUT_PART, 1), b2Vec2(30, 33));
    steps(2);
    EXPECT_EQ(far->getBody()->GetLinearVelocity().Length(), 0.0f);
    EXPECT_FALSE(lonely->getDistanceDraw()->isActive());
}

TEST_F(AlienStage, TheFieldPushesTheHookButNotThroughItsGrabDisc) {
    Alien* alien = makeAlien(b2Vec2(10, 10), 80, 10);  // 2.5 m
    auto* hook = new Hook(world);
    others.push_back(hook);
    world->addPhElement(hook);
    hook->initHook();

    // Only the 2.5-m grab disc reaches the field (the claw is 0.27 to 0.95 m ahead): no push.
    hook->setConnectedInHookGun(false);
    hook->setBodyPosition(b2Vec2(13.5f, 10));
    steps(3);
    EXPECT_EQ(hook->getBody()->GetLinearVelocity().Length(), 0.0f);
    EXPECT_FALSE(alien->getDistanceDraw()->isActive());

    // The claw inside, docked or not: pushed away (once per claw polygon in the field).
    for (bool docked : {true, false}) {
        SCOPED_TRACE(docked);
        hook->setConnectedInHookGun(docked);
        hook->getBody()->SetLinearVelocity(b2Vec2(0, 0));
        hook->getBody()->SetAngularVelocity(0);
        hook->setBodyPosition(b2Vec2(11, 10));  // the claw in the field, clear of the alien
        hook->setBodyRotation(0);
        steps(3);
        // (A docked hook sleeps after each of its steps, which stops it again: it moves a little.)
        EXPECT_GT(hook->getBody()->GetPosition().x, 11.0f);
        EXPECT_TRUE(alien->getDistanceDraw()->isActive());
    }
}

TEST_F(AlienStage, AWaveAndItsSoundRunOncePerCycleWhileSomethingIsInside) {
    platform::RefPtr<AlienDistanceDraw> draw(platform::autoreleased(new AlienDistanceDraw(80)));
    for (int i = 0; i < 20; ++i)
        draw->paint();
    EXPECT_EQ(forceFieldSounds(), 0u) << "idle: rings only";
    EXPECT_EQ(draw->getWave(), 0.0f);

    // Touched on every frame, as a sensor does while the overlap lasts: a cycle ends once the wave
    // reaches 1.1 x 80 points, after 88 frames of 1 point.
    std::vector<int> restarts;
    for (int frame = 0; frame < 3 * 88; ++frame) {
        draw->activeEffect(true);
        const size_t before = forceFieldSounds();
        draw->paint();
        if (forceFieldSounds() > before) restarts.push_back(frame);
        EXPECT_LT(draw->getWave(), 88.0f);
    }
    EXPECT_EQ(restarts, (std::vector<int>{0, 88, 176}));

    // One touch: the wave grows by radius / 80 a frame, the second follows, and it ends by itself.
    draw->activeEffect(true);
    draw->paint();
    EXPECT_FLOAT_EQ(draw->getWave(), 1.0f);
    for (int i = 0; i < 7; ++i)
        draw->paint();
    EXPECT_FLOAT_EQ(draw->getWave(), 8.0f);
    EXPECT_EQ(draw->getTrailingWave(), 0.0f) << "the second wave starts past a tenth of the radius";
    draw->paint();
    EXPECT_FLOAT_EQ(draw->getTrailingWave(), 80.0f / 70);

    // Paused, both waves stand still.
    GameScene::status = GameStatus::STATUS_PAUSED;
    for (int i = 0; i < 10; ++i)
        draw->paint();
    EXPECT_FLOAT_EQ(draw->getWave(), 9.0f);
    EXPECT_FLOAT_EQ(draw->getTrailingWave(), 80.0f / 70);
    GameScene::status = GameStatus::STATUS_PLAYING;

    const size_t sounds = forceFieldSounds();
    for (int i = 0; i < 100; ++i)
        draw->paint();
    EXPECT_FALSE(draw->isActive());
    EXPECT_EQ(draw->getWave(), 0.0f);
    EXPECT_TRUE(draw->isSoundArmed());
    EXPECT_EQ(forceFieldSounds(), sounds) << "no new wave without a new touch";
}

// The whole game: an astronaut drifting at an alien is turned back by its field, to its sound.
TEST_F(AlienLevelTest, AnAstronautDriftingIntoTheFieldIsTurnedBack) {
    openHazard("alien_field.tmx");
    ASSERT_NE(level(), nullptr);
    ASSERT_EQ(level()->getAliens().size(), 1u);
    ASSERT_EQ(level()->astronauts.size(), 1u);
    Alien* alien = level()->getAliens().front();
    AstronautPart* body = level()->astronauts.front()->getAstronautBody();
    ASSERT_GT(body->getBody()->GetLinearVelocity().x, 0.0f);

    float closest = 1e9f;
    for (int i = 0; i < 360; ++i) {
        frames(1);
        closest =
            std::min(closest, (body->getBody()->GetPosition() - alien->getBody()->GetPosition()).Length());
    }
    EXPECT_LT(closest, 4.0f + 1.0f) << "it came into the field (4 m, and the astronaut's own size)";
    EXPECT_GT(closest, 2.0f) << "and never reached the alien";
    EXPECT_LT(body->getBody()->GetLinearVelocity().x, 0.0f) << "it drifts back";
    EXPECT_GE(forceFieldSounds(), 1u);
}

// --- looks ------------------------------------------------------------------------------------------

TEST_F(AlienStage, BlinksAndAnimatesItsSaucerAndExhaust) {
    KORVELAB3::GameMath::newRandomSeed();  // the fixture's seed: the same blinks whatever ran before
    Alien* alien = makeAlien(b2Vec2(10, 10), 64, 1);
    platform::Sprite* sprite = alien->getSprite();
    ASSERT_NE(sprite, nullptr);
    ASSERT_NE(alien->getDistanceDraw(), nullptr);
    EXPECT_EQ(alien->getDistanceDraw()->getParent(), sprite);
    EXPECT_EQ(alien->getDistanceDraw()->getLocalZOrder(), Alien::DRAW_Z) << "behind the picture";
    EXPECT_EQ(alien->getDistanceDraw()->getPosition(), platform::Vec2(40, 51));
    platform::Sprite* overlays[] = {alien->getHeadSprite(), alien->getBaseSprite(),
                                    alien->getPropellantSprite()};
    const std::vector<platform::Node*>& children = sprite->getChildren();
    for (platform::Sprite* overlay : overlays) {
        ASSERT_NE(overlay, nullptr);
        EXPECT_EQ(overlay->getParent(), sprite);
        EXPECT_EQ(overlay->getAnchorPoint(), platform::Vec2(0, 0));
    }
    ASSERT_EQ(children.size(), 4u);
    EXPECT_EQ(children[1], overlays[0]);
    EXPECT_EQ(children[2], overlays[1]);
    EXPECT_EQ(children[3], overlays[2]) << "head, saucer, exhaust";

    platform::SpriteFrameCache& cache = platform::SpriteFrameCache::getInstance();
    auto shows = [&](platform::Sprite* s, const char* frame) {
        return s->isFrameDisplayed(cache.getSpriteFrameByName(frame));
    };
    ASSERT_NE(cache.getSpriteFrameByName(files::ALIEN_HEAD_1_PNG), nullptr);

    // Ten seconds, frame by frame: open-eye spans and blinks of the head.
    std::vector<int> open, closed;
    bool blinking = false;
    int run = 0;
    for (int frame = 1; frame <= 600; ++frame) {
        frames(1);
        const bool now = shows(overlays[0], files::ALIEN_HEAD_1_PNG);
        EXPECT_TRUE(now || shows(overlays[0], files::ALIEN_HEAD_2_PNG)) << frame;
        if (now != blinking) {
            (blinking ? closed : open).push_back(run);
            blinking = now;
            run = 0;
        }
        ++run;
        // Saucer: one second each picture; exhaust: a tenth (a frame's leeway at each change).
        const int t = frame - 1;
        const bool nearSaucerChange = t % 60 <= 1 || t % 60 >= 58;
        const char* saucer = t / 60 % 2 == 0 ? files::ALIEN_BASE_1_PNG : files::ALIEN_BASE_2_PNG;
        EXPECT_TRUE(nearSaucerChange || shows(overlays[1], saucer)) << frame;
        const bool nearExhaustChange = t % 6 == 0 || t % 6 == 5;
        const char* exhaust = t / 6 % 2 == 0 ? files::ALIEN_PROPELLANT_1_PNG : files::ALIEN_PROPELLANT_2_PNG;
        EXPECT_TRUE(nearExhaustChange || shows(overlays[2], exhaust)) << frame;
    }
    ASSERT_GE(closed.size(), 4u);
    for (int span : closed)
        EXPECT_NEAR(span, 12, 1) << "a blink is 0.2 s";
    bool varied = false;
    for (int span : open) {
        EXPECT_GE(span, 60 - 1);
        EXPECT_LE(span, 108 + 1) << "eyes open 5 to 9 tenths of two seconds";
        varied = varied || std::abs(span - open.front()) > 6;
    }
    EXPECT_TRUE(varied) << "at random intervals";
}

TEST_F(AlienStage, WithoutAFieldThereIsNoSensorAndNoSound) {
    Alien* alien = makeAlien(b2Vec2(10, 10), 0, 50);
    add(new Probe(Type::ASTRONAUT_PART, 1), b2Vec2(10.5f, 12));
    steps(200);
    EXPECT_EQ(alien->getSensor(), nullptr);
    ASSERT_NE(alien->getDistanceDraw(), nullptr);
    EXPECT_FALSE(alien->getDistanceDraw()->isActive());
    EXPECT_EQ(forceFieldSounds(), 0u);
}

}  // namespace

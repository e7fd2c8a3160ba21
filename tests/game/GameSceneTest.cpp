#include <gtest/gtest.h>

#include "framework/physics/GameConfig.h"
#include "framework/physics/PhElement.h"
#include "game/levels/Level.h"
#include "game/play/Astronaut.h"
#include "game/play/AstronautPart.h"
#include "game/play/ScoreMechanism.h"
#include "platform/actions/IntervalActions.h"
#include "tests/support/SandboxTest.h"

namespace {

using namespace ZENTOVALE;
using platform::Vec2;

class GameSceneTest : public zvtest::SandboxTest {};

// Counts the steps the world gives it, on a body that coasts at 1 m/s.
class StepCounter : public KORVELAB3::PhElement {
public:
    // The shape is a member, not a local, so the pointer handed to addShape stays valid as long as
    // the element does. SetAsBox takes half sizes, which makes the box 0.2 m wide.
    StepCounter() {
        setBodyType(b2_dynamicBody);
        shape.SetAsBox(0.1f, 0.1f);
        addShape(&shape);
        setLinearVelocity(b2Vec2(1.0f, 0.0f));
    }
    void step() override { ++steps; }
    int steps = 0;
    b2PolygonShape shape;
};

TEST_F(GameSceneTest, BuildsItsLayersAndPlaysOnceEntered) {
    GameScene* scene = GameScene::scene();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(GameScene::scene(), scene) << "a second call without a reset gives the same scene";
    EXPECT_EQ(GameScene::status, GameStatus::STATUS_PAUSED) << "not playing before it is entered";
    EXPECT_TRUE(scene->getWorld()->isPaused());
    ASSERT_NE(scene->getLayer(GameScene::PHYSICS_LAYER), nullptr);
    EXPECT_EQ(scene->getLayer(GameScene::PHYSICS_LAYER)->getLocalZOrder(), 0);
    EXPECT_EQ(scene->getLayer(GameScene::INTERACTION_LAYER), scene->getInteractionLayer());
    EXPECT_EQ(scene->getInteractionLayer()->getLocalZOrder(), 1);
    EXPECT_EQ(scene->getLayer(GameScene::B2_DEBUG_DRAW_LAYER), nullptr) << "debug switches are off";
    EXPECT_EQ(scene->getLayer(GameScene::PH_DEBUG_LAYER), nullptr);
    ASSERT_NE(scene->getWorld()->getGround(), nullptr);
    EXPECT_EQ(scene->getWorld()->getGround()->getType(), KORVELAB3::Type::GROUND);
    EXPECT_EQ(scene->getScoreMechanism()->getParent(), scene->getLayer(GameScene::PHYSICS_LAYER));
    EXPECT_FALSE(scene->getScoreMechanism()->isStarted()) << "the clock waits for play";
    EXPECT_EQ(scene->getCurrentLevel(), nullptr);
    EXPECT_EQ(scene->getCurrentLevelNumber(), 0);

    LevelManager::setCurrentLevel(-1);
    scene->getLevelManager()->loadLevel(
        std::make_unique<Level>(0, mapPath("basic.tmx"), scene->getWorld(), scene->getScoreMechanism()));
    platform::Director::getInstance()->runWithScene(scene);
    frames(1);
    EXPECT_EQ(GameScene::status, GameStatus::STATUS_PAUSED) << "entered, the start prompt waits";
    EXPECT_TRUE(scene->getWorld()->isPaused());
    EXPECT_FALSE(scene->getScoreMechanism()->isStarted());
    tapStartPrompt();
    EXPECT_EQ(GameScene::status, GameStatus::STATUS_PLAYING);
    EXPECT_FALSE(scene->getWorld()->isPaused());
    EXPECT_TRUE(scene->getScoreMechanism()->isStarted());

    GameScene::resetGameScene();
    EXPECT_EQ(GameScene::gameScene, nullptr);
    EXPECT_EQ(scene->getInteractionLayer()->getTouchListener(), nullptr);
}

TEST_F(GameSceneTest, DebugSwitchesAddTheirLayers) {
    // The switches must be on before the scene is made, since that is when its debug layers are
    // added. The fixture's set-up turns them off again for the next test.
    KORVELAB3::GameConfig::setDrawDebug(true);
    KORVELAB3::GameConfig::setMouseDebug(true);
    GameScene* scene = open("basic.tmx");
    EXPECT_TRUE(GameScene::drawDebug);
    EXPECT_TRUE(GameScene::mouseDebug);
    ASSERT_NE(scene->getLayer(GameScene::B2_DEBUG_DRAW_LAYER), nullptr);
    EXPECT_EQ(scene->getLayer(GameScene::B2_DEBUG_DRAW_LAYER)->getLocalZOrder(), 999999);
    ASSERT_NE(scene->getLayer(GameScene::PH_DEBUG_LAYER), nullptr);
    EXPECT_EQ(scene->getLayer(GameScene::PH_DEBUG_LAYER)->getLocalZOrder(), 2);
    // The layer is handed out as a node, while the world keeps it as a joint owner, so it is cast
    // across before the pointers are compared.
    EXPECT_EQ(KORVELAB3::PhWorld::getDebugJointOwner(),
              dynamic_cast<KORVELAB3::PhDebugJointOwner*>(scene->getLayer(GameScene::PH_DEBUG_LAYER)));
    frames(10);
    GameScene::resetGameScene();
    EXPECT_EQ(KORVELAB3::PhWorld::getDebugJointOwner(), nullptr) << "only the current scene's layer answers";
}

TEST_F(GameSceneTest, OnePhysicsStepPerFrame) {
    GameScene* scene = open("basic.tmx");
    auto* counter = new StepCounter();
    scene->getWorld()->addPhElement(counter);
    // Gives up the test's own reference. The world holds the element from here on, which keeps
    // counter usable below.
    counter->release();
    // Opening the scene has already run a frame, so the count is compared as a difference and not
    // from zero.
    const unsigned long long stepsBefore = scene->getStepCount();
    const float x0 = counter->getBody()->GetPosition().x;
    constexpr int N = 90;
    frames(N);
    EXPECT_EQ(counter->steps, N);
    EXPECT_EQ(scene->getStepCount() - stepsBefore, static_cast<unsigned long long>(N));
    // At 1 m/s, 90 steps of 1/60 s make 1.5 m. The tolerance covers the rounding of 90 additions
    // in single precision.
    EXPECT_NEAR(counter->getBody()->GetPosition().x - x0, N / 60.0f, 1e-4f) << "each step is 1/60 s";
}

TEST_F(GameSceneTest, PauseFreezesPlayButNotTheThirdLevelBelowThePhysicsLayer) {
    GameScene* scene = open("basic.tmx");
    platform::Node* physics = scene->getLayer(GameScene::PHYSICS_LAYER);
    // One, two and three levels below the physics layer, each drifting right.
    platform::Node* one = platform::Node::create();
    // The nodes are nested, and each position is relative to the parent, so a node's own action
    // shows even while its parent stands still.
    platform::Node* two = platform::Node::create();
    platform::Node* three = platform::Node::create();
    physics->addChild(one);
    one->addChild(two);
    two->addChild(three);
    for (platform::Node* node : {one, two, three})
        node->runAction(platform::MoveBy::create(10.0f, Vec2(600, 0)));
    // Guards the call to front() below, which is undefined on an empty list.
    ASSERT_FALSE(level()->astronauts.empty());
    AstronautPart* body = level()->astronauts.front()->getAstronautBody();
    body->setLinearVelocity(b2Vec2(0.5f, 0.0f));
    // One frame more than the 60 of a full second, after which the clock must read exactly 1.
    frames(61);
    const float clock = scene->getScoreMechanism()->getTime();
    EXPECT_EQ(clock, 1.0f);

    scene->pause();
    EXPECT_EQ(GameScene::status, GameStatus::STATUS_PAUSED);
    // Everything is recorded after the pause and before any further frame, so a difference later
    // can only come from something that ran while paused.
    const b2Vec2 bodyAt = body->getBody()->GetPosition();
    const Vec2 oneAt = one->getPosition(), twoAt = two->getPosition(), threeAt = three->getPosition();
    const int counted = scene->getScoreMechanism()->getFrameCount();
    const unsigned long long steps = scene->getStepCount();

    // A pull on the docked hook while paused neither aims nor fires.
    const Vec2 h = onScreen(hook()->getBody());
    // A full drag of 100 points to the left, the same gesture that fires the hook during play.
    down(h);
    move(h - Vec2(100, 0));
    up(h - Vec2(100, 0));
    EXPECT_EQ(controls()->getForce(), 0.0f);

    frames(120);
    EXPECT_EQ(body->getBody()->GetPosition(), bodyAt);
    EXPECT_EQ(scene->getStepCount(), steps);
    EXPECT_EQ(scene->getScoreMechanism()->getFrameCount(), counted);
    EXPECT_EQ(scene->getScoreMechanism()->getTime(), clock);
    EXPECT_EQ(one->getPosition(), oneAt);
    EXPECT_EQ(two->getPosition(), twoAt);
    // The action moves 600 points in 10 seconds, so the 120 frames bring about 120 points to the
    // node that keeps running. The limit of 100 leaves some room.
    EXPECT_GT(three->getPositionX(), threeAt.x + 100) << "the walk stops two levels down";
    EXPECT_TRUE(gun()->wasRetract());

    scene->resume();
    EXPECT_EQ(GameScene::status, GameStatus::STATUS_PLAYING);
    frames(2);
    EXPECT_GT(one->getPositionX(), oneAt.x);
    EXPECT_GT(body->getBody()->GetPosition().x, bodyAt.x);
    // Exactly two steps for two frames: the time spent paused is not caught up on.
    EXPECT_EQ(scene->getStepCount(), steps + 2);
}

TEST_F(GameSceneTest, GameOverOnlyFromPlayOrALoss) {
    GameScene* scene = open("basic.tmx");
    const struct {
        GameStatus before;
        bool over;
    } cases[] = {
        {GameStatus::STATUS_PLAYING, true},    {GameStatus::STATUS_LOST, true},
        {GameStatus::STATUS_PAUSED, false},    {GameStatus::STATUS_LEVEL_COMPLETE, false},
        {GameStatus::STATUS_GAME_OVER, false},
    };
    for (const auto& c : cases) {
        // A game over leaves play: each case starts from the scene being current again.
        GameScene::gameScene = scene;
        // resume() sets the status to playing and lets the world run, so the status under test is
        // written after it; the other way round it would be overwritten.
        scene->resume();
        GameScene::status = c.before;
        scene->gameOverScene();
        EXPECT_EQ(GameScene::status, c.over ? GameStatus::STATUS_GAME_OVER : c.before)
            << static_cast<int>(c.before);
        // The world was running before the call, so finding it paused shows that the game over
        // really took effect, and finding it running shows that the call was ignored.
        EXPECT_EQ(scene->getWorld()->isPaused(), c.over) << static_cast<int>(c.before);
    }
    // Called twice in a row, the second call finds the game over and does nothing.
    GameScene::gameScene = scene;
    scene->resume();
    scene->gameOverScene();
    GameScene::gameScene = scene;
    scene->resume();
    // Puts back the state that the first call left, but with the world running. If the second call
    // did anything, it would pause the world, which the last check would notice.
    GameScene::status = GameStatus::STATUS_GAME_OVER;
    scene->gameOverScene();
    EXPECT_FALSE(scene->getWorld()->isPaused());
}

// Leaving a level in any state frees everything exactly once (the sanitizers of the dev build
// report any slip), and the next scene plays from a clean start.
TEST_F(GameSceneTest, TornDownAndRebuiltInEveryState) {
    // Five states in turn, ten times each, so every state is also followed by a rebuild from a
    // different one.
    for (int round = 0; round < 50; ++round) {
        SCOPED_TRACE(round);
        open("rescue.tmx");
        switch (round % 5) {
            case 0:  // docked, untouched
                break;
            // Letting go after the pull fires the hook, and eight frames later it is still under
            // way when the scene is closed.
            case 1: {  // the hook out, mid-flight
                const Vec2 h = onScreen(hook()->getBody());
                down(h);
                move(h - Vec2(100, 0));
                up(h - Vec2(100, 0));
                frames(8);
                break;
            }
            // After the shot, a tap and a second press at the same spot form a double tap. The
            // finger is not lifted again, so the scene is closed with a touch still held.
            case 2: {  // a finger mid-drag and automatic reeling asked for
                const Vec2 h = onScreen(hook()->getBody());
                down(h);
                move(h - Vec2(100, 0));
                up(h - Vec2(100, 0));
                frames(20);
                down(Vec2(600, 400));
                up(Vec2(600, 400));
                down(Vec2(600, 400));
                frames(5);
                break;
            }
            case 3:  // paused
                frames(3);
                game()->pause();
                break;
            // The game over has already left play by itself, so close() resets a scene that is no
            // longer current.
            case 4:  // the game is over
                frames(3);
                game()->gameOverScene();
                break;
        }
        close();
        // A scene still registered here would be handed out again by the next round's open()
        // instead of a new one.
        ASSERT_EQ(GameScene::gameScene, nullptr);
    }
}

}  // namespace

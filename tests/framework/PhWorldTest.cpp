#include "framework/physics/PhWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/physics/PhElement.h"
#include "platform/base/FileUtils.h"
#include "platform/core/Director.h"
#include "platform/scene/Layer.h"
#include "support/PhysicsStage.h"

using namespace KORVELAB3;
using platform::Vec2;

namespace {

const std::string kPhysicsData = std::string(ZV_TEST_DATA_DIR) + "/physics";

// An element that logs its steps and runs an optional action in them.
class StepElement : public PhElement {
public:
    // The log is borrowed from the test and has to outlive the element's steps; with null nothing
    // is logged.
    StepElement(std::string name, std::vector<std::string>* log, std::string image = "")
        : PhElement(std::move(image)), name(std::move(name)), log(log) {
        setBodyType(b2_dynamicBody);
        shape.m_radius = 0.25f;
        addShape(&shape);
    }
    // Keeps the body seen at this moment, so a test can tell that it existed before initElement
    // was called.
    void initElement() override { bodyAtInit = getBody(); }
    void step() override {
        if (log) log->push_back(name);
        // Runs after the name is logged, so an element that removes itself here still counts as
        // stepped.
        if (onStep) onStep();
    }

    std::string name;
    std::vector<std::string>* log;
    std::function<void()> onStep;
    b2CircleShape shape;
    b2Body* bodyAtInit = nullptr;
};

class PhWorldTest : public platform::testing::PhysicsStage {
protected:
    PhWorldTest() : PhysicsStage(kPhysicsData) {}

    StepElement* add(const std::string& name, std::string image = "") {
        auto* e = new StepElement(name, &log, std::move(image));
        owned.push_back(e);
        world->addPhElement(e);
        return e;
    }

    std::vector<std::string> log;
};

TEST_F(PhWorldTest, AddingCreatesTheBodyAndPutsNodeAndSpriteIntoTheLayer) {
    StepElement* e = new StepElement("e", &log, "crate.png");
    owned.push_back(e);
    // A local shape is enough, but it must live until addPhElement has built the fixtures from the
    // pointers given to addShape.
    b2CircleShape second;
    second.m_radius = 0.5f;
    e->addShape(&second);
    world->addPhElement(e, 7);

    ASSERT_NE(e->getBody(), nullptr);
    EXPECT_EQ(e->bodyAtInit, e->getBody()) << "initElement runs once the body exists";
    EXPECT_EQ(e->getWorld(), world->getB2World());
    EXPECT_EQ(PhElement::elementOf(e->getBody()), e);
    // Box2D prepends fixtures: the list runs from the last one added.
    b2Fixture* last = e->getBody()->GetFixtureList();
    ASSERT_NE(last, nullptr);
    EXPECT_FLOAT_EQ(last->GetShape()->m_radius, 0.5f);
    ASSERT_NE(last->GetNext(), nullptr);
    EXPECT_FLOAT_EQ(last->GetNext()->GetShape()->m_radius, 0.25f);

    EXPECT_EQ(e->getParent(), layer);
    // The order passed to addPhElement, 7, goes to the sprite; the element's own node stays at 0.
    EXPECT_EQ(e->getLocalZOrder(), 0);
    ASSERT_TRUE(e->spriteLoaded());
    EXPECT_EQ(e->getSprite()->getParent(), layer) << "the sprite is the element's sibling";
    EXPECT_EQ(e->getSprite()->getLocalZOrder(), 7);

    // Removal destroys the body and detaches node and sprite, but the element itself lives on
    // through the reference in owned, so it can still be inspected below.
    world->removePhElement(e);
    EXPECT_EQ(e->getBody(), nullptr);
    EXPECT_EQ(world->getB2World()->GetBodyCount(), 0);
    EXPECT_EQ(e->getParent(), nullptr);
    EXPECT_EQ(e->getSprite()->getParent(), nullptr);
    world->removePhElement(e);  // again: nothing left to do
    world->removePhElement(nullptr);
}

TEST_F(PhWorldTest, NothingMovesOrStepsUntilResumed) {
    StepElement* e = add("e", "crate.png");
    e->getSprite()->setPosition(Vec2(5, 6));
    // The velocity is set while paused and must have no effect until resume(). The first step
    // afterwards then moves the body by 3 / 60 = 0.05.
    e->setLinearVelocity(b2Vec2(3, 0));
    for (int i = 0; i < 5; ++i)
        world->update();
    EXPECT_TRUE(world->isPaused());
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(e->getBody()->GetPosition(), b2Vec2(0, 0));
    EXPECT_EQ(e->getSprite()->getPosition(), Vec2(5, 6)) << "the sprite stays where it was placed";

    world->resume();
    world->update();
    EXPECT_EQ(log, std::vector<std::string>{"e"});
    EXPECT_FLOAT_EQ(e->getBody()->GetPosition().x, 3.0f / 60);
}

TEST_F(PhWorldTest, SpritesFollowTheirBodiesInPointsWithReversedRotation) {
    StepElement* e = add("e", "crate.png");
    // One metre is 32 points, so (1.5, 2) becomes (48, 64). Box2D angles grow counterclockwise and
    // sprite rotation clockwise, so a quarter turn of pi / 2 shows as -90 degrees.
    e->getBody()->SetTransform(b2Vec2(1.5f, 2.0f), b2_pi / 2);
    world->resume();
    world->update();
    EXPECT_FLOAT_EQ(e->getSprite()->getPositionX(), 48.0f);
    EXPECT_FLOAT_EQ(e->getSprite()->getPositionY(), 64.0f);
    EXPECT_NEAR(e->getSprite()->getRotation(), -90.0f, 1e-4);
}

TEST_F(PhWorldTest, TimeScaleSetsTheStepLengthAndTheSchedulersPace) {
    const struct {
        float scale;
        float step;
    } cases[] = {{1.0f, 1.0f / 60}, {2.0f, 1.0f / 30}, {0.5f, 1.0f / 120}};
    for (const auto& c : cases) {
        StepElement* e = add("e");
        e->setLinearVelocity(b2Vec2(1, 0));
        world->setTimeScale(c.scale);
        EXPECT_FLOAT_EQ(platform::Director::getInstance()->getScheduler().getTimeScale(), c.scale);
        world->resume();
        world->update();
        // One update lasts scale / 60 seconds. At speed 1 the distance equals that time: scale 2
        // gives 1/30, scale 0.5 gives 1/120.
        EXPECT_NEAR(e->getBody()->GetPosition().x, c.step, 1e-6) << "scale " << c.scale;
        // The next element starts at the origin too. If this one stayed, the two would overlap and
        // push each other apart, spoiling the measured distance.
        world->removePhElement(e);
    }
    // The scheduler belongs to the shared Director, so without this the 0.5 of the last case would
    // remain set there.
    world->setTimeScale(1.0f);
}

TEST_F(PhWorldTest, SetTimeFastForwardsWholeStepsAndLeavesTheWorldPaused) {
    StepElement* e = add("e");
    e->setLinearVelocity(b2Vec2(1, 0));
    // Half a second is 0.5 * 60 = 30 steps. They run although the world is paused, and each one
    // calls step() as a normal update would.
    world->setTime(0.5f);
    EXPECT_EQ(log.size(), 30u);
    EXPECT_NEAR(e->getBody()->GetPosition().x, 0.5f, 1e-4);
    EXPECT_TRUE(world->isPaused());
    world->update();
    EXPECT_EQ(log.size(), 30u);
}

// Box2D keeps the newest body at the head of its list, so the walk meets d, c, b, a.
TEST_F(PhWorldTest, TheWalkSurvivesStepsThatRemoveAndAddElements) {
    StepElement* a = add("a");
    StepElement* b = add("b");
    StepElement* c = add("c");
    StepElement* d = add("d");
    StepElement* late = nullptr;
    // Removing both the current body and the next one is the hard case: a walk that had noted its
    // successor before calling step() would go on into a freed body.
    d->onStep = [&] {
        world->removePhElement(d);  // itself, and then its successor
        world->removePhElement(c);
    };
    b->onStep = [&] {
        // The check for late keeps this to one addition, because b is stepped again in the second
        // update.
        if (!late) late = add("late");  // joins at the head: first stepped next update
        world->removePhElement(a);      // not stepped: removed before its turn
    };
    world->resume();
    world->update();
    EXPECT_EQ(log, (std::vector<std::string>{"d", "b"}));

    log.clear();
    // The list is now late, b. When b steps, it removes a a second time, which does nothing, so
    // two bodies remain.
    world->update();
    EXPECT_EQ(log, (std::vector<std::string>{"late", "b"}));
    EXPECT_EQ(world->getB2World()->GetBodyCount(), 2);
}

TEST_F(PhWorldTest, AnElementWithoutAPictureIsStillStepped) {
    StepElement* e = add("e", "no_such_picture.png");
    EXPECT_FALSE(e->spriteLoaded());
    world->resume();
    world->update();
    world->update();
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(PhWorldTest, TheCameraFollowsEachAxisOnlyWithinTheGameField) {
    // With FIXED_HEIGHT the scale is 480 / 480 = 1, so the visible width is the frame's 800 and
    // not the design's 640. The camera limits below rest on that width.
    platform::Director::getInstance()->getView().setFrameSize(800, 480);
    platform::Director::getInstance()->getView().setDesignResolutionSize(
        640, 480, platform::ResolutionPolicy::FIXED_HEIGHT);
    ASSERT_FLOAT_EQ(platform::Director::getInstance()->getVisibleSize().width, 800);
    PhWorld::setGameField(platform::Size(1000, 600));  // x in (-200, 0], y in (-120, 0]
    const struct {
        Vec2 request;
        Vec2 expected;
    } steps[] = {
        {{100, 0}, {-100, 0}},       //
        {{300, 0}, {-100, 0}},       // -300 is not beyond 800 - 1000: x keeps its value
        {{200, 0}, {-100, 0}},       // exactly at the limit is outside too
        {{150, 110}, {-150, -110}},  //
        {{-10, 130}, {-150, -110}},  // a positive layer position, and y past 480 - 600
        {{0, 50}, {0, -50}},         // x may come back to 0
        {{199, 150}, {-199, -50}},   // each axis on its own
    };
    world->resume();
    // The rows build on each other, since a refused axis keeps what an earlier row left. The
    // request (-10, 130) would put the layer at (10, -130); both are out of range, so it stays at
    // (-150, -110).
    for (const auto& s : steps) {
        PhWorld::setCamPosition(s.request);
        EXPECT_EQ(PhWorld::getCamPosition(), s.expected) << s.request.x << ", " << s.request.y;
    }
    EXPECT_EQ(layer->getPosition(), Vec2(0, 0)) << "the layer moves at the next update";
    world->update();
    EXPECT_EQ(layer->getPosition(), Vec2(-199, -50));
}

// Stands in for the debug overlay's drag layer.
struct FakeDragLayer : PhDebugJointOwner {
    b2Joint* getMouseJoint() override { return joint; }
    b2Fixture* getSelectedFixture() override { return fixture; }
    // Clears only the joint. The fixture stays selected until a test changes it, which lets the
    // second half of the test count drops without a joint.
    void setMouseJointToNull() override {
        joint = nullptr;
        ++dropped;
    }
    b2Joint* joint = nullptr;
    b2Fixture* fixture = nullptr;
    int dropped = 0;
};

TEST_F(PhWorldTest, DestroyingADraggedBodyDropsTheDebugDragJointFirst) {
    FakeDragLayer drag;
    // The provider refers to the local drag, so it has to be replaced before drag goes out of
    // scope; the last part of the test does so.
    PhWorld::setDebugJointProvider([&drag] { return &drag; });
    StepElement* ground = add("ground");
    ground->getBody()->SetType(b2_staticBody);
    world->setGround(ground);  // already in the world: stays as it is, now the ground
    EXPECT_EQ(world->getGround(), ground);

    StepElement* bubble = add("bubble");  // any element type, not only astronaut parts
    b2MouseJointDef def;
    def.bodyA = ground->getBody();
    def.bodyB = bubble->getBody();
    def.target = bubble->getBody()->GetPosition();
    def.maxForce = 10;
    drag.joint = world->getB2World()->CreateJoint(&def);
    drag.fixture = bubble->getBody()->GetFixtureList();

    // Box2D destroys a body's joints together with the body. The overlay must let go of its joint
    // before that, or it would keep a pointer to freed memory.
    world->removePhElement(bubble);
    EXPECT_EQ(drag.joint, nullptr);
    // Both the joint and the selected fixture belong to this body, so the overlay may be told more
    // than once; the exact number is left open.
    EXPECT_GE(drag.dropped, 1);
    EXPECT_EQ(world->getB2World()->GetJointCount(), 0);

    // A selected fixture without a joint goes too.
    StepElement* other = add("other");
    drag.fixture = other->getBody()->GetFixtureList();
    const int before = drag.dropped;
    world->removePhElement(other);
    EXPECT_EQ(drag.dropped, before + 1);

    // No overlay registered: destroying bodies is still fine.
    PhWorld::setDebugJointProvider([] { return static_cast<PhDebugJointOwner*>(nullptr); });
    world->removePhElement(ground);
    // Removing the ground element also clears the world's pointer to it, so getGround() does not
    // return an element that has left the world.
    EXPECT_EQ(world->getGround(), nullptr);
}

TEST_F(PhWorldTest, AWorldTakesWhatIsStillInItAlongWhenItGoes) {
    StepElement* kept = add("kept", "crate.png");
    StepElement* other = add("other");
    b2DistanceJointDef def;
    def.Initialize(kept->getBody(), other->getBody(), b2Vec2(0, 0), b2Vec2(1, 0));
    world->getB2World()->CreateJoint(&def);
    // Held by the layer alone: it goes once the world has taken it off.
    struct Counted : StepElement {
        using StepElement::StepElement;
        ~Counted() override { ++*gone; }
        int* gone = nullptr;
    };
    int gone = 0;
    auto* layerOnly = new Counted("layer only", nullptr);
    layerOnly->gone = &gone;
    world->addPhElement(layerOnly);
    layerOnly->release();
    ASSERT_EQ(gone, 0);

    delete world;
    world = nullptr;
    for (StepElement* e : {kept, other}) {
        EXPECT_EQ(e->getBody(), nullptr) << e->name;
        EXPECT_EQ(e->getParent(), nullptr) << e->name;
    }
    EXPECT_EQ(kept->getSprite()->getParent(), nullptr);
    EXPECT_EQ(layer->getChildrenCount(), 0u);
    frames(1);  // nodes taken off a layer go at the end of the frame
    EXPECT_EQ(gone, 1);
}

}  // namespace

#include "debug/PhDebugLayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DebugStage.h"
#include "platform/core/Touch.h"

using namespace debugtest;
using KORVELAB3::PhDebugLayer;
using platform::TouchPhase;

namespace {

// The stage with the drag layer on top of the physics layer and, behind both, a controls layer
// that hears every touch the overlay lets through.
class PhDebugLayerTest : public DebugStage {
protected:
    void SetUp() override {
        DebugStage::SetUp();
        controlsLayer = platform::Layer::create();
        scene->addChild(controlsLayer, -1, 5001);
        controls = std::make_unique<TouchRecorder>(controlsLayer);
        drag = PhDebugLayer::create();
        ASSERT_NE(drag, nullptr);
        scene->addChild(drag, 1000000, 5003);
        drag->setPhWorld(world);
        drag->addIgnoreType(Type::HOOK);
        PhWorld::setDebugJointProvider([this]() -> KORVELAB3::PhDebugJointOwner* { return drag; });
        frames(1);  // touches go front to back in the order of the last visit
    }
    void TearDown() override {
        controls.reset();
        DebugStage::TearDown();
    }

    // onTouchBegan as the dispatcher calls it, for its answer.
    bool begin(Vec2 at) {
        platform::Touch* t = platform::Touch::create(0, at);
        const bool taken = drag->onTouchBegan(t, nullptr);
        return taken;
    }
    int jointCount() const { return world->getB2World()->GetJointCount(); }

    platform::Layer* controlsLayer = nullptr;
    std::unique_ptr<TouchRecorder> controls;
    PhDebugLayer* drag = nullptr;
};

TEST_F(PhDebugLayerTest, StartsListeningWithoutAJoint) {
    PhDebugLayer* fresh = PhDebugLayer::create();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->getMouseJoint(), nullptr);
    EXPECT_EQ(fresh->getSelectedFixture(), nullptr);
    EXPECT_EQ(fresh->getTouchedElement(), nullptr);
    EXPECT_EQ(fresh->getPhWorld(), nullptr);
    ASSERT_NE(fresh->getTouchListener(), nullptr);
    EXPECT_FALSE(fresh->getTouchListener()->isSwallowTouches());
    EXPECT_EQ(fresh->getTouchListener()->getAssociatedNode(), fresh) << "scene-graph priority";
}

TEST_F(PhDebugLayerTest, DraggingPullsTheBodyToTheFingerAndLettingGoFreesIt) {
    TypedElement* crate = add("box.xml", Vec2(200, 240), Type::ASTEROID);
    b2Body* body = crate->getBody();

    touch(TouchPhase::BEGAN, Vec2(200, 240));
    b2MouseJoint* joint = drag->getMouseJoint();
    ASSERT_NE(joint, nullptr);
    EXPECT_EQ(jointCount(), 1);
    EXPECT_EQ(drag->getSelectedFixture(), body->GetFixtureList());
    EXPECT_EQ(drag->getTouchedElement(), crate);
    EXPECT_EQ(joint->GetBodyA(), ground->getBody());
    EXPECT_EQ(joint->GetBodyB(), body);
    EXPECT_FLOAT_EQ(joint->GetTarget().x, 6.25f);
    EXPECT_FLOAT_EQ(joint->GetTarget().y, 7.5f);
    EXPECT_FLOAT_EQ(joint->GetMaxForce(), 1000 * body->GetMass());
    EXPECT_FLOAT_EQ(body->GetMass(), 1.5f) << "1.5 m x 1 m at density 1";
    float stiffness = 0, damping = 0;
    b2LinearStiffness(stiffness, damping, 5, 0.7f, ground->getBody(), body);
    EXPECT_FLOAT_EQ(joint->GetStiffness(), stiffness);
    EXPECT_FLOAT_EQ(joint->GetDamping(), damping);
    EXPECT_GT(stiffness, 0);
    EXPECT_FALSE(joint->GetCollideConnected());
    EXPECT_TRUE(body->IsAwake());

    // The finger moves 100 points right: within a second the body is nearly there.
    touch(TouchPhase::MOVED, Vec2(300, 240));
    EXPECT_FLOAT_EQ(joint->GetTarget().x, 300.0f / 32);
    const b2Vec2 target = metres(Vec2(300, 240));
    const float before = (body->GetPosition() - target).Length();
    play(60);
    EXPECT_LT((body->GetPosition() - target).Length(), 0.1f * before);
    EXPECT_NEAR(crate->getSprite()->getPosition().x, body->GetPosition().x * 32, 1e-3f);

    // A quick flick, then let go: the body keeps the velocity it had and nothing pulls it back.
    touch(TouchPhase::MOVED, Vec2(400, 300));
    play(3);
    touch(TouchPhase::ENDED, Vec2(400, 300));
    EXPECT_EQ(drag->getMouseJoint(), nullptr);
    EXPECT_EQ(jointCount(), 0);
    const b2Vec2 released = body->GetLinearVelocity();
    EXPECT_GT(released.Length(), 0.5f);
    play(10);
    EXPECT_NEAR(body->GetLinearVelocity().x, released.x, 1e-4f);
    EXPECT_NEAR(body->GetLinearVelocity().y, released.y, 1e-4f);

    // The touch was never swallowed: the controls behind heard all of it.
    EXPECT_EQ(controls->log, (std::vector<std::string>{"began", "moved", "moved", "ended"}));
}

TEST_F(PhDebugLayerTest, TouchesAreConvertedThroughTheCamera) {
    const struct {
        Vec2 camera;  // the point the camera looks at, as the game would set it
        Vec2 touch;
        b2Vec2 metres;
    } cases[] = {
        {Vec2(0, 0), Vec2(64, 96), b2Vec2(2, 3)},
        {Vec2(100, 50), Vec2(0, 0), b2Vec2(3.125f, 1.5625f)},
        {Vec2(100, 50), Vec2(220, 110), b2Vec2(10, 5)},
        {Vec2(32, 0), Vec2(-32, 16), b2Vec2(0, 0.5f)},
    };
    PhWorld::setGameField(platform::Size(1e5f, 1e5f));
    for (const auto& c : cases) {
        PhWorld::setCamPosition(c.camera);
        platform::Touch* t = platform::Touch::create(0, c.touch);
        const b2Vec2 p = PhDebugLayer::calcScreenPoint(t);
        EXPECT_FLOAT_EQ(p.x, c.metres.x) << c.touch.x;
        EXPECT_FLOAT_EQ(p.y, c.metres.y) << c.touch.y;
    }

    // With the camera moved, a body at (10, 5) m is grabbed where it shows on screen.
    PhWorld::setCamPosition(Vec2(100, 50));
    TypedElement* crate = add("box.xml", Vec2(320, 160));
    EXPECT_TRUE(begin(Vec2(320, 160)));
    EXPECT_EQ(drag->getMouseJoint(), nullptr) << "where it would show without the camera is empty";
    touch(TouchPhase::BEGAN, Vec2(220, 110));
    ASSERT_NE(drag->getMouseJoint(), nullptr);
    EXPECT_EQ(drag->getMouseJoint()->GetBodyB(), crate->getBody());
    touch(TouchPhase::ENDED, Vec2(220, 110));
}

TEST_F(PhDebugLayerTest, AnIgnoredTypeIsNotTakenAndReachesTheControls) {
    TypedElement* hook = add("circle.xml", Vec2(200, 240), Type::HOOK);
    TypedElement* asteroid = add("circle.xml", Vec2(400, 240), Type::ASTEROID);

    EXPECT_FALSE(begin(Vec2(200, 240)));
    EXPECT_EQ(drag->getMouseJoint(), nullptr);
    EXPECT_EQ(drag->getTouchedElement(), hook);

    // Through the dispatcher: the overlay makes no joint, the controls get the whole gesture.
    touch(TouchPhase::BEGAN, Vec2(200, 240));
    touch(TouchPhase::MOVED, Vec2(260, 240));
    play(10);
    touch(TouchPhase::ENDED, Vec2(260, 240));
    EXPECT_EQ(jointCount(), 0);
    EXPECT_FLOAT_EQ(hook->getBody()->GetPosition().x, 200.0f / 32) << "nothing pulled the hook";
    EXPECT_EQ(controls->log, (std::vector<std::string>{"began", "moved", "ended"}));

    // Only the listed types are ignored.
    EXPECT_TRUE(begin(Vec2(400, 240)));
    ASSERT_NE(drag->getMouseJoint(), nullptr);
    EXPECT_EQ(drag->getMouseJoint()->GetBodyB(), asteroid->getBody());
}

TEST_F(PhDebugLayerTest, KinematicBodiesAreTakenButNotDragged) {
    KORVELAB3::PhElementDef* def = KORVELAB3::PhElementDefManager::getManager()->getPhElementDef("box.xml");
    auto* mover = new TypedElement(def, Type::ALIEN);
    mover->setBodyType(b2_kinematicBody);
    mover->setBodyPosition(Vec2(200, 240));
    owned.push_back(mover);
    world->addPhElement(mover);

    EXPECT_TRUE(begin(Vec2(200, 240)));
    EXPECT_EQ(drag->getMouseJoint(), nullptr);
    EXPECT_EQ(drag->getSelectedFixture(), mover->getBody()->GetFixtureList());
    drag->onTouchMoved(nullptr, nullptr);  // no joint: the touch is not even read
    drag->onTouchEnded(nullptr, nullptr);
    EXPECT_EQ(jointCount(), 0);
}

TEST_F(PhDebugLayerTest, TouchesThatFindNothingToDrag) {
    add("box.xml", Vec2(200, 240));
    add("box.xml", Vec2(400, 240));

    // Empty space is taken and left alone.
    EXPECT_TRUE(begin(Vec2(300, 400)));
    EXPECT_EQ(drag->getMouseJoint(), nullptr);
    EXPECT_EQ(drag->getSelectedFixture(), nullptr);

    // Just outside the box's edge (24 points from its centre) is empty space too.
    EXPECT_TRUE(begin(Vec2(224.2f, 240)));
    EXPECT_EQ(drag->getSelectedFixture(), nullptr);

    // While one body is dragged, a second touch is not taken and the first joint stays.
    touch(TouchPhase::BEGAN, Vec2(200, 240));
    b2MouseJoint* first = drag->getMouseJoint();
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(begin(Vec2(400, 240)));
    EXPECT_EQ(drag->getMouseJoint(), first);
    EXPECT_EQ(jointCount(), 1);
    touch(TouchPhase::ENDED, Vec2(200, 240));

    // Without a world every touch is taken and nothing happens.
    drag->setPhWorld(nullptr);
    EXPECT_TRUE(begin(Vec2(200, 240)));
    EXPECT_EQ(jointCount(), 0);
    drag->setPhWorld(world);

    // The ground itself has nothing to be pulled against.
    EXPECT_TRUE(begin(Vec2(320, 12)));
    EXPECT_EQ(drag->getMouseJoint(), nullptr);
}

TEST_F(PhDebugLayerTest, RemovingTheDraggedElementLeavesNoJointBehind) {
    // Any type: astronauts are saved, bubbles and rope segments removed, all while dragged.
    const Type types[] = {Type::PH_ELEMENT, Type::ASTRONAUT_PART, Type::ASTRONAUT_PROXIMITY_SENSOR,
                          Type::ROPE_PART, Type::ASTEROID};
    for (Type type : types) {
        SCOPED_TRACE(static_cast<int>(type));
        TypedElement* e = add("polygon.xml", Vec2(300, 240), type);
        touch(TouchPhase::BEGAN, Vec2(300, 240));
        ASSERT_NE(drag->getMouseJoint(), nullptr);
        play(2);
        world->removePhElement(e);
        EXPECT_EQ(drag->getMouseJoint(), nullptr);
        EXPECT_EQ(drag->getSelectedFixture(), nullptr);
        EXPECT_EQ(drag->getTouchedElement(), nullptr);
        EXPECT_EQ(jointCount(), 0);
        // The finger goes on and lifts: nothing refers to the destroyed joint.
        touch(TouchPhase::MOVED, Vec2(320, 260));
        play(2);
        touch(TouchPhase::ENDED, Vec2(320, 260));
    }
    // And the next drag works as ever.
    TypedElement* next = add("circle.xml", Vec2(100, 300));
    touch(TouchPhase::BEGAN, Vec2(100, 300));
    ASSERT_NE(drag->getMouseJoint(), nullptr);
    EXPECT_EQ(drag->getMouseJoint()->GetBodyB(), next->getBody());
    touch(TouchPhase::ENDED, Vec2(100, 300));
    EXPECT_EQ(jointCount(), 0);
}

TEST_F(PhDebugLayerTest, ADragOutlivingItsTouchItsLayerOrItsWorldIsDroppedSafely) {
    add("box.xml", Vec2(200, 240));
    touch(TouchPhase::BEGAN, Vec2(200, 240));
    ASSERT_NE(drag->getMouseJoint(), nullptr);

    // A cancelled touch (a scene switch cancels them all) lets go like a lifted finger.
    platform::Director::getInstance()->getEventDispatcher().cancelAllTouches();
    EXPECT_EQ(drag->getMouseJoint(), nullptr);
    EXPECT_EQ(jointCount(), 0);
    touch(TouchPhase::BEGAN, Vec2(200, 240));
    ASSERT_NE(drag->getMouseJoint(), nullptr);

    // Taking the layer off the stage ends the drag.
    scene->removeChild(drag);
    EXPECT_EQ(drag->getMouseJoint(), nullptr);
    EXPECT_EQ(jointCount(), 0);
    scene->addChild(drag, 1000000, 5003);
    frames(1);

    // The world goes mid-drag (its Box2D world takes the joint): the rest of the gesture is harmless.
    touch(TouchPhase::BEGAN, Vec2(200, 240));
    ASSERT_NE(drag->getMouseJoint(), nullptr);
    PhWorld::setDebugJointProvider(nullptr);
    delete world;
    world = nullptr;
    EXPECT_EQ(drag->getPhWorld(), nullptr);
    touch(TouchPhase::MOVED, Vec2(250, 240));
    touch(TouchPhase::ENDED, Vec2(250, 240));
    EXPECT_EQ(drag->getMouseJoint(), nullptr);
    EXPECT_TRUE(begin(Vec2(200, 240))) << "no world: taken, nothing done";
}

TEST_F(PhDebugLayerTest, RemovingTheListenerStopsTheDragging) {
    add("box.xml", Vec2(200, 240));
    drag->removeEventListener();
    touch(TouchPhase::BEGAN, Vec2(200, 240));
    EXPECT_EQ(drag->getMouseJoint(), nullptr);
    EXPECT_EQ(controls->log, (std::vector<std::string>{"began"}));
}

}  // namespace

/*
 * Drives nodes through whole frames and checks draw order, transforms, opacity and the life of
 * timers and actions. Most tests put nodes into the scene from runScene(), step the director with
 * frames(), and read the nodes' state between steps. A node or scene that a test still inspects
 * after its removal is held by a RefPtr, because the tree's own reference is gone by then.
 */
#include "platform/scene/Node.h"

#include <gtest/gtest.h>

#include "platform/actions/CompositeActions.h"
#include "platform/actions/InstantActions.h"
#include "platform/actions/IntervalActions.h"
#include "platform/core/Director.h"
#include "platform/scene/Scene.h"
#include "support/EngineTest.h"

namespace {

using namespace platform;

using NodeTest = platform::testing::EngineTest;

// Counts live instances, so that tests can see a node really went away.
struct Counted : Node {
    // One counter for the whole process: a check for zero holds only if every instance made
    // earlier has been destroyed as well.
    static inline int alive = 0;
    Counted() { ++alive; }
    ~Counted() override { --alive; }
    static Counted* create() { return makeAutoreleased<Counted>(); }
};

TEST_F(NodeTest, ChildrenDrawByZOrderThenArrival) {
    Scene* scene = runScene();
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    Node* behind = Node::create();
    scene->addChild(a, 1);
    // Added after a but with a lower z, so arrival alone would give the wrong order; the expected
    // sequence is behind, scene, b, a, c.
    scene->addChild(b, 0);
    scene->addChild(c, 1);
    scene->addChild(behind, -1);
    frames();
    EXPECT_LT(behind->getVisitOrder(), scene->getVisitOrder());  // behind its parent
    EXPECT_LT(scene->getVisitOrder(), b->getVisitOrder());
    EXPECT_LT(b->getVisitOrder(), a->getVisitOrder());
    EXPECT_LT(a->getVisitOrder(), c->getVisitOrder());  // same z: the later added is in front
}

TEST_F(NodeTest, TransformPlacesAnchorAtPositionAndRotatesClockwise) {
    Node* parent = Node::create();
    parent->setPosition(100, 50);
    Node* child = Node::create();
    child->setContentSize({20, 10});
    child->setAnchorPoint({0.5f, 0.5f});
    child->setPosition(10, 0);
    child->setRotation(90);  // clockwise: +x in the child points down in the parent
    parent->addChild(child);
    // The middle of a 20 x 10 node is its anchor, which rotation leaves in place: (100, 50) + (10,
    // 0) = (110, 50).
    const Vec2 centre = child->convertToWorldSpace({10, 5});
    EXPECT_NEAR(centre.x, 110, 1e-4);
    EXPECT_NEAR(centre.y, 50, 1e-4);
    // Ten to the right of the anchor becomes ten below it after the quarter turn, hence (110, 40).
    const Vec2 right = child->convertToWorldSpace({20, 5});
    EXPECT_NEAR(right.x, 110, 1e-4);
    EXPECT_NEAR(right.y, 40, 1e-4);
    const Vec2 back = child->convertToNodeSpace(right);
    EXPECT_NEAR(back.x, 20, 1e-4);
    EXPECT_NEAR(back.y, 5, 1e-4);
}

TEST_F(NodeTest, OpacityCascadesOnlyWhenEnabled) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    child->setOpacity(200);
    parent->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 200);
    parent->setCascadeOpacityEnabled(true);
    // Integer arithmetic: 25600 / 255 gives 100, while the child's own 200 is kept.
    EXPECT_EQ(child->getDisplayedOpacity(), 200 * 128 / 255);
    // A child that joins after the cascade was enabled must pick up the parent's 128 on being
    // added.
    Node* late = Node::create();
    parent->addChild(late);
    EXPECT_EQ(late->getDisplayedOpacity(), 128);
}

TEST_F(NodeTest, TimersAndActionsWaitUntilTheNodeRuns) {
    // Without a parent nothing else would keep this node alive through the first five frames.
    RefPtr<Node> node = Node::create();
    int ticks = 0;
    node->schedule([&](float) { ++ticks; }, 0, "tick");
    node->runAction(MoveBy::create(1.0f, {60, 0}));
    frames(5);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(node->getPositionX(), 0);
    Scene* scene = runScene();
    scene->addChild(node.get());
    // A frame lasts 1/60 s, so thirty of them are half of the one-second move: 30 of 60 units, and
    // one tick each for an interval of 0.
    frames(30);
    EXPECT_EQ(ticks, 30);
    EXPECT_NEAR(node->getPositionX(), 30, 1e-3);
    node->pause();
    frames(10);
    EXPECT_EQ(ticks, 30);
    node->resume();
    frames(30);
    EXPECT_NEAR(node->getPositionX(), 60, 1e-3);
}

TEST_F(NodeTest, CallbackMayRemoveItsOwnNodeAndOthers) {
    Scene* scene = runScene();
    Counted* self = Counted::create();
    Counted* other = Counted::create();
    scene->addChild(self);
    scene->addChild(other);
    // Ends as 0 children + 1, so a callback that never ran, leaving 0, can be told from one that
    // did.
    int afterRemoval = 0;
    self->schedule(
        [&, self, other](float) {
            // The other node goes first, while its endless action is still registered, so the
            // frame in progress has to cope with losing a node it may yet reach.
            other->removeFromParent();
            self->removeFromParent();
            // Still safe to touch: released at the end of the frame.
            afterRemoval = static_cast<int>(self->getChildrenCount()) + 1;
        },
        0, "remove");
    other->runAction(RepeatForever::create(MoveBy::create(0.1f, {1, 0})));
    frames();
    EXPECT_EQ(afterRemoval, 1);
    EXPECT_EQ(Counted::alive, 0);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    frames(3);  // nothing of the removed nodes runs any more
}

TEST_F(NodeTest, ActionCallbackMayReplaceTheRunningScene) {
    Scene* first = runScene();
    // Keeps the replaced scene alive for the checks on it after the switch.
    RefPtr<Scene> keep = first;
    Scene* second = Scene::create();
    int laterCalls = 0;
    first->runAction(Sequence::create(CallFunc::create([&] {
                                          Director::getInstance()->replaceScene(second);
                                          // The switch waits for the end of the frame.
                                          EXPECT_EQ(Director::getInstance()->getRunningScene(), first);
                                      }),
                                      CallFunc::create([&] { ++laterCalls; })));
    frames();
    EXPECT_EQ(Director::getInstance()->getRunningScene(), second);
    EXPECT_FALSE(first->isRunning());
    EXPECT_TRUE(second->isRunning());
    EXPECT_EQ(laterCalls, 1);  // the rest of that frame's sequence still ran
    frames(2);
    EXPECT_EQ(first->getNumberOfRunningActions(), 0u);  // cleaned up when replaced
}

TEST_F(NodeTest, ExitRunsBeforeCleanupAndStopsEverything) {
    Scene* scene = runScene();
    Node* node = Node::create();
    scene->addChild(node);
    int ticks = 0;
    node->schedule([&](float) { ++ticks; }, 0, "t");
    node->runAction(MoveBy::create(1, {10, 0}));
    RefPtr<Node> held = node;
    // Removal comes before any frame has passed, so the timer never gets its first tick.
    node->removeFromParentAndCleanup(true);
    frames(5);
    EXPECT_EQ(ticks, 0);
    EXPECT_FALSE(node->isRunning());
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    // The timer has to be gone, not just paused: a paused one would also leave ticks at 0.
    EXPECT_FALSE(node->isScheduled("t"));
}

}  // namespace

#include "platform/core/EventDispatcher.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Director.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

using namespace platform;

namespace {

using Log = std::vector<std::string>;

// Tells when a node has actually been freed.
class ProbeNode : public Node {
public:
    // The flag belongs to the test and is written by the destructor, so it has to outlive the
    // node.
    explicit ProbeNode(bool* destroyed) : _destroyed(destroyed) {}
    ~ProbeNode() override { *_destroyed = true; }

private:
    bool* _destroyed;
};

class EventDispatcherTest : public ::testing::Test {
protected:
    // The frame after runWithScene() lets the Director take up the scene, so nodes added by a test
    // join one that is already running.
    void SetUp() override {
        Director::reset();
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        frame();
    }
    void TearDown() override { Director::reset(); }

    // One pass of the main loop by hand. It renews the visit order that ranks scene graph
    // listeners and drains the autorelease pool, so an object held by nothing else is gone
    // afterwards.
    static void frame() { Director::getInstance()->mainLoop(nullptr); }
    static EventDispatcher& dispatcher() { return Director::getInstance()->getEventDispatcher(); }

    // The returned pointer is borrowed: the parent keeps the node alive, and removing it from
    // there can free it.
    Node* addNode(Node* parent, int localZOrder = 0) {
        Node* node = Node::create();
        parent->addChild(node, localZOrder);
        return node;
    }

    // Records every callback as "name:phase"; onTouchBegan answers `claim`.
    EventListenerTouchOneByOne* recorder(const std::string& name, bool claim, bool swallow = false) {
        // The new listener is held only by the autorelease pool, so a caller has to register or
        // retain it before the next frame.
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(swallow);
        // Name and claim are copied because the callback runs long after this function has
        // returned. `this` stays valid since TearDown() resets the Director before the fixture and
        // its log are destroyed.
        listener->onTouchBegan = [this, name, claim](Touch* touch, Event*) {
            log.push_back(name + ":began" + std::to_string(touch->getID()));
            return claim;
        };
        listener->onTouchMoved = [this, name](Touch* touch, Event*) {
            log.push_back(name + ":moved" + std::to_string(touch->getID()));
        };
        listener->onTouchEnded = [this, name](Touch* touch, Event*) {
            log.push_back(name + ":ended" + std::to_string(touch->getID()));
        };
        listener->onTouchCancelled = [this, name](Touch* touch, Event*) {
            log.push_back(name + ":cancelled" + std::to_string(touch->getID()));
        };
        return listener;
    }

    // Logs the numeric value of the key code, so a released BACK from "neg" reads "neg:released6".
    EventListenerKeyboard* keyRecorder(const std::string& name) {
        auto* listener = EventListenerKeyboard::create();
        listener->onKeyPressed = [this, name](KeyCode key, Event*) {
            log.push_back(name + ":pressed" + std::to_string(static_cast<int>(key)));
        };
        listener->onKeyReleased = [this, name](KeyCode key, Event*) {
            log.push_back(name + ":released" + std::to_string(static_cast<int>(key)));
        };
        return listener;
    }

    // Sends a begin and an end at the same point, with no move between. A listener that doesn't
    // claim the touch therefore logs one entry per tap, and a claimant logs two.
    void tap(int id = 1) {
        dispatcher().dispatchTouch(TouchPhase::BEGAN, id, Vec2(10, 10));
        dispatcher().dispatchTouch(TouchPhase::ENDED, id, Vec2(10, 10));
    }

    Scene* scene = nullptr;
    Log log;
};

TEST_F(EventDispatcherTest, PriorityOrderFixedNegativeThenFrontToBackThenFixedPositive) {
    // Added front first: the drawing order, not the order of adding, decides.
    Node* front = addNode(scene, 2);
    Node* back = addNode(scene, 1);
    Node* backChild = addNode(back, 1);  // drawn after its parent, still behind `front`
    Node* behindBack = addNode(back, -1);
    // Visit order is assigned while the scene is drawn, so the checks below need a frame first.
    frame();
    // A higher visit order means drawn later and so nearer the front. Touches go the other way,
    // from the highest number down. These are ASSERTs because the expected log makes no sense if
    // the drawing order is already wrong.
    ASSERT_GT(front->getVisitOrder(), backChild->getVisitOrder());
    ASSERT_GT(backChild->getVisitOrder(), back->getVisitOrder());

    dispatcher().addEventListenerWithFixedPriority(recorder("pos3", false), 3);
    dispatcher().addEventListenerWithSceneGraphPriority(recorder("behindBack", false), behindBack);
    dispatcher().addEventListenerWithSceneGraphPriority(recorder("back", false), back);
    dispatcher().addEventListenerWithFixedPriority(recorder("neg1", false), -1);
    dispatcher().addEventListenerWithSceneGraphPriority(recorder("front", false), front);
    dispatcher().addEventListenerWithFixedPriority(recorder("pos1", false), 1);
    dispatcher().addEventListenerWithSceneGraphPriority(recorder("backChild", false), backChild);
    dispatcher().addEventListenerWithFixedPriority(recorder("neg5", false), -5);
    dispatcher().addEventListenerWithFixedPriority(recorder("zero", false), 0);  // refused

    // Negative priorities run first, lowest number first (-5, -1), then the nodes from front to
    // back, then the positive ones (1, 3). The refused "zero" leaves no entry.
    dispatcher().dispatchTouch(TouchPhase::BEGAN, 1, Vec2(5, 5));
    EXPECT_EQ(log, (Log{"neg5:began1", "neg1:began1", "front:began1", "backChild:began1", "back:began1",
                        "behindBack:began1", "pos1:began1", "pos3:began1"}));

    // Reordering the nodes reorders the listeners from the next frame on.
    scene->reorderChild(back, 3);
    // With `back` at 3 and `front` at 2, the whole subtree of `back` overtakes `front`. Drawing
    // now runs front, behindBack, back, backChild, and the touch order is the reverse. The frame
    // is needed for the new numbers to take effect.
    frame();
    log.clear();
    // Touch 1 was not ended, so a new id keeps this a fresh touch.
    dispatcher().dispatchTouch(TouchPhase::BEGAN, 2, Vec2(5, 5));
    EXPECT_EQ(log, (Log{"neg5:began2", "neg1:began2", "backChild:began2", "back:began2", "behindBack:began2",
                        "front:began2", "pos1:began2", "pos3:began2"}));
}

TEST_F(EventDispatcherTest, SwallowingClaimHidesTheTouchFromLowerListeners) {
    struct Case {
        bool claim, swallow;
        Log expected;
    };
    const Case cases[] = {
        {true, true, {"top:began1", "top:ended1"}},
        {true, false, {"top:began1", "low:began1", "top:ended1", "low:ended1"}},
        // Swallowing only applies to a touch the listener claims.
        {false, true, {"top:began1", "low:began1", "low:ended1"}},
    };
    for (const Case& c : cases) {
        log.clear();
        // Fixed priority listeners hang on no node, so those of the previous case would otherwise
        // stay and log again.
        dispatcher().removeAllEventListeners();
        dispatcher().addEventListenerWithFixedPriority(recorder("top", c.claim, c.swallow), -1);
        dispatcher().addEventListenerWithFixedPriority(recorder("low", true), 1);
        // When "top" claims and swallows, "low" misses the beginning and therefore the end as
        // well, since only a listener that claimed a touch hears the rest of it.
        tap();
        EXPECT_EQ(log, c.expected) << "claim " << c.claim << " swallow " << c.swallow;
    }
}

TEST_F(EventDispatcherTest, ClaimedTouchGoesOnlyToItsClaimants) {
    // "left" claims touches on the left half, "right" the rest; "watcher" never claims.
    auto claimSide = [this](const std::string& name, bool left) {
        auto* listener = recorder(name, false);
        // Replaces only the begin callback; the move, end and cancel callbacks from recorder()
        // stay. At x = 100 the test 100 < 320 is true, which equals `left` for "left" but not for
        // "right". At x = 500 it is false, and the answers swap.
        listener->onTouchBegan = [this, name, left](Touch* touch, Event*) {
            log.push_back(name + ":began" + std::to_string(touch->getID()));
            return (touch->getLocation().x < 320) == left;
        };
        return listener;
    };
    dispatcher().addEventListenerWithFixedPriority(recorder("watcher", false), -1);
    dispatcher().addEventListenerWithFixedPriority(claimSide("left", true), 1);
    dispatcher().addEventListenerWithFixedPriority(claimSide("right", false), 2);

    Touch* seen = nullptr;
    Vec2 start, previous, location;
    auto* inspector = EventListenerTouchOneByOne::create();
    // Follows touch 2 alone and writes nothing to the log, so it can sit beside the recorders
    // without changing the expected order.
    inspector->onTouchBegan = [](Touch* touch, Event*) { return touch->getID() == 2; };
    inspector->onTouchMoved = [&](Touch* touch, Event*) {
        // The positions are copied inside the callback, while the touch is certain to exist.
        // Afterwards `seen` is only compared with null and not dereferenced.
        seen = touch;
        start = touch->getStartLocation();
        previous = touch->getPreviousLocation();
        location = touch->getLocation();
    };
    dispatcher().addEventListenerWithFixedPriority(inspector, 3);

    // The moves of the two touches are interleaved on purpose: a move of touch 1 between two moves
    // of touch 2 must not disturb the positions kept for touch 2.
    dispatcher().dispatchTouch(TouchPhase::BEGAN, 1, Vec2(100, 50));
    dispatcher().dispatchTouch(TouchPhase::BEGAN, 2, Vec2(500, 50));
    dispatcher().dispatchTouch(TouchPhase::MOVED, 2, Vec2(510, 60));
    dispatcher().dispatchTouch(TouchPhase::MOVED, 1, Vec2(110, 50));
    dispatcher().dispatchTouch(TouchPhase::MOVED, 2, Vec2(520, 70));
    dispatcher().dispatchTouch(TouchPhase::ENDED, 1, Vec2(110, 50));
    dispatcher().dispatchTouch(TouchPhase::CANCELLED, 2, Vec2(520, 70));
    // After its end a touch id means nothing until it begins again.
    dispatcher().dispatchTouch(TouchPhase::MOVED, 1, Vec2(0, 0));
    // Touch 2 was cancelled above, so this end finds no claimant and "right:ended2" is missing
    // from the log.
    dispatcher().dispatchTouch(TouchPhase::ENDED, 2, Vec2(0, 0));

    EXPECT_EQ(log, (Log{"watcher:began1", "left:began1", "right:began1", "watcher:began2", "left:began2",
                        "right:began2", "right:moved2", "left:moved1", "right:moved2", "left:ended1",
                        "right:cancelled2"}));
    ASSERT_NE(seen, nullptr);
    // The start stays at the begin point through both moves, while previous is the point of the
    // first move and location that of the second.
    EXPECT_EQ(start, Vec2(500, 50));
    EXPECT_EQ(previous, Vec2(510, 60));
    EXPECT_EQ(location, Vec2(520, 70));
}

TEST_F(EventDispatcherTest, CancelAllTouchesReachesEveryClaimant) {
    Node* node = addNode(scene);
    frame();
    dispatcher().addEventListenerWithFixedPriority(recorder("a", true), -1);
    dispatcher().addEventListenerWithSceneGraphPriority(recorder("b", true), node);
    dispatcher().addEventListenerWithFixedPriority(recorder("idle", false), 1);
    dispatcher().dispatchTouch(TouchPhase::BEGAN, 1, Vec2(1, 1));
    dispatcher().dispatchTouch(TouchPhase::BEGAN, 2, Vec2(2, 2));
    log.clear();
    // Even a claimant whose node has just been hidden must hear that its touch is over.
    node->setVisible(false);
    dispatcher().cancelAllTouches();
    // Cancelling drops the claims too, so this late end reaches nobody.
    dispatcher().dispatchTouch(TouchPhase::ENDED, 1, Vec2(1, 1));
    // The touches are cancelled one after another, and within one touch the claimants hear it in
    // priority order. "idle" claimed nothing and is not told.
    EXPECT_EQ(log, (Log{"a:cancelled1", "b:cancelled1", "a:cancelled2", "b:cancelled2"}));
}

TEST_F(EventDispatcherTest, SceneReplacementCancelsTouchesInProgress) {
    dispatcher().addEventListenerWithFixedPriority(recorder("a", true), -1);
    dispatcher().dispatchTouch(TouchPhase::BEGAN, 1, Vec2(1, 1));
    // No end is sent for touch 1, so the cancel in the log can only come from the change of scene.
    // It is checked after a frame, by which time the change has been carried out.
    Director::getInstance()->replaceScene(Scene::create());
    frame();
    EXPECT_EQ(log, (Log{"a:began1", "a:cancelled1"}));
}

// Each case leaves `node` (under layer, under the scene) unable to hear anything.
struct Silencing {
    const char* name;
    // Both listeners are registered on `node`, so a case that acts on listeners rather than nodes
    // has to silence the two of them.
    std::function<void(Node* layer, Node* node, EventListener* touch, EventListener* key)> apply;
};

TEST_F(EventDispatcherTest, PausedHiddenNotRunningOrDisabledGetNothing) {
    const Silencing cases[] = {
        {"paused", [](Node*, Node* node, EventListener*, EventListener*) { node->pause(); }},
        {"hidden", [](Node*, Node* node, EventListener*, EventListener*) { node->setVisible(false); }},
        {"ancestor hidden",
         [](Node* layer, Node*, EventListener*, EventListener*) { layer->setVisible(false); }},
        {"left the scene",
         [](Node* layer, Node*, EventListener*, EventListener*) {
             layer->retain();  // keep it alive, off the stage
             layer->removeFromParentAndCleanup(false);
             // Gives back the reference taken above, but not at once: the loop still calls
             // removeFromParent() on the layer before its last frame drains the pool.
             layer->autorelease();
         }},
        {"disabled",
         [](Node*, Node*, EventListener* touch, EventListener* key) {
             touch->setEnabled(false);
             key->setEnabled(false);
         }},
    };
    for (const Silencing& c : cases) {
        SCOPED_TRACE(c.name);
        Node* layer = addNode(scene);
        Node* node = addNode(layer);
        frame();
        auto* touch = recorder("node", true);
        auto* key = keyRecorder("node");
        dispatcher().addEventListenerWithSceneGraphPriority(touch, node);
        dispatcher().addEventListenerWithSceneGraphPriority(key, node);
        // The control listener depends on no node. Its entry proves that the touch was really
        // dispatched, so the silence of "node" comes from the case and not from a dead dispatcher.
        dispatcher().addEventListenerWithFixedPriority(recorder("control", false), 1);

        log.clear();
        c.apply(layer, node, touch, key);
        tap();
        // The control has no key callbacks, so a key entry in the log could only come from the
        // silenced node.
        dispatcher().dispatchKey(KeyCode::BACK, false);
        EXPECT_EQ(log, (Log{"control:began1"}));

        // Clears the control as well; otherwise it would log twice in the next case.
        dispatcher().removeAllEventListeners();
        layer->removeFromParent();
        frame();
    }
}

TEST_F(EventDispatcherTest, NodeNotYetInASceneHearsOnceItRuns) {
    Node* node = Node::create();
    // Registering before the node has a parent is allowed. No frame runs until addChild(), because
    // until then only the pool holds the node and a drain would free it.
    dispatcher().addEventListenerWithSceneGraphPriority(recorder("node", true), node);
    tap();
    EXPECT_TRUE(log.empty());
    scene->addChild(node);
    // The node gets its place in the visit order here, before the second tap.
    frame();
    tap();
    EXPECT_EQ(log, (Log{"node:began1", "node:ended1"}));
}

TEST_F(EventDispatcherTest, PauseAndResume) {
    Node* parent = addNode(scene);
    Node* child = addNode(parent);
    frame();
    dispatcher().addEventListenerWithSceneGraphPriority(recorder("parent", false), parent);
    dispatcher().addEventListenerWithSceneGraphPriority(recorder("child", false), child);

    // The flag makes the call recursive: pausing `parent` with true silences the child's listener
    // too.
    dispatcher().pauseEventListenersForTarget(parent, true);
    tap();
    EXPECT_TRUE(log.empty());
    // Added while its node is paused: it waits for the resume like the others.
    dispatcher().addEventListenerWithSceneGraphPriority(recorder("late", false), child);
    tap();
    EXPECT_TRUE(log.empty());

    // With false only the parent's own listeners wake up. The child stays paused although its
    // parent is active again.
    dispatcher().resumeEventListenersForTarget(parent, false);
    tap();
    EXPECT_EQ(log, (Log{"parent:began1"}));
    log.clear();
    // Resuming the node itself wakes its listeners, including "late", which was added during the
    // pause.
    child->resume();
    tap();
    // The child is drawn after its parent and so comes first. "child" and "late" share a node, and
    // there the order of adding decides.
    EXPECT_EQ(log, (Log{"child:began1", "late:began1", "parent:began1"}));
}

TEST_F(EventDispatcherTest, ClaimedTouchStopsWhenTheNodeIsPaused) {
    Node* node = addNode(scene);
    frame();
    dispatcher().addEventListenerWithSceneGraphPriority(recorder("node", true), node);
    dispatcher().dispatchTouch(TouchPhase::BEGAN, 1, Vec2(1, 1));
    node->pause();
    // The move is lost, not stored for later. The claim itself survives the pause, so the end
    // arrives once the node has resumed.
    dispatcher().dispatchTouch(TouchPhase::MOVED, 1, Vec2(2, 2));
    node->resume();
    dispatcher().dispatchTouch(TouchPhase::ENDED, 1, Vec2(2, 2));
    EXPECT_EQ(log, (Log{"node:began1", "node:ended1"}));
}

TEST_F(EventDispatcherTest, HandlerRemovesItselfAndAnotherListener) {
    auto* first = recorder("first", true);
    auto* second = recorder("second", true);
    auto* third = recorder("third", true);
    // The callback returns true after removing its own listener. That claim has no effect, so
    // "first" hears neither the move nor the end. "second" was still due in this dispatch and must
    // be skipped.
    first->onTouchBegan = [&](Touch*, Event*) {
        log.push_back("first:began");
        dispatcher().removeEventListener(first);
        dispatcher().removeEventListener(second);
        return true;
    };
    dispatcher().addEventListenerWithFixedPriority(first, -2);
    dispatcher().addEventListenerWithFixedPriority(second, -1);
    dispatcher().addEventListenerWithFixedPriority(third, 1);
    frame();  // the pool lets go: the dispatcher's references are the only ones left
    // The counts at the end mean something only if they start from one reference, the
    // dispatcher's.
    ASSERT_EQ(first->getReferenceCount(), 1u);

    // These references raise the counts to 2 and keep both objects alive after their removal.
    // Without them the last two checks would read freed memory.
    RefPtr<EventListener> keepFirst(first), keepSecond(second);
    dispatcher().dispatchTouch(TouchPhase::BEGAN, 1, Vec2(1, 1));
    dispatcher().dispatchTouch(TouchPhase::MOVED, 1, Vec2(2, 2));
    dispatcher().dispatchTouch(TouchPhase::ENDED, 1, Vec2(2, 2));
    EXPECT_EQ(log, (Log{"first:began", "third:began1", "third:moved1", "third:ended1"}));
    // Unregistered listeners are let go once the dispatch is over.
    EXPECT_EQ(first->getReferenceCount(), 1u);
    // Back to 1: the dispatcher has dropped its reference and only the RefPtr above is left.
    EXPECT_EQ(second->getReferenceCount(), 1u);
}

TEST_F(EventDispatcherTest, HandlerRemovingItsNodeFromTheScene) {
    bool destroyed = false;
    Node* doomed = new ProbeNode(&destroyed);
    scene->addChild(doomed, 2);
    doomed->release();  // only the scene holds it now
    Node* below = addNode(scene, 1);
    frame();

    auto* doomedListener = recorder("doomed", true);
    // The node dies while a callback of its own listener is running. The dispatcher has to hold
    // the listener until the callback returns, or the closure would be destroyed under the running
    // code.
    doomedListener->onTouchBegan = [&](Touch*, Event*) {
        log.push_back("doomed:began");
        doomed->removeFromParent();
        // Removal hands the node to the pool; draining it here frees the node mid-dispatch.
        AutoreleasePool::getInstance().clear();
        EXPECT_TRUE(destroyed);
        return true;
    };
    dispatcher().addEventListenerWithSceneGraphPriority(doomedListener, doomed);
    dispatcher().addEventListenerWithSceneGraphPriority(recorder("below", true), below);

    dispatcher().dispatchTouch(TouchPhase::BEGAN, 1, Vec2(1, 1));
    dispatcher().dispatchTouch(TouchPhase::ENDED, 1, Vec2(1, 1));
    // The callback claimed the touch, but its listener went with the node, so no end is sent to
    // "doomed". "below" still gets the whole touch.
    EXPECT_EQ(log, (Log{"doomed:began", "below:began1", "below:ended1"}));
}

TEST_F(EventDispatcherTest, EarlierListenerFreesTheNodeOfALaterOne) {
    // The later listener is already in this dispatch's list when its node dies.
    bool destroyed = false;
    Node* doomed = new ProbeNode(&destroyed);
    scene->addChild(doomed);
    doomed->release();
    frame();

    auto* killer = recorder("killer", false);
    // Runs first because of its priority of -1, so the node is already gone when the turn of its
    // listener comes.
    killer->onTouchBegan = [&](Touch*, Event*) {
        log.push_back("killer:began");
        scene->removeChild(doomed);
        AutoreleasePool::getInstance().clear();
        return false;
    };
    dispatcher().addEventListenerWithFixedPriority(killer, -1);
    dispatcher().addEventListenerWithSceneGraphPriority(recorder("doomed", true), doomed);
    dispatcher().addEventListenerWithFixedPriority(recorder("last", false), 1);
    tap();
    EXPECT_TRUE(destroyed);
    // The dead node's listener is passed over and the dispatch goes on to "last". Neither of the
    // two logged listeners claims the touch, so the end adds nothing.
    EXPECT_EQ(log, (Log{"killer:began", "last:began1"}));
}

TEST_F(EventDispatcherTest, ListenerAddedDuringDispatchStartsWithTheNextEvent) {
    auto* adder = recorder("adder", false);
    adder->onTouchBegan = [&](Touch*, Event*) {
        log.push_back("adder:began");
        // The size is 1 only on the first begin, so the listener is added once. Its priority of
        // -10 puts it ahead of "adder", yet it misses the event in progress and leads the next
        // one.
        if (log.size() == 1) dispatcher().addEventListenerWithFixedPriority(recorder("added", false), -10);
        return false;
    };
    dispatcher().addEventListenerWithFixedPriority(adder, -1);
    tap();
    tap();
    EXPECT_EQ(log, (Log{"adder:began", "added:began1", "adder:began"}));
}

TEST_F(EventDispatcherTest, ListenersAreRetainedWhileRegistered) {
    auto* listener = recorder("l", false);
    // Keeps the listener alive through the drain below. The count goes from 1 to 2 here, back to 1
    // in the frame, to 2 on registering and to 1 on removal.
    listener->retain();
    frame();  // drains the autorelease pool
    EXPECT_EQ(listener->getReferenceCount(), 1u);
    dispatcher().addEventListenerWithFixedPriority(listener, 1);
    dispatcher().addEventListenerWithFixedPriority(listener, 2);  // already registered: ignored
    EXPECT_EQ(listener->getReferenceCount(), 2u);
    dispatcher().removeEventListener(listener);
    EXPECT_EQ(listener->getReferenceCount(), 1u);
    listener->release();
}

TEST_F(EventDispatcherTest, ReleasingAListenerMayFreeAnotherListenersNode) {
    // The handler holds the only reference to a node that has a listener of its own: dropping
    // the first listener frees the node, whose destructor removes the second mid-removal.
    bool destroyed = false;
    RefPtr<Node> held(new ProbeNode(&destroyed));
    // The RefPtr has taken a reference of its own, so this gives up the one from `new` and leaves
    // a count of 1.
    held->release();
    dispatcher().addEventListenerWithSceneGraphPriority(recorder("held", false), held);
    auto* holder = recorder("holder", false);
    // The closure copies the RefPtr, and after the next line that copy is the only reference to
    // the node. Registering a listener on a node doesn't retain the node.
    holder->onTouchBegan = [held](Touch*, Event*) { return held->isRunning(); };
    held = nullptr;
    dispatcher().addEventListenerWithFixedPriority(holder, 1);
    // Drains the pool so that the dispatcher's reference to `holder` is the last one. Otherwise
    // the removal below would not destroy the closure, and the node would live on.
    frame();
    EXPECT_FALSE(destroyed);
    dispatcher().removeEventListener(holder);
    EXPECT_TRUE(destroyed);
    // A new listener and a tap show that the dispatcher still works after the nested removal and
    // that nothing of "held" is left in its lists.
    dispatcher().addEventListenerWithFixedPriority(recorder("after", false), 1);
    tap();
    EXPECT_EQ(log, (Log{"after:began1"}));
}

TEST_F(EventDispatcherTest, RemoveListenersForTargetRecursively) {
    Node* parent = addNode(scene);
    Node* child = addNode(parent);
    Node* other = addNode(scene);
    frame();
    dispatcher().addEventListenerWithSceneGraphPriority(recorder("parent", false), parent);
    dispatcher().addEventListenerWithSceneGraphPriority(recorder("child", false), child);
    dispatcher().addEventListenerWithSceneGraphPriority(recorder("other", false), other);
    // Without recursion only the parent's own listener goes and the child's stays. "other" comes
    // first in the log because its node was added after `parent` at the same z-order and is drawn
    // in front.
    dispatcher().removeEventListenersForTarget(parent, false);
    tap();
    EXPECT_EQ(log, (Log{"other:began1", "child:began1"}));
    log.clear();
    dispatcher().removeEventListenersForTarget(parent, true);
    tap();
    EXPECT_EQ(log, (Log{"other:began1"}));
}

TEST_F(EventDispatcherTest, KeysFollowPriorityAndStopPropagation) {
    Node* node = addNode(scene);
    frame();
    dispatcher().addEventListenerWithFixedPriority(keyRecorder("pos"), 1);
    dispatcher().addEventListenerWithSceneGraphPriority(keyRecorder("node"), node);
    dispatcher().addEventListenerWithFixedPriority(keyRecorder("neg"), -1);
    // The second argument says whether the key went down: false reaches onKeyReleased, true
    // reaches onKeyPressed. Keys follow the same order as touches, negative, nodes, positive, but
    // need no claim.
    dispatcher().dispatchKey(KeyCode::BACK, false);
    dispatcher().dispatchKey(KeyCode::BACKSPACE, true);
    EXPECT_EQ(log, (Log{"neg:released6", "node:released6", "pos:released6", "neg:pressed7", "node:pressed7",
                        "pos:pressed7"}));

    log.clear();
    auto* stopper = EventListenerKeyboard::create();
    // At -5 the stopper runs before "neg" at -1, so stopping the event there keeps it from the
    // three recorders that are still registered.
    stopper->onKeyReleased = [this](KeyCode, Event* event) {
        log.push_back("stopper");
        event->stopPropagation();
    };
    dispatcher().addEventListenerWithFixedPriority(stopper, -5);
    dispatcher().dispatchKey(KeyCode::BACK, false);
    EXPECT_EQ(log, (Log{"stopper"}));
}

// The wheel and the keys share one list: each dispatch reaches only its own kind, and the wheel
// keeps the keys' rules (a paused node hears nothing).
TEST_F(EventDispatcherTest, WheelReachesOnlyWheelListeners) {
    Node* node = addNode(scene);
    Node* paused = addNode(scene);
    frame();
    auto wheel = [this](const std::string& name) {
        auto* listener = platform::EventListenerMouseWheel::create();
        listener->onWheel = [this, name](int notches, Event*) {
            log.push_back(name + ":wheel" + std::to_string(notches));
        };
        return listener;
    };
    dispatcher().addEventListenerWithSceneGraphPriority(wheel("w"), node);
    dispatcher().addEventListenerWithSceneGraphPriority(wheel("p"), paused);
    dispatcher().addEventListenerWithFixedPriority(keyRecorder("k"), 1);
    dispatcher().pauseEventListenersForTarget(paused);
    dispatcher().dispatchWheel(-2);
    dispatcher().dispatchWheel(0);
    dispatcher().dispatchKey(KeyCode::RESTART, true);
    EXPECT_EQ(log, (Log{"w:wheel-2", "k:pressed8"}));
}

TEST_F(EventDispatcherTest, DisabledDispatcherDeliversNothing) {
    dispatcher().addEventListenerWithFixedPriority(recorder("a", true), 1);
    dispatcher().addEventListenerWithFixedPriority(keyRecorder("k"), 1);
    // Disabling leaves the registrations alone: after setEnabled(true) the same listener answers
    // without being added again. The tap sent in between is dropped and not replayed.
    dispatcher().setEnabled(false);
    tap();
    dispatcher().dispatchKey(KeyCode::BACK, false);
    EXPECT_TRUE(log.empty());
    dispatcher().setEnabled(true);
    tap();
    EXPECT_EQ(log, (Log{"a:began1", "a:ended1"}));
}

}  // namespace

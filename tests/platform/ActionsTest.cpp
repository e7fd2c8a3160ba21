/*
 * Steps actions by a fixed frame time and checks on which frame they end, what they leave in the
 * node, and what the manager still holds afterwards. The first fixture owns an ActionManager and
 * feeds it frames by hand, so timing and property results depend on nothing else. The second works
 * on the director's manager, because removing or destroying a node stops its actions there, and
 * its tests change the running set from inside call-backs. The frame counts expected throughout
 * follow one rule: seconds times 60, rounded up to a whole frame, and at least 1.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/actions/Actions.h"
#include "platform/base/Ref.h"
#include "platform/core/Director.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

using namespace platform;

namespace {

// The frame time the game runs with: 1/60 s as a float, as the scheduler hands it out.
const float kFrame = static_cast<float>(1.0 / 60);
constexpr double kPi = 3.14159265358979323846;

// Drives actions with an ActionManager of its own; nodes live in the director's world only for
// their destructors and cleanup.
class ActionsTest : public ::testing::Test {
protected:
    void SetUp() override { Director::reset(); }
    // Runs after the test body has returned, so call-backs that captured its locals by reference
    // may still be released here but must not be run again. No update belongs in this method.
    void TearDown() override {
        manager.removeAllActions();
        AutoreleasePool::getInstance().clear();
    }

    // The RefPtr keeps the node alive when a test clears the autorelease pool halfway through.
    RefPtr<Node> makeNode(Vec2 position = Vec2::ZERO) {
        RefPtr<Node> node = Node::create();
        node->setPosition(position);
        return node;
    }

    // Runs frames until `action` leaves the manager; returns the frame it ended on (0: not within limit).
    int framesUntilDone(Action* action, Node* node, float dt = kFrame, int limit = 1000) {
        // The manager gives up its reference when the action ends, and running() reads the action
        // after that, so this reference has to span the whole loop.
        RefPtr<Action> keep(action);
        manager.addAction(action, node, false);
        for (int frame = 1; frame <= limit; ++frame) {
            // The update comes before the check, so the smallest result is 1: an action without
            // any length still needs one update to be carried out.
            manager.update(dt);
            if (!running(action, node)) return frame;
        }
        return 0;
    }

    bool running(Action* action, Node* node) const {
        // The count covers every action of the node, so it only settles the case of none left.
        // With others still running, the action's own isDone() decides.
        if (manager.getNumberOfRunningActionsInTarget(node) == 0) return false;
        return !action->isDone();
    }

    void frames(int count, float dt = kFrame) {
        for (int i = 0; i < count; ++i)
            manager.update(dt);
    }

    ActionManager manager;
};

// --- timing -------------------------------------------------------------------------------------

TEST_F(ActionsTest, HalfSecondMoveEndsOnFrameThirty) {
    RefPtr<Node> node = makeNode();
    // The raw pointer stays usable after the manager lets the action go, because nothing clears
    // the autorelease pool before TearDown.
    MoveTo* move = MoveTo::create(0.5f, Vec2(100, 50));
    manager.addAction(move, node, false);
    // 0.5 s is 30 frames of 1/60 s. After 29 of them 0.4833 s have passed, so the move must still
    // be short of its end.
    frames(29);
    EXPECT_FALSE(move->isDone());
    EXPECT_LT(node->getPositionX(), 100.f);
    frames(1);
    EXPECT_TRUE(move->isDone());
    EXPECT_EQ(node->getPosition(), Vec2(100, 50));  // exactly the end point
    EXPECT_EQ(manager.getNumberOfRunningActionsInTarget(node), 0u);
}

TEST_F(ActionsTest, EndFrameDoesNotDependOnHowTheFrameTimeIsRounded) {
    // The same 0.5 s, stepped with 1/60 in double precision and as a widened float.
    for (double dt : {1.0 / 60, double(kFrame)}) {
        SCOPED_TRACE(dt);
        RefPtr<Node> node = makeNode();
        RefPtr<MoveTo> move = MoveTo::create(0.5f, Vec2(30, 0));
        // No manager is involved here, so the test itself must start the action before the first
        // step.
        move->startWithTarget(node);
        int endFrame = 0;
        // Stops at the first frame that reports done, so a finished action is not stepped again.
        for (int frame = 1; frame <= 40 && !endFrame; ++frame) {
            move->stepWithLeftover(dt);
            if (move->isDone()) endFrame = frame;
        }
        EXPECT_EQ(endFrame, 30);
        EXPECT_EQ(node->getPositionX(), 30.f);
    }
}

TEST_F(ActionsTest, FirstStepAppliesItsFrameTime) {
    RefPtr<Node> node = makeNode();
    manager.addAction(MoveTo::create(1.0f, Vec2(60, 0)), node, false);
    EXPECT_EQ(node->getPositionX(), 0.f);  // starting changes nothing yet
    // 60 units in one second make 1 unit a frame. If the first update only started the action, x
    // would still be 0 here and each action would finish a frame late.
    frames(1);
    EXPECT_NEAR(node->getPositionX(), 1.0f, 1e-4);
}

TEST_F(ActionsTest, SequenceEndFrames) {
    struct Case {
        const char* name;
        // A factory rather than a ready action: the loop below clears the autorelease pool after
        // each case, which would destroy actions built in advance for later cases.
        std::function<FiniteTimeAction*()> make;
        int endFrame;
    };
    const std::vector<Case> cases = {
        {"delay then move",
         [] { return Sequence::create(DelayTime::create(0.2f), MoveTo::create(0.5f, Vec2(1, 0))); }, 42},
        {"360 short moves",
         [] {
             std::vector<FiniteTimeAction*> moves;
             // 360 x 0.005 s = 1.8 s, or 108 frames. Each move lasts 0.3 of a frame, so one update
             // has to finish several moves and begin the next; at one move per frame this would
             // take 360 frames.
             for (int i = 0; i < 360; ++i)
                 moves.push_back(MoveBy::create(0.005f, Vec2(1, 0)));
             return Sequence::create(moves);
         },
         108},
        {"moves that straddle frames",  // 7 x 0.07 s = 0.49 s: ends within frame 30
         [] {
             std::vector<FiniteTimeAction*> moves;
             // Each move lasts 4.2 frames. With the leftover passed on, seven take 29.4 frames and
             // end in frame 30; rounding each up to 5 frames would give 35.
             for (int i = 0; i < 7; ++i)
                 moves.push_back(MoveBy::create(0.07f, Vec2(1, 0)));
             return Sequence::create(moves);
         },
         30},
        {"instants only",
         [] { return Sequence::create(Show::create(), Hide::create(), Place::create(Vec2(1, 1))); }, 1},
        {"empty sequence", [] { return Sequence::create(std::vector<FiniteTimeAction*>{}); }, 1},
        {"nested sequences",
         [] {
             // The outer sequence adds up the lengths of the inner ones: 0.5 s + 0.5 s = 60
             // frames. Time must pass through both levels without a frame lost at the joint.
             return Sequence::create(
                 Sequence::create(DelayTime::create(0.25f), DelayTime::create(0.25f)),
                 Sequence::create(DelayTime::create(0.1f), MoveBy::create(0.4f, Vec2(1, 0))));
         },
         60},
        {"spawn ends with its longest part",
         [] {
             // The move is over after 6 frames, but the spawn lasts until its 0.25 s delay ends in
             // frame 15. The second delay takes the other 15.
             return Sequence::create(
                 Spawn::create(MoveBy::create(0.1f, Vec2(1, 0)), DelayTime::create(0.25f)),
                 DelayTime::create(0.25f));
         },
         30},
        {"spawn hands on the leftover of its longest part",  // 0.07 s + 0.07 s = 8.4 frames
         [] {
             // The longer part ends 4.2 frames in, so 0.8 of frame 5 goes to the following delay,
             // which ends at 8.4, in frame 9. Without that leftover the delay would begin at frame
             // 6 and end in frame 10.
             return Sequence::create(Spawn::create(DelayTime::create(0.02f), DelayTime::create(0.07f)),
                                     DelayTime::create(0.07f));
         },
         9},
        {"spawn parts ending in the same frame",  // the longer one counts: 0.065 s + 0.0375 s, in frame 7
         [] {
             // The parts end at 3.9 and 3.6 frames, both within frame 4. Only 0.1 of a frame may
             // be passed on: 3.9 + 2.25 = 6.15, frame 7. Taking the leftover of the shorter part
             // would give 3.6 + 2.25 = 5.85 and end one frame early.
             return Sequence::create(Spawn::create(DelayTime::create(0.065f), DelayTime::create(0.06f)),
                                     DelayTime::create(0.0375f));
         },
         7},
        {"repeat carries leftovers between iterations",  // 20 x 0.035 s = 0.7 s
         [] { return Repeat::create(MoveBy::create(0.035f, Vec2(1, 0)), 20); }, 42},
        {"zero-length move", [] { return MoveTo::create(0, Vec2(5, 5)); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<Node> node = makeNode();
        EXPECT_EQ(framesUntilDone(c.make(), node), c.endFrame);
        // Empties the manager and the pool between cases, so that an action which failed to end
        // cannot run on into the next one.
        manager.removeAllActions();
        AutoreleasePool::getInstance().clear();
    }
}

TEST_F(ActionsTest, SequenceOfShortMovesReachesEveryPoint) {
    // The tutorial hand: one circle of 360 moves, a little over three moves a frame.
    RefPtr<Node> node = makeNode(Vec2(100, 0));
    std::vector<FiniteTimeAction*> moves;
    for (int i = 1; i <= 360; ++i) {
        const double a = i * kPi / 180;
        // Neighbouring points are one degree, about 1.75 units, apart. The moves are absolute, so
        // an error in one does not build up in those after it.
        moves.push_back(MoveTo::create(0.005f, Vec2(float(100 * std::cos(a)), float(100 * std::sin(a)))));
    }
    Sequence* circle = Sequence::create(moves);
    manager.addAction(circle, node, false);
    frames(27);  // 0.45 s: 90 moves done, a quarter of the circle
    // The tolerances differ because the hand travels almost purely along x at the top of the
    // circle: a third of a move shifts x by about 0.6 and y by next to nothing.
    EXPECT_NEAR(node->getPositionX(), 0.f, 0.6f);
    EXPECT_NEAR(node->getPositionY(), 100.f, 0.1f);
    frames(81);
    EXPECT_TRUE(circle->isDone());
    // The last point is compared for equality. In floating point the sine of 2 pi is not quite 0,
    // so the expected y is computed the same way as the target instead of being written as 0.
    EXPECT_EQ(node->getPosition(), Vec2(100, float(100 * std::sin(2 * kPi))));
}

TEST_F(ActionsTest, InstantPartsRunInTheFrameThePreviousPartEnded) {
    RefPtr<Node> node = makeNode();
    int frame = 0;
    std::vector<std::string> log;
    auto mark = [&](const char* what) {
        // `what` is copied because this lambda outlives the call to mark(), while `frame` is
        // captured by reference so that the log shows its value at the moment of the call.
        return CallFunc::create([&, what] { log.push_back(what + std::to_string(frame)); });
    };
    // Parts without length take no time, so they share a frame with their neighbours. "a" runs in
    // frame 1 along with the first step of the move; the move ends in frame 30, where "b", the
    // hide, the zero-length move and "c" follow at once; the 0.1 s delay adds 6 frames and "d"
    // lands on 36.
    manager.addAction(
        Sequence::create(mark("a"), MoveTo::create(0.5f, Vec2(10, 0)), mark("b"), Hide::create(),
                         MoveTo::create(0, Vec2(20, 0)), mark("c"), DelayTime::create(0.1f), mark("d")),
        node, false);
    // Counts with the outer `frame`, which the call-backs read; a variable declared in the loop
    // would leave the log at 0.
    for (frame = 1; frame <= 40; ++frame) {
        manager.update(kFrame);
        if (frame == 30) {
            EXPECT_FALSE(node->isVisible());
            EXPECT_EQ(node->getPositionX(), 20.f);
        }
    }
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b30", "c30", "d36"}));
}

TEST_F(ActionsTest, RepeatForeverNeverEndsAndKeepsTime) {
    RefPtr<Node> node = makeNode();
    int beats = 0, ticks = 0;
    RepeatForever* beat = RepeatForever::create(
        Sequence::create(DelayTime::create(0.035f), CallFunc::create([&] { ++beats; })));
    // Without a duration of its own, the inner action runs once a frame.
    RepeatForever* tick = RepeatForever::create(CallFunc::create([&] { ++ticks; }));
    manager.addAction(beat, node, false);
    manager.addAction(tick, node, false);
    frames(41);
    // One turn lasts 2.1 frames. Beat 19 falls at 39.9 frames and beat 20 at 42.0, so 41 frames
    // give 19. If each turn were rounded up to 3 frames, there would be only 13.
    EXPECT_EQ(beats, 19);
    frames(1);
    EXPECT_EQ(beats, 20);  // 20 x 0.035 s = 42 frames: no time lost at the wraps
    frames(600 - 42);
    EXPECT_EQ(ticks, 600);
    EXPECT_FALSE(beat->isDone());
    EXPECT_EQ(manager.getNumberOfRunningActionsInTarget(node), 2u);
}

TEST_F(ActionsTest, RepeatRestartsRelativeActionsFromWhereTheyEnded) {
    RefPtr<Node> node = makeNode();
    int calls = 0;
    manager.addAction(
        Repeat::create(
            Sequence::create(MoveBy::create(0.1f, Vec2(10, 0)), CallFunc::create([&] { ++calls; })), 4),
        node, false);
    // One round is 0.1 s, or 6 frames, so the fourth ends exactly on frame 24. Each round starts
    // at the x the last one reached, which makes 4 x 10 = 40; going back to the first start would
    // leave 10.
    frames(23);
    EXPECT_EQ(calls, 3);
    frames(1);
    EXPECT_EQ(calls, 4);
    EXPECT_FLOAT_EQ(node->getPositionX(), 40.f);
    EXPECT_EQ(manager.getNumberOfRunningActionsInTarget(node), 0u);

    // Zero times ends at once, and doing nothing.
    EXPECT_EQ(framesUntilDone(Repeat::create(CallFunc::create([&] { ++calls; }), 0), node), 1);
    EXPECT_EQ(calls, 4);
    // Zero-length parts all run within the frame.
    EXPECT_EQ(framesUntilDone(Repeat::create(CallFunc::create([&] { ++calls; }), 3), node), 1);
    EXPECT_EQ(calls, 7);
}

// --- what the actions change ----------------------------------------------------------------------

TEST_F(ActionsTest, PropertyActionsHalfwayAndAtTheEnd) {
    struct Case {
        const char* name;
        // Sets the starting value before the action is added, since relative actions, fades and
        // turns work out their way from what the node holds at the start.
        std::function<void(Node*)> prepare;
        std::function<FiniteTimeAction*()> make;
        std::function<float(Node*)> read;
        float halfway, end;
    };
    // The expected halfway value is the mean of start and end: a fade in from 55 gives (55 + 255)
    // / 2 = 155, so it begins at the current opacity and not at 0. Turning to an angle takes the
    // shorter way and leaves the result unwrapped: from 350 to 10 is +20, ending at 370, and from
    // 10 to 350 is -20, ending at -10. An exact half turn goes the positive way, so -180 ends at
    // 180. For 750, two whole turns are dropped, leaving 30.
    const std::vector<Case> cases = {
        {"move to", [](Node* n) { n->setPosition(10, 0); }, [] { return MoveTo::create(1, Vec2(30, 0)); },
         [](Node* n) { return n->getPositionX(); }, 20, 30},
        {"move by", [](Node* n) { n->setPosition(0, 10); }, [] { return MoveBy::create(1, Vec2(0, -30)); },
         [](Node* n) { return n->getPositionY(); }, -5, -20},
        {"fade in", [](Node* n) { n->setOpacity(55); }, [] { return FadeIn::create(1); },
         [](Node* n) { return float(n->getOpacity()); }, 155, 255},
        {"fade out", [](Node* n) { n->setOpacity(200); }, [] { return FadeOut::create(1); },
         [](Node* n) { return float(n->getOpacity()); }, 100, 0},
        {"fade to", [](Node* n) { n->setOpacity(0); }, [] { return FadeTo::create(1, 128); },
         [](Node* n) { return float(n->getOpacity()); }, 64, 128},
        {"scale to, x", [](Node* n) { n->setScale(2); }, [] { return ScaleTo::create(1, 3, 0.5f); },
         [](Node* n) { return n->getScaleX(); }, 2.5f, 3},
        {"scale to, y", [](Node* n) { n->setScale(2); }, [] { return ScaleTo::create(1, 3, 0.5f); },
         [](Node* n) { return n->getScaleY(); }, 1.25f, 0.5f},
        {"scale by", [](Node* n) { n->setScale(2, 4); }, [] { return ScaleBy::create(1, 0.5f); },
         [](Node* n) { return n->getScaleY(); }, 3, 2},
        {"rotate by", [](Node* n) { n->setRotation(30); }, [] { return RotateBy::create(1, -400); },
         [](Node* n) { return n->getRotation(); }, -170, -370},
        {"rotate to, the short way round", [](Node* n) { n->setRotation(350); },
         [] { return RotateTo::create(1, 10); }, [](Node* n) { return n->getRotation(); }, 360, 370},
        {"rotate to, backwards", [](Node* n) { n->setRotation(10); }, [] { return RotateTo::create(1, 350); },
         [](Node* n) { return n->getRotation(); }, 0, -10},
        {"rotate to, half a turn", [](Node* n) { n->setRotation(0); },
         [] { return RotateTo::create(1, -180); }, [](Node* n) { return n->getRotation(); }, 90, 180},
        {"rotate to, whole turns dropped", [](Node* n) { n->setRotation(0); },
         [] { return RotateTo::create(1, 750); }, [](Node* n) { return n->getRotation(); }, 15, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<Node> node = makeNode();
        c.prepare(node);
        FiniteTimeAction* action = c.make();
        manager.addAction(action, node, false);
        // The actions last 1 s, so 30 frames reach the middle and 30 more the end.
        frames(30);
        EXPECT_NEAR(c.read(node), c.halfway, 0.6f);
        frames(30);
        EXPECT_TRUE(action->isDone());
        EXPECT_FLOAT_EQ(c.read(node), c.end);
    }
}

TEST_F(ActionsTest, RelativeMovesAddUp) {
    // Two moves of one node at once, and a change of position meanwhile: all three count.
    RefPtr<Node> node = makeNode();
    manager.addAction(Spawn::create(MoveBy::create(0.5f, Vec2(100, 0)), MoveBy::create(1, Vec2(0, 60))), node,
                      false);
    // Ends after 15 frames, before the position is changed by hand, while both parts of the spawn
    // are still moving at that point.
    manager.addAction(MoveBy::create(0.25f, Vec2(-20, 0)), node, false);
    frames(20);
    // A move that wrote its start plus its own progress would wipe out this shift and the other
    // moves. Each has to add only its own change: x = 100 - 20 + 5 = 85 and y = 60 + 5 = 65.
    node->setPosition(node->getPosition() + Vec2(5, 5));
    frames(40);
    EXPECT_NEAR(node->getPositionX(), 85.f, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 65.f, 1e-3);
}

TEST_F(ActionsTest, EaseCurves) {
    struct Case {
        const char* name;
        std::function<FiniteTimeAction*(FiniteTimeAction*)> wrap;
        // Maps the elapsed fraction of the duration to the fraction of the way covered. Easing
        // bends the path in between but leaves the duration and both ends as they are.
        std::function<double(double)> curve;
    };
    // In at rate r is t^r and out is t^(1/r); in-out joins two halves that meet at 0.5. A quarter
    // of the way through, rate 2 in gives 0.0625 and rate 2 out gives 0.5. Rate 0 has to be a
    // special case, as t^0 would be 1 and put the node at the end from the start.
    const std::vector<Case> cases = {
        {"in, rate 2", [](FiniteTimeAction* a) { return EaseIn::create(a, 2); },
         [](double t) { return t * t; }},
        {"in, rate 3", [](FiniteTimeAction* a) { return EaseIn::create(a, 3); },
         [](double t) { return t * t * t; }},
        {"out, rate 2", [](FiniteTimeAction* a) { return EaseOut::create(a, 2); },
         [](double t) { return std::sqrt(t); }},
        {"in-out, rate 2", [](FiniteTimeAction* a) { return EaseInOut::create(a, 2); },
         [](double t) { return t < 0.5 ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t); }},
        {"in-out, rate 3", [](FiniteTimeAction* a) { return EaseInOut::create(a, 3); },
         [](double t) { return t < 0.5 ? 4 * t * t * t : 1 - 4 * std::pow(1 - t, 3); }},
        {"no rate is no easing", [](FiniteTimeAction* a) { return EaseIn::create(a, 0); },
         [](double t) { return t; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<Node> node = makeNode();
        FiniteTimeAction* ease = c.wrap(MoveTo::create(1, Vec2(1000, 0)));
        ASSERT_NE(ease, nullptr);
        EXPECT_FLOAT_EQ(ease->getDuration(), 1.f);
        manager.addAction(ease, node, false);
        // Stops one frame before the end to show that the action is still running then. The curve
        // is compared at frames 15, 30 and 45; for in-out at rate 3, frame 45 is t = 0.75 and
        // gives 1 - 4 x 0.25^3 = 0.9375, so x is 937.5.
        for (int frame = 1; frame <= 59; ++frame) {
            manager.update(kFrame);
            if (frame % 15 == 0) {
                EXPECT_NEAR(node->getPositionX(), 1000 * c.curve(frame / 60.0), 0.01) << frame;
            }
        }
        EXPECT_FALSE(ease->isDone());
        frames(1);
        EXPECT_TRUE(ease->isDone());
        EXPECT_EQ(node->getPositionX(), 1000.f);
    }
    EXPECT_EQ(EaseIn::create(nullptr, 2), nullptr);
}

TEST_F(ActionsTest, EaseAroundASequenceRunsEveryPart) {
    RefPtr<Node> node = makeNode();
    int calls = 0;
    // The curve acts on the sequence as a whole, not on its parts one by one. At frame 15 of 30 it
    // gives 2 x 0.5 x 0.5 = 0.5, which is just where the first move hands over to the second.
    auto* ease = EaseInOut::create(
        Sequence::create(MoveBy::create(0.25f, Vec2(100, 0)), CallFunc::create([&] { ++calls; }),
                         MoveBy::create(0.25f, Vec2(0, 100)), CallFunc::create([&] { ++calls; })),
        2);
    manager.addAction(ease, node, false);
    frames(15);  // half the time, half the eased progress: the first move has just ended
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(node->getPositionX(), 100.f);
    EXPECT_NEAR(node->getPositionY(), 0.f, 1e-3);
    frames(15);
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(ease->isDone());
    EXPECT_EQ(node->getPosition(), Vec2(100, 100));
}

TEST_F(ActionsTest, InstantActions) {
    RefPtr<Node> parent = makeNode();
    RefPtr<Node> node = makeNode();
    parent->addChild(node);
    Node* seen = nullptr;
    // Both parts are instant, so one update hides the node and then passes it, as the action's
    // target, to the call-back.
    manager.addAction(Sequence::create(Hide::create(), CallFuncN::create([&](Node* n) { seen = n; })), node,
                      false);
    frames(1);
    EXPECT_FALSE(node->isVisible());
    EXPECT_EQ(seen, node.get());
    manager.addAction(Sequence::create(ToggleVisibility::create(), Place::create(Vec2(7, 8))), node, false);
    frames(1);
    EXPECT_TRUE(node->isVisible());
    EXPECT_EQ(node->getPosition(), Vec2(7, 8));
    // The local RefPtr keeps the node alive once its parent has let it go, so its parent pointer
    // can still be read below.
    manager.addAction(RemoveSelf::create(), node, false);
    frames(1);
    EXPECT_EQ(node->getParent(), nullptr);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

// --- the manager ----------------------------------------------------------------------------------

TEST_F(ActionsTest, ActionsRunInTheOrderTheyWereAdded) {
    RefPtr<Node> a = makeNode(), b = makeNode();
    std::string order;
    auto note = [&](char c) { return CallFunc::create([&order, c] { order += c; }); };
    // `b` gets its first action before `a`, so both actions of `b` run first: 1 and 3, then 2 and
    // 4.
    manager.addAction(note('1'), b, false);
    manager.addAction(note('2'), a, false);
    manager.addAction(note('3'), b, false);
    manager.addAction(note('4'), a, false);
    frames(1);
    EXPECT_EQ(order, "1324");  // by target, targets in the order of their first action
}

TEST_F(ActionsTest, TagsAndRemoval) {
    RefPtr<Node> node = makeNode(), other = makeNode();
    Action* a = MoveBy::create(1, Vec2(10, 0));
    Action* b = DelayTime::create(1);
    Action* c = DelayTime::create(1);
    // Tags need not be unique, even on one node. Lookup and removal go by tag and target together,
    // so tag 8 on `other` is not found through `node`.
    a->setTag(7);
    b->setTag(7);
    c->setTag(8);
    manager.addAction(a, node, false);
    manager.addAction(b, node, false);
    manager.addAction(a, node, false);  // already running: ignored
    manager.addAction(c, other, false);
    EXPECT_EQ(manager.getNumberOfRunningActionsInTarget(node), 2u);
    EXPECT_EQ(manager.getActionByTag(7, node), a);
    EXPECT_EQ(manager.getActionByTag(8, node), nullptr);
    EXPECT_EQ(manager.getActionByTag(8, other), c);

    manager.removeActionByTag(7, node);  // the first of that tag only
    EXPECT_EQ(manager.getActionByTag(7, node), b);
    EXPECT_EQ(a->getTarget(), nullptr);  // stopped
    manager.removeAction(b);
    EXPECT_EQ(manager.getNumberOfRunningActionsInTarget(node), 0u);
    EXPECT_EQ(manager.getNumberOfRunningActionsInTarget(other), 1u);
    manager.removeAllActions();
    EXPECT_EQ(manager.getNumberOfRunningActionsInTarget(other), 0u);
    EXPECT_EQ(manager.getActionByTag(8, other), nullptr);
    // An update with nothing left must be harmless, and x staying at 0 shows that the removed move
    // did not get a step.
    manager.update(kFrame);
    EXPECT_EQ(node->getPositionX(), 0.f);
}

TEST_F(ActionsTest, RunningActionsAreRetained) {
    RefPtr<Node> node = makeNode();
    MoveBy* move = MoveBy::create(0.1f, Vec2(10, 0));
    // Taken as a baseline instead of assuming 1, since the test is only about the single reference
    // that adding the action brings.
    const unsigned before = move->getReferenceCount();
    manager.addAction(move, node, false);
    EXPECT_EQ(move->getReferenceCount(), before + 1);
    AutoreleasePool::getInstance().clear();  // the frame's end: the manager's reference is the last
    // 0.1 s is 6 frames, and with them goes the last reference, so `move` must not be used after
    // this line.
    frames(6);
    EXPECT_FLOAT_EQ(node->getPositionX(), 10.f);
    EXPECT_EQ(manager.getNumberOfRunningActionsInTarget(node), 0u);  // and it is gone
}

TEST_F(ActionsTest, PausedTargetsStandStill) {
    RefPtr<Node> paused = makeNode(), active = makeNode();
    manager.addAction(MoveBy::create(1, Vec2(60, 0)), paused, false);
    manager.addAction(MoveBy::create(1, Vec2(60, 0)), active, false);
    frames(10);
    manager.pauseTarget(paused);
    EXPECT_TRUE(manager.isTargetPaused(paused));
    EXPECT_FALSE(manager.isTargetPaused(active));
    // The `false` does not wake the target: being paused belongs to the target, and an action
    // added later takes that state over.
    manager.addAction(MoveBy::create(1, Vec2(0, 60)), paused, false);  // joins its target, paused
    frames(20);
    EXPECT_NEAR(paused->getPositionX(), 10.f, 1e-3);
    EXPECT_EQ(paused->getPositionY(), 0.f);
    EXPECT_NEAR(active->getPositionX(), 30.f, 1e-3);
    manager.resumeTarget(paused);
    // Both moves run at 1 unit a frame. x goes on from 10 to 20, with the 20 paused frames not
    // caught up, and y begins only now and reaches 10.
    frames(10);
    EXPECT_NEAR(paused->getPositionX(), 20.f, 1e-3);
    EXPECT_NEAR(paused->getPositionY(), 10.f, 1e-3);

    // A first action added paused holds its target paused.
    RefPtr<Node> late = makeNode();
    manager.addAction(MoveBy::create(1, Vec2(60, 0)), late, true);
    frames(5);
    EXPECT_TRUE(manager.isTargetPaused(late));
    EXPECT_EQ(late->getPositionX(), 0.f);
}

TEST_F(ActionsTest, ClonesRunIndependently) {
    RefPtr<Node> a = makeNode(), b = makeNode(Vec2(100, 0));
    int calls = 0;
    Sequence* original =
        Sequence::create(MoveBy::create(0.5f, Vec2(10, 0)), CallFunc::create([&] { ++calls; }));
    Sequence* copy = original->clone();
    ASSERT_NE(copy, nullptr);
    manager.addAction(original, a, false);
    frames(15);
    // The copy starts 15 frames late and on another node, so any progress or target shared with
    // the first sequence would show in the results. By frame 45 both have had their 30 frames, and
    // the call-back, which the copy carries too, has run twice.
    manager.addAction(copy, b, false);
    frames(30);
    EXPECT_FLOAT_EQ(a->getPositionX(), 10.f);
    EXPECT_FLOAT_EQ(b->getPositionX(), 110.f);
    EXPECT_EQ(calls, 2);

    // Each part is turned into its opposite: scaling by 2 becomes scaling by 0.5, and the move
    // becomes (-10, -5). From x = 10, y = 0 and scale 1 the node ends at 0, -5 and 0.5, after 0.5
    // s + 0.5 s = 60 frames.
    Sequence* back = Sequence::create(MoveBy::create(0.5f, Vec2(10, 5)), ScaleBy::create(0.5f, 2))->reverse();
    ASSERT_NE(back, nullptr);
    a->setScale(1);
    manager.addAction(back, a, false);
    frames(60);
    EXPECT_FLOAT_EQ(a->getScale(), 0.5f);
    EXPECT_FLOAT_EQ(a->getPositionX(), 0.f);
    EXPECT_FLOAT_EQ(a->getPositionY(), -5.f);
    EXPECT_EQ(Sequence::create(MoveTo::create(1, Vec2::ZERO))->reverse(),
              nullptr);  // absolute moves do not reverse
}

// --- call-backs that change what is running -------------------------------------------------------

// These use the director's action manager: node removal and cleanup stop actions there.
class ActionCallbackTest : public ::testing::Test {
protected:
    void SetUp() override { Director::reset(); }
    void TearDown() override { Director::reset(); }
    ActionManager& manager() { return Director::getInstance()->getActionManager(); }
    void frame() {
        manager().update(kFrame);
        // The first call also drops the pool's references to whatever the test has created so far.
        // From then on only a parent, the manager or a RefPtr keeps an object alive, so raw
        // pointers have to be used with that in mind.
        AutoreleasePool::getInstance().clear();  // what a frame's end does: removed nodes die here
    }
};

TEST_F(ActionCallbackTest, CallbackRemovesItsOwnTarget) {
    RefPtr<Node> root = Node::create();
    Node* node = Node::create();
    Node* bystander = Node::create();
    root->addChild(node);
    root->addChild(bystander);
    int after = 0;
    // The call-back takes away the target of the sequence that is running it. The parts after it
    // must not run, and the second action of the same node has to go as well, while the bystander
    // still gets both its frames, 2 units.
    manager().addAction(Sequence::create(CallFunc::create([node] { node->removeFromParent(); }),
                                         CallFunc::create([&] { ++after; }), MoveBy::create(1, Vec2(1, 0))),
                        node, false);
    manager().addAction(MoveBy::create(1, Vec2(1, 0)), node, false);
    manager().addAction(MoveBy::create(1, Vec2(60, 0)), bystander, false);
    frame();  // the node is destroyed at the end of this frame
    frame();
    EXPECT_EQ(after, 0);
    EXPECT_EQ(root->getChildrenCount(), 1u);
    EXPECT_NEAR(bystander->getPositionX(), 2.f, 1e-3);
}

TEST_F(ActionCallbackTest, RemoveSelfInTheMiddleOfASequence) {
    RefPtr<Node> root = Node::create();
    Node* node = Node::create();
    root->addChild(node);
    int after = 0;
    manager().addAction(
        Sequence::create(DelayTime::create(0.1f), RemoveSelf::create(), CallFunc::create([&] { ++after; })),
        node, false);
    // The removal comes in frame 6, and this endless action would go on turning a destroyed node
    // in the four frames after it if it were not stopped along with the sequence.
    manager().addAction(RepeatForever::create(RotateBy::create(0.1f, 10)), node, false);
    for (int i = 0; i < 10; ++i)
        frame();
    EXPECT_EQ(after, 0);
    EXPECT_EQ(root->getChildrenCount(), 0u);
}

TEST_F(ActionCallbackTest, CallbackStopsItsOwnActionsAndRunsNewOnes) {
    RefPtr<Node> node = Node::create();
    int after = 0;
    // Held only by the autorelease pool until the call-back hands it to the manager. That works
    // because the call-back runs in the first frame, before the pool is cleared.
    MoveBy* next = MoveBy::create(1, Vec2(60, 0));
    manager().addAction(Sequence::create(CallFunc::create([&] {
                                             node->stopAllActions();
                                             node->setPosition(0, 0);
                                             manager().addAction(next, node, false);
                                         }),
                                         CallFunc::create([&] { ++after; })),
                        node, false);
    manager().addAction(MoveBy::create(1, Vec2(0, 60)), node, false);  // stopped before it ever moved
    frame();
    EXPECT_EQ(after, 0);
    EXPECT_EQ(node->getPosition(), Vec2(0, 0));  // the new action starts next frame
    EXPECT_EQ(manager().getNumberOfRunningActionsInTarget(node), 1u);
    frame();
    EXPECT_NEAR(node->getPositionX(), 1.f, 1e-4);
    EXPECT_EQ(node->getPositionY(), 0.f);
}

TEST_F(ActionCallbackTest, ActionsRunFromACallbackStartNextFrame) {
    // Both targets already have actions, so the new ones join lists still being walked this frame.
    RefPtr<Node> self = Node::create(), other = Node::create();
    // The call-back runs while the list of `self` is being walked and before `other` has had its
    // turn. Without a rule for new actions, the move on `other` would get a step in this frame and
    // x would be 1 instead of 0.
    manager().addAction(CallFunc::create([&] {
                            manager().addAction(MoveBy::create(1, Vec2(60, 0)), self, false);
                            manager().addAction(MoveBy::create(1, Vec2(60, 0)), other, false);
                        }),
                        self, false);
    manager().addAction(DelayTime::create(1), self, false);
    manager().addAction(DelayTime::create(1), other, false);
    frame();
    EXPECT_EQ(self->getPositionX(), 0.f);
    EXPECT_EQ(other->getPositionX(), 0.f);
    frame();
    EXPECT_NEAR(self->getPositionX(), 1.f, 1e-4);
    EXPECT_NEAR(other->getPositionX(), 1.f, 1e-4);
}

TEST_F(ActionCallbackTest, CallbackRestartsItsOwnSequence) {
    RefPtr<Node> node = Node::create();
    int starts = 0, ends = 0;
    // Declared before it is assigned because the call-back refers to it. The RefPtr also keeps the
    // sequence alive between being stopped and being added again.
    RefPtr<Sequence> loop;
    loop =
        Sequence::create(CallFunc::create([&] { ++starts; }), DelayTime::create(0.05f), CallFunc::create([&] {
                             ++ends;
                             // The order matters: adding an action that is still running is
                             // ignored, so it has to be stopped first. Each run takes 3 frames and
                             // the next starts a frame later, so the runs cover frames 1-3, 4-6
                             // and 7-9, and the third does not restart.
                             node->stopAction(loop);
                             if (ends < 3) manager().addAction(loop, node, false);
                         }),
                         CallFunc::create([&] { ADD_FAILURE() << "ran past its restart"; }));
    manager().addAction(loop, node, false);
    for (int i = 0; i < 20; ++i)
        frame();
    EXPECT_EQ(starts, 3);
    EXPECT_EQ(ends, 3);
    EXPECT_EQ(manager().getNumberOfRunningActionsInTarget(node), 0u);
    loop = nullptr;  // the lambdas refer to it
}

TEST_F(ActionCallbackTest, CallbackRemovesOtherNodes) {
    RefPtr<Node> root = Node::create();
    Node* before = Node::create();
    Node* self = Node::create();
    Node* later = Node::create();
    for (Node* n : {before, self, later})
        root->addChild(n);
    // `before` ran earlier this frame, `later` comes next: both have actions queued.
    manager().addAction(RepeatForever::create(MoveBy::create(0.1f, Vec2(1, 0))), before, false);
    manager().addAction(CallFunc::create([&] {
                            before->removeFromParent();
                            later->removeFromParent();
                        }),
                        self, false);
    // 0.01 s is less than one frame, so this call-back would fire in the very first update if
    // `later` still got its turn after being removed.
    manager().addAction(Sequence::create(DelayTime::create(0.01f), CallFunc::create([] { ADD_FAILURE(); })),
                        later, false);
    manager().addAction(MoveBy::create(1, Vec2(1, 0)), later, false);
    frame();
    frame();
    EXPECT_EQ(root->getChildrenCount(), 1u);
    EXPECT_EQ(manager().getNumberOfRunningActionsInTarget(self), 0u);
}

TEST_F(ActionCallbackTest, ReleasingAnActionMayDestroyAnotherTarget) {
    // The only reference to a node sits in a call-back: when the manager lets go of the action,
    // the node's destructor removes the node's own actions from the same manager.
    auto heldOnlyByCallback = [&](Node* holder, bool withSibling) {
        // The call-back's copy of this RefPtr is the one that remains when the lambda returns, so
        // the node lives exactly as long as the action that holds it.
        RefPtr<Node> held = Node::create();
        AutoreleasePool::getInstance().clear();
        manager().addAction(CallFunc::create([held] {}), holder, false);
        // With a sibling, the holder still has an action left when the call-back is released;
        // without one, its list becomes empty at that moment. Both situations are tried.
        if (withSibling) manager().addAction(DelayTime::create(1), holder, false);
        manager().addAction(RepeatForever::create(MoveBy::create(1, Vec2(1, 0))), held, false);
        manager().addAction(DelayTime::create(1), held, false);
        AutoreleasePool::getInstance().clear();  // the manager's references are the last
    };
    RefPtr<Node> a = Node::create(), b = Node::create();
    heldOnlyByCallback(a, true);
    heldOnlyByCallback(b, true);
    // Releasing the first call-back destroys its node, whose destructor calls back into the
    // manager while this removal is still going on. The second holder makes sure there are further
    // entries to walk after that.
    manager().removeAllActions();
    EXPECT_EQ(manager().getNumberOfRunningActionsInTarget(a), 0u);

    // The same when the call-back ends during the frame.
    heldOnlyByCallback(a, false);
    heldOnlyByCallback(b, false);
    frame();
    frame();
    EXPECT_EQ(manager().getNumberOfRunningActionsInTarget(a), 0u);
    EXPECT_EQ(manager().getNumberOfRunningActionsInTarget(b), 0u);
}

TEST_F(ActionCallbackTest, NodeDestroyedWhileItsActionsRun) {
    RefPtr<Node> root = Node::create();
    Node* node = Node::create();
    root->addChild(node);
    manager().addAction(
        Sequence::create(MoveBy::create(1, Vec2(1, 0)), CallFunc::create([] { ADD_FAILURE(); })), node,
        false);
    manager().addAction(RepeatForever::create(FadeOut::create(0.5f)), node, false);
    frame();
    node->removeFromParent();  // cleanup stops its actions; the pool then destroys it
    frame();
    // Runs past the 1 s after which the call-back would have fired had the sequence survived the
    // removal.
    for (int i = 0; i < 60; ++i)
        frame();

    // Destroyed without a cleanup: the destructor stops them.
    Node* orphan = Node::create();
    // Only the pool owns the orphan, so it gets one update and is destroyed at the end of the
    // first frame. The second frame shows that no action still points to it.
    manager().addAction(MoveBy::create(1, Vec2(1, 0)), orphan, false);
    frame();
    frame();
}

// --- the node shortcuts and the director's frame --------------------------------------------------

TEST_F(ActionCallbackTest, NodesInARunningSceneRunTheirActionsEachFrame) {
    Director* director = Director::getInstance();
    Scene* scene = Scene::create();
    Node* node = Node::create();
    RefPtr<Node> idle = Node::create();
    idle->runAction(MoveTo::create(0.5f, Vec2(50, 0)));  // not running yet: paused until it enters
    scene->addChild(node);
    director->runWithScene(scene);
    director->mainLoop(nullptr);  // the scene switch
    // Entering the running scene wakes the action given to `idle` earlier. It happens before the
    // frames are counted, so both moves see the same 30 frames and end together.
    scene->addChild(idle);
    EXPECT_EQ(idle->getPositionX(), 0.f);

    EXPECT_NE(node->runAction(MoveTo::create(0.5f, Vec2(100, 0))), nullptr);
    int frame = 0;
    // The limit of 100 makes an action that does not end fail the count below instead of hanging
    // the test.
    while (node->getNumberOfRunningActions() > 0 && frame < 100) {
        director->mainLoop(nullptr);
        ++frame;
    }
    EXPECT_EQ(frame, 30);
    EXPECT_EQ(node->getPositionX(), 100.f);
    EXPECT_EQ(idle->getPositionX(), 50.f);

    node->runAction(MoveBy::create(1, Vec2(60, 0)));
    // Pausing the node holds back its actions too: ten frames pass without movement, and the first
    // frame after resuming adds 60 / 60 = 1 unit.
    node->pause();
    for (int i = 0; i < 10; ++i)
        director->mainLoop(nullptr);
    EXPECT_EQ(node->getPositionX(), 100.f);
    node->resume();
    director->mainLoop(nullptr);
    EXPECT_NEAR(node->getPositionX(), 101.f, 1e-3);

    // The node leaves the scene after 6 of the 10 frames, and the scene held the lasting reference
    // to it, so only the child count is read afterwards. The remaining child is `idle`.
    node->runAction(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create()));
    for (int i = 0; i < 10; ++i)
        director->mainLoop(nullptr);
    EXPECT_EQ(scene->getChildrenCount(), 1u);
}

}  // namespace

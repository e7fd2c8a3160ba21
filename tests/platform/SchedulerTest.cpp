#include "platform/core/Scheduler.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

using platform::Scheduler;

// The game's frame delta: 1/60 in single precision.
constexpr float kFrame = 1.0f / 60;

int target1, target2;  // addresses used as scheduler targets

void runFrames(Scheduler& s, int frames, float dt = kFrame) {
    for (int i = 0; i < frames; ++i)
        s.update(dt);
}

TEST(Scheduler, IntervalsFireAtMostOncePerFrameWithoutCatchUp) {
    struct Case {
        float interval;
        int expectedFirings;
    };
    // 600 frames of 1/60 s.
    const std::vector<Case> cases = {
        {0.0f, 600},          // every frame
        {0.001f, 600},        // shorter than a frame: still once per frame, no catch-up
        {0.015f, 600},        // the game scene's update
        {0.016666668f, 600},  // a hair above the frame time
        {0.02f, 300},         // counts from zero after firing: every second frame
        {0.05f, 200},         // every third frame
        {1.0f, 10},           // every 60 frames
    };
    for (const Case& c : cases) {
        Scheduler s;
        int firings = 0;
        s.schedule([&](float) { ++firings; }, &target1, c.interval, false, "timer");
        runFrames(s, 600);
        EXPECT_EQ(firings, c.expectedFirings) << "interval " << c.interval;
    }
}

TEST(Scheduler, TimersRunInSchedulingOrderAfterUpdatesByPriority) {
    Scheduler s;
    std::vector<std::string> calls;
    s.schedule([&](float) { calls.push_back("timer-a"); }, &target1, 0, false, "a");
    s.schedule([&](float) { calls.push_back("timer-b"); }, &target2, 0, false, "b");
    s.scheduleUpdate(&target2, 5, false, [&](float) { calls.push_back("update-5"); });
    s.scheduleUpdate(&target1, -1, false, [&](float) { calls.push_back("update-minus-1"); });
    s.update(kFrame);
    EXPECT_EQ(calls, (std::vector<std::string>{"update-minus-1", "update-5", "timer-a", "timer-b"}));
}

TEST(Scheduler, DelayAndRepeatCountFromTheDelay) {
    Scheduler s;
    std::vector<int> firedOn;
    int frame = 0;
    // Once after 0.5 s: frame 30.
    s.schedule([&](float) { firedOn.push_back(frame); }, &target1, 0, 0, 0.5f, false, "once");
    // Three times in all: after 0.1 s, then every 0.05 s.
    s.schedule([&](float) { firedOn.push_back(1000 + frame); }, &target2, 0.05f, 2, 0.1f, false, "thrice");
    for (frame = 1; frame <= 60; ++frame)
        s.update(kFrame);
    EXPECT_EQ(firedOn, (std::vector<int>{1006, 1009, 1012, 30}));
    EXPECT_FALSE(s.isScheduled("once", &target1));
    EXPECT_FALSE(s.isScheduled("thrice", &target2));
}

TEST(Scheduler, PausedTargetStandsStillWhileOthersRun) {
    Scheduler s;
    int a = 0, b = 0, updates = 0;
    s.schedule([&](float) { ++a; }, &target1, 0.05f, false, "a");
    s.scheduleUpdate(&target1, 0, false, [&](float) { ++updates; });
    s.schedule([&](float) { ++b; }, &target2, 0, false, "b");
    runFrames(s, 2);  // target1's timer is two frames into its three
    s.pauseTarget(&target1);
    runFrames(s, 30);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(b, 32);
    s.resumeTarget(&target1);
    s.update(kFrame);  // the third frame of its interval
    EXPECT_EQ(a, 1);
}

TEST(Scheduler, CallbacksMayUnscheduleAndScheduleDuringUpdate) {
    Scheduler s;
    int selfRemoving = 0, other = 0, late = 0;
    s.schedule(
        [&](float) {
            ++selfRemoving;
            s.unschedule("self", &target1);
            s.unschedule("other", &target2);  // not yet run this frame: does not run
            s.schedule([&](float) { ++late; }, &target1, 0, false, "late");
        },
        &target1, 0, false, "self");
    s.schedule([&](float) { ++other; }, &target2, 0, false, "other");
    s.update(kFrame);
    EXPECT_EQ(selfRemoving, 1);
    EXPECT_EQ(other, 0);
    EXPECT_EQ(late, 0);  // scheduled during the update: first counts in the next
    s.update(kFrame);
    EXPECT_EQ(selfRemoving, 1);
    EXPECT_EQ(late, 1);
}

TEST(Scheduler, TimeScaleSpeedsTimersUp) {
    Scheduler s;
    int firings = 0;
    s.setTimeScale(2.0f);
    s.schedule([&](float) { ++firings; }, &target1, 0.03f, false, "t");
    runFrames(s, 60);
    EXPECT_EQ(firings, 60);
}

TEST(Scheduler, FunctionsFromOtherThreadsRunOnTheNextUpdate) {
    Scheduler s;
    int ran = 0;
    std::thread worker([&] { s.performFunctionInMainThread([&] { ++ran; }); });
    worker.join();
    EXPECT_EQ(ran, 0);
    s.update(kFrame);
    EXPECT_EQ(ran, 1);
}

TEST(Scheduler, UnschedulingATargetForgetsItsPause) {
    Scheduler s;
    s.pauseTarget(&target1);
    s.unscheduleAllForTarget(&target1);
    int firings = 0;
    s.schedule([&](float) { ++firings; }, &target1, 0, false, "t");
    s.update(kFrame);
    EXPECT_EQ(firings, 1);
}

}  // namespace

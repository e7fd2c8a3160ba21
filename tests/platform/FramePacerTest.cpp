#include "platform/core/FramePacer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using platform::FramePacer;

constexpr double kInterval = 1.0 / 60;

// A fake display: `refreshes` presents `period` seconds apart (plus jitter), the pacer asked
// after each. Returns the game frames run and the most run at one refresh.
struct Played {
    long long frames = 0;
    int mostAtOnce = 0;
    int refreshesWithout = 0;
};

Played play(double period, int refreshes, double jitter = 0) {
    FramePacer pacer(kInterval);
    Played out;
    for (int i = 0; i < refreshes; ++i) {
        // Deterministic jitter that averages out: early, late, early...
        const double wobble = jitter * (i % 2 == 0 ? 1 : -1);
        const int due = pacer.advance(period + wobble);
        out.frames += due;
        out.mostAtOnce = std::max(out.mostAtOnce, due);
        out.refreshesWithout += due == 0 ? 1 : 0;
    }
    return out;
}

TEST(FramePacer, SixtyGameFramesASecondWhateverTheDisplay) {
    struct Case {
        const char* display;
        double hz;
        double jitter;  // seconds either side of each refresh
        int mostAtOnce;
    };
    const std::vector<Case> cases = {
        {"144 Hz", 144, 0, 1},
        {"60 Hz", 60, 0, 1},
        {"60 Hz with 2 ms jitter (vsync off)", 60, 0.002, 2},
        {"75 Hz", 75, 0, 1},
        {"50 Hz", 50, 0, 2},
        {"30 Hz", 30, 0, 2},
        {"vsync off, 1000 loops a second", 1000, 0.0003, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.display);
        const int seconds = 10;
        const int refreshes = static_cast<int>(std::lround(c.hz * seconds));
        const Played p = play(1.0 / c.hz, refreshes, c.jitter);
        // Within one frame of 600 after ten seconds: the game's time is the clock's.
        EXPECT_NEAR(static_cast<double>(p.frames), 60.0 * seconds, 1.0);
        EXPECT_LE(p.mostAtOnce, c.mostAtOnce);
    }
}

TEST(FramePacer, ADisplayAtTheGameRateGetsOneFrameEveryRefresh) {
    // Clock reads a few microseconds either side of the interval must not skip a frame and then
    // run two at the next refresh.
    const Played p = play(kInterval, 600, 3e-6);
    EXPECT_EQ(p.frames, 600);
    EXPECT_EQ(p.mostAtOnce, 1);
    EXPECT_EQ(p.refreshesWithout, 0);
}

TEST(FramePacer, AFastDisplayShowsTheLastFrameAgain) {
    // At 144 Hz most refreshes have no new frame: they present the last one again.
    const Played p = play(1.0 / 144, 1440);
    EXPECT_EQ(p.mostAtOnce, 1);
    EXPECT_NEAR(p.refreshesWithout, 1440 - 600, 1);
}

TEST(FramePacer, AStallRunsAFewFramesThenTheGameSlowsDown) {
    FramePacer pacer(kInterval, 4);
    EXPECT_EQ(pacer.advance(kInterval), 1);
    // A second lost (a debugger, a dragged window): four frames now, the rest dropped...
    EXPECT_EQ(pacer.advance(1.0), 4);
    // ...so the next refresh owes only its own frame, not another 56.
    EXPECT_EQ(pacer.advance(kInterval), 1);
    // Two and a half frames late: two now, the half carried to the next refresh.
    EXPECT_EQ(pacer.advance(2.5 * kInterval), 2);
    EXPECT_EQ(pacer.advance(0.5 * kInterval), 1);
}

TEST(FramePacer, TellsHowLongToSleep) {
    FramePacer pacer(kInterval);
    EXPECT_NEAR(pacer.untilNextFrame(), kInterval, 1e-12);
    EXPECT_EQ(pacer.advance(0.25 * kInterval), 0);
    EXPECT_NEAR(pacer.untilNextFrame(), 0.75 * kInterval, 1e-12);
    EXPECT_EQ(pacer.advance(0.75 * kInterval), 1);
    EXPECT_NEAR(pacer.untilNextFrame(), kInterval, 1e-9);
    // A clock that went backwards owes nothing and breaks nothing.
    EXPECT_EQ(pacer.advance(-5), 0);
    EXPECT_EQ(pacer.advance(std::nan("")), 0);
    EXPECT_NEAR(pacer.untilNextFrame(), kInterval, 1e-9);
}

}  // namespace

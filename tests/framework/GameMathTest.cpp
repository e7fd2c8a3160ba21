#include "framework/physics/GameMath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/core/Director.h"

using KORVELAB3::GameMath;
using platform::Vec2;

namespace {

// Puts the 48-bit generator in the state whose next lrand48() returns `value` (31 bits), so the
// extremes of the range can be drawn on purpose. X' = (a X + c) mod 2^48; lrand48 is X' >> 17.
void primeNextDraw(uint32_t value) {
    // Multiplier and increment of the lrand48() family; the mask cuts a value down to the
    // generator's 48 bits of state.
    constexpr uint64_t a = 0x5DEECE66DULL, c = 0xB, mask = (1ULL << 48) - 1;
    uint64_t inverse = a;  // Newton's iteration for a^-1 mod 2^64 (a is odd)
    // An odd square is 1 mod 8, so starting from a itself gives 3 correct low bits. Each pass
    // doubles them: 6, 12, 24, 48, 96. Unsigned wraparound supplies the mod 2^64.
    for (int i = 0; i < 6; ++i)
        inverse *= 2 - a * inverse;
    // The low 17 bits are free, because lrand48() shifts them out; they are left at zero.
    uint64_t next = static_cast<uint64_t>(value) << 17;
    // Solves the step equation backwards. For value 0 the subtraction wraps below zero, which is
    // harmless: 2^48 divides 2^64, so the mask still gives the right residue.
    uint64_t state = (inverse * (next - c)) & mask;
    // seed48() expects the lowest 16 bits first.
    unsigned short words[3] = {static_cast<unsigned short>(state), static_cast<unsigned short>(state >> 16),
                               static_cast<unsigned short>(state >> 32)};
    // seed48() copies the words, so the local array may go out of scope afterwards.
    seed48(words);
}

constexpr uint32_t kLargestDraw = 0x7FFFFFFF;

class GameMathTest : public ::testing::Test {
protected:
    // The fixed seed is static state; left set, it would still hold in the tests that run later.
    void TearDown() override { GameMath::clearFixedSeed(); }
};

// The boundary tests below rest on the priming, so it is checked against lrand48() itself first.
TEST_F(GameMathTest, PrimingHelperReachesTheGeneratorsExtremes) {
    primeNextDraw(kLargestDraw);
    EXPECT_EQ(lrand48(), static_cast<long>(kLargestDraw));
    primeNextDraw(0);
    EXPECT_EQ(lrand48(), 0);
}

TEST_F(GameMathTest, RandomStaysBelowMaxEvenOnTheLargestDraw) {
    // The largest draw rounds to 2^31 in single precision; unguarded it would return max itself.
    for (float max : {10.0f, 1.0f, 2.0f, 640.0f}) {
        // Primed again on each pass, because the previous draw moved the generator on.
        primeNextDraw(kLargestDraw);
        float value = GameMath::random(max);
        EXPECT_LT(value, max) << max;
        // The lower bound shows that the draw really came from the top of the range, so the guard
        // trims the result only slightly.
        EXPECT_GT(value, max * 0.9999f) << max;
    }
    primeNextDraw(0);
    EXPECT_EQ(GameMath::random(10), 0.0f);
}

TEST_F(GameMathTest, RandomRangeEndsAtTheOpenSide) {
    struct Case {
        float a, b;
        uint32_t draw;
        float expected;
    };
    // a >= 0: [a, b). a < 0: (a, b], counted down from b.
    const Case cases[] = {
        {2, 4, 0, 2},
        {-5, 5, 0, 5},
        {-3, -1, 0, -1},
        {0, 1, 0, 0},
    };
    // A zero draw exposes the closed end: 2 + 0 = 2 for a = 2, but 5 - 0 = 5 for a = -5. The last
    // row shows that a = 0 counts as not negative.
    for (const Case& c : cases) {
        primeNextDraw(c.draw);
        EXPECT_EQ(GameMath::randomRange(c.a, c.b), c.expected) << c.a << ".." << c.b;
    }
    // 2 + 1.99999988 rounds onto 4; -5 would come from 5 - 10.
    primeNextDraw(kLargestDraw);
    float upper = GameMath::randomRange(2, 4);
    EXPECT_LT(upper, 4.0f);
    EXPECT_GT(upper, 3.999f);
    primeNextDraw(kLargestDraw);
    float lower = GameMath::randomRange(-5, 5);
    EXPECT_GT(lower, -5.0f);
    EXPECT_LT(lower, -4.999f);
}

TEST_F(GameMathTest, ManyDrawsCoverTheRangeAndStayInside) {
    GameMath::setSeed(12345);
    // Both start outside [0, 10), so the first draw replaces them.
    float lowest = 100, highest = -100;
    for (int i = 0; i < 100000; ++i) {
        float r = GameMath::random(10);
        ASSERT_GE(r, 0.0f);
        ASSERT_LT(r, 10.0f);
        lowest = std::min(lowest, r);
        highest = std::max(highest, r);
        float inside = GameMath::randomRange(2, 4);
        ASSERT_GE(inside, 2.0f);
        ASSERT_LT(inside, 4.0f);
        float signedRange = GameMath::randomRange(-5, 5);
        ASSERT_GT(signedRange, -5.0f);
        ASSERT_LE(signedRange, 5.0f);
    }
    // About one draw in a thousand falls below 0.01, so some 100 of the 100000 should; the same
    // holds for the top end.
    EXPECT_LT(lowest, 0.01f);
    EXPECT_GT(highest, 9.99f);
}

TEST_F(GameMathTest, VectorRangeDrawsXFirst) {
    GameMath::setSeed(99);
    float x = GameMath::randomRange(0, 100);
    float y = GameMath::randomRange(-50, -10);
    GameMath::setSeed(99);
    // C++ leaves the evaluation order of constructor arguments open, so drawing both inside one
    // Vec2(...) call could swap x and y. The two scalar draws above fix the order expected here.
    Vec2 v = GameMath::randomRange(Vec2(0, -50), Vec2(100, -10));
    EXPECT_EQ(v.x, x);
    EXPECT_EQ(v.y, y);
}

// Takes n draws from wherever the generator stands; two calls agree only if the same state was set
// before each.
std::vector<float> draws(int n) {
    std::vector<float> out;
    for (int i = 0; i < n; ++i)
        out.push_back(GameMath::random(1000));
    return out;
}

TEST_F(GameMathTest, SameSeedSameSequence) {
    GameMath::setSeed(7);
    auto first = draws(8);
    GameMath::setSeed(7);
    EXPECT_EQ(draws(8), first);
    GameMath::setSeed(8);
    EXPECT_NE(draws(8), first);
}

TEST_F(GameMathTest, FixedSeedMakesEveryReseedRepeatable) {
    GameMath::setSeed(31);
    auto seeded = draws(8);

    GameMath::setFixedSeed(31);
    EXPECT_TRUE(GameMath::hasFixedSeed());
    // With a fixed seed, newRandomSeed() has to restart the sequence that setSeed(31) gave above.
    GameMath::newRandomSeed();
    EXPECT_EQ(draws(8), seeded);
    draws(3);  // wherever the game has got to, the next reseed starts over
    GameMath::newRandomSeed();
    EXPECT_EQ(draws(8), seeded);

    GameMath::clearFixedSeed();
    EXPECT_FALSE(GameMath::hasFixedSeed());
}

TEST_F(GameMathTest, Distance) {
    EXPECT_FLOAT_EQ(GameMath::distance(0, 0, 3, 4), 5);
    EXPECT_FLOAT_EQ(GameMath::distance(-1, -1, 2, 3), 5);
    EXPECT_FLOAT_EQ(GameMath::distance(Vec2(10, 0), Vec2(10, -7)), 7);
    EXPECT_FLOAT_EQ(GameMath::distance(b2Vec2(1, 2), b2Vec2(4, 6)), 5);
    // Squares of these overflow a float; the sum is taken in double.
    EXPECT_FLOAT_EQ(GameMath::distance(0, 0, 3e20f, 4e20f), 5e20f);
}

// Maps 0..10 onto 0..100: 5 / 10 * 100 = 50. Input above the range is held at 100, while -1 is not
// clamped and gives -10.
TEST_F(GameMathTest, RangeTransform) {
    EXPECT_FLOAT_EQ(GameMath::rangeTransform(5, 10, 100), 50);
    EXPECT_FLOAT_EQ(GameMath::rangeTransform(10, 10, 100), 100);
    EXPECT_FLOAT_EQ(GameMath::rangeTransform(12, 10, 100), 100);
    EXPECT_FLOAT_EQ(GameMath::rangeTransform(-1, 10, 100), -10);
}

TEST_F(GameMathTest, RoundsHalfAwayFromZero) {
    const std::pair<float, float> cases[] = {{2.5f, 3},
                                             {-2.5f, -3},
                                             {2.49f, 2},
                                             {-2.49f, -2},
                                             {0.5f, 1},
                                             {-0.5f, -1},
                                             {0, 0},
                                             {7, 7},
                                             {-7.6f, -8},
                                             {1e7f, 1e7f},
                                             // + 0.5 in single precision would round this up to 1.
                                             {0.49999997f, 0}};
    for (auto [in, out] : cases)
        EXPECT_EQ(GameMath::round(in), out) << in;
    EXPECT_EQ(GameMath::round(Vec2(1.5f, -1.5f)), Vec2(2, -2));
    b2Vec2 r = GameMath::round(b2Vec2(-0.4f, 3.5f));
    // Float comparison treats -0 and 0 as equal, so either sign of zero passes.
    EXPECT_EQ(r.x, 0.0f);
    EXPECT_EQ(r.y, 4.0f);
}

TEST_F(GameMathTest, FormatSecondsInTime) {
    // Fractions are cut, not rounded (59.9 gives 00:59), and whole hours drop out: 3725 s is 1 h 2
    // min 5 s and shows 02:05.
    const std::pair<float, const char*> cases[] = {
        {3725, "02:05"}, {59.9f, "00:59"}, {0, "00:00"},   {61.5f, "01:01"},
        {3599, "59:59"}, {3600, "00:00"},  {600, "10:00"},
    };
    for (auto [seconds, text] : cases)
        EXPECT_EQ(GameMath::formatSecondsInTime(seconds), text) << seconds;
}

TEST_F(GameMathTest, ScreenOffsetFollowsTheVisibleWidth) {
    auto* director = platform::Director::getInstance();
    director->getView().setFrameSize(640, 480);
    director->getView().setDesignResolutionSize(640, 480, platform::ResolutionPolicy::FIXED_HEIGHT);
    EXPECT_FLOAT_EQ(GameMath::getScreenOffSet(), 0);
    // 16:9: 853.33 points across.
    director->getView().setFrameSize(1280, 720);
    director->getView().setDesignResolutionSize(640, 480, platform::ResolutionPolicy::FIXED_HEIGHT);
    // The height stays at 480 points, so the width is 480 * 1280 / 720 = 853.33; half of the
    // surplus over 640 is 106.667.
    EXPECT_NEAR(GameMath::getScreenOffSet(), 106.667f, 0.01f);
    platform::Director::reset();
}

TEST_F(GameMathTest, RandomRangeDistanceKeepsPointsApart) {
    GameMath::setSeed(5);
    auto points = GameMath::randomRangeDistance(Vec2(0, 0), Vec2(200, 100), 15, 25);
    ASSERT_EQ(points.size(), 26u) << "the first point and 25 more";
    for (size_t i = 0; i < points.size(); ++i) {
        EXPECT_GE(points[i].x, 0);
        EXPECT_LT(points[i].x, 200);
        EXPECT_GE(points[i].y, 0);
        EXPECT_LT(points[i].y, 100);
        for (size_t j = i + 1; j < points.size(); ++j) {
            EXPECT_GE(GameMath::distance(points[i], points[j]), 15) << i << " " << j;
        }
    }
}

TEST_F(GameMathTest, RandomRangeDistanceAlwaysGivesOnePointAndGivesUp) {
    GameMath::setSeed(5);
    EXPECT_EQ(GameMath::randomRangeDistance(Vec2(0, 0), Vec2(10, 10), 1, 0).size(), 1u);
    EXPECT_EQ(GameMath::randomRangeDistance(Vec2(0, 0), Vec2(10, 10), 1, -4).size(), 1u);
    EXPECT_EQ(GameMath::randomRangeDistance(Vec2(0, 0), Vec2(10, 10), 1, 1).size(), 2u);
    // No two points of a 10 x 10 square are 100 apart: without the bound this never returns.
    auto points = GameMath::randomRangeDistance(Vec2(0, 0), Vec2(10, 10), 100, 5);
    EXPECT_EQ(points.size(), 1u);
    // A square that fits a few but not all: fewer points, each still spaced.
    GameMath::setSeed(6);
    points = GameMath::randomRangeDistance(Vec2(0, 0), Vec2(10, 10), 9, 50);
    EXPECT_GE(points.size(), 2u);
    EXPECT_LT(points.size(), 51u);
    for (size_t i = 0; i < points.size(); ++i) {
        for (size_t j = i + 1; j < points.size(); ++j)
            EXPECT_GE(GameMath::distance(points[i], points[j]), 9);
    }
}

}  // namespace

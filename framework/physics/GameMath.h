#pragma once

#include <string>
#include <vector>

#include <box2d/box2d.h>

#include "platform/base/Types.h"

namespace KORVELAB3 {

// Small numeric helpers shared by the game. Random numbers come from the process-wide 48-bit
// generator (lrand48), so one seed fixes every draw of a run.
class GameMath {
public:
    // Draws randomRangeDistance makes before it settles for fewer points than asked.
    static constexpr int MAX_RANGE_DISTANCE_DRAWS = 10000;

    GameMath() = delete;

    static float distance(float x1, float y1, float x2, float y2);
    static float distance(platform::Vec2 a, platform::Vec2 b);
    static float distance(b2Vec2 a, b2Vec2 b);

    // Uniform in [0, max) (in (max, 0] for a negative max).
    static float random(float max);

    // Seeds from the clock, or with the fixed seed when one is installed (--seed N), so that a
    // replayed run draws the same numbers.
    static void newRandomSeed();
    static void setFixedSeed(int seed);
    static void clearFixedSeed();
    static bool hasFixedSeed();
    static void setSeed(int seed);

    // value scaled so that `limit` maps to `target`; anything at or above the limit gives target.
    static float rangeTransform(float value, float limit, float target);

    // For a >= 0: uniform in [a, b). For a < 0: uniform in (a, b].
    static float randomRange(float a, float b);
    // Each axis on its own; x is drawn first.
    static platform::Vec2 randomRange(platform::Vec2 min, platform::Vec2 max);

    // How far the visible area reaches beyond the 640-point design width on each side.
    static float getScreenOffSet();

    // Half away from zero.
    static float round(float value);
    static platform::Vec2 round(platform::Vec2 value);
    static b2Vec2 round(b2Vec2 value);

    // "MM:SS" of the minutes within the hour and the seconds within the minute.
    static std::string formatSecondsInTime(float seconds);

    // One point in the rectangle and up to `count` more, each at least minDistance from the others.
    // Gives up after MAX_RANGE_DISTANCE_DRAWS draws and returns what it found.
    static std::vector<platform::Vec2> randomRangeDistance(platform::Vec2 min, platform::Vec2 max,
                                                           float minDistance, int count);
};

}  // namespace KORVELAB3

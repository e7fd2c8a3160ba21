#include "framework/physics/GameMath.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>

#include "platform/core/Director.h"

namespace KORVELAB3 {

namespace {
std::optional<int> g_fixedSeed;

// lrand48 gives [0, 2^31).
constexpr float kRandomSpan = 2147483648.0f;
}  // namespace

float GameMath::distance(float x1, float y1, float x2, float y2) {
    // Widened to double before subtracting and squaring, so large coordinates neither overflow nor
    // lose small differences.
    double dx = std::fabs(static_cast<double>(x1) - x2);
    double dy = std::fabs(static_cast<double>(y1) - y2);
    return static_cast<float>(std::sqrt(dy * dy + dx * dx));
}

float GameMath::distance(platform::Vec2 a, platform::Vec2 b) {
    return distance(a.x, a.y, b.x, b.y);
}

float GameMath::distance(b2Vec2 a, b2Vec2 b) {
    return distance(a.x, a.y, b.x, b.y);
}

float GameMath::random(float max) {
    // For max 10 a draw of 2^30 gives 5. A max of zero makes the divisor infinite and the result
    // 0.
    float value = static_cast<float>(lrand48()) / (kRandomSpan / max);
    // The top few draws round up to 2^31 in single precision and would land on max itself.
    if (max > 0 && value >= max) value = std::nextafter(max, 0.0f);
    if (max < 0 && value <= max) value = std::nextafter(max, 0.0f);
    return value;
}

void GameMath::newRandomSeed() {
    if (g_fixedSeed) {
        setSeed(*g_fixedSeed);
    } else {
        srand48(static_cast<long>(std::time(nullptr)));
    }
}

void GameMath::setFixedSeed(int seed) {
    g_fixedSeed = seed;
}

void GameMath::clearFixedSeed() {
    g_fixedSeed.reset();
}

bool GameMath::hasFixedSeed() {
    return g_fixedSeed.has_value();
}

void GameMath::setSeed(int seed) {
    srand48(seed);
}

float GameMath::rangeTransform(float value, float limit, float target) {
    if (value >= limit) return target;
    return value * target / limit;
}

float GameMath::randomRange(float a, float b) {
    if (a >= 0) {
        float value = a + random(b - a);
        // Adding a can round a draw just below the width up onto b.
        if (b > a && value >= b) value = std::nextafter(b, a);
        return value;
    }
    // For a = -2 and b = 3 the width is 5; subtracting a draw from [0, 5) leaves b reachable and a
    // excluded.
    float value = b - random(b + std::fabs(a));
    if (b > a && value <= a) value = std::nextafter(a, b);
    return value;
}

platform::Vec2 GameMath::randomRange(platform::Vec2 min, platform::Vec2 max) {
    float x = randomRange(min.x, max.x);
    float y = randomRange(min.y, max.y);
    return {x, y};
}

float GameMath::getScreenOffSet() {
    return platform::Director::getInstance()->getVisibleSize().width * 0.5f - 320.0f;
}

float GameMath::round(float value) {
    double x = value;
    // 2.5 gives 3 and -2.5 gives -3. In double, 0.49999997 plus 0.5 stays below 1 and rounds to 0;
    // a float sum could reach 1.
    return static_cast<float>(x < 0 ? std::ceil(x - 0.5) : std::floor(x + 0.5));
}

platform::Vec2 GameMath::round(platform::Vec2 value) {
    return {round(value.x), round(value.y)};
}

b2Vec2 GameMath::round(b2Vec2 value) {
    return {round(value.x), round(value.y)};
}

std::string GameMath::formatSecondsInTime(float seconds) {
    double s = seconds;
    // Keeps the int conversions defined for a clock that never started or ran away.
    if (!std::isfinite(s)) s = 0;
    s = std::fmax(std::fmin(s, 2e9), -2e9);
    // 3725 seconds splits into 1 hour, 2 minutes and 5 seconds and prints as 02:05; the hours are
    // only needed to take them out of the minutes.
    int hours = static_cast<int>(std::floor(s / 3600));
    int minutes = static_cast<int>(std::floor((s - hours * 3600.0) / 60));
    int secs = static_cast<int>(std::floor(static_cast<int>(s) % 60));
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d", minutes, secs);
    return text;
}

std::vector<platform::Vec2> GameMath::randomRangeDistance(platform::Vec2 min, platform::Vec2 max,
                                                          float minDistance, int count) {
    std::vector<platform::Vec2> points;
    points.push_back(randomRange(min, max));
    if (count <= 0) return points;
    // The first point and `count` more.
    const size_t wanted = static_cast<size_t>(count) + 1;
    for (int draws = 0; points.size() < wanted && draws < MAX_RANGE_DISTANCE_DRAWS; ++draws) {
        platform::Vec2 candidate = randomRange(min, max);
        bool tooClose = false;
        for (const platform::Vec2& p : points) {
            if (distance(candidate, p) < minDistance) {
                tooClose = true;
                break;
            }
        }
        if (!tooClose) points.push_back(candidate);
    }
    return points;
}

}  // namespace KORVELAB3

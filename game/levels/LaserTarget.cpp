/*
 * Runs the timetable as countdowns that update works through in turn, one step per call. The tests
 * against exactly 0 hold because the constructor passes all three times through wholeFrames.
 */
#include "game/levels/LaserTarget.h"

#include <cmath>

namespace ZENTOVALE {

LaserTarget::LaserTarget(platform::Vec2 targetPosition, float initialDelay, float timeOn, float timeOff)
    : targetPosition(targetPosition),
      initialDelay(wholeFrames(initialDelay)),
      timeOn(wholeFrames(timeOn)),
      timeOff(wholeFrames(timeOff)),
      delayLeft(this->initialDelay),
      onLeft(this->timeOn),
      offLeft(this->timeOff) {
    scheduleUpdate();
}

float LaserTarget::wholeFrames(float frames) {
    if (!(frames > 0.0f)) return 0.0f;  // negative and not-a-number alike
    if (frames >= MAX_FRAMES) return MAX_FRAMES;
    return std::round(frames);
}

void LaserTarget::update(float /*dt*/) {
    if (delayLeft != 0.0f) {
        delayLeft -= 1.0f;
    } else if (onLeft > 0.0f) {
        onLeft -= 1.0f;
        if (onLeft == 0.0f) onLaser = false;
    } else if (offLeft > 0.0f) {
        offLeft -= 1.0f;
        if (offLeft == 0.0f) onLaser = true;
    } else {
        // The laser is already on during this reload, so with timeOn 2 and timeOff 1 later on
        // periods last three frames.
        onLeft = timeOn;
        offLeft = timeOff;
    }
}

}  // namespace ZENTOVALE

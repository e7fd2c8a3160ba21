#pragma once

#include "platform/base/Types.h"
#include "platform/scene/Node.h"

namespace ZENTOVALE {

// One beam's end point and timetable. After its initial delay the beam is on for timeOn frames,
// off for timeOff frames, and the cycle starts again after one frame of reloading. timeOn 0: it
// never goes off; timeOff 0: it goes off after the first on period for good.
//
// The timetable counts displayed frames (one per update while its scene runs and the game is not
// paused); the beam's wall reads it.
class LaserTarget : public platform::Node {
public:
    // Float counts stay exact up to here; longer times are as good as never anyway.
    static constexpr float MAX_FRAMES = 16777216.0f;

    // Position in points; the three times in frames. Times that are not whole frames would never
    // count down to exactly 0 and would freeze the timetable, so they are rounded to whole frames;
    // negative or not-a-number times are 0.
    LaserTarget(platform::Vec2 targetPosition, float initialDelay, float timeOn, float timeOff);

    static float wholeFrames(float frames);

    // One frame of the timetable (the elapsed time is ignored).
    void update(float dt) override;

    // Whether the initial delay is over.
    bool initLaser() const { return delayLeft == 0.0f; }
    // Whether the timetable says on.
    bool checkOnLaser() const { return onLaser; }

    platform::Vec2 getTargetPosition() const { return targetPosition; }
    float getInitialDelay() const { return initialDelay; }
    float getTimeOn() const { return timeOn; }
    float getTimeOff() const { return timeOff; }
    float getDelayLeft() const { return delayLeft; }
    float getOnLeft() const { return onLeft; }
    float getOffLeft() const { return offLeft; }

private:
    platform::Vec2 targetPosition;
    bool onLaser = true;
    float initialDelay;
    float timeOn;
    float timeOff;
    float delayLeft;
    float onLeft;
    float offLeft;
};

}  // namespace ZENTOVALE

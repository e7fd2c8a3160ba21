#include "tools/bot/Shot.h"

#include <algorithm>
#include <cmath>

namespace zvbot {

using platform::InputEvent;
using platform::Vec2;

const char* reelName(Reel reel) {
    switch (reel) {
        case Reel::RUB:
            return "rub";
        case Reel::AUTO:
            return "auto";
        case Reel::AUTO_EARLY:
            return "auto-early";
    }
    return "?";
}

std::string describe(const Shot& shot) {
    return "astronaut " + std::to_string(shot.target + 1) + ", wait " + std::to_string(shot.wait) +
           ", offset " + std::to_string(shot.angleOffset) + " deg, pull " +
           std::to_string(static_cast<int>(shot.pull)) + ", reel " + reelName(shot.reel);
}

InputEvent touchEvent(InputEvent::Kind kind, unsigned long long frame, Vec2 where) {
    InputEvent event;
    event.kind = kind;
    event.frame = frame;
    event.position = where;
    return event;
}

int degreesTowards(Vec2 from, Vec2 to) {
    const double deg = std::atan2(to.y - from.y, to.x - from.x) * 180.0 / M_PI;
    return static_cast<int>(std::lround(deg));
}

unsigned long long pullEvents(std::vector<InputEvent>& out, unsigned long long frame, Vec2 hook, int angleDeg,
                              float pull) {
    // The hook flies away from the finger, as from a slingshot.
    const double rad = angleDeg * M_PI / 180.0;
    const Vec2 back(static_cast<float>(-std::cos(rad)), static_cast<float>(-std::sin(rad)));
    out.push_back(touchEvent(InputEvent::Kind::TOUCH_DOWN, frame, hook));
    float moved = 0;
    Vec2 finger = hook;
    while (moved < pull) {
        moved = std::min(moved + FINGER_STEP, pull);
        finger = hook + back * moved;
        out.push_back(touchEvent(InputEvent::Kind::TOUCH_MOVE, ++frame, finger));
    }
    out.push_back(touchEvent(InputEvent::Kind::TOUCH_UP, frame, finger));
    return frame;
}

unsigned long long doubleTapEvents(std::vector<InputEvent>& out, unsigned long long frame, Vec2 where) {
    out.push_back(touchEvent(InputEvent::Kind::TOUCH_DOWN, frame, where));
    out.push_back(touchEvent(InputEvent::Kind::TOUCH_UP, frame + 1, where));
    const unsigned long long second = frame + 1 + RELEASE_GAP;
    out.push_back(touchEvent(InputEvent::Kind::TOUCH_DOWN, second, where));
    out.push_back(touchEvent(InputEvent::Kind::TOUCH_UP, second + 1, where));
    return second + 1;
}

}  // namespace zvbot

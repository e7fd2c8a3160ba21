#pragma once

#include <string>
#include <vector>

#include "platform/base/Types.h"
#include "platform/formats/InputScript.h"

namespace zvbot {

// A person's limits, which every script the bot writes keeps.
constexpr float FINGER_STEP = 25.0f;  // points a frame, at most
constexpr int RELEASE_GAP = 12;       // frames between letting go and touching again, at least
// Frames after the release within which the hook must grip someone, or the shot missed.
constexpr int GRIP_WINDOW = 150;

// How the rope comes back: a rubbing finger once the hook grips, a double tap once it grips (the
// automatic reel), or a double tap as early as the finger may touch again, while the hook flies.
enum class Reel { RUB, AUTO, AUTO_EARLY };

// One candidate for rescuing one astronaut from a docked hook.
struct Shot {
    int target = 0;       // index among the astronauts still in play
    int wait = 0;         // frames from the moment the hook is ready to the touch
    int angleOffset = 0;  // whole degrees beside the straight line to the target
    float pull = 128.0f;  // points of pull: 128 is full strength
    Reel reel = Reel::AUTO;
};

std::string describe(const Shot& shot);
const char* reelName(Reel reel);

// The events of a pull from the hook at `hook` towards `angleDeg` (the direction the hook flies),
// starting with the touch at `frame`; returns the frame of the release.
unsigned long long pullEvents(std::vector<platform::InputEvent>& out, unsigned long long frame,
                              platform::Vec2 hook, int angleDeg, float pull);
// Two taps at `where`, the second as soon as the finger may touch again; returns the last release.
unsigned long long doubleTapEvents(std::vector<platform::InputEvent>& out, unsigned long long frame,
                                   platform::Vec2 where);
platform::InputEvent touchEvent(platform::InputEvent::Kind kind, unsigned long long frame,
                                platform::Vec2 where);
// The whole degree from `from` towards `to`.
int degreesTowards(platform::Vec2 from, platform::Vec2 to);

}  // namespace zvbot

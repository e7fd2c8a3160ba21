#pragma once

#include <string>
#include <vector>

#include "platform/formats/InputScript.h"
#include "tools/bot/Shot.h"

namespace zvbot {

class Simulation;

// What one shot came to.
struct StageOutcome {
    bool rescued = false;  // one more astronaut saved, nobody lost, and the hook back (or the level won)
    bool won = false;
    std::string why;                 // when not rescued
    unsigned long long end = 0;      // the frame at which the rescue was seen
    unsigned long long lastUp = 0;   // the last release
    unsigned long long savedAt = 0;  // the frame the last astronaut was saved (the clock stops)
    unsigned long long frames = 0;   // frames simulated to find this out
    std::vector<platform::InputEvent> events;
};

// Plays one shot from a docked hook, deciding the reel's timing from what the hook does, as a
// player watching the screen would. `ready` is the first frame the finger may touch.
StageOutcome playShot(Simulation& sim, const Shot& shot, unsigned long long ready, platform::Vec2 tapPoint);

// Whether play reaches `saved` rescued astronauts (all of them when `mustWin`) with the hook back,
// without a loss, by frame `deadline`; the events are already scheduled.
bool reaches(Simulation& sim, int saved, bool mustWin, unsigned long long deadline);

std::string encode(const StageOutcome& outcome);
bool decode(const std::string& text, StageOutcome& outcome);

}  // namespace zvbot

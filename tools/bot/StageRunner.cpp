#include "tools/bot/StageRunner.h"

#include <algorithm>
#include <sstream>

#include "tools/bot/Simulation.h"

namespace zvbot {

using platform::InputEvent;
using platform::Vec2;

namespace {

// Longest a shot may take from the touch to the rescue.
constexpr int SHOT_LIMIT = 1800;

StageOutcome failed(StageOutcome outcome, const std::string& why) {
    outcome.rescued = false;
    outcome.why = why;
    return outcome;
}

}  // namespace

StageOutcome playShot(Simulation& sim, const Shot& shot, unsigned long long ready, Vec2 tapPoint) {
    StageOutcome out;
    auto schedule = [&](std::vector<InputEvent> events) {
        sim.schedule(events);
        out.events.insert(out.events.end(), events.begin(), events.end());
    };
    while (sim.nextFrame() < ready + static_cast<unsigned long long>(shot.wait)) {
        sim.frame();
        if (sim.snapshot().lost) return failed(out, "lost while waiting");
    }
    const Simulation::Snapshot start = sim.snapshot();
    if (!start.playing || !start.docked || !start.touchEnabled) return failed(out, "hook not ready");
    const std::vector<Vec2> targets = sim.astronautPositions();
    if (shot.target >= static_cast<int>(targets.size())) return failed(out, "no such astronaut");

    std::vector<InputEvent> pull;
    const int angle = degreesTowards(start.hook, targets[shot.target]) + shot.angleOffset;
    const unsigned long long release = pullEvents(pull, sim.nextFrame(), start.hook, angle, shot.pull);
    schedule(pull);
    out.lastUp = release;
    if (shot.reel == Reel::AUTO_EARLY) {
        std::vector<InputEvent> taps;
        out.lastUp = doubleTapEvents(taps, release + RELEASE_GAP, tapPoint);
        schedule(taps);
    }

    // Fly until the hook grips someone.
    for (;;) {
        sim.frame();
        const Simulation::Snapshot s = sim.snapshot();
        if (s.lost) return failed(out, "lost in flight");
        if (s.saved > start.saved) break;
        if (sim.nextFrame() > release && sim.anyHooked()) break;
        if (sim.nextFrame() > release && s.docked) return failed(out, "missed");
        if (sim.nextFrame() > release + GRIP_WINDOW) return failed(out, "missed");
    }

    // Reel in.
    const unsigned long long reelFrom = std::max(sim.nextFrame(), out.lastUp + RELEASE_GAP);
    bool rubbing = false;
    if (shot.reel == Reel::AUTO) {
        std::vector<InputEvent> taps;
        out.lastUp = doubleTapEvents(taps, reelFrom, tapPoint);
        schedule(taps);
    } else if (shot.reel == Reel::RUB) {
        schedule({touchEvent(InputEvent::Kind::TOUCH_DOWN, reelFrom, tapPoint)});
        rubbing = true;
    }
    int strokes = 0;
    while (sim.nextFrame() <= release + SHOT_LIMIT) {
        const Simulation::Snapshot s = sim.snapshot();
        if (s.lost) return failed(out, "lost while reeling");
        // The last rescue is done when the level is cleared; the clock stopped at the save.
        if (s.saved == s.total && !out.savedAt) out.savedAt = sim.nextFrame();
        const bool done = s.saved == s.total ? s.won : s.saved > start.saved && s.docked;
        if (rubbing && sim.nextFrame() > reelFrom) {
            const Vec2 finger = tapPoint + Vec2(++strokes % 2 ? FINGER_STEP : 0.0f, 0.0f);
            if (done || s.docked) {
                schedule({touchEvent(InputEvent::Kind::TOUCH_UP, sim.nextFrame(), finger)});
                out.lastUp = sim.nextFrame();
                rubbing = false;
            } else {
                schedule({touchEvent(InputEvent::Kind::TOUCH_MOVE, sim.nextFrame(), finger)});
            }
        }
        if (done && !rubbing && sim.nextFrame() > out.lastUp) {
            out.rescued = true;
            out.won = s.won;
            out.end = sim.nextFrame();
            return out;
        }
        // The hook came back empty.
        if (s.docked && !rubbing && sim.nextFrame() > out.lastUp + 120 && s.saved == start.saved)
            return failed(out, "came back empty");
        sim.frame();
    }
    return failed(out, "too slow");
}

bool reaches(Simulation& sim, int saved, bool mustWin, unsigned long long deadline) {
    while (sim.nextFrame() <= deadline) {
        sim.frame();
        const Simulation::Snapshot s = sim.snapshot();
        if (s.lost) return false;
        if (s.won) return true;
        if (!mustWin && s.saved >= saved && s.docked) return true;
    }
    return false;
}

std::string encode(const StageOutcome& outcome) {
    std::ostringstream out;
    out << (outcome.rescued ? "ok" : "fail") << ' ' << (outcome.won ? 1 : 0) << ' ' << outcome.end << ' '
        << outcome.lastUp << ' ' << outcome.frames << ' ' << outcome.savedAt << '\n';
    if (!outcome.rescued) out << "# " << outcome.why << '\n';
    for (const InputEvent& event : outcome.events)
        out << platform::formatInputEvent(event) << '\n';
    return out.str();
}

bool decode(const std::string& text, StageOutcome& outcome) {
    std::istringstream in(text);
    std::string status;
    int won = 0;
    if (!(in >> status >> won >> outcome.end >> outcome.lastUp >> outcome.frames >> outcome.savedAt))
        return false;
    outcome.rescued = status == "ok";
    outcome.won = won != 0;
    std::string rest((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!outcome.rescued) {
        const size_t hash = rest.find("# ");
        if (hash != std::string::npos) outcome.why = rest.substr(hash + 2, rest.find('\n', hash) - hash - 2);
    }
    platform::InputScript script;
    std::string error;
    if (!script.parse(rest, "result", error)) return false;
    outcome.events = script.events;
    return true;
}

}  // namespace zvbot

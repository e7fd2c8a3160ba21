#include "platform/actions/Action.h"

#include <algorithm>

namespace platform {

void Action::startWithTarget(Node* target) {
    _target = target;
    ++_runId;
}

void Action::stop() {
    _target = nullptr;
    ++_runId;
}

void FiniteTimeAction::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _elapsed = 0;
    _done = false;
}

double FiniteTimeAction::stepWithLeftover(double dt) {
    if (_done) return dt;
    _elapsed += std::max(0.0, dt);
    const bool finished = _elapsed >= double(_duration) - TIME_EPSILON;
    // The last update shows exactly the end state, whatever the rounding of the elapsed time.
    const float progress = finished ? 1.0f : float(_elapsed / double(_duration));
    if (finished) _done = true;
    update(progress);
    return finished ? std::max(0.0, _elapsed - double(_duration)) : 0.0;
}

}  // namespace platform

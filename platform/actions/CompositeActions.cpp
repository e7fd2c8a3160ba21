/*
 * Runs other actions in a row, side by side or repeated, by giving a part the frame's time and
 * passing on what it leaves unused. Time arrives as seconds through stepWithLeftover() or as eased
 * progress through update(), which turns progress into the seconds still missing since _elapsed;
 * in all but RepeatForever both lead into advance(). startWithTarget() has to come first, because
 * parts started later get the stored target. A part may stop or restart its composite from inside
 * its own step, so the loops compare getRunId() after such a call and leave at once when it
 * changed.
 */
#include "platform/actions/CompositeActions.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {

namespace {

// Dropping nulls here lets the other methods use each part without a check.
std::vector<RefPtr<FiniteTimeAction>> retainAll(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<RefPtr<FiniteTimeAction>> kept;
    for (FiniteTimeAction* action : actions) {
        if (action) kept.emplace_back(action);
    }
    return kept;
}

// Clones of every part, or nothing if one of them cannot be cloned.
template <class Op>
bool mapAll(const std::vector<RefPtr<FiniteTimeAction>>& actions, std::vector<FiniteTimeAction*>& out,
            Op op) {
    for (const auto& action : actions) {
        FiniteTimeAction* copy = op(action.get());
        // On failure `out` still holds the copies made so far, so callers give up the whole list.
        if (!copy) return false;
        out.push_back(copy);
    }
    return true;
}

// The time an ease asks a composite action to move to: at the end, a hair beyond the parts' sum,
// so that every part's end test passes whatever the rounding.
double goalTime(float t, double span) {
    if (t >= 1) return span + FiniteTimeAction::TIME_EPSILON;
    // With a span of 2, t = 0.25 gives 0.5 seconds; a negative t counts as 0.
    return std::max(0.0, double(t)) * span;
}

}  // namespace

// Sequence

namespace {

// An empty list gives 0, and a part of infinite duration makes the sum infinite, which update()
// then refuses to scale.
double sumOfDurations(const std::vector<RefPtr<FiniteTimeAction>>& actions) {
    double sum = 0;
    for (const auto& action : actions)
        sum += action->getDuration();
    return sum;
}

double longestDuration(const std::vector<RefPtr<FiniteTimeAction>>& actions) {
    double longest = 0;
    for (const auto& action : actions)
        longest = std::max(longest, double(action->getDuration()));
    return longest;
}

}  // namespace

// The base takes the span rounded to float; update() works with the double kept in _span.
ActionGroup::ActionGroup(std::vector<RefPtr<FiniteTimeAction>> actions, double span)
    : FiniteTimeAction(float(span)), _actions(std::move(actions)), _span(span) {}

void ActionGroup::update(float t) {
    // An infinite span cannot be scaled by progress: 0 times infinity is not a number.
    if (_done || !_target || !std::isfinite(_span)) return;
    // Only the missing time is run: with a span of 2 and 0.5 already elapsed, t = 0.5 asks for 1.0
    // and gives a dt of 0.5. Progress that stands still or goes back gives no step. At t = 1 the
    // epsilon leaves a positive dt even for a span of 0, so a group of instant parts still runs.
    const double dt = goalTime(t, _span) - _elapsed;
    if (dt <= 0) return;
    // Booked before the parts run, so that nothing is written to _elapsed after a part has
    // restarted the group.
    _elapsed += dt;
    advance(dt);
}

// The list is copied to the base rather than moved: the two arguments are evaluated in no fixed
// order, so a move could empty it before it is summed.
Sequence::Sequence(std::vector<RefPtr<FiniteTimeAction>> actions)
    : ActionGroup(actions, sumOfDurations(actions)) {}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return autoreleased(new Sequence(retainAll(actions)));
}

void Sequence::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _current = 0;
    _currentRunning = false;
    // The first part starts now, as a single action would: "to" actions read their start here.
    if (!_actions.empty()) {
        _actions[0]->startWithTarget(target);
        _currentRunning = true;
    }
}

void Sequence::stop() {
    // Only the current part can be running: earlier ones were stopped as they ended, later ones
    // have not started. The flag is cleared first, so a nested stop() does not stop the part
    // twice.
    if (_currentRunning && _current < _actions.size()) {
        _currentRunning = false;
        _actions[_current]->stop();
    }
    FiniteTimeAction::stop();
}

double Sequence::stepWithLeftover(double dt) {
    // A finished sequence uses no time, so the caller gets all of it back for whatever comes next.
    if (_done) return dt;
    dt = std::max(0.0, dt);
    _elapsed += dt;
    return advance(dt);
}

// Feeds the time left by one part to the next. With parts of 0.3 and 0.5 seconds and a dt of 0.4,
// the first ends with 0.1 over, the second takes that 0.1 and is still running, so 0 is returned.
double Sequence::advance(double dt) {
    const unsigned run = getRunId();
    double remaining = dt;
    while (_current < _actions.size()) {
        FiniteTimeAction* part = _actions[_current].get();
        if (!_currentRunning) {
            part->startWithTarget(_target);
            _currentRunning = true;
        }
        remaining = part->stepWithLeftover(remaining);
        // After a stop or restart, _current and _currentRunning no longer belong to this call and
        // must not be changed here.
        if (getRunId() != run) return 0;  // stopped or restarted from inside the part
        if (!part->isDone()) return 0;
        _currentRunning = false;
        part->stop();
        if (getRunId() != run) return 0;
        // Moves on only after the check above; otherwise a restarted sequence would skip its first
        // part.
        ++_current;
    }
    // Reached when the last part has ended, or at once for an empty sequence, which hands back the
    // whole dt.
    _done = true;
    return remaining;
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    if (!mapAll(_actions, copies, [](FiniteTimeAction* a) { return a->clone(); })) return nullptr;
    return create(copies);
}

Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    if (!mapAll(_actions, reversed, [](FiniteTimeAction* a) { return a->reverse(); })) return nullptr;
    // The order is turned round as well: A then B becomes B reversed, then A reversed, so the last
    // change is undone first.
    std::reverse(reversed.begin(), reversed.end());
    return create(reversed);
}

// Spawn

Spawn::Spawn(std::vector<RefPtr<FiniteTimeAction>> actions)
    : ActionGroup(actions, longestDuration(actions)) {}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    return autoreleased(new Spawn(retainAll(actions)));
}

void Spawn::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    const unsigned run = getRunId();
    for (const auto& action : _actions) {
        action->startWithTarget(target);
        // If starting a part stopped or restarted the spawn, the remaining parts are not started
        // from this call.
        if (getRunId() != run) return;
    }
}

void Spawn::stop() {
    // Parts that ended were stopped then; a part that never started has no target.
    for (const auto& action : _actions) {
        if (!action->isDone() && action->getTarget()) action->stop();
    }
    FiniteTimeAction::stop();
}

double Spawn::stepWithLeftover(double dt) {
    if (_done) return dt;
    dt = std::max(0.0, dt);
    _elapsed += dt;
    return advance(dt);
}

// Each unfinished part gets the same full dt. With parts of 0.2 and 0.3 seconds and a dt of 0.5,
// they leave 0.3 and 0.2 over, and the spawn returns the smaller, 0.2. An empty spawn returns dt
// untouched.
double Spawn::advance(double dt) {
    const unsigned run = getRunId();
    bool allDone = true;
    // The spawn ends with the part that ends last, which is the one with the least time left over.
    double leftover = dt;
    for (size_t i = 0; i < _actions.size(); ++i) {
        FiniteTimeAction* part = _actions[i].get();
        // A part that ended in an earlier step was stopped then and has no say in this step's
        // leftover.
        if (part->isDone()) continue;
        const double partLeftover = part->stepWithLeftover(dt);
        if (getRunId() != run) return 0;
        if (part->isDone()) {
            part->stop();
            if (getRunId() != run) return 0;
            leftover = std::min(leftover, partLeftover);
        } else {
            allDone = false;
        }
    }
    // A part still running has used the whole dt, so nothing is left for a following action.
    if (!allDone) return 0;
    _done = true;
    return leftover;
}

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> copies;
    if (!mapAll(_actions, copies, [](FiniteTimeAction* a) { return a->clone(); })) return nullptr;
    return create(copies);
}

// Repeat

Repeat::Repeat(FiniteTimeAction* action, unsigned times)
    : FiniteTimeAction(0), _inner(action), _times(times) {
    // Reads the action without a check, so it must not be null; create() sees to that. An infinite
    // action makes the span infinite, or not a number when `times` is 0, and update() then does
    // nothing.
    _span = double(action->getDuration()) * times;
    _duration = float(_span);
}

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    if (!action) return nullptr;
    return autoreleased(new Repeat(action, times));
}

void Repeat::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _count = 0;
    _innerRunning = false;
    // With 0 times the inner action is never started, and the first advance() ends the repeat.
    if (_times > 0) {
        _inner->startWithTarget(target);
        _innerRunning = true;
    }
}

void Repeat::stop() {
    if (_innerRunning) {
        _innerRunning = false;
        _inner->stop();
    }
    FiniteTimeAction::stop();
}

double Repeat::stepWithLeftover(double dt) {
    if (_done) return dt;
    dt = std::max(0.0, dt);
    _elapsed += dt;
    return advance(dt);
}

// Runs as many rounds as dt allows. With an inner action of 0.2 seconds, 3 times and a dt of 0.5,
// two rounds end and the third gets the remaining 0.1. An instant inner action runs through all
// its rounds in one call; _times bounds the loop.
double Repeat::advance(double dt) {
    if (_count >= _times) {
        _done = true;
        return dt;
    }
    const unsigned run = getRunId();
    FiniteTimeAction* inner = _inner.get();
    double remaining = dt;
    for (;;) {
        if (!_innerRunning) {
            // Each round is a fresh start, so a relative action such as MoveBy continues from
            // where the last round left the target.
            inner->startWithTarget(_target);
            _innerRunning = true;
        }
        remaining = inner->stepWithLeftover(remaining);
        if (getRunId() != run) return 0;
        if (!inner->isDone()) return 0;
        _innerRunning = false;
        inner->stop();
        if (getRunId() != run) return 0;
        // Counted only once the inner action has been stopped and the run is still the same one.
        if (++_count >= _times) break;
    }
    _done = true;
    return remaining;
}

void Repeat::update(float t) {
    if (_done || !_target || !std::isfinite(_span)) return;
    // The span covers all rounds: 3 rounds of 2 seconds at t = 0.5 mean 3 seconds, the middle of
    // the second round.
    const double dt = goalTime(t, _span) - _elapsed;
    if (dt <= 0) return;
    _elapsed += dt;
    advance(dt);
}

Repeat* Repeat::clone() const {
    FiniteTimeAction* copy = _inner->clone();
    return copy ? create(copy, _times) : nullptr;
}

// Reversing the inner action is enough, since the rounds are all alike and their order does not
// matter.
Repeat* Repeat::reverse() const {
    FiniteTimeAction* reversed = _inner->reverse();
    return reversed ? create(reversed, _times) : nullptr;
}

// RepeatForever

RepeatForever::RepeatForever(FiniteTimeAction* action)
    : FiniteTimeAction(std::numeric_limits<float>::infinity()), _inner(action) {}

RepeatForever* RepeatForever::create(FiniteTimeAction* action) {
    if (!action) return nullptr;
    return autoreleased(new RepeatForever(action));
}

void RepeatForever::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _inner->startWithTarget(target);
    _innerRunning = true;
}

void RepeatForever::stop() {
    if (_innerRunning) {
        _innerRunning = false;
        _inner->stop();
    }
    FiniteTimeAction::stop();
}

double RepeatForever::stepWithLeftover(double dt) {
    // An infinite dt would never be used up by the rounds below and the loop would not end, so it
    // counts as 0, as do negative values and NaN.
    if (!std::isfinite(dt) || dt < 0) dt = 0;
    _elapsed += dt;
    const unsigned run = getRunId();
    FiniteTimeAction* inner = _inner.get();
    // Without a duration of its own, the inner action would repeat without end within one frame.
    const bool oncePerFrame = inner->getDuration() <= TIME_EPSILON;
    double remaining = dt;
    for (;;) {
        if (!_innerRunning) {
            inner->startWithTarget(_target);
            _innerRunning = true;
        }
        // The leftover goes into the next round: an inner action of 0.25 seconds and a dt of 0.6
        // give two full rounds and 0.1 of a third.
        remaining = inner->stepWithLeftover(remaining);
        if (getRunId() != run) return 0;
        if (!inner->isDone()) return 0;
        _innerRunning = false;
        inner->stop();
        // Returning with _innerRunning false makes the next call start a new round. Every exit
        // returns 0, so no time gets past this action.
        if (getRunId() != run || oncePerFrame) return 0;
    }
}

RepeatForever* RepeatForever::clone() const {
    FiniteTimeAction* copy = _inner->clone();
    return copy ? create(copy) : nullptr;
}

RepeatForever* RepeatForever::reverse() const {
    FiniteTimeAction* reversed = _inner->reverse();
    return reversed ? create(reversed) : nullptr;
}

}  // namespace platform

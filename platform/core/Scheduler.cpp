/*
 * Runs per-frame updates and interval timers for targets identified by pointer, plus functions
 * queued by other threads. update drives it all: queued functions first, then updates by ascending
 * priority, then timers in the order they were added. Removal only marks an entry; it is erased at
 * once when idle, or at the end of a running update, so call-backs may unschedule freely. Only the
 * queue of functions is locked, so everything else belongs to the thread that calls update.
 */
#include "platform/core/Scheduler.h"

#include <algorithm>

namespace platform {

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

Scheduler::Timer* Scheduler::findTimer(const std::string& key, void* target) const {
    for (const auto& timer : _timers) {
        // Marked timers are skipped, so a key can be scheduled afresh while its old timer still
        // waits to be erased.
        if (!timer->removed && timer->target == target && timer->key == key) return timer.get();
    }
    return nullptr;
}

void Scheduler::adoptPausedState(void* target, bool paused) {
    // A target's first timer or update decides whether it starts paused.
    if (hasAnything(target)) return;
    if (paused) {
        _pausedTargets.insert(target);
    } else {
        _pausedTargets.erase(target);
    }
}

bool Scheduler::hasAnything(void* target) const {
    for (const auto& timer : _timers) {
        if (!timer->removed && timer->target == target) return true;
    }
    for (const auto& entry : _updates) {
        if (!entry->removed && entry->target == target) return true;
    }
    return false;
}

void Scheduler::schedule(SchedulerCallback callback, void* target, float interval, unsigned repeat,
                         float delay, bool paused, const std::string& key) {
    if (Timer* existing = findTimer(key, target)) {
        // For a key already in use only the interval changes; the old callback, repeat count,
        // delay and elapsed time stay, and the new ones are ignored.
        existing->interval = interval;
        return;
    }
    adoptPausedState(target, paused);
    auto timer = std::make_unique<Timer>();
    timer->target = target;
    timer->key = key;
    timer->callback = std::move(callback);
    timer->interval = std::max(0.0f, interval);
    timer->delay = std::max(0.0f, delay);
    timer->repeat = repeat;
    _timers.push_back(std::move(timer));
}

void Scheduler::unschedule(const std::string& key, void* target) {
    if (Timer* timer = findTimer(key, target)) timer->removed = true;
    if (!_updating) purgeRemoved();
}

bool Scheduler::isScheduled(const std::string& key, void* target) const {
    return findTimer(key, target) != nullptr;
}

void Scheduler::scheduleUpdate(void* target, int priority, bool paused, SchedulerCallback callback) {
    for (const auto& entry : _updates) {
        if (!entry->removed && entry->target == target) {
            // Only the callback is replaced; the entry keeps its old priority and place in the
            // order.
            entry->callback = std::move(callback);
            return;
        }
    }
    adoptPausedState(target, paused);
    auto entry = std::make_unique<UpdateEntry>();
    entry->target = target;
    entry->priority = priority;
    entry->callback = std::move(callback);
    // upper_bound puts a new entry after those of equal priority: with priorities -1, 0, 0, 5, a
    // new 0 goes in just before the 5. This needs _updates to stay sorted.
    auto at = std::upper_bound(_updates.begin(), _updates.end(), priority,
                               [](int p, const std::unique_ptr<UpdateEntry>& e) { return p < e->priority; });
    _updates.insert(at, std::move(entry));
}

void Scheduler::unscheduleUpdate(void* target) {
    for (const auto& entry : _updates) {
        if (entry->target == target) entry->removed = true;
    }
    if (!_updating) purgeRemoved();
}

void Scheduler::unscheduleAllForTarget(void* target) {
    for (const auto& timer : _timers) {
        if (timer->target == target) timer->removed = true;
    }
    for (const auto& entry : _updates) {
        if (entry->target == target) entry->removed = true;
    }
    // The pause flag goes too, so the set does not keep the pointer of a target that may be about
    // to be destroyed.
    _pausedTargets.erase(target);
    if (!_updating) purgeRemoved();
}

void Scheduler::unscheduleAll() {
    for (const auto& timer : _timers)
        timer->removed = true;
    for (const auto& entry : _updates)
        entry->removed = true;
    _pausedTargets.clear();
    if (!_updating) purgeRemoved();
}

void Scheduler::pauseTarget(void* target) {
    _pausedTargets.insert(target);
}
void Scheduler::resumeTarget(void* target) {
    _pausedTargets.erase(target);
}
bool Scheduler::isTargetPaused(void* target) const {
    return _pausedTargets.count(target) != 0;
}

void Scheduler::performFunctionInMainThread(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(_mainThreadMutex);
    _mainThreadFunctions.push_back(std::move(fn));
}

void Scheduler::fire(Timer& timer) {
    // Time past the due point is dropped, not carried over: with interval 1 and 2.5 elapsed, the
    // timer fires once and counts from 0 again.
    timer.elapsed = 0;
    ++timer.timesFired;
    // repeat counts the firings after the first: 0 fires once and 2 fires three times. Marking
    // comes before the call, so the callback can already schedule the same key as a new timer.
    if (timer.repeat != REPEAT_FOREVER && timer.timesFired > timer.repeat) timer.removed = true;
    // Copied: the call-back may unschedule (and so release) itself or schedule others.
    SchedulerCallback callback = timer.callback;
    // The callback receives the nominal interval, not the time that really passed.
    callback(static_cast<float>(timer.interval));
}

void Scheduler::runFunctionsFromOtherThreads() {
    std::vector<std::function<void()>> functions;
    {
        std::lock_guard<std::mutex> lock(_mainThreadMutex);
        // Swapped out so the lock is not held during the calls. A function may therefore queue
        // another without deadlock; that one runs in the next update.
        functions.swap(_mainThreadFunctions);
    }
    for (auto& fn : functions)
        fn();
}

void Scheduler::update(float dt) {
    runFunctionsFromOtherThreads();

    if (_timeScale != 1.0f) dt *= _timeScale;
    // From here until the reset below, removals only set marks, which keeps the entries and
    // indices used by both loops valid.
    _updating = true;

    // Entries added during this update wait for the next one.
    const size_t updateCount = _updates.size();
    for (size_t i = 0; i < updateCount && i < _updates.size(); ++i) {
        UpdateEntry& entry = *_updates[i];
        // Checked just before each call, so a callback that removes or pauses a later target stops
        // it within this same update.
        if (entry.removed || isTargetPaused(entry.target)) continue;
        SchedulerCallback callback = entry.callback;
        callback(dt);
    }

    // New timers are appended, so those added by callbacks in the loop below lie past this count
    // and start with the next update.
    const size_t timerCount = _timers.size();
    for (size_t i = 0; i < timerCount; ++i) {
        Timer& timer = *_timers[i];
        if (timer.removed || isTargetPaused(timer.target)) continue;
        timer.elapsed += dt;
        // A delay replaces the interval for the first firing only. With delay 3, interval 1 and
        // steps of 0.5, the timer fires on the sixth update and then on every second one.
        const double due = (timer.timesFired == 0 && timer.delay > 0) ? timer.delay : timer.interval;
        if (timer.elapsed + INTERVAL_TOLERANCE >= due) fire(timer);
    }

    _updating = false;
    purgeRemoved();
}

// remove_if keeps the survivors in order, so _updates remains sorted by priority. Must not run
// while update is looping, since it destroys entries and shifts indices.
void Scheduler::purgeRemoved() {
    _timers.erase(std::remove_if(_timers.begin(), _timers.end(), [](const auto& t) { return t->removed; }),
                  _timers.end());
    _updates.erase(std::remove_if(_updates.begin(), _updates.end(), [](const auto& e) { return e->removed; }),
                   _updates.end());
}

}  // namespace platform

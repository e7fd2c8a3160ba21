#pragma once

#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_set>
#include <vector>

namespace platform {

using SchedulerCallback = std::function<void(float)>;

// Per-target timers and per-frame updates. Targets are opaque pointers (usually nodes).
//
// Frame rules the game depends on: a timer fires at most once per update, when its interval has
// elapsed since it last fired, and then counts from zero again (no catch-up). An interval within
// a hair of the frame time still fires every frame. Timers run in the order they were scheduled;
// one scheduled during an update first counts in the next.
class Scheduler {
public:
    static constexpr unsigned REPEAT_FOREVER = std::numeric_limits<unsigned>::max();
    // Intervals longer than the elapsed time by less than this still fire.
    static constexpr double INTERVAL_TOLERANCE = 1e-5;

    Scheduler();
    ~Scheduler();

    // Fires `callback` `repeat` + 1 times (REPEAT_FOREVER: until unscheduled): first after
    // `delay` seconds (or after one interval when delay is 0), then every `interval` seconds
    // (0: every update). Scheduling a key the target already has only changes its interval.
    // `paused` applies to a target that has nothing scheduled yet.
    void schedule(SchedulerCallback callback, void* target, float interval, unsigned repeat, float delay,
                  bool paused, const std::string& key);
    void schedule(SchedulerCallback callback, void* target, float interval, bool paused,
                  const std::string& key) {
        schedule(std::move(callback), target, interval, REPEAT_FOREVER, 0, paused, key);
    }
    void unschedule(const std::string& key, void* target);
    bool isScheduled(const std::string& key, void* target) const;

    // Per-frame update, before all timers; lower priority values run first.
    void scheduleUpdate(void* target, int priority, bool paused, SchedulerCallback callback);
    void unscheduleUpdate(void* target);

    // Also forgets the target's paused state.
    void unscheduleAllForTarget(void* target);
    void unscheduleAll();

    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(void* target) const;

    // Scales every delta, actions included (they run as an update of the scheduler).
    void setTimeScale(float scale) { _timeScale = scale; }
    float getTimeScale() const { return _timeScale; }

    // Queues a function for the main thread; it runs at the start of the next update.
    // The only call that may come from another thread.
    void performFunctionInMainThread(std::function<void()> fn);
    // Runs what other threads queued; update() starts with this.
    void runFunctionsFromOtherThreads();

    void update(float dt);

private:
    struct Timer {
        void* target = nullptr;
        std::string key;
        SchedulerCallback callback;
        double interval = 0;
        double delay = 0;
        double elapsed = 0;
        unsigned repeat = REPEAT_FOREVER;
        unsigned timesFired = 0;
        bool removed = false;
    };
    struct UpdateEntry {
        void* target = nullptr;
        int priority = 0;
        SchedulerCallback callback;
        bool removed = false;
    };

    bool hasAnything(void* target) const;
    void adoptPausedState(void* target, bool paused);
    Timer* findTimer(const std::string& key, void* target) const;
    void fire(Timer& timer);
    void purgeRemoved();

    std::vector<std::unique_ptr<Timer>> _timers;         // in scheduling order
    std::vector<std::unique_ptr<UpdateEntry>> _updates;  // by priority, then scheduling order
    std::unordered_set<void*> _pausedTargets;
    float _timeScale = 1.0f;
    bool _updating = false;

    std::mutex _mainThreadMutex;
    std::vector<std::function<void()>> _mainThreadFunctions;
};

}  // namespace platform

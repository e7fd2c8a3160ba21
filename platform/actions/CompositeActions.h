#pragma once

#include <cstddef>
#include <type_traits>
#include <vector>

#include "platform/actions/Action.h"

namespace platform {

// Actions made of other actions, which they retain. Time runs through them exactly: what one part
// leaves over at its end goes on to the next part in the same frame, so several short parts (and
// any number of instant ones) may finish within one frame.
//
// Eases drive these through update(t) as well; that moves them forward to time t x duration
// (eased progress only ever goes forward).

// The parts and their span, shared by Sequence and Spawn.
class ActionGroup : public FiniteTimeAction {
public:
    // Moves to time t x duration: what eases drive.
    void update(float t) override;
    size_t getActionCount() const { return _actions.size(); }

protected:
    ActionGroup(std::vector<RefPtr<FiniteTimeAction>> actions, double span);
    // Runs the parts for dt seconds; returns the time left over past the group's end.
    virtual double advance(double dt) = 0;

    std::vector<RefPtr<FiniteTimeAction>> _actions;
    double _span = 0;  // in double, so that the parts' times add up exactly
};

// Runs actions one after the other. An empty sequence ends at once.
class Sequence : public ActionGroup {
public:
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);  // null entries are skipped
    template <class... Actions,
              class = std::enable_if_t<(std::is_convertible_v<Actions, FiniteTimeAction*> && ...)>>
    static Sequence* create(Actions... actions) {
        return create(std::vector<FiniteTimeAction*>{static_cast<FiniteTimeAction*>(actions)...});
    }

    void startWithTarget(Node* target) override;
    void stop() override;
    double stepWithLeftover(double dt) override;
    Sequence* clone() const override;
    Sequence* reverse() const override;  // null when a part has no reverse

protected:
    explicit Sequence(std::vector<RefPtr<FiniteTimeAction>> actions);
    double advance(double dt) override;

    size_t _current = 0;
    bool _currentRunning = false;
};

// Runs actions side by side; it ends with the longest one. Each part stops as it ends.
class Spawn : public ActionGroup {
public:
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);  // null entries are skipped
    template <class... Actions,
              class = std::enable_if_t<(std::is_convertible_v<Actions, FiniteTimeAction*> && ...)>>
    static Spawn* create(Actions... actions) {
        return create(std::vector<FiniteTimeAction*>{static_cast<FiniteTimeAction*>(actions)...});
    }

    void startWithTarget(Node* target) override;
    void stop() override;
    double stepWithLeftover(double dt) override;
    Spawn* clone() const override;

protected:
    explicit Spawn(std::vector<RefPtr<FiniteTimeAction>> actions);
    double advance(double dt) override;
};

// Runs an action `times` times in a row (0: ends at once). Null for a null action.
class Repeat : public FiniteTimeAction {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);

    void startWithTarget(Node* target) override;
    void stop() override;
    double stepWithLeftover(double dt) override;
    void update(float t) override;
    Repeat* clone() const override;
    Repeat* reverse() const override;

    FiniteTimeAction* getInnerAction() const { return _inner.get(); }
    unsigned getTimes() const { return _times; }

protected:
    Repeat(FiniteTimeAction* action, unsigned times);
    double advance(double dt);

    RefPtr<FiniteTimeAction> _inner;
    unsigned _times;
    unsigned _count = 0;
    double _span = 0;
    bool _innerRunning = false;
};

// Runs an action again and again; never ends (its duration is infinite, so a sequence never gets
// past it). An inner action of no duration runs once a frame. Null for a null action.
class RepeatForever : public FiniteTimeAction {
public:
    static RepeatForever* create(FiniteTimeAction* action);

    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override { return false; }
    double stepWithLeftover(double dt) override;
    void update(float) override {}  // driven by time only
    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;

    FiniteTimeAction* getInnerAction() const { return _inner.get(); }

protected:
    explicit RepeatForever(FiniteTimeAction* action);

    RefPtr<FiniteTimeAction> _inner;
    bool _innerRunning = false;
};

}  // namespace platform

#pragma once

#include "platform/base/Ref.h"

namespace platform {

class Node;

// Something that changes a node over time. The action manager owns running actions and steps
// them once a frame with the frame's delta.
//
// An action may be stopped (and its target destroyed) from inside its own step, by a call-back
// it runs; after stop() the target is null, and composite actions notice it before they go on.
class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    virtual void startWithTarget(Node* target);
    virtual void stop();  // called once, when the action ends or is removed
    virtual bool isDone() const = 0;
    // Advances by dt seconds.
    virtual void step(float dt) = 0;

    // A fresh, unstarted copy (autoreleased), or null for an action that cannot be copied.
    virtual Action* clone() const { return nullptr; }
    // The action played backwards (autoreleased), or null when it has no meaningful reverse.
    virtual Action* reverse() const { return nullptr; }

    Node* getTarget() const { return _target; }
    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }

protected:
    Action() = default;
    // Changes whenever the action starts or stops. A composite action compares it before and
    // after stepping a part, to notice that a call-back stopped or restarted it meanwhile.
    unsigned getRunId() const { return _runId; }

    Node* _target = nullptr;  // not retained: the node's removal stops its actions
    int _tag = INVALID_TAG;

private:
    unsigned _runId = 0;
};

// An action with a duration. update(t) receives the progress in 0..1.
//
// Timing is exact to the frame: elapsed time is kept in double precision, the first step already
// applies its dt (one frame of a 1-s move shows progress 1/60), and stepWithLeftover() returns the
// time that ran past the end so that a sequence or a repeat hands it to what comes next.
class FiniteTimeAction : public Action {
public:
    // An action whose elapsed time is within this of its duration has ended, so that 30 frames
    // of 1/60 s end a 0.5-s action whatever the rounding of the frame time.
    static constexpr double TIME_EPSILON = 1e-6;

    float getDuration() const { return _duration; }
    void startWithTarget(Node* target) override;
    bool isDone() const override { return _done; }
    void step(float dt) override { stepWithLeftover(dt); }
    // Runs `dt` seconds and returns the part of it beyond the action's end (0 while it still runs).
    virtual double stepWithLeftover(double dt);
    // Shows the state at progress t (0..1). Eases call this directly on the action they wrap.
    virtual void update(float progress) = 0;
    double getElapsed() const { return _elapsed; }

    FiniteTimeAction* clone() const override { return nullptr; }
    FiniteTimeAction* reverse() const override { return nullptr; }

protected:
    explicit FiniteTimeAction(float duration) : _duration(duration > 0 ? duration : 0) {}
    float _duration = 0;
    double _elapsed = 0;
    bool _done = false;
};

}  // namespace platform

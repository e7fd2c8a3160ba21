#pragma once

#include "platform/actions/Action.h"

namespace platform {

// Reshapes the progress of another action (which it retains) with a power curve of a rate:
// in = t^r, out = t^(1/r), in-out = (2t)^r / 2 for t < 1/2, 1 - (2 - 2t)^r / 2 after.
// A rate of 2 is quadratic; a rate that is not positive counts as 1 (no easing).
// create() returns null for a null action.
class EaseRateAction : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    FiniteTimeAction* getInnerAction() const { return _inner.get(); }
    float getRate() const { return _rate; }
    // The eased progress of t in 0..1; 0 and 1 map onto themselves.
    virtual double ease(double t) const = 0;

protected:
    EaseRateAction(FiniteTimeAction* action, float rate);
    RefPtr<FiniteTimeAction> _inner;
    float _rate;
};

class EaseIn : public EaseRateAction {
public:
    static EaseIn* create(FiniteTimeAction* action, float rate);
    double ease(double t) const override;
    EaseIn* clone() const override;

protected:
    using EaseRateAction::EaseRateAction;
};

class EaseOut : public EaseRateAction {
public:
    static EaseOut* create(FiniteTimeAction* action, float rate);
    double ease(double t) const override;
    EaseOut* clone() const override;

protected:
    using EaseRateAction::EaseRateAction;
};

class EaseInOut : public EaseRateAction {
public:
    static EaseInOut* create(FiniteTimeAction* action, float rate);
    double ease(double t) const override;
    EaseInOut* clone() const override;

protected:
    using EaseRateAction::EaseRateAction;
};

}  // namespace platform

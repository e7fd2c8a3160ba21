/*
 * Bends the progress of an inner action: update() takes linear progress, sends it through the
 * subclass's ease() and drives the inner action's update() with the result. Start and stop are
 * forwarded, so both run on the same target.
 */
#include "platform/actions/EaseActions.h"

#include <algorithm>
#include <cmath>

namespace platform {

// The action must not be null, which the create() functions check. A NaN rate also fails the test
// and counts as 1.
EaseRateAction::EaseRateAction(FiniteTimeAction* action, float rate)
    : FiniteTimeAction(action->getDuration()), _inner(action), _rate(rate > 0 ? rate : 1) {}

void EaseRateAction::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _inner->startWithTarget(target);
}

void EaseRateAction::stop() {
    _inner->stop();
    FiniteTimeAction::stop();
}

void EaseRateAction::update(float t) {
    const double clamped = std::clamp(double(t), 0.0, 1.0);
    // The end is passed as exactly 1, because composite actions finish only on t >= 1 and a
    // rounded curve value could fall just short.
    _inner->update(clamped >= 1 ? 1.0f : float(ease(clamped)));
}

EaseIn* EaseIn::create(FiniteTimeAction* action, float rate) {
    return action ? autoreleased(new EaseIn(action, rate)) : nullptr;
}
double EaseIn::ease(double t) const {
    // Slow at first: with a rate of 2, t = 0.5 gives 0.25.
    return std::pow(t, double(_rate));
}
EaseIn* EaseIn::clone() const {
    FiniteTimeAction* inner = _inner->clone();
    return inner ? create(inner, _rate) : nullptr;
}

EaseOut* EaseOut::create(FiniteTimeAction* action, float rate) {
    return action ? autoreleased(new EaseOut(action, rate)) : nullptr;
}
double EaseOut::ease(double t) const {
    // Fast at first: with a rate of 2, t = 0.25 gives 0.5. The constructor keeps the rate above 0,
    // so the division holds.
    return std::pow(t, 1.0 / double(_rate));
}
EaseOut* EaseOut::clone() const {
    FiniteTimeAction* inner = _inner->clone();
    return inner ? create(inner, _rate) : nullptr;
}

EaseInOut* EaseInOut::create(FiniteTimeAction* action, float rate) {
    return action ? autoreleased(new EaseInOut(action, rate)) : nullptr;
}
double EaseInOut::ease(double t) const {
    const double r = _rate;
    // With a rate of 2, t = 0.25 gives 0.125 and t = 0.75 gives 0.875; the halves meet at 0.5.
    if (t < 0.5) return 0.5 * std::pow(2 * t, r);
    return 1 - 0.5 * std::pow(2 - 2 * t, r);
}
EaseInOut* EaseInOut::clone() const {
    FiniteTimeAction* inner = _inner->clone();
    return inner ? create(inner, _rate) : nullptr;
}

}  // namespace platform

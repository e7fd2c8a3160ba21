/*
 * Changes a node's position, opacity, scale or rotation according to progress t. startWithTarget()
 * records the start value and update() works out the new value from start and end rather than
 * adding to the last one, so rounding errors do not pile up. MoveBy also tracks the position it
 * last wrote, to notice changes made by others. clone() and reverse() pass only the configured
 * values to create(), so a copy reads its own start.
 */
#include "platform/actions/IntervalActions.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Node.h"

namespace platform {

namespace {

// Exactly `from` at 0 and exactly `to` at 1.
float lerp(float from, float to, float t) {
    // Weighting both ends hits them exactly, whereas from + (to - from) * t could miss `to` by a
    // rounding error. From 10 to 20 at t = 0.25 this gives 12.5.
    return float(double(from) * (1.0 - t) + double(to) * t);
}

}  // namespace

// MoveTo

MoveTo* MoveTo::create(float duration, Vec2 position) {
    return autoreleased(new MoveTo(duration, position));
}

void MoveTo::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    if (target) _startPosition = target->getPosition();
}

void MoveTo::update(float t) {
    if (!_target) return;
    _target->setPosition(
        Vec2(lerp(_startPosition.x, _endPosition.x, t), lerp(_startPosition.y, _endPosition.y, t)));
}

MoveTo* MoveTo::clone() const {
    return create(_duration, _endPosition);
}

// MoveBy

MoveBy* MoveBy::create(float duration, Vec2 delta) {
    return autoreleased(new MoveBy(duration, delta));
}

void MoveBy::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    if (target) _startPosition = _previousPosition = target->getPosition();
}

void MoveBy::update(float t) {
    if (!_target) return;
    const Vec2 current = _target->getPosition();
    // Shifts the start by whatever others moved the node since the last step. With a start of 0
    // and a delta of 10, the step at t = 0.5 writes 5; if a drag then puts the node at 8, the
    // start becomes 3 and the move ends at 13.
    _startPosition += current - _previousPosition;
    const Vec2 next(float(_startPosition.x + double(_delta.x) * t),
                    float(_startPosition.y + double(_delta.y) * t));
    _target->setPosition(next);
    // Must be the value just written, or the next step would take this action's own movement for
    // an outside change.
    _previousPosition = next;
}

MoveBy* MoveBy::clone() const {
    return create(_duration, _delta);
}
MoveBy* MoveBy::reverse() const {
    return create(_duration, -_delta);
}

// FadeTo, FadeIn, FadeOut

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    return autoreleased(new FadeTo(duration, opacity));
}

void FadeTo::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    if (target) _fromOpacity = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!_target) return;
    const long value = std::lround(lerp(_fromOpacity, _toOpacity, t));
    // Progress outside 0..1 could leave the byte range, and the cast would wrap round. Halves
    // round up: 0 to 255 at t = 0.5 gives 128.
    _target->setOpacity(uint8_t(std::clamp(value, 0L, 255L)));
}

FadeTo* FadeTo::clone() const {
    return create(_duration, _toOpacity);
}

FadeIn* FadeIn::create(float duration) {
    return autoreleased(new FadeIn(duration));
}
FadeIn* FadeIn::clone() const {
    return create(_duration);
}
FadeTo* FadeIn::reverse() const {
    // Fades to 0, not back to the opacity the fade-in began with.
    return FadeOut::create(_duration);
}

FadeOut* FadeOut::create(float duration) {
    return autoreleased(new FadeOut(duration));
}
FadeOut* FadeOut::clone() const {
    return create(_duration);
}
FadeTo* FadeOut::reverse() const {
    return FadeIn::create(_duration);
}

// ScaleTo, ScaleBy

ScaleTo* ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}
ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return autoreleased(new ScaleTo(duration, scaleX, scaleY));
}

void ScaleTo::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    if (!target) return;
    _startScaleX = target->getScaleX();
    _startScaleY = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (!_target) return;
    _target->setScaleX(lerp(_startScaleX, _endScaleX, t));
    _target->setScaleY(lerp(_startScaleY, _endScaleY, t));
}

ScaleTo* ScaleTo::clone() const {
    return create(_duration, _endScaleX, _endScaleY);
}

ScaleBy* ScaleBy::create(float duration, float scale) {
    return create(duration, scale, scale);
}
ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
    return autoreleased(new ScaleBy(duration, scaleX, scaleY));
}

void ScaleBy::startWithTarget(Node* target) {
    // The base reads the current scale first, as the end is computed from it. Each start
    // multiplies anew: scale 2 with factor 1.5 ends at 3, and a second run ends at 4.5.
    ScaleTo::startWithTarget(target);
    _endScaleX = _startScaleX * _factorX;
    _endScaleY = _startScaleY * _factorY;
}

ScaleBy* ScaleBy::clone() const {
    // Passes the factors, since _endScaleX and _endScaleY are overwritten at each start.
    return create(_duration, _factorX, _factorY);
}
ScaleBy* ScaleBy::reverse() const {
    // A zero factor has no inverse; it stays zero rather than becoming infinite.
    auto inverse = [](float f) { return f != 0 ? 1 / f : 0.f; };
    // A factor of 4 becomes 0.25, which brings the scale back to where it was.
    return create(_duration, inverse(_factorX), inverse(_factorY));
}

// RotateTo, RotateBy

RotateTo* RotateTo::create(float duration, float degrees) {
    return autoreleased(new RotateTo(duration, degrees));
}

void RotateTo::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    if (!target) return;
    _startAngle = target->getRotation();
    // fmod keeps the sign and stays within a turn, so one correction is enough. From 350 to 10 the
    // difference is -340, which becomes 20, and the node ends at 370. A difference of exactly -180
    // becomes 180.
    double diff = std::fmod(double(_toAngle) - _startAngle, 360.0);
    if (diff > 180) diff -= 360;
    if (diff <= -180) diff += 360;
    _diffAngle = float(diff);
}

void RotateTo::update(float t) {
    if (_target) _target->setRotation(float(_startAngle + double(_diffAngle) * t));
}

RotateTo* RotateTo::clone() const {
    return create(_duration, _toAngle);
}

RotateBy* RotateBy::create(float duration, float degrees) {
    return autoreleased(new RotateBy(duration, degrees));
}

void RotateBy::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    if (target) _startAngle = target->getRotation();
}

void RotateBy::update(float t) {
    // The angle is not reduced, so 720 makes two full turns. Rotation changes made by others
    // meanwhile are overwritten.
    if (_target) _target->setRotation(float(_startAngle + double(_angle) * t));
}

RotateBy* RotateBy::clone() const {
    return create(_duration, _angle);
}
RotateBy* RotateBy::reverse() const {
    return create(_duration, -_angle);
}

// DelayTime

DelayTime* DelayTime::create(float duration) {
    return autoreleased(new DelayTime(duration));
}
DelayTime* DelayTime::clone() const {
    return create(_duration);
}
DelayTime* DelayTime::reverse() const {
    // Waiting is the same in both directions, so a reversed sequence keeps its pauses.
    return create(_duration);
}

}  // namespace platform

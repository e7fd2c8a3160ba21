#pragma once

#include <cstdint>

#include "platform/actions/Action.h"
#include "platform/base/Types.h"

namespace platform {

// The interval actions that change one property of their target: position, opacity, scale and
// rotation. "To" actions read the start value when they start; "By" actions are relative.
// Each ends exactly on its end value.

// Moves the target's position to a point.
class MoveTo : public FiniteTimeAction {
public:
    static MoveTo* create(float duration, Vec2 position);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveTo* clone() const override;

protected:
    MoveTo(float duration, Vec2 position) : FiniteTimeAction(duration), _endPosition(position) {}
    Vec2 _startPosition;
    Vec2 _endPosition;
};

// Moves the target by an offset. Moves of the same target add up: a change made to the position
// meanwhile (another MoveBy, a drag) is kept rather than overwritten.
class MoveBy : public FiniteTimeAction {
public:
    static MoveBy* create(float duration, Vec2 delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveBy* clone() const override;
    MoveBy* reverse() const override;

protected:
    MoveBy(float duration, Vec2 delta) : FiniteTimeAction(duration), _delta(delta) {}
    Vec2 _delta;
    Vec2 _startPosition;
    Vec2 _previousPosition;
};

// Changes the target's opacity (Node::setOpacity) to a value.
class FadeTo : public FiniteTimeAction {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    FadeTo* clone() const override;

protected:
    FadeTo(float duration, uint8_t opacity) : FiniteTimeAction(duration), _toOpacity(opacity) {}
    uint8_t _fromOpacity = 0;
    uint8_t _toOpacity;
};

// From the current opacity to 255.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    FadeIn* clone() const override;
    FadeTo* reverse() const override;  // a fade-out

protected:
    explicit FadeIn(float duration) : FadeTo(duration, 255) {}
};

// From the current opacity to 0.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    FadeOut* clone() const override;
    FadeTo* reverse() const override;  // a fade-in

protected:
    explicit FadeOut(float duration) : FadeTo(duration, 0) {}
};

// Scales the target to a scale (both axes, or each its own).
class ScaleTo : public FiniteTimeAction {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ScaleTo* clone() const override;

protected:
    ScaleTo(float duration, float scaleX, float scaleY)
        : FiniteTimeAction(duration), _endScaleX(scaleX), _endScaleY(scaleY) {}
    float _startScaleX = 1, _startScaleY = 1;
    float _endScaleX, _endScaleY;
};

// Multiplies the target's scale by a factor (both axes, or each its own).
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float scale);
    static ScaleBy* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    ScaleBy* clone() const override;
    ScaleBy* reverse() const override;  // by the inverse factors

protected:
    ScaleBy(float duration, float scaleX, float scaleY)
        : ScaleTo(duration, scaleX, scaleY), _factorX(scaleX), _factorY(scaleY) {}
    float _factorX, _factorY;
};

// Turns the target to an angle in degrees (clockwise), the short way: the difference to the
// current rotation is brought into (-180, 180], so the end rotation may differ from the given
// angle by whole turns.
class RotateTo : public FiniteTimeAction {
public:
    static RotateTo* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateTo* clone() const override;

protected:
    RotateTo(float duration, float degrees) : FiniteTimeAction(duration), _toAngle(degrees) {}
    float _toAngle;
    float _startAngle = 0;
    float _diffAngle = 0;
};

// Turns the target by an angle in degrees (clockwise for positive angles).
class RotateBy : public FiniteTimeAction {
public:
    static RotateBy* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateBy* clone() const override;
    RotateBy* reverse() const override;

protected:
    RotateBy(float duration, float degrees) : FiniteTimeAction(duration), _angle(degrees) {}
    float _angle;
    float _startAngle = 0;
};

// Does nothing for a while; mostly a step of a sequence.
class DelayTime : public FiniteTimeAction {
public:
    static DelayTime* create(float duration);
    void update(float) override {}
    DelayTime* clone() const override;
    DelayTime* reverse() const override;

protected:
    explicit DelayTime(float duration) : FiniteTimeAction(duration) {}
};

}  // namespace platform

#pragma once

#include <functional>
#include <utility>

#include "platform/actions/Action.h"
#include "platform/base/Types.h"

namespace platform {

// An action of no duration: it does its work on its first step and ends there, so within a
// sequence it runs in the frame the previous part ended.
class ActionInstant : public FiniteTimeAction {
public:
    void update(float t) final;

protected:
    ActionInstant() : FiniteTimeAction(0) {}
    // The work. The target may be gone afterwards (RemoveSelf, call-backs).
    virtual void execute() = 0;
};

// Calls a function. The function may do anything to the target, even remove it.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> function);
    CallFunc* clone() const override;
    CallFunc* reverse() const override;  // the same call

protected:
    explicit CallFunc(std::function<void()> function) : _function(std::move(function)) {}
    void execute() override;
    std::function<void()> _function;
};

// Calls a function with the node that runs the action.
class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(std::function<void(Node*)> function);
    CallFuncN* clone() const override;
    CallFuncN* reverse() const override;  // the same call

protected:
    explicit CallFuncN(std::function<void(Node*)> function) : _function(std::move(function)) {}
    void execute() override;
    std::function<void(Node*)> _function;
};

class Show : public ActionInstant {
public:
    static Show* create();
    Show* clone() const override;
    ActionInstant* reverse() const override;  // Hide

protected:
    Show() = default;
    void execute() override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    Hide* clone() const override;
    ActionInstant* reverse() const override;  // Show

protected:
    Hide() = default;
    void execute() override;
};

class ToggleVisibility : public ActionInstant {
public:
    static ToggleVisibility* create();
    ToggleVisibility* clone() const override;
    ToggleVisibility* reverse() const override;

protected:
    ToggleVisibility() = default;
    void execute() override;
};

// Takes the target out of its parent with cleanup (its actions and timers stop).
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create();
    RemoveSelf* clone() const override;

protected:
    RemoveSelf() = default;
    void execute() override;
};

// Sets the target's position.
class Place : public ActionInstant {
public:
    static Place* create(Vec2 position);
    Place* clone() const override;

protected:
    explicit Place(Vec2 position) : _position(position) {}
    void execute() override;
    Vec2 _position;
};

}  // namespace platform

/*
 * Performs a single piece of work on a node or calls a function: the shared update() checks for a
 * target and calls the subclass's execute(), which can therefore use _target unchecked. Clones and
 * reverses are new objects from create().
 */
#include "platform/actions/InstantActions.h"

#include "platform/scene/Node.h"

namespace platform {

void ActionInstant::update(float) {
    // Runs once: with no duration, the first step is also the last.
    if (_target) execute();
}

CallFunc* CallFunc::create(std::function<void()> function) {
    return autoreleased(new CallFunc(std::move(function)));
}
void CallFunc::execute() {
    // Calling an empty std::function would throw, so an action without a function does nothing.
    if (_function) _function();
}
CallFunc* CallFunc::clone() const {
    // Copies the function object with what it captured by value; things captured by pointer or
    // reference stay shared.
    return create(_function);
}
CallFunc* CallFunc::reverse() const {
    return create(_function);
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> function) {
    return autoreleased(new CallFuncN(std::move(function)));
}
void CallFuncN::execute() {
    if (_function) _function(_target);
}
CallFuncN* CallFuncN::clone() const {
    return create(_function);
}
CallFuncN* CallFuncN::reverse() const {
    return create(_function);
}

Show* Show::create() {
    return autoreleased(new Show());
}
void Show::execute() {
    _target->setVisible(true);
}
Show* Show::clone() const {
    return create();
}
// The reverse hides the node whatever its visibility was before; no earlier state is recorded.
ActionInstant* Show::reverse() const {
    return Hide::create();
}

Hide* Hide::create() {
    return autoreleased(new Hide());
}
void Hide::execute() {
    _target->setVisible(false);
}
Hide* Hide::clone() const {
    return create();
}
ActionInstant* Hide::reverse() const {
    return Show::create();
}

ToggleVisibility* ToggleVisibility::create() {
    return autoreleased(new ToggleVisibility());
}
void ToggleVisibility::execute() {
    // The visibility is read when the action runs, not when it is created.
    _target->setVisible(!_target->isVisible());
}
ToggleVisibility* ToggleVisibility::clone() const {
    return create();
}
// Toggling twice restores the first state, so the action is its own reverse.
ToggleVisibility* ToggleVisibility::reverse() const {
    return create();
}

RemoveSelf* RemoveSelf::create() {
    return autoreleased(new RemoveSelf());
}
void RemoveSelf::execute() {
    // The node may be destroyed by this; nothing touches it afterwards.
    _target->removeFromParentAndCleanup(true);
}
RemoveSelf* RemoveSelf::clone() const {
    return create();
}

Place* Place::create(Vec2 position) {
    return autoreleased(new Place(position));
}
void Place::execute() {
    // Jumps straight there; the old position is not kept.
    _target->setPosition(_position);
}
Place* Place::clone() const {
    return create(_position);
}

}  // namespace platform

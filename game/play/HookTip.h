#pragma once

#include <memory>

#include <box2d/box2d.h>

#include "platform/base/Ref.h"

namespace KORVELAB3 {
class PhElement;
class PhWorld;
}  // namespace KORVELAB3

namespace ZENTOVALE {

// The grip of one claw tip: a pin (revolute joint) at the point where the tip touched something.
//
// Reference counted because two hold it: the hook that owns it and the astronaut it grips. It keeps
// the gripped element alive while pinned, and the hook detaches it before the hook goes, so the pin
// never refers to an element that is gone. A pin whose body was destroyed (the world takes the
// joints of a removed element with it) counts as gone.
class HookTip : public platform::Ref {
public:
    explicit HookTip(KORVELAB3::PhWorld* world = nullptr);
    ~HookTip() override;

    bool isLock();
    // Pins the tip to what the contact's other fixture belongs to; nothing when already pinned.
    void lock(b2Contact* contact);
    // The astronaut part the pin holds, or null.
    KORVELAB3::PhElement* getLockedElement();
    // Freezes the pin at its current angle.
    void enableLimit();
    // Destroys the pin in the game scene's world; without a game scene the pin stays.
    void unlock();
    b2RevoluteJoint* getPin() { return isLock() ? _pin : nullptr; }

    // The hook is going: forget the pin and what it holds, touching no Box2D object.
    void detach();

private:
    void forget();

    b2RevoluteJoint* _pin = nullptr;
    KORVELAB3::PhElement* _elementA = nullptr;      // the contact's fixture A element (body A of the pin)
    KORVELAB3::PhElement* _elementB = nullptr;      // fixture B element (body B)
    platform::RefPtr<KORVELAB3::PhElement> _holdA;  // whichever of the two is not the hook
    platform::RefPtr<KORVELAB3::PhElement> _holdB;
    std::weak_ptr<const void> _worldLife;
};

}  // namespace ZENTOVALE

#pragma once

#include <vector>

#include <box2d/box2d.h>

#include "framework/physics/PhElement.h"

namespace KORVELAB3 {

// An element whose fixtures are sensors. After every step it hands each touching element of the
// types it watches to exec, once per contact, for as long as the overlap lasts.
class PhSensor : public PhElement {
public:
    // Dynamic, density 0.01, every shape added afterwards a sensor.
    PhSensor();

    void step() override;
    // The other element and the contact.
    virtual void exec(PhElement* element, b2Contact* contact) = 0;

    void addType(Type type) { _types.push_back(type); }
    const std::vector<Type>& getTypes() const { return _types; }
    // Switch the exec calls on and off; the body and its contacts stay.
    void active() { _active = true; }
    void desactive() { _active = false; }
    bool isActive() const { return _active; }

    // Puts the sensor onto the host's transform and welds it there at anchor (metres, host frame).
    // Both must be in the world.
    void fixeSensor(PhElement* host, b2Vec2 anchor);
    PhElement* getFixeElement() const { return _fixeElement; }

private:
    bool stillTouching(b2Contact* contact) const;

    PhElement* _fixeElement = nullptr;
    bool _active = true;
    std::vector<Type> _types;
    std::vector<b2Contact*> _pending;
};

}  // namespace KORVELAB3

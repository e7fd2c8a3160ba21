/*
 * After a step, gathers the contacts of each watched type and passes them to exec; a sensor can
 * also be welded to a host element.
 */
#include "framework/physics/PhSensor.h"

#include <cmath>

namespace KORVELAB3 {

PhSensor::PhSensor() {
    setBodyType(b2_dynamicBody);
    _defaultFixtureDef.density = 0.01f;
    _defaultFixtureDef.isSensor = true;
}

bool PhSensor::stillTouching(b2Contact* contact) const {
    // Looks for the address in the body's current list and reads the contact only once found,
    // since a destroyed contact must not be dereferenced.
    for (b2ContactEdge* edge = _body ? _body->GetContactList() : nullptr; edge; edge = edge->next) {
        if (edge->contact == contact) return contact->IsTouching();
    }
    return false;
}

void PhSensor::step() {
    // Until exec has run once, no handler can have changed the contacts, so the search is skipped.
    bool handled = false;
    for (size_t t = 0; t < _types.size(); ++t) {
        const Type type = _types[t];
        collectContactsByType(type, _pending);
        for (b2Contact* contact : _pending) {
            // A handler may remove elements or disable bodies, and their contacts go with them.
            if (handled && !stillTouching(contact)) continue;
            PhElement* element = getPhElementByType(contact, type);
            if (element && _active) {
                exec(element, contact);
                handled = true;
            }
        }
    }
}

void PhSensor::fixeSensor(PhElement* host, b2Vec2 anchor) {
    if (!host || !_body || !host->getBody()) return;
    const b2Transform transform = host->getBody()->GetTransform();
    // SetTransform takes an angle, recovered here from sine and cosine: s = 1, c = 0 gives a
    // quarter turn.
    _body->SetTransform(transform.p, std::atan2(transform.q.s, transform.q.c));
    b2WeldJointDef def;
    def.localAnchorA.Set(0.0f, 0.0f);
    def.localAnchorB = anchor;
    def.referenceAngle = 0.0f;
    def.stiffness = 0.0f;  // 0 Hz: rigid
    def.damping = 0.0f;
    def.collideConnected = false;
    createWeldJoint(host, def);
    _fixeElement = host;
}

}  // namespace KORVELAB3

/*
 * Collects a body definition and fixture definitions, then acts on the Box2D body once one is set,
 * which is why many setters branch on _body. A shape copies the default fixture definition when it
 * is added, so material must be set first. The typed joint methods fill in both bodies and go
 * through createJoint, which needs a world. The contact queries by type share findContact, which
 * gets from a fixture back to its element through the body's user data.
 */
#include "framework/physics/PhElement.h"

#include <cmath>
#include <cstdint>
#include <utility>

#include "framework/physics/GameMath.h"
#include "framework/physics/PhElementDef.h"

namespace KORVELAB3 {

namespace {
constexpr float kPointsPerMetre = 32.0f;
}  // namespace

PhElement::PhElement() {
    initDefinitions();
}

PhElement::PhElement(std::string imageFile) : Element(std::move(imageFile)) {
    initDefinitions();
}

PhElement::PhElement(PhElementDef* definition)
    : Element(definition ? definition->getImageFile() : std::string()) {
    initDefinitions();
    if (!definition) return;
    setBodyType(definition->getBodyType());
    setRestitution(definition->getRestitution());
    setFriction(definition->getFriction());
    fixedRotation(definition->getFixRotation());
    setDensity(definition->getDensity());
    setFilterGroup(definition->getFilterGroup());
    // Shapes come last because addShape copies the default fixture definition; added earlier, they
    // would miss the friction, density, restitution and filter group set above.
    for (b2Shape* shape : definition->getShapes())
        addShape(shape);
}

PhElement::~PhElement() {
    // Frees only the definitions newFixtureDef made. Those given to addFixture, the shapes and the
    // body are not deleted here.
    for (b2FixtureDef* def : _ownedFixtureDefs)
        delete def;
}

// Runs in each constructor, before a world can copy the body definition. The pointer stored is a
// PhElement pointer, the type elementOf casts it back to.
void PhElement::initDefinitions() {
    // Box2D's own defaults are the ones the game expects (friction 0.2, category 1, mask 0xFFFF,
    // a static awake body that may sleep); only the user data needs filling in.
    _bodyDef.userData.pointer = reinterpret_cast<uintptr_t>(this);
    setTag(0);
}

// Matches nothing by default, so a query that takes data needs an element that overrides this.
bool PhElement::compareFixture(void* /*fixtureData*/, void* /*data*/) {
    return false;
}

// --- fixtures ---------------------------------------------------------------------------------

void PhElement::setDensity(float density) {
    _defaultFixtureDef.density = density;
    if (!_body) return;
    for (b2Fixture* f = _body->GetFixtureList(); f; f = f->GetNext()) {
        if (!f->IsSensor()) f->SetDensity(density);
    }
    // SetDensity leaves the body's mass as it was until ResetMassData runs. With zero density that
    // can leave a dynamic body without mass, hence the call after it.
    _body->ResetMassData();
    ensureDynamicMass(_body);
}

void PhElement::ensureDynamicMass(b2Body* body) {
    if (!body || body->GetType() != b2_dynamicBody || body->GetMass() > 0.0f) return;
    b2MassData mass;
    mass.mass = 1.0f;
    mass.center.SetZero();
    mass.I = 0.0f;  // no rotational inertia from massless fixtures: the body does not turn by itself
    body->SetMassData(&mass);
}

void PhElement::setFilterGroup(int group) {
    _defaultFixtureDef.filter.groupIndex = static_cast<int16>(group);
    if (!_body) return;
    for (b2Fixture* f = _body->GetFixtureList(); f; f = f->GetNext()) {
        b2Filter filter;
        // SetFilterData replaces the whole filter, so category and mask are copied over; a fresh
        // b2Filter would reset them to 1 and 0xFFFF.
        filter.categoryBits = f->GetFilterData().categoryBits;
        filter.maskBits = f->GetFilterData().maskBits;
        filter.groupIndex = static_cast<int16>(group);
        f->SetFilterData(filter);
    }
}

b2FixtureDef* PhElement::newFixtureDef() {
    // A snapshot of the defaults: later changes to them do not reach it. Each definition has its
    // own allocation, so its pointer stays valid while the vectors grow.
    auto* def = new b2FixtureDef(_defaultFixtureDef);
    def->shape = nullptr;
    def->userData.pointer = 0;
    _ownedFixtureDefs.push_back(def);
    return def;
}

void PhElement::addShape(b2Shape* shape) {
    addShape(shape, nullptr);
}

void PhElement::addShape(b2Shape* shape, void* userData) {
    b2FixtureDef* def = newFixtureDef();
    // Only the pointer is stored, so the shape must live until a fixture has been created from it.
    // An existing body gets no fixture here.
    def->shape = shape;
    def->userData.pointer = reinterpret_cast<uintptr_t>(userData);
    _fixtures.push_back(def);
}

void PhElement::addFixture(b2FixtureDef* fixtureDef) {
    _fixtures.push_back(fixtureDef);
}

// The definition is not in the fixture list yet: give it a shape, then pass it to addFixture. The
// element still deletes it.
b2FixtureDef* PhElement::createFixtureDef() {
    return newFixtureDef();
}

// --- placement and motion -----------------------------------------------------------------------

void PhElement::setBodyPosition(platform::Vec2 position) {
    // With an offset of 80, the point (320, 64) becomes (12.5, 2) metres.
    const b2Vec2 metres((position.x + GameMath::getScreenOffSet()) / kPointsPerMetre,
                        position.y / kPointsPerMetre);
    if (_body)
        _body->SetTransform(metres, _body->GetAngle());
    else
        _bodyDef.position = metres;
}

void PhElement::setBodyPosition(b2Vec2 position) {
    if (_body)
        _body->SetTransform(position, _body->GetAngle());
    else
        _bodyDef.position.Set(position.x + GameMath::getScreenOffSet() / kPointsPerMetre, position.y);
}

void PhElement::setBodyRotation(float radians) {
    if (_body)
        _body->SetTransform(_body->GetPosition(), radians);
    else
        _bodyDef.angle = radians;
}

void PhElement::setTransform(b2Transform transform) {
    // atan2 gives an angle from -pi to pi, so whole turns are lost. Unlike setBodyPosition, no
    // screen offset is added here.
    const float angle = std::atan2(transform.q.s, transform.q.c);
    if (_body) {
        _body->SetTransform(transform.p, angle);
    } else {
        _bodyDef.position = transform.p;
        _bodyDef.angle = angle;
    }
}

b2Transform PhElement::getTransform() const {
    if (_body) return _body->GetTransform();
    return b2Transform(_bodyDef.position, b2Rot(_bodyDef.angle));
}

b2Vec2 PhElement::getWorldPosition() const {
    return _body ? _body->GetPosition() : _bodyDef.position;
}

void PhElement::setLinearVelocity(b2Vec2 velocity) {
    if (!_body)
        _bodyDef.linearVelocity = velocity;
    else if (_body->GetType() != b2_staticBody)
        _body->SetLinearVelocity(velocity);
}

void PhElement::setAngularVelocity(float velocity) {
    if (!_body)
        _bodyDef.angularVelocity = velocity;
    else if (_body->GetType() != b2_staticBody)
        _body->SetAngularVelocity(velocity);
}

// Stops the motion by zeroing both velocities; forces already applied to a live body for the next
// step stay.
void PhElement::clearForces() {
    if (!_body) {
        _bodyDef.linearVelocity.SetZero();
        _bodyDef.angularVelocity = 0.0f;
    } else if (_body->GetType() != b2_staticBody) {
        _body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
        _body->SetAngularVelocity(0.0f);
    }
}

void PhElement::activeBody(bool active) {
    if (_body)
        _body->SetEnabled(active);
    else
        _bodyDef.enabled = active;
}

void PhElement::awakeBody(bool awake) {
    if (_body)
        _body->SetAwake(awake);
    else
        _bodyDef.awake = awake;
}

// --- joints -------------------------------------------------------------------------------------

b2Joint* PhElement::createJoint(b2JointDef* def) {
    // An element not yet in a world, or a side without a body, ends here with null, because Box2D
    // uses both bodies unchecked.
    if (!_world || !def || !def->bodyA || !def->bodyB) return nullptr;
    return _world->CreateJoint(def);
}

void PhElement::destroyJoint(b2Joint* joint) {
    if (_world && joint) _world->DestroyJoint(joint);
}

namespace {
// The cast fits because the definition's class fixes which joint Box2D builds; a null from
// createJoint passes through. The other element must be a different one, since Box2D asserts that
// the two bodies differ.
template <class Joint, class Def>
Joint* linkBodies(PhElement* self, PhElement* other, Def& def) {
    if (!other) return nullptr;
    def.bodyA = self->getBody();
    def.bodyB = other->getBody();
    return static_cast<Joint*>(self->createJoint(&def));
}
}  // namespace

// The definition is taken by value, so setting its bodies leaves the caller's copy unchanged.
b2DistanceJoint* PhElement::createDistanceJoint(PhElement* other, b2DistanceJointDef def) {
    return linkBodies<b2DistanceJoint>(this, other, def);
}

b2WeldJoint* PhElement::createWeldJoint(PhElement* other, b2WeldJointDef def) {
    return linkBodies<b2WeldJoint>(this, other, def);
}

b2RevoluteJoint* PhElement::createRevoluteJoint(PhElement* other, b2RevoluteJointDef def) {
    return linkBodies<b2RevoluteJoint>(this, other, def);
}

b2PulleyJoint* PhElement::createPulleyJoint(PhElement* other, b2PulleyJointDef def) {
    return linkBodies<b2PulleyJoint>(this, other, def);
}

b2PrismaticJoint* PhElement::createPrismaticJoint(PhElement* other, b2PrismaticJointDef def) {
    return linkBodies<b2PrismaticJoint>(this, other, def);
}

// joint1 and joint2 must outlive the gear, which keeps pointers to them.
b2GearJoint* PhElement::createGearJoint(PhElement* other, b2GearJointDef def) {
    if (!def.joint1 || !def.joint2) return nullptr;  // Box2D asserts on a gear without its two joints
    return linkBodies<b2GearJoint>(this, other, def);
}

b2WheelJoint* PhElement::createWheelJoint(PhElement* other, b2WheelJointDef def) {
    return linkBodies<b2WheelJoint>(this, other, def);
}

b2FrictionJoint* PhElement::createFrictionJoint(PhElement* other, b2FrictionJointDef def) {
    return linkBodies<b2FrictionJoint>(this, other, def);
}

b2DistanceJoint* PhElement::createRopeJoint(PhElement* other, PhRopeJointDef rope) {
    b2DistanceJointDef def;
    def.localAnchorA = rope.localAnchorA;
    def.localAnchorB = rope.localAnchorB;
    def.collideConnected = rope.collideConnected;
    def.userData = rope.userData;
    // Slack up to maxLength, no spring: Initialize would make a rigid rod instead.
    def.length = rope.maxLength;
    // With minLength below maxLength and zero stiffness, Box2D enforces only the limits: for
    // maxLength 3, bodies 2 metres apart move freely and are held at 3.
    def.minLength = 0.0f;
    def.maxLength = rope.maxLength;
    def.stiffness = 0.0f;
    def.damping = 0.0f;
    return linkBodies<b2DistanceJoint>(this, other, def);
}

// --- contact queries ----------------------------------------------------------------------------

namespace {
bool reports(PhElement* element, Type type) {
    return element && element->getType() == type;
}
void* fixtureData(b2Fixture* fixture) {
    return reinterpret_cast<void*>(fixture->GetUserData().pointer);
}
}  // namespace

template <class Fn>
b2Contact* PhElement::findContact(Type type, Fn fn) const {
    if (!_body) return nullptr;
    for (b2ContactEdge* edge = _body->GetContactList(); edge; edge = edge->next) {
        b2Contact* contact = edge->contact;
        // Box2D lists a contact once the bounding boxes overlap, before the shapes meet.
        if (!contact->IsTouching()) continue;
        PhElement* a = elementOf(contact->GetFixtureA());
        PhElement* b = elementOf(contact->GetFixtureB());
        // Both orders are tested because Box2D decides which fixture is A.
        const bool qualifies = (a == this && reports(b, type)) || (b == this && reports(a, type));
        if (qualifies && fn(contact, a, b)) return contact;
    }
    return nullptr;
}

std::vector<b2Contact*> PhElement::getContactListByType(Type type) const {
    std::vector<b2Contact*> contacts;
    collectContactsByType(type, contacts);
    return contacts;
}

void PhElement::collectContactsByType(Type type, std::vector<b2Contact*>& contacts) const {
    // Cleared before the walk, so without a body the list comes back empty. The callback returns
    // false to reach every match; the pointers may become invalid in the next world step.
    contacts.clear();
    findContact(type, [&contacts](b2Contact* contact, PhElement*, PhElement*) {
        contacts.push_back(contact);
        return false;
    });
}

b2Contact* PhElement::getContactByType(Type type) const {
    return findContact(type, [](b2Contact*, PhElement*, PhElement*) { return true; });
}

b2Contact* PhElement::getContactByType(Type type, void* data) const {
    // Returning false moves on to the next contact, so several fixtures touching the same type can
    // each be tried.
    return findContact(type, [type, data](b2Contact* contact, PhElement* a, PhElement* b) {
        // The side asked is the side that is not of the wanted type: this element's fixture.
        if (reports(a, type) && b && b->compareFixture(fixtureData(contact->GetFixtureB()), data))
            return true;
        if (reports(b, type) && a && a->compareFixture(fixtureData(contact->GetFixtureA()), data))
            return true;
        return false;
    });
}

PhElement* PhElement::getPhElementByType(b2Contact* contact, Type type) {
    if (!contact) return nullptr;
    PhElement* a = elementOf(contact->GetFixtureA());
    if (reports(a, type)) return a;
    PhElement* b = elementOf(contact->GetFixtureB());
    if (reports(b, type)) return b;
    return nullptr;
}

PhElement* PhElement::getCollidePhElement(Type type) const {
    // Without a contact the inner call gives null, which getPhElementByType accepts.
    return getPhElementByType(getContactByType(type), type);
}

PhElement* PhElement::getCollidePhElement(Type type, void* data) {
    b2Contact* contact = getContactByType(type);
    if (!contact) return nullptr;
    const Type own = getType();
    PhElement* a = elementOf(contact->GetFixtureA());
    if (reports(a, own) && a->compareFixture(fixtureData(contact->GetFixtureA()), data)) return a;
    PhElement* b = elementOf(contact->GetFixtureB());
    if (reports(b, own) && b->compareFixture(fixtureData(contact->GetFixtureB()), data)) return b;
    return nullptr;
}

}  // namespace KORVELAB3

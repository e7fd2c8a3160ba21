#pragma once

#include <string>
#include <vector>

#include <box2d/box2d.h>

#include "framework/physics/Element.h"

namespace KORVELAB3 {

class PhElementDef;

// What an element is, as contact queries and sensors tell bodies apart. 6 and 7 are unused.
enum class Type : int {
    PH_ELEMENT = 0,
    SPACESHIP = 1,
    GROUND = 2,
    ASTRONAUT_PART = 3,
    ASTEROID = 4,
    HOOK = 5,
    ROPE_PART = 8,
    ALIEN = 9,
    SATELLITE = 10,
    LASER_EMITTER = 11,
    ASTRONAUT_PROXIMITY_SENSOR = 12,
};

// A rope joint as the game describes it: the bodies may come no further apart than maxLength (metres)
// and move freely inside it. Box2D 2.4 has no rope joint; createRopeJoint builds a distance joint
// with a lower limit of zero, this upper limit and no spring.
struct PhRopeJointDef {
    b2Vec2 localAnchorA{0.0f, 0.0f};
    b2Vec2 localAnchorB{0.0f, 0.0f};
    float maxLength = 0.0f;
    bool collideConnected = false;
    b2JointUserData userData;
};

// An element with a Box2D body. Until PhWorld::addPhElement creates the body, the element only
// gathers a body definition and fixture definitions; the setters write those and, once the body
// exists, some of them act on the body instead. The body's user data is always the element.
//
// There is no contact listener in the game: elements poll their own body's touching contacts by the
// other element's Type in their step().
class PhElement : public Element {
public:
    PhElement();
    explicit PhElement(std::string imageFile);
    // Material and shapes of a definition; a null definition leaves the defaults and no shapes.
    explicit PhElement(PhElementDef* definition);
    ~PhElement() override;

    // Right after the world created the body.
    virtual void initElement() {}
    // After every world step.
    virtual void step() {}
    // Whether a fixture of this element, whose user data is fixtureData, is the one `data` means.
    virtual bool compareFixture(void* fixtureData, void* data);
    virtual Type getType() { return Type::PH_ELEMENT; }

    // The element's own tag (the node's tag is left alone).
    void setTag(int tag) { _elementTag = tag; }
    int getTag() const { return _elementTag; }

    // Stored definitions.
    b2BodyDef* getBodyDef() { return &_bodyDef; }
    b2FixtureDef* getDefaultFixtureDef() { return &_defaultFixtureDef; }
    std::vector<b2FixtureDef*> getFixtures() const { return _fixtures; }

    // Set by the world.
    void setBody(b2Body* body) { _body = body; }
    b2Body* getBody() const { return _body; }
    void setWorld(b2World* world) { _world = world; }
    b2World* getWorld() const { return _world; }

    // Body definition only.
    void setBodyType(b2BodyType type) { _bodyDef.type = type; }
    void fixedRotation(bool fixed) { _bodyDef.fixedRotation = fixed; }
    void bulletBody(bool bullet) { _bodyDef.bullet = bullet; }

    // Default fixture definition; with a body, also every non-sensor fixture (mass recomputed).
    void setDensity(float density);
    // Default fixture definition only: fixtures added later, never existing ones.
    void setFriction(float friction) { _defaultFixtureDef.friction = friction; }
    void setRestitution(float restitution) { _defaultFixtureDef.restitution = restitution; }
    void setFilterMask(int mask) { _defaultFixtureDef.filter.maskBits = static_cast<uint16>(mask); }
    void setFilterCategory(int category) {
        _defaultFixtureDef.filter.categoryBits = static_cast<uint16>(category);
    }
    void enableSensor(bool sensor) { _defaultFixtureDef.isSensor = sensor; }
    // Default fixture definition; with a body, also every fixture (keeping category and mask).
    void setFilterGroup(int group);

    // A fixture definition copying the default one, with this shape and no user data / this user data.
    void addShape(b2Shape* shape);
    void addShape(b2Shape* shape, void* userData);
    // The caller's definition as it is; the caller keeps it.
    void addFixture(b2FixtureDef* fixtureDef);
    // A copy of the default fixture definition without shape and user data, kept by the element.
    b2FixtureDef* createFixtureDef();

    // Points: ((x + screen offset) / 32, y / 32) metres; on the body if it exists, keeping its angle.
    void setBodyPosition(platform::Vec2 position);
    // Metres: the body goes exactly there; before it exists the definition gets (x + offset / 32, y).
    void setBodyPosition(b2Vec2 position);
    // Radians, keeping the position.
    void setBodyRotation(float radians);
    void setTransform(b2Transform transform);
    b2Transform getTransform() const;
    b2Vec2 getWorldPosition() const;
    platform::Vec2 getScreenPosition() const { return getSpritePosition(); }

    // Static bodies are left alone.
    void setLinearVelocity(b2Vec2 velocity);
    void setAngularVelocity(float velocity);
    void clearForces();
    void activeBody(bool active);
    void awakeBody(bool awake);

    // Joints in the element's world; body A is this element's body, body B other's.
    b2Joint* createJoint(b2JointDef* def);
    void destroyJoint(b2Joint* joint);
    b2DistanceJoint* createDistanceJoint(PhElement* other, b2DistanceJointDef def);
    b2WeldJoint* createWeldJoint(PhElement* other, b2WeldJointDef def);
    b2RevoluteJoint* createRevoluteJoint(PhElement* other, b2RevoluteJointDef def);
    b2PulleyJoint* createPulleyJoint(PhElement* other, b2PulleyJointDef def);
    b2PrismaticJoint* createPrismaticJoint(PhElement* other, b2PrismaticJointDef def);
    b2GearJoint* createGearJoint(PhElement* other, b2GearJointDef def);
    b2WheelJoint* createWheelJoint(PhElement* other, b2WheelJointDef def);
    b2FrictionJoint* createFrictionJoint(PhElement* other, b2FrictionJointDef def);
    b2DistanceJoint* createRopeJoint(PhElement* other, PhRopeJointDef def);

    // Contact queries over this body's touching contacts, in Box2D's order. A and B are the
    // elements of a contact's first and second fixture.
    // Contacts where this element is A and B reports type, or this is B and A reports type.
    std::vector<b2Contact*> getContactListByType(Type type) const;
    // The same into a caller's list (cleared first), so a per-step caller can reuse its storage.
    void collectContactsByType(Type type, std::vector<b2Contact*>& contacts) const;
    b2Contact* getContactByType(Type type) const;
    // The first such contact made by this element's fixture that compareFixture matches with data.
    b2Contact* getContactByType(Type type, void* data) const;
    // A if it reports type, else B if it does, else null (null contact: null).
    static PhElement* getPhElementByType(b2Contact* contact, Type type);
    // The element of that type touching this one (this element itself when it reports the type too
    // and sits on the contact's first fixture).
    PhElement* getCollidePhElement(Type type) const;
    PhElement* getCollidePhElement(Type type, void* data);

    // Box2D 2.4 leaves a dynamic body whose fixtures have no density without mass: forces, gravity,
    // joints and contacts cannot move it. The game is written for bodies that then weigh 1 kg
    // (Box2D 2.3), so the world and setDensity give them that mass back.
    static void ensureDynamicMass(b2Body* body);

    // The element a body or fixture belongs to, or null.
    static PhElement* elementOf(b2Body* body) {
        return body ? reinterpret_cast<PhElement*>(body->GetUserData().pointer) : nullptr;
    }
    static PhElement* elementOf(b2Fixture* fixture) {
        return fixture ? elementOf(fixture->GetBody()) : nullptr;
    }

protected:
    b2World* _world = nullptr;
    b2FixtureDef _defaultFixtureDef;
    std::vector<b2FixtureDef*> _fixtures;
    b2BodyDef _bodyDef;
    b2Body* _body = nullptr;
    int _elementTag = 0;

private:
    void initDefinitions();
    b2FixtureDef* newFixtureDef();
    // Calls fn(contact, a, b) for each touching contact that qualifies for type; stops when fn
    // returns true and hands back that contact.
    template <class Fn>
    b2Contact* findContact(Type type, Fn fn) const;

    std::vector<b2FixtureDef*> _ownedFixtureDefs;
};

}  // namespace KORVELAB3

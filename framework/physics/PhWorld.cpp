#include "framework/physics/PhWorld.h"

#include <utility>
#include <vector>

#include "framework/physics/PhElement.h"
#include "platform/base/Ref.h"
#include "platform/core/Director.h"

namespace KORVELAB3 {

platform::Vec2 PhWorld::camPosition;
platform::Size PhWorld::gameField;

namespace {
PhWorld::DebugJointProvider& debugJointProvider() {
    // Built on first use, so it does not depend on the order in which static objects are
    // initialised.
    static PhWorld::DebugJointProvider provider;
    return provider;
}
}  // namespace

// --- destruction listener -----------------------------------------------------------------------

void DefaultDestructionListener::SayGoodbye(b2Joint* joint) {
    // Box2D destroys a body's joints with it; the drag joint may be one of them whatever is dragged.
    PhDebugJointOwner* owner = PhWorld::getDebugJointOwner();
    // The owner only forgets the joint; Box2D is already destroying it.
    if (owner && joint && owner->getMouseJoint() == joint) owner->setMouseJointToNull();
}

void DefaultDestructionListener::SayGoodbye(b2Fixture* fixture) {
    if (!fixture) return;
    // Catches bodies destroyed without removePhElement. One report per fixture does no harm, as
    // repeats for the same body change nothing.
    if (_world) _world->bodyLeaving(fixture->GetBody());
    PhDebugJointOwner* owner = PhWorld::getDebugJointOwner();
    if (owner && owner->getSelectedFixture() == fixture) owner->setMouseJointToNull();
}

// --- world --------------------------------------------------------------------------------------

PhWorld::PhWorld(b2Vec2 gravity, platform::Layer* layer)
    : _layer(layer),
      _listener(std::make_unique<DefaultDestructionListener>(this)),
      _life(std::make_shared<char>()),
      _world(std::make_unique<b2World>(gravity)) {
    _world->SetAllowSleeping(false);
    _world->SetDestructionListener(_listener.get());
}

PhWorld::~PhWorld() {
    // Whatever is still in the world leaves it while the Box2D world exists, so no element keeps a
    // body, joint or node of a world that is gone. The holds keep the elements' destructors
    // waiting until every body is gone; the Box2D world goes after, with its member.
    std::vector<platform::RefPtr<PhElement>> remaining;
    for (b2Body* body = _world->GetBodyList(); body; body = body->GetNext()) {
        if (PhElement* element = PhElement::elementOf(body)) remaining.emplace_back(element);
    }
    for (PhElement* element : remaining)
        removePhElement(element);
}

void PhWorld::setGround(PhElement* element) {
    addPhElement(element);
    _ground = element;
}

void PhWorld::addPhElement(PhElement* element, int z) {
    if (!element || element->getBody()) return;
    b2Body* body = _world->CreateBody(element->getBodyDef());
    element->setBody(body);
    for (b2FixtureDef* def : element->getFixtures()) {
        if (def && def->shape) body->CreateFixture(def);
    }
    PhElement::ensureDynamicMass(body);
    element->setWorld(_world.get());
    if (_layer) {
        _layer->addChild(element);
        if (platform::Sprite* sprite = element->getSprite()) _layer->addChild(sprite, z);
    }
    element->initElement();
}

void PhWorld::removePhElement(PhElement* element) {
    if (!element) return;
    // Keep the element alive through its own removal, whoever else lets go of it (but an element
    // removing itself from its destructor has no reference left to hold).
    platform::RefPtr<PhElement> hold(element->getReferenceCount() > 0 ? element : nullptr);
    if (b2Body* body = element->getBody()) {
        // Must come before DestroyBody, because it reads the body's successor.
        bodyLeaving(body);
        if (element == _ground) _ground = nullptr;
        // Cleared before the body is destroyed, so a nested removal skips this block and cannot
        // destroy it twice.
        element->setBody(nullptr);
        _world->DestroyBody(body);
    }
    element->removeFromParentAndCleanup(true);
    // The sprite is a child of the layer, not of the element, so it has to be taken out
    // separately.
    if (platform::Sprite* sprite = element->getSprite()) {
        if (_layer && sprite->getParent() == _layer) _layer->removeChild(sprite, true);
    }
}

// Keeps the walk in update on a live body. With A, B, C in the list, A removing itself during its
// step sets the resume point to B; if B then goes too, the point moves on to C. If B goes while A
// stays, nothing is needed, since Box2D relinks A to C.
void PhWorld::bodyLeaving(b2Body* body) {
    if (!_walking || !body) return;
    if (body == _walkBody) {
        _walkBody = nullptr;
        _walkResume = body->GetNext();
    } else if (!_walkBody && body == _walkResume) {
        _walkResume = body->GetNext();
    }
}

void PhWorld::update() {
    if (_paused) return;
    if (_layer) _layer->setPosition(camPosition + _layerShift);
    _world->Step(1.0f / (STEP_RATE / _timeScale), VELOCITY_ITERATIONS, POSITION_ITERATIONS);

    _walking = true;
    for (b2Body* body = _world->GetBodyList(); body;) {
        _walkBody = body;
        if (PhElement* element = PhElement::elementOf(body)) {
            platform::RefPtr<PhElement> hold(element);
            if (platform::Sprite* sprite = element->getSprite()) {
                const b2Vec2 p = body->GetPosition();
                sprite->setPosition(platform::Vec2(p.x * POINTS_PER_METRE, p.y * POINTS_PER_METRE));
                element->setRotation(-(body->GetAngle() * DEGREES_PER_RADIAN));
            }
            element->step();
        }
        // The successor as it stands after the step; bodyLeaving kept it if this body went.
        body = _walkBody ? _walkBody->GetNext() : _walkResume;
    }
    _walking = false;
    _walkBody = _walkResume = nullptr;
}

// Scales the director's scheduler along with the world, so timers such as the particle ticks keep
// pace with the simulation.
void PhWorld::setTimeScale(float scale) {
    _timeScale = scale;
    platform::Director::getInstance()->getScheduler().setTimeScale(scale);
}

void PhWorld::setTime(float seconds) {
    // Needed because update returns at once while paused. The updates run back to back, not in
    // real time, and the world ends paused even if it was running before.
    resume();
    for (int i = 0; static_cast<float>(i) < seconds * STEP_RATE; ++i)
        update();
    pause();
}

void PhWorld::setCamPosition(platform::Vec2 position) {
    const platform::Vec2 q = -position;
    const platform::Size visible = platform::Director::getInstance()->getVisibleSize();
    // Each axis is accepted or ignored on its own, never clamped. With 800 visible and a field of
    // 2000, q.x must lie above -1200 and at most 0: position 500 gives -500 and is taken, while
    // 1300 gives -1300 and leaves the old x.
    if (q.x <= 0 && q.x > visible.width - gameField.width) camPosition.x = q.x;
    if (q.y <= 0 && q.y > visible.height - gameField.height) camPosition.y = q.y;
}

void PhWorld::setDebugJointProvider(DebugJointProvider provider) {
    debugJointProvider() = std::move(provider);
}

PhDebugJointOwner* PhWorld::getDebugJointOwner() {
    const DebugJointProvider& provider = debugJointProvider();
    // An unset provider is an empty function, and calling it would throw.
    return provider ? provider() : nullptr;
}

}  // namespace KORVELAB3

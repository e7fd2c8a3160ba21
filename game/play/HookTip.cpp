#include "game/play/HookTip.h"

#include "framework/physics/PhElement.h"
#include "framework/physics/PhWorld.h"
#include "framework/services/SoundManager.h"
#include "game/play/Astronaut.h"
#include "game/play/AstronautPart.h"
#include "game/play/PlayContext.h"

using namespace KORVELAB3;

namespace ZENTOVALE {

namespace {
bool isAstronautPart(PhElement* element) {
    return element && element->getType() == Type::ASTRONAUT_PART;
}
}  // namespace

HookTip::HookTip(PhWorld* world) {
    if (world) _worldLife = world->getLifeToken();
}

HookTip::~HookTip() = default;

void HookTip::forget() {
    _pin = nullptr;
    _elementA = _elementB = nullptr;
    _holdA = nullptr;
    _holdB = nullptr;
}

void HookTip::detach() {
    forget();
}

bool HookTip::isLock() {
    if (!_pin) return false;
    // The life token is tested first, so the elements are asked for their bodies only while the
    // world exists.
    if (_worldLife.expired() || !_elementA || !_elementB || !_elementA->getBody() || !_elementB->getBody()) {
        forget();
        return false;
    }
    return true;
}

void HookTip::lock(b2Contact* contact) {
    if (isLock() || !contact || _worldLife.expired()) return;
    b2Fixture* fixtureA = contact->GetFixtureA();
    b2Fixture* fixtureB = contact->GetFixtureB();
    PhElement* e1 = PhElement::elementOf(fixtureA);
    PhElement* e2 = PhElement::elementOf(fixtureB);
    b2Manifold* manifold = contact->GetManifold();
    if (!e1 || !e2 || !e1->getBody() || !e2->getBody() || manifold->pointCount < 1) return;

    // The manifold keeps its points in local coordinates; both transforms and shape radii are
    // needed to get world points. The pin uses the first point, even when the contact has two.
    b2WorldManifold world;
    world.Initialize(manifold, fixtureA->GetBody()->GetTransform(), fixtureA->GetShape()->m_radius,
                     fixtureB->GetBody()->GetTransform(), fixtureB->GetShape()->m_radius);
    const b2Vec2 p = world.points[0];

    b2RevoluteJointDef def;
    def.localAnchorA = e1->getBody()->GetLocalPoint(p);
    def.localAnchorB = e2->getBody()->GetLocalPoint(p);
    // With a reference angle of zero the joint angle is simply body B's angle minus body A's.
    def.referenceAngle = 0.0f;
    def.enableLimit = false;
    def.enableMotor = false;
    // The hook and the part keep colliding, so the claw holds from outside.
    def.collideConnected = true;

    PhElement* part = isAstronautPart(e2) ? e2 : (isAstronautPart(e1) ? e1 : nullptr);
    if (part) {
        if (Astronaut* astronaut = static_cast<AstronautPart*>(part)->getAstronaut()) {
            astronaut->setHookedAstronaut(true);
            astronaut->addHookTip(this);
            astronaut->desactiveProximitySensor();
        }
    }

    _pin = e1->createRevoluteJoint(e2, def);
    if (!_pin) return;
    _elementA = e1;
    _elementB = e2;
    // The hook owns this tip, so a counted reference back to it would keep both alive for good.
    // The hook's element is therefore kept as a plain pointer.
    if (e1->getType() != Type::HOOK) _holdA = e1;
    if (e2->getType() != Type::HOOK) _holdB = e2;
    SoundManager::playEffect(Effect::FXCatch);
}

PhElement* HookTip::getLockedElement() {
    if (!isLock()) return nullptr;
    if (isAstronautPart(_elementA)) return _elementA;
    if (isAstronautPart(_elementB)) return _elementB;
    return nullptr;
}

void HookTip::enableLimit() {
    if (!isLock()) return;
    const float angle = _pin->GetJointAngle();
    // Equal limits leave no play: with body A at 0.2 and body B at 0.7 radians, both limits become
    // 0.5 and the relative angle stays there.
    _pin->EnableLimit(true);
    _pin->SetLimits(angle, angle);
}

void HookTip::unlock() {
    if (!isLock() || !PlayContext::current()) return;
    _elementA->destroyJoint(_pin);
    forget();
}

}  // namespace ZENTOVALE

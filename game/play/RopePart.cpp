#include "game/play/RopePart.h"

#include <cmath>

#include "framework/physics/GameMath.h"
#include "framework/services/AchievementManager.h"
#include "framework/services/SoundManager.h"
#include "game/play/PlayContext.h"
#include "game/play/PlayEvents.h"

using namespace KORVELAB3;

namespace ZENTOVALE {

namespace {
constexpr float kPointsPerMetre = 32.0f;
constexpr float kDegreesPerRadian = 57.29578f;

void putToSleep(b2Body* body) {
    // SetAwake(false) clears the sleep time, the velocities, the force and the torque.
    if (body) body->SetAwake(false);
}
}  // namespace

// Sizes come in points while the shape is in metres: the half-length size / 2 / 32 is size / 64,
// so 6 points give 0.09375 m. The shared negative filter group keeps segments from colliding with
// each other.
RopePart::RopePart(float size) : _size(size) {
    setBodyType(b2_dynamicBody);
    setDensity(3.0f);
    setRestitution(1.0f);
    setFilterGroup(-1);
    _shape.SetAsBox(size / 64.0f, 1.0f / kPointsPerMetre);
    addShape(&_shape);
}

// --- links ----------------------------------------------------------------------------------------

void RopePart::createJointsRopePartA(PhElement* other, b2Vec2 otherAnchor) {
    // The same half-length as the box in the constructor, so the pivot sits at the middle of the
    // segment's short edge.
    const float h = _size * 0.5f / kPointsPerMetre;
    createJointsRopePart(other, otherAnchor, b2Vec2(-h, 0.0f), true);
}

void RopePart::createJointsRopePartB(PhElement* other, b2Vec2 otherAnchor) {
    const float h = _size * 0.5f / kPointsPerMetre;
    createJointsRopePart(other, otherAnchor, b2Vec2(h, 0.0f), false);
}

void RopePart::createJointsRopePart(PhElement* other, b2Vec2 otherAnchor, b2Vec2 ownAnchor, bool endA) {
    // Joints need both bodies; without them nothing changes and a link already on this end stays.
    if (!other || !getBody() || !other->getBody()) return;
    Link& link = endA ? _a : _b;
    // A second link on the same end would leave the first one pulling unseen.
    destroyLink(link);

    b2RevoluteJointDef pivot;
    pivot.localAnchorA = ownAnchor;
    pivot.localAnchorB = otherAnchor;
    pivot.referenceAngle = 0.0f;
    pivot.enableLimit = false;
    pivot.enableMotor = false;
    pivot.collideConnected = false;
    link.pivot = createRevoluteJoint(other, pivot);

    PhRopeJointDef tether;
    tether.localAnchorA.SetZero();
    tether.localAnchorB.SetZero();
    tether.collideConnected = false;
    // The tether runs between body origins, so its length depends on what is linked. Two 6-point
    // segments pivoted end to end lie 0.1875 m apart, and 0.23 leaves them about 0.04 m to give.
    switch (other->getType()) {
        case Type::HOOK:
            tether.maxLength = TETHER_TO_HOOK;
            break;
        case Type::ROPE_PART:
            tether.maxLength = TETHER_TO_PART;
            break;
        default:
            tether.maxLength = TETHER_TO_OTHER;
            break;
    }
    link.tether = createRopeJoint(other, tether);
    link.other = other;
}

bool RopePart::linkAlive(Link& link) {
    if (!link.pivot && !link.tether) return false;
    // These tests come before any joint is dereferenced: Box2D frees a joint with either of its
    // bodies, and all joints with the world, so the stored pointers may dangle. Clearing the link
    // makes later calls stop at the first test.
    if (_worldLife.expired() || !getBody() || !link.other || !link.other->getBody()) {
        link = Link();
        return false;
    }
    return true;
}

// The link ends up empty whether or not its joints still existed, so a second call does nothing.
void RopePart::destroyLink(Link& link) {
    if (linkAlive(link)) {
        if (link.pivot) destroyJoint(link.pivot);
        if (link.tether) destroyJoint(link.tether);
    }
    link = Link();
}

void RopePart::unlockA() {
    destroyLink(_a);
}

void RopePart::unlockB() {
    destroyLink(_b);
}

bool RopePart::isLockedA() {
    // linkAlive accepts a link with only one joint; locked means that both are there.
    return linkAlive(_a) && _a.pivot && _a.tether;
}

void RopePart::forgetJoints() {
    _a = Link();
    _b = Link();
}

// --- measures -------------------------------------------------------------------------------------

float RopePart::getForceJointA() {
    if (!linkAlive(_a) || !_a.pivot) return 0.0f;
    return _a.pivot->GetReactionForce(1.0f).Length();
}

float RopePart::getPartAngle() {
    if (!getBody()) return 0.0f;
    const b2Transform xf = getBody()->GetTransform();
    // b2MulT applies the inverse transform, which reverses the angle: a body at 30 degrees gives
    // -30. The body's position cancels in the subtraction, and using points instead of metres
    // changes only the length of d, not its direction.
    const b2Vec2 p1 = b2MulT(xf, b2Vec2(-_size / 2.0f, 0.0f));
    const b2Vec2 p2 = b2MulT(xf, b2Vec2(_size / 2.0f, 0.0f));
    const b2Vec2 d = p2 - p1;
    return std::atan2(d.y, d.x) * kDegreesPerRadian;
}

// --- stretch and snap -----------------------------------------------------------------------------

void RopePart::step() {
    if (!linkAlive(_a) || !_a.tether) return;
    b2Body* bodyA = _a.tether->GetBodyA();
    b2Body* bodyB = _a.tether->GetBodyB();
    PhElement* elementA = elementOf(bodyA);
    PhElement* elementB = elementOf(bodyB);
    // The gun-end segment is never measured.
    if (!elementA || !elementB || elementA->getType() != Type::ROPE_PART ||
        elementB->getType() != Type::ROPE_PART)
        return;

    _linkDistance = GameMath::distance(bodyA->GetPosition(), bodyB->GetPosition());
    if (_linkDistance > SLEEP_DISTANCE) {
        putToSleep(bodyA);
        putToSleep(bodyB);
    }
    if (_linkDistance > SNAP_DISTANCE && PlayContext::playing()) snap();
}

void RopePart::snap() {
    unlockA();
    SoundManager::playEffect(Effect::FXSnap);
    PlayContext* play = PlayContext::current();
    if (!play) return;
    // The tutorial shows its own game-over board instead, and restarts from it; asked before the
    // board ends the tutorial.
    const bool tutorial = play->isTutorialLevel();
    play->events().ropeSnapped();
    if (tutorial) return;
    AchievementManager::unlock(Acvt::FIRST_ROPE_SNAP);
    AchievementManager::increment(Acvt::ROPE_SNAPS);
}

}  // namespace ZENTOVALE

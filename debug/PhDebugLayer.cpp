#include "debug/PhDebugLayer.h"

#include <algorithm>

#include "framework/physics/RayCastCallBack.h"

namespace KORVELAB3 {

PhDebugLayer* PhDebugLayer::create() {
    return platform::makeAutoreleased<PhDebugLayer>();
}

bool PhDebugLayer::init() {
    if (!Layer::init()) return false;
    _touchListener = platform::EventListenerTouchOneByOne::create();
    _touchListener->setSwallowTouches(false);
    _touchListener->onTouchBegan = [this](platform::Touch* t, platform::Event* e) {
        return onTouchBegan(t, e);
    };
    _touchListener->onTouchMoved = [this](platform::Touch* t, platform::Event* e) { onTouchMoved(t, e); };
    _touchListener->onTouchEnded = [this](platform::Touch* t, platform::Event* e) { onTouchEnded(t, e); };
    // A cancelled touch (a scene switch) lets go like a lifted finger.
    _touchListener->onTouchCancelled = [this](platform::Touch* t, platform::Event* e) { onTouchEnded(t, e); };
    getEventDispatcher().addEventListenerWithSceneGraphPriority(_touchListener.get(), this);
    return true;
}

PhDebugLayer::~PhDebugLayer() {
    releaseJoint();
}

void PhDebugLayer::setPhWorld(PhWorld* world) {
    if (world != _world) releaseJoint();
    _world = world;
    _worldLife = world ? world->getLifeToken() : std::weak_ptr<const void>();
}

PhWorld* PhDebugLayer::getPhWorld() const {
    return _worldLife.expired() ? nullptr : _world;
}

void PhDebugLayer::addIgnoreType(Type type) {
    if (std::find(_ignoreTypes.begin(), _ignoreTypes.end(), type) == _ignoreTypes.end())
        _ignoreTypes.push_back(type);
}

void PhDebugLayer::setMouseJointToNull() {
    _mouseJoint = nullptr;
    // The fixture and element go with the body Box2D is destroying: never compare against them again.
    _selectedFixture = nullptr;
    _touchedElement = nullptr;
}

void PhDebugLayer::removeEventListener() {
    if (_touchListener) getEventDispatcher().removeEventListener(_touchListener.get());
}

b2Vec2 PhDebugLayer::calcScreenPoint(platform::Touch* touch) {
    const platform::Vec2 location = touch->getLocation();
    const platform::Vec2 camera = PhWorld::getCamPosition();
    return b2Vec2((location.x - camera.x) / PhWorld::POINTS_PER_METRE,
                  (location.y - camera.y) / PhWorld::POINTS_PER_METRE);
}

PhWorld* PhDebugLayer::liveWorld() {
    if (!_world) return nullptr;
    if (_worldLife.expired()) {
        // The Box2D world took the joint and every body with it.
        _world = nullptr;
        setMouseJointToNull();
        return nullptr;
    }
    return _world;
}

void PhDebugLayer::releaseJoint() {
    PhWorld* world = liveWorld();
    if (world && _mouseJoint) world->getB2World()->DestroyJoint(_mouseJoint);
    // Nothing is dragged any more; keep no pointers into bodies that may go.
    setMouseJointToNull();
}

bool PhDebugLayer::onTouchBegan(platform::Touch* touch, platform::Event* /*event*/) {
    PhWorld* world = liveWorld();
    if (!world) return true;
    const b2Vec2 p = calcScreenPoint(touch);
    if (_mouseJoint) return false;

    b2AABB box;
    box.lowerBound = p - b2Vec2(QUERY_HALF_SIZE, QUERY_HALF_SIZE);
    box.upperBound = p + b2Vec2(QUERY_HALF_SIZE, QUERY_HALF_SIZE);
    QueryCallback query(p);
    world->getB2World()->QueryAABB(&query, box);
    if (!query.getFixture()) return true;

    _selectedFixture = query.getFixture();
    _touchedElement = nullptr;
    b2Body* body = _selectedFixture->GetBody();
    if (body->GetType() == b2_kinematicBody) return true;

    _touchedElement = PhElement::elementOf(body);
    if (_touchedElement &&
        std::find(_ignoreTypes.begin(), _ignoreTypes.end(), _touchedElement->getType()) != _ignoreTypes.end())
        return false;

    // The joint needs something fixed to pull against; without a ground body there is none.
    PhElement* ground = world->getGround();
    b2Body* anchor = ground ? ground->getBody() : nullptr;
    if (!anchor || anchor == body) return true;

    b2MouseJointDef def;
    def.bodyA = anchor;
    def.bodyB = body;
    def.target = p;
    def.maxForce = MAX_FORCE_PER_KG * body->GetMass();
    b2LinearStiffness(def.stiffness, def.damping, FREQUENCY_HZ, DAMPING_RATIO, def.bodyA, def.bodyB);
    def.collideConnected = false;
    _mouseJoint = static_cast<b2MouseJoint*>(world->getB2World()->CreateJoint(&def));
    body->SetAwake(true);
    return true;
}

void PhDebugLayer::onTouchMoved(platform::Touch* touch, platform::Event* /*event*/) {
    if (_mouseJoint && liveWorld()) _mouseJoint->SetTarget(calcScreenPoint(touch));
}

void PhDebugLayer::onTouchEnded(platform::Touch* /*touch*/, platform::Event* /*event*/) {
    if (_mouseJoint && liveWorld()) releaseJoint();
}

void PhDebugLayer::onExit() {
    // A joint left behind would keep pulling the body with no finger to let it go.
    releaseJoint();
    Layer::onExit();
}

}  // namespace KORVELAB3

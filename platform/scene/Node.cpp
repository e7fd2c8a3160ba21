/*
 * Implements the scene tree: a node holds references to its children and passes transforms,
 * colour, opacity and lifecycle calls down to them. Timers, actions and listeners live in the
 * director's shared services, filed under the node's address, so they can be paused or dropped per
 * node. Geometry setters only mark the transform dirty and z changes only mark the order dirty;
 * the matrix is rebuilt when next asked for and the children are sorted at the next visit.
 */
#include "platform/scene/Node.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <typeinfo>

#include "platform/actions/Action.h"
#include "platform/actions/ActionManager.h"
#include "platform/core/Director.h"
#include "platform/core/EventDispatcher.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Scene.h"

namespace platform {

namespace {
// Shared by all nodes and raised on construction, adding and reordering, so a later number means a
// later arrival among siblings of equal z.
unsigned long long g_orderOfArrival = 0;
unsigned g_visitCounter = 0;
constexpr float kDegreesToRadians = 3.14159265358979323846f / 180.0f;
}  // namespace

Node* Node::create() {
    return makeAutoreleased<Node>();
}

Node::Node() : _orderOfArrival(++g_orderOfArrival) {}

// The shared services know this node by its bare address, so their entries must go before the
// memory does. Children may outlive it when someone else holds a reference, hence their parent
// pointer is cleared before the release.
Node::~Node() {
    Director* director = Director::getInstance();
    director->getScheduler().unscheduleAllForTarget(this);
    director->getActionManager().removeAllActionsFromTarget(this);
    director->getEventDispatcher().removeEventListenersForTarget(this);
    for (Node* child : _children) {
        child->_parent = nullptr;
        child->release();
    }
}

// --- children ---------------------------------------------------------------------------------

void Node::addChild(Node* child) {
    // The shorter overloads keep the z order and tag the child already carries. The null checks
    // only protect these reads; the full overload then ignores a null child.
    addChild(child, child ? child->_localZOrder : 0, child ? child->_tag : INVALID_TAG);
}

void Node::addChild(Node* child, int localZOrder) {
    addChild(child, localZOrder, child ? child->_tag : INVALID_TAG);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    // A child that already has a parent is silently ignored, so moving a node means removing it
    // from its old parent first.
    if (!child || child->_parent || child == this) return;
    child->retain();
    _children.push_back(child);
    child->_parent = this;
    child->_tag = tag;
    child->_localZOrder = localZOrder;
    // A fresh number puts a re-added child behind nobody of its own z: next to siblings numbered 5
    // and 9 it gets at least 10 and is drawn last of them.
    child->_orderOfArrival = ++g_orderOfArrival;
    _reorderDirty = true;
    // The child worked out its displayed values without this parent, so they are brought up to
    // date before it can be drawn.
    if (_cascadeOpacity) child->updateDisplayedOpacity(_displayedOpacity);
    if (_cascadeColor) child->updateDisplayedColor(_displayedColor);
    // The tree is already live, so the newcomer goes through both entry stages at once. Otherwise
    // it waits for this node's own onEnter.
    if (_running) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::removeChild(Node* child, bool cleanup) {
    auto it = std::find(_children.begin(), _children.end(), child);
    if (it == _children.end()) return;
    // Leave the scene first: exit handlers still see their parent.
    if (child->_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Runs after the exit calls, so exit handlers can still find the child's actions and timers.
    // Without cleanup these stay registered but paused, and resume if the child is added again.
    if (cleanup) child->cleanup();
    it = std::find(_children.begin(), _children.end(), child);  // handlers may have reordered
    if (it != _children.end()) _children.erase(it);
    child->_parent = nullptr;
    // Released at the end of the frame, so that a call-back may remove its own node and return.
    child->autorelease();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

// The list is read again on each turn because exit handlers may change it; children they add are
// removed too.
void Node::removeAllChildren(bool cleanup) {
    while (!_children.empty())
        removeChild(_children.back(), cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (_parent) _parent->removeChild(this, cleanup);
}

Node* Node::getChildByTag(int tag) const {
    for (Node* child : _children) {
        if (child->_tag == tag) return child;
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : _children) {
        if (child->_name == name) return child;
    }
    return nullptr;
}

// Climbs to the root and checks its type, so a subtree not attached to a scene gives null, while a
// scene gives itself.
Scene* Node::getScene() const {
    const Node* node = this;
    while (node->_parent)
        node = node->_parent;
    return dynamic_cast<Scene*>(const_cast<Node*>(node));
}

// The arrival number is kept, so among siblings of the new z the node takes the place its age
// gives it. Sorting waits for the parent's next visit.
void Node::setLocalZOrder(int z) {
    if (_localZOrder == z) return;
    _localZOrder = z;
    if (_parent) _parent->_reorderDirty = true;
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->_parent != this) return;
    // The new arrival number moves the child in front of siblings of equal z even when its z stays
    // the same. setLocalZOrder returns early in that case, so the dirty flag is also set here.
    child->_orderOfArrival = ++g_orderOfArrival;
    child->setLocalZOrder(localZOrder);
    _reorderDirty = true;
}

void Node::sortAllChildren() {
    if (!_reorderDirty) return;
    // Children with (z, arrival) of (1, 3), (0, 7) and (0, 4) end up as (0, 4), (0, 7), (1, 3),
    // drawn in that order.
    std::stable_sort(_children.begin(), _children.end(), [](const Node* a, const Node* b) {
        if (a->_localZOrder != b->_localZOrder) return a->_localZOrder < b->_localZOrder;
        return a->_orderOfArrival < b->_orderOfArrival;
    });
    _reorderDirty = false;
}

// --- geometry ---------------------------------------------------------------------------------

void Node::setPosition(Vec2 position) {
    _position = position;
    markTransformDirty();
}

void Node::setAnchorPoint(Vec2 anchor) {
    _anchorPoint = anchor;
    // The anchor is a fraction of the size, cached in points: size 100 by 40 with anchor (0.5,
    // 0.5) gives (50, 20). setContentSize must refresh the same cache.
    _anchorPointInPoints = {_contentSize.width * anchor.x, _contentSize.height * anchor.y};
    markTransformDirty();
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    _ignoreAnchorPointForPosition = ignore;
    markTransformDirty();
}

void Node::setContentSize(Size size) {
    _contentSize = size;
    _anchorPointInPoints = {size.width * _anchorPoint.x, size.height * _anchorPoint.y};
    markTransformDirty();
}

void Node::setScale(float scale) {
    setScale(scale, scale);
}

// The other scale setters all end here, so this is the one place that stores the factors and marks
// the matrix dirty.
void Node::setScale(float scaleX, float scaleY) {
    _scaleX = scaleX;
    _scaleY = scaleY;
    markTransformDirty();
}

void Node::setScaleX(float scaleX) {
    setScale(scaleX, _scaleY);
}
void Node::setScaleY(float scaleY) {
    setScale(_scaleX, scaleY);
}

void Node::setRotation(float degrees) {
    _rotation = degrees;
    markTransformDirty();
}

// Rebuilds the matrix only after a setter has marked it dirty. The result refers to the cached
// member, so a caller that needs the old value across later changes must copy it.
const Transform& Node::getNodeToParentTransform() const {
    if (_transformDirty) {
        // Translate to the position, rotate clockwise and scale about the anchor point.
        const float radians = _rotation * kDegreesToRadians;
        const float cs = std::cos(radians), sn = std::sin(radians);
        Transform t;
        // At 90 degrees and scale 1 this gives a = 0, b = -1, c = 1, d = 0: the x axis (1, 0)
        // turns to (0, -1), pointing down.
        t.a = cs * _scaleX;
        t.b = -sn * _scaleX;
        t.c = sn * _scaleY;
        t.d = cs * _scaleY;
        Vec2 origin = _position;
        // Here the position means the lower left corner, so the anchor's target is moved by its
        // own offset. Without rotation or scaling the two offsets cancel and the translation
        // equals the position.
        if (_ignoreAnchorPointForPosition) origin += _anchorPointInPoints;
        // Makes the anchor land on the origin point. With position (10, 10), anchor (50, 20) in
        // points and scale 2, the translation is (-90, -30), and the anchor maps back to (10, 10).
        t.tx = origin.x - (t.a * _anchorPointInPoints.x + t.c * _anchorPointInPoints.y);
        t.ty = origin.y - (t.b * _anchorPointInPoints.x + t.d * _anchorPointInPoints.y);
        _transform = t;
        _transformDirty = false;
    }
    return _transform;
}

// Each ancestor is multiplied on the left, so the node's own transform applies first and the
// root's last. Nothing is cached here, and the cost grows with depth.
Transform Node::getNodeToWorldTransform() const {
    Transform t = getNodeToParentTransform();
    for (const Node* p = _parent; p; p = p->_parent)
        t = p->getNodeToParentTransform() * t;
    return t;
}

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}
Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}
Vec2 Node::convertToNodeSpaceAR(Vec2 worldPoint) const {
    return convertToNodeSpace(worldPoint) - _anchorPointInPoints;
}

Rect Node::getBoundingBox() const {
    const Transform& t = getNodeToParentTransform();
    // All four corners are needed because rotation can make any of them the extreme one: a 100 by
    // 40 node turned by 90 degrees has a 40 by 100 box. Taking minimum and maximum also keeps the
    // size positive under negative scale.
    const Vec2 corners[4] = {t.apply({0, 0}), t.apply({_contentSize.width, 0}),
                             t.apply({0, _contentSize.height}),
                             t.apply({_contentSize.width, _contentSize.height})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

// --- colour and opacity -----------------------------------------------------------------------

void Node::setOpacity(uint8_t opacity) {
    _realOpacity = opacity;
    // 255 is the neutral factor, used when there is no parent or it does not cascade.
    updateDisplayedOpacity(_parent && _parent->_cascadeOpacity ? _parent->_displayedOpacity : 255);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    // The product is computed as an int, so 255 * 255 does not overflow, and the division rounds
    // down: 128 under a parent at 128 shows as 64. A parent at 255 leaves the value unchanged.
    _displayedOpacity = static_cast<uint8_t>(_realOpacity * parentOpacity / 255);
    if (_cascadeOpacity) {
        for (Node* child : _children)
            child->updateDisplayedOpacity(_displayedOpacity);
    }
}

void Node::setColor(Color3B color) {
    _realColor = color;
    updateDisplayedColor(_parent && _parent->_cascadeColor ? _parent->_displayedColor : Color3B::WHITE);
}

// Works like the opacity update, channel by channel: 200 under a parent channel of 128 gives 100.
// The walk down stops at a node that does not cascade.
void Node::updateDisplayedColor(Color3B parentColor) {
    _displayedColor = {static_cast<uint8_t>(_realColor.r * parentColor.r / 255),
                       static_cast<uint8_t>(_realColor.g * parentColor.g / 255),
                       static_cast<uint8_t>(_realColor.b * parentColor.b / 255)};
    if (_cascadeColor) {
        for (Node* child : _children)
            child->updateDisplayedColor(_displayedColor);
    }
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    _cascadeOpacity = enabled;
    // Switching off passes the neutral 255, which returns the children to their own opacity;
    // otherwise they would keep the last cascaded value.
    for (Node* child : _children)
        child->updateDisplayedOpacity(enabled ? _displayedOpacity : 255);
}

void Node::setCascadeColorEnabled(bool enabled) {
    _cascadeColor = enabled;
    for (Node* child : _children)
        child->updateDisplayedColor(enabled ? _displayedColor : Color3B::WHITE);
}

// --- actions and timers -----------------------------------------------------------------------

Scheduler& Node::getScheduler() const {
    return Director::getInstance()->getScheduler();
}
ActionManager& Node::getActionManager() const {
    return Director::getInstance()->getActionManager();
}
EventDispatcher& Node::getEventDispatcher() const {
    return Director::getInstance()->getEventDispatcher();
}

// An action given to a node that is not running is added paused and starts when onEnter calls
// resume. A null action is ignored and handed back as null.
Action* Node::runAction(Action* action) {
    if (action) getActionManager().addAction(action, this, !_running);
    return action;
}

void Node::stopAction(Action* action) {
    getActionManager().removeAction(action);
}
void Node::stopAllActions() {
    getActionManager().removeAllActionsFromTarget(this);
}
void Node::stopActionByTag(int tag) {
    getActionManager().removeActionByTag(tag, this);
}
Action* Node::getActionByTag(int tag) const {
    return getActionManager().getActionByTag(tag, this);
}
size_t Node::getNumberOfRunningActions() const {
    return getActionManager().getNumberOfRunningActionsInTarget(this);
}

// As with actions, the timer starts paused unless the node is running.
void Node::schedule(SchedulerCallback callback, float interval, const std::string& key) {
    getScheduler().schedule(std::move(callback), this, interval, !_running, key);
}

void Node::schedule(SchedulerCallback callback, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    getScheduler().schedule(std::move(callback), this, interval, repeat, delay, !_running, key);
}

void Node::scheduleOnce(SchedulerCallback callback, float delay, const std::string& key) {
    getScheduler().schedule(std::move(callback), this, 0, 0, delay, !_running, key);
}

void Node::unschedule(const std::string& key) {
    getScheduler().unschedule(key, this);
}
bool Node::isScheduled(const std::string& key) const {
    return getScheduler().isScheduled(key, const_cast<Node*>(this));
}

void Node::scheduleUpdate(int priority) {
    // The lambda holds a bare pointer, which is sound only because the destructor unschedules
    // everything under this node. The virtual call reaches a subclass's update.
    getScheduler().scheduleUpdate(this, priority, !_running, [this](float dt) { update(dt); });
}

void Node::unscheduleUpdate() {
    getScheduler().unscheduleUpdate(this);
}
void Node::unscheduleAllCallbacks() {
    getScheduler().unscheduleAllForTarget(this);
}

// Affects this node alone; children keep running. Whole subtrees are stopped and started by onExit
// and onEnter, which walk the children.
void Node::pause() {
    getScheduler().pauseTarget(this);
    getActionManager().pauseTarget(this);
    getEventDispatcher().pauseEventListenersForTarget(this);
}

void Node::resume() {
    getScheduler().resumeTarget(this);
    getActionManager().resumeTarget(this);
    getEventDispatcher().resumeEventListenersForTarget(this);
}

// --- lifecycle --------------------------------------------------------------------------------

// Lifecycle walks copy the child list: a handler may add or remove children.
void Node::onEnter() {
    // Set before the walk so that a child added by a handler is entered by addChild. It is not in
    // the copied list, so it does not enter twice.
    _running = true;
    std::vector<RefPtr<Node>> children(_children.begin(), _children.end());
    for (auto& child : children) {
        // An earlier sibling's handler may have removed this child; the copied list keeps it
        // alive, but it must not enter.
        if (child->_parent == this) child->onEnter();
    }
    resume();
}

void Node::onEnterTransitionDidFinish() {
    std::vector<RefPtr<Node>> children(_children.begin(), _children.end());
    for (auto& child : children) {
        if (child->_parent == this) child->onEnterTransitionDidFinish();
    }
}

void Node::onExitTransitionDidStart() {
    std::vector<RefPtr<Node>> children(_children.begin(), _children.end());
    for (auto& child : children) {
        if (child->_parent == this) child->onExitTransitionDidStart();
    }
}

void Node::onExit() {
    // The node goes quiet and stops counting as running before its children exit, so a child added
    // by one of their handlers is not entered into a tree that is leaving.
    pause();
    _running = false;
    std::vector<RefPtr<Node>> children(_children.begin(), _children.end());
    for (auto& child : children) {
        if (child->_parent == this) child->onExit();
    }
}

// Leaves the tree as it is and only drops actions and timers. Listeners stay registered until the
// destructor removes them.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    std::vector<RefPtr<Node>> children(_children.begin(), _children.end());
    for (auto& child : children)
        child->cleanup();
}

// --- rendering --------------------------------------------------------------------------------

void Node::resetVisitOrder() {
    g_visitCounter = 0;
}

void Node::visitChildrenRange(Renderer& renderer, const Transform& transform, uint32_t flags, bool behind) {
    for (Node* child : _children) {
        // Splits the children at z 0: the pass with behind set takes z -1 and lower, the other
        // takes 0 and up, so each child is drawn in just one of them.
        if ((child->_localZOrder < 0) == behind) child->visit(renderer, transform, flags);
    }
}

void Node::visit(Renderer& renderer, const Transform& parentTransform, uint32_t parentFlags) {
    // Skips the whole subtree, which keeps the visit order and matrix of its last visit.
    if (!_visible) return;
    _modelViewTransform = parentTransform * getNodeToParentTransform();
    renderer.pushMatrix();
    renderer.loadMatrix(_modelViewTransform);
    // Must come before both child passes, since they draw in list order.
    sortAllChildren();
    visitChildrenRange(renderer, _modelViewTransform, parentFlags, true);
    // Numbered between the two passes to match what is seen: with one child at z -1 and one at z
    // 0, the numbers are 1 for the back child, 2 for this node and 3 for the front child.
    _visitOrder = ++g_visitCounter;
    draw(renderer, _modelViewTransform, parentFlags);
    visitChildrenRange(renderer, _modelViewTransform, parentFlags, false);
    renderer.popMatrix();
}

std::string Node::getClassName() const {
    // Taken from the object rather than the static type, so a subclass reports its own name.
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    // Copied before the buffer is freed. __cxa_demangle allocates its result, so it is released
    // with free, which accepts null after a failure; the mangled name is then used instead.
    std::string name = (status == 0 && demangled) ? demangled : mangled;
    std::free(demangled);
    auto colon = name.rfind("::");
    // Keeps what follows the last "::", so "platform::Sprite" becomes "Sprite".
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

}  // namespace platform

#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/base/Ref.h"
#include "platform/base/Types.h"
#include "platform/core/Scheduler.h"

namespace platform {

class Action;
class ActionManager;
class EventDispatcher;
class Renderer;
class Scene;

// A scene-graph node: transform, children, colour and opacity with optional cascade, and
// shortcuts to the scheduler and the action manager of the director.
class Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    static Node* create();
    virtual bool init() { return true; }
    ~Node() override;

    // Children. addChild takes a reference; removing with cleanup stops the child's actions and timers.
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeAllChildren(bool cleanup = true);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    const std::vector<Node*>& getChildren() const { return _children; }
    size_t getChildrenCount() const { return _children.size(); }
    Node* getParent() const { return _parent; }
    Scene* getScene() const;  // the scene this node is in, or null

    void setTag(int tag) { _tag = tag; }
    int getTag() const { return _tag; }
    void setName(const std::string& name) { _name = name; }
    const std::string& getName() const { return _name; }

    // Drawing order among siblings: lower z first, then the order of adding.
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return _localZOrder; }
    void reorderChild(Node* child, int localZOrder);
    // Order among all of a frame's render commands.
    void setGlobalZOrder(float z) { _globalZOrder = z; }
    float getGlobalZOrder() const { return _globalZOrder; }

    // Geometry: position of the anchor point in the parent, in points.
    virtual void setPosition(Vec2 position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    Vec2 getPosition() const { return _position; }
    void setPositionX(float x) { setPosition(Vec2(x, _position.y)); }
    void setPositionY(float y) { setPosition(Vec2(_position.x, y)); }
    float getPositionX() const { return _position.x; }
    float getPositionY() const { return _position.y; }
    virtual void setAnchorPoint(Vec2 anchor);
    Vec2 getAnchorPoint() const { return _anchorPoint; }
    Vec2 getAnchorPointInPoints() const { return _anchorPointInPoints; }
    // When set, the position places the lower left corner (scenes and layers do this).
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return _ignoreAnchorPointForPosition; }
    virtual void setContentSize(Size size);
    Size getContentSize() const { return _contentSize; }
    virtual void setScale(float scale);
    void setScale(float scaleX, float scaleY);
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    float getScale() const { return _scaleX; }
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    // Degrees, clockwise.
    virtual void setRotation(float degrees);
    float getRotation() const { return _rotation; }
    virtual void setVisible(bool visible) { _visible = visible; }
    bool isVisible() const { return _visible; }

    // Opacity 0..255 and colour; with cascade on, children show their own multiplied by ours.
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return _realOpacity; }
    uint8_t getDisplayedOpacity() const { return _displayedOpacity; }
    virtual void setColor(Color3B color);
    Color3B getColor() const { return _realColor; }
    Color3B getDisplayedColor() const { return _displayedColor; }
    void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return _cascadeOpacity; }
    void setCascadeColorEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return _cascadeColor; }
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    virtual void updateDisplayedColor(Color3B parentColor);

    // Transforms.
    const Transform& getNodeToParentTransform() const;
    Transform getNodeToWorldTransform() const;
    Transform getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }
    Vec2 convertToNodeSpace(Vec2 worldPoint) const;
    Vec2 convertToWorldSpace(Vec2 nodePoint) const;
    Vec2 convertToNodeSpaceAR(Vec2 worldPoint) const;  // relative to the anchor point
    Rect getBoundingBox() const;                       // in the parent's space

    // Actions.
    Action* runAction(Action* action);
    void stopAction(Action* action);
    void stopAllActions();
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // Timers; a node's timers and actions start paused until it is running (in a running scene).
    void schedule(SchedulerCallback callback, float interval, const std::string& key);
    void schedule(SchedulerCallback callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void scheduleOnce(SchedulerCallback callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void scheduleUpdate(int priority = 0);  // calls update(dt) every frame
    void unscheduleUpdate();
    void unscheduleAllCallbacks();
    virtual void update(float /*dt*/) {}

    // Pauses or resumes this node's timers, actions and touch listeners.
    virtual void pause();
    virtual void resume();

    // Lifecycle, called as the node enters or leaves a running scene.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    virtual void cleanup();  // stops actions and timers, recursively
    bool isRunning() const { return _running; }

    // Rendering: visit sorts the children, then draws those behind (z < 0), itself, the rest.
    virtual void visit(Renderer& renderer, const Transform& parentTransform, uint32_t parentFlags);
    virtual void draw(Renderer& /*renderer*/, const Transform& /*transform*/, uint32_t /*flags*/) {}
    // Order in the last visit (front-most has the highest); touch priorities come from it.
    unsigned getVisitOrder() const { return _visitOrder; }
    // The director restarts the numbering at each frame's visit.
    static void resetVisitOrder();

    // Engine services this node uses.
    Scheduler& getScheduler() const;
    ActionManager& getActionManager() const;
    EventDispatcher& getEventDispatcher() const;

    void setUserData(void* data) { _userData = data; }
    void* getUserData() const { return _userData; }

    // Class name for diagnostics and the run's outcome line (without namespace).
    std::string getClassName() const;

public:
    Node();

protected:
    void sortAllChildren();
    void markTransformDirty() { _transformDirty = true; }
    void visitChildrenRange(Renderer& renderer, const Transform& transform, uint32_t flags, bool behind);

    Node* _parent = nullptr;
    std::vector<Node*> _children;  // each holds a reference
    bool _reorderDirty = false;

    int _tag = INVALID_TAG;
    std::string _name;
    int _localZOrder = 0;
    unsigned long long _orderOfArrival = 0;
    float _globalZOrder = 0;

    Vec2 _position;
    Vec2 _anchorPoint;
    Vec2 _anchorPointInPoints;
    bool _ignoreAnchorPointForPosition = false;
    Size _contentSize;
    float _scaleX = 1, _scaleY = 1;
    float _rotation = 0;
    bool _visible = true;

    mutable Transform _transform;
    mutable bool _transformDirty = true;
    Transform _modelViewTransform;  // from the last visit

    uint8_t _realOpacity = 255, _displayedOpacity = 255;
    Color3B _realColor, _displayedColor;
    bool _cascadeOpacity = false, _cascadeColor = false;

    bool _running = false;
    unsigned _visitOrder = 0;
    void* _userData = nullptr;
};

}  // namespace platform

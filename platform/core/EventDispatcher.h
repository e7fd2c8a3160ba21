#pragma once

#include <functional>
#include <vector>

#include "platform/base/Ref.h"
#include "platform/core/Touch.h"

namespace platform {

class Node;

// Keys the game listens for: the platform's back key, backspace, and the desktop's restart (R)
// and automatic-reeling switch (Space).
enum class KeyCode { NONE = 0, BACK = 6, BACKSPACE = 7, RESTART = 8, AUTO_REEL = 9 };

class Event {
public:
    void stopPropagation() { _stopped = true; }
    bool isStopped() const { return _stopped; }

private:
    bool _stopped = false;
};

class EventListener : public Ref {
public:
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }
    // The node whose scene-graph position orders this listener (null for fixed priority).
    Node* getAssociatedNode() const { return _node; }

protected:
    friend class EventDispatcher;
    EventListener() = default;
    bool _enabled = true;
    bool _registered = false;
    bool _removed = false;
    bool _paused = false;
    int _fixedPriority = 0;
    Node* _node = nullptr;
    unsigned long long _order = 0;
};

// One touch at a time: onTouchBegan claims a touch by returning true, and then alone receives
// its moves, end or cancel. A swallowing listener that claims a touch hides it from the rest.
class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();
    void setSwallowTouches(bool swallow) { _swallow = swallow; }
    bool isSwallowTouches() const { return _swallow; }

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

private:
    friend class EventDispatcher;
    EventListenerTouchOneByOne() = default;
    bool _swallow = false;
};

class EventListenerKeyboard : public EventListener {
public:
    static EventListenerKeyboard* create();
    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;

private:
    EventListenerKeyboard() = default;
};

// The mouse wheel: notches as SDL counts them, positive away from the user. Ordered and paused
// like the keyboard's listeners.
class EventListenerMouseWheel : public EventListener {
public:
    static EventListenerMouseWheel* create();
    std::function<void(int notches, Event*)> onWheel;

private:
    EventListenerMouseWheel() = default;
};

enum class TouchPhase { BEGAN, MOVED, ENDED, CANCELLED };

// Delivers touches and keys to listeners in priority order: fixed priorities below 0 first,
// then scene-graph listeners with the node drawn in front first, then fixed priorities above 0.
// Listeners of nodes that are paused, hidden from the running scene or not running get nothing.
// Adding or removing listeners from inside a handler is safe: changes apply after the dispatch.
class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();

    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // priority must not be 0 (that is the scene graph's place).
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void pauseEventListenersForTarget(Node* node, bool recursive = false);
    void resumeEventListenersForTarget(Node* node, bool recursive = false);
    void removeAllEventListeners();
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }

    // From the backend: one touch's phase at a location in design points. Moves, the end and a
    // cancel go to the touch's claimants only, and only while they could receive a begin; a begin
    // for an id still in progress cancels the old touch first.
    void dispatchTouch(TouchPhase phase, int touchId, Vec2 location);
    void dispatchKey(KeyCode key, bool pressed);
    void dispatchWheel(int notches);
    // Cancels every touch in progress (a scene replacement does this); every claimant still
    // registered hears it, whatever state its node is in.
    void cancelAllTouches();

private:
    struct Impl;
    struct Candidate;
    class DispatchScope;

    void addListener(EventListener* listener, Node* node, int fixedPriority);
    void markRemoved(EventListener* listener);
    void purgeRemoved();
    // Registered, enabled, not paused, and (for scene-graph listeners) its node running and shown.
    bool accepts(const EventListener* listener) const;
    // True while `candidate` may still be called in the dispatch that listed it.
    bool stillListed(const Candidate& candidate) const;
    void collectInPriorityOrder(bool touch, std::vector<Candidate>& out) const;
    // Each key and wheel listener that accepts, in priority order, until one stops the event.
    void dispatchInOrder(const std::function<void(EventListener*, Event&)>& deliver);
    void setPaused(Node* node, bool recursive, bool paused);
    void cancelTouch(int touchId);

    Impl* _impl;
    bool _enabled = true;
};

}  // namespace platform

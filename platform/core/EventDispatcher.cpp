#include "platform/core/EventDispatcher.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <unordered_set>

#include "platform/scene/Node.h"

namespace platform {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    auto* listener = new EventListenerTouchOneByOne();
    listener->autorelease();
    return listener;
}

EventListenerKeyboard* EventListenerKeyboard::create() {
    auto* listener = new EventListenerKeyboard();
    listener->autorelease();
    return listener;
}

EventListenerMouseWheel* EventListenerMouseWheel::create() {
    auto* listener = new EventListenerMouseWheel();
    listener->autorelease();
    return listener;
}

// A listener as one dispatch saw it. The registration order tells a listener that was removed
// and added again mid-dispatch from the one that was listed.
struct EventDispatcher::Candidate {
    RefPtr<EventListener> listener;
    unsigned long long order = 0;
};

struct EventDispatcher::Impl {
    struct TouchState {
        RefPtr<Touch> touch;
        std::vector<Candidate> claimants;  // in the order they claimed it
    };

    // Registered listeners, plus removed ones waiting for the dispatch in progress to end.
    std::vector<RefPtr<EventListener>> touchListeners;
    std::vector<RefPtr<EventListener>> keyListeners;
    std::map<int, TouchState> touches;
    // Nodes whose listeners are paused; a listener added to one of them starts paused. Only
    // compared, never dereferenced: a node leaves the set when its listeners are removed.
    std::unordered_set<const Node*> pausedNodes;
    unsigned long long nextOrder = 0;
    int dispatchDepth = 0;
};

// Defers dropping removed listeners until the outermost dispatch (or bulk change) ends, so that
// nothing a handler does frees what the dispatch is walking.
class EventDispatcher::DispatchScope {
public:
    explicit DispatchScope(EventDispatcher& dispatcher) : _dispatcher(dispatcher) {
        ++_dispatcher._impl->dispatchDepth;
    }
    ~DispatchScope() {
        if (--_dispatcher._impl->dispatchDepth == 0) _dispatcher.purgeRemoved();
    }
    DispatchScope(const DispatchScope&) = delete;
    DispatchScope& operator=(const DispatchScope&) = delete;

private:
    EventDispatcher& _dispatcher;
};

namespace {

bool isNodeOrDescendant(const Node* candidate, const Node* node, bool recursive) {
    if (candidate == node) return true;
    if (!recursive || !candidate) return false;
    for (const Node* n = candidate->getParent(); n; n = n->getParent()) {
        if (n == node) return true;
    }
    return false;
}

void collectSubtree(Node* node, bool recursive, std::unordered_set<const Node*>& out) {
    out.insert(node);
    if (!recursive) return;
    for (Node* child : node->getChildren())
        collectSubtree(child, true, out);
}

}  // namespace

EventDispatcher::EventDispatcher() : _impl(new Impl) {}

EventDispatcher::~EventDispatcher() {
    // Letting go of a listener can destroy nodes its handlers hold, and their destructors call
    // back in here: empty the lists first so that those calls find nothing to do.
    ++_impl->dispatchDepth;
    std::vector<RefPtr<EventListener>> all = std::move(_impl->touchListeners);
    all.insert(all.end(), _impl->keyListeners.begin(), _impl->keyListeners.end());
    _impl->touchListeners.clear();
    _impl->keyListeners.clear();
    std::map<int, Impl::TouchState> touches = std::move(_impl->touches);
    _impl->touches.clear();
    for (auto& listener : all) {
        listener->_registered = false;
        listener->_removed = true;
        listener->_node = nullptr;
    }
    touches.clear();
    all.clear();
    delete _impl;
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node) return;
    addListener(listener, node, 0);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    if (!listener || priority == 0) return;
    addListener(listener, nullptr, priority);
}

void EventDispatcher::addListener(EventListener* listener, Node* node, int fixedPriority) {
    std::vector<RefPtr<EventListener>>* list = nullptr;
    if (dynamic_cast<EventListenerTouchOneByOne*>(listener)) {
        list = &_impl->touchListeners;
    } else if (dynamic_cast<EventListenerKeyboard*>(listener) ||
               dynamic_cast<EventListenerMouseWheel*>(listener)) {
        // The wheel shares the keyboard's list: neither is tied to a point on the screen.
        list = &_impl->keyListeners;
    }
    if (!list || listener->_registered) return;

    listener->_registered = true;
    listener->_removed = false;
    listener->_node = node;
    listener->_fixedPriority = fixedPriority;
    listener->_order = ++_impl->nextOrder;
    listener->_paused = node && _impl->pausedNodes.count(node) > 0;
    // Removed earlier in this dispatch and not yet dropped: it is still in the list.
    if (std::find(list->begin(), list->end(), listener) == list->end()) list->emplace_back(listener);
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener) return;
    DispatchScope scope(*this);
    markRemoved(listener);
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    // The node may be in its destructor: compare its address, never walk its children.
    _impl->pausedNodes.erase(node);
    DispatchScope scope(*this);
    std::vector<RefPtr<EventListener>> matches;
    for (auto* list : {&_impl->touchListeners, &_impl->keyListeners}) {
        for (auto& listener : *list) {
            if (listener->_registered && isNodeOrDescendant(listener->_node, node, recursive)) {
                matches.push_back(listener);
            }
        }
    }
    for (auto& listener : matches)
        markRemoved(listener);
}

void EventDispatcher::removeAllEventListeners() {
    DispatchScope scope(*this);
    std::vector<RefPtr<EventListener>> all(_impl->touchListeners.begin(), _impl->touchListeners.end());
    all.insert(all.end(), _impl->keyListeners.begin(), _impl->keyListeners.end());
    for (auto& listener : all)
        markRemoved(listener);
}

void EventDispatcher::markRemoved(EventListener* listener) {
    if (!listener->_registered) return;
    listener->_registered = false;
    listener->_removed = true;
    listener->_node = nullptr;  // the node may be on its way out
    for (auto& entry : _impl->touches) {
        auto& claimants = entry.second.claimants;
        claimants.erase(
            std::remove_if(claimants.begin(), claimants.end(),
                           [listener](const Candidate& c) { return c.listener.get() == listener; }),
            claimants.end());
    }
    if (_impl->dispatchDepth == 0) purgeRemoved();
}

void EventDispatcher::purgeRemoved() {
    std::vector<RefPtr<EventListener>> dropped;
    for (auto* list : {&_impl->touchListeners, &_impl->keyListeners}) {
        auto firstRemoved = std::stable_partition(
            list->begin(), list->end(), [](const RefPtr<EventListener>& l) { return l->_registered; });
        std::move(firstRemoved, list->end(), std::back_inserter(dropped));
        list->erase(firstRemoved, list->end());
    }
    // `dropped` lets go here, once the lists are whole again (releasing may re-enter).
}

void EventDispatcher::pauseEventListenersForTarget(Node* node, bool recursive) {
    setPaused(node, recursive, true);
}

void EventDispatcher::resumeEventListenersForTarget(Node* node, bool recursive) {
    setPaused(node, recursive, false);
}

void EventDispatcher::setPaused(Node* node, bool recursive, bool paused) {
    if (!node) return;
    std::unordered_set<const Node*> targets;
    collectSubtree(node, recursive, targets);
    for (const Node* target : targets) {
        if (paused) {
            _impl->pausedNodes.insert(target);
        } else {
            _impl->pausedNodes.erase(target);
        }
    }
    for (auto* list : {&_impl->touchListeners, &_impl->keyListeners}) {
        for (auto& listener : *list) {
            if (listener->_registered && targets.count(listener->_node)) listener->_paused = paused;
        }
    }
}

bool EventDispatcher::accepts(const EventListener* listener) const {
    if (!listener->_registered || !listener->_enabled || listener->_paused) return false;
    const Node* node = listener->_node;
    if (!node) return true;
    if (!node->isRunning()) return false;
    for (const Node* n = node; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
    }
    return true;
}

bool EventDispatcher::stillListed(const Candidate& candidate) const {
    return candidate.listener->_registered && candidate.listener->_order == candidate.order;
}

void EventDispatcher::collectInPriorityOrder(bool touch, std::vector<Candidate>& out) const {
    const auto& list = touch ? _impl->touchListeners : _impl->keyListeners;
    out.clear();
    for (const auto& listener : list) {
        if (listener->_registered) out.push_back({listener, listener->_order});
    }
    // Fixed priorities below 0, then the scene graph (front-most node first), then above 0;
    // ties keep the order of registration.
    auto band = [](const EventListener* l) { return l->_node ? 1 : (l->_fixedPriority < 0 ? 0 : 2); };
    std::sort(out.begin(), out.end(), [&band](const Candidate& a, const Candidate& b) {
        const EventListener* la = a.listener.get();
        const EventListener* lb = b.listener.get();
        int bandA = band(la), bandB = band(lb);
        if (bandA != bandB) return bandA < bandB;
        if (bandA == 1) {
            unsigned visitA = la->_node->getVisitOrder(), visitB = lb->_node->getVisitOrder();
            if (visitA != visitB) return visitA > visitB;
        } else if (la->_fixedPriority != lb->_fixedPriority) {
            return la->_fixedPriority < lb->_fixedPriority;
        }
        return a.order < b.order;
    });
}

void EventDispatcher::dispatchTouch(TouchPhase phase, int touchId, Vec2 location) {
    if (!_enabled) return;
    DispatchScope scope(*this);

    if (phase == TouchPhase::BEGAN) {
        // A begin for an id still in progress means its end was lost: close it first.
        cancelTouch(touchId);
        RefPtr<Touch> touch = Touch::create(touchId, location);
        _impl->touches[touchId].touch = touch;

        std::vector<Candidate> candidates;
        collectInPriorityOrder(true, candidates);
        Event event;
        for (const Candidate& candidate : candidates) {
            if (!stillListed(candidate) || !accepts(candidate.listener)) continue;
            auto* listener = static_cast<EventListenerTouchOneByOne*>(candidate.listener.get());
            if (!listener->onTouchBegan) continue;
            if (listener->onTouchBegan(touch, &event)) {
                auto state = _impl->touches.find(touchId);
                if (stillListed(candidate) && state != _impl->touches.end() && state->second.touch == touch) {
                    state->second.claimants.push_back(candidate);
                }
                if (listener->_swallow) break;
            }
            if (event.isStopped()) break;
        }
        auto state = _impl->touches.find(touchId);
        if (state != _impl->touches.end() && state->second.touch == touch &&
            state->second.claimants.empty()) {
            _impl->touches.erase(state);
        }
        return;
    }

    auto state = _impl->touches.find(touchId);
    if (state == _impl->touches.end()) return;
    RefPtr<Touch> touch = state->second.touch;
    std::vector<Candidate> claimants = state->second.claimants;
    if (phase != TouchPhase::MOVED) _impl->touches.erase(state);
    touch->moveTo(location);

    Event event;
    for (const Candidate& candidate : claimants) {
        if (!stillListed(candidate) || !accepts(candidate.listener)) continue;
        auto* listener = static_cast<EventListenerTouchOneByOne*>(candidate.listener.get());
        const auto& handler = phase == TouchPhase::MOVED   ? listener->onTouchMoved
                              : phase == TouchPhase::ENDED ? listener->onTouchEnded
                                                           : listener->onTouchCancelled;
        if (handler) handler(touch, &event);
        if (event.isStopped()) break;
    }
}

void EventDispatcher::cancelTouch(int touchId) {
    auto state = _impl->touches.find(touchId);
    if (state == _impl->touches.end()) return;
    RefPtr<Touch> touch = state->second.touch;
    std::vector<Candidate> claimants = std::move(state->second.claimants);
    _impl->touches.erase(state);
    // Every holder hears of it, even one whose node has just left or been hidden: it must not
    // wait for an end that will never come.
    Event event;
    for (const Candidate& candidate : claimants) {
        if (!stillListed(candidate)) continue;
        auto* listener = static_cast<EventListenerTouchOneByOne*>(candidate.listener.get());
        if (listener->onTouchCancelled) listener->onTouchCancelled(touch, &event);
    }
}

void EventDispatcher::cancelAllTouches() {
    DispatchScope scope(*this);
    std::vector<int> ids;
    for (const auto& entry : _impl->touches)
        ids.push_back(entry.first);
    for (int id : ids)
        cancelTouch(id);
}

void EventDispatcher::dispatchInOrder(const std::function<void(EventListener*, Event&)>& deliver) {
    DispatchScope scope(*this);
    std::vector<Candidate> candidates;
    collectInPriorityOrder(false, candidates);
    Event event;
    for (const Candidate& candidate : candidates) {
        if (!stillListed(candidate) || !accepts(candidate.listener)) continue;
        deliver(candidate.listener.get(), event);
        if (event.isStopped()) break;
    }
}

void EventDispatcher::dispatchKey(KeyCode key, bool pressed) {
    if (!_enabled) return;
    dispatchInOrder([&](EventListener* listener, Event& event) {
        auto* keyboard = dynamic_cast<EventListenerKeyboard*>(listener);
        if (!keyboard) return;
        const auto& handler = pressed ? keyboard->onKeyPressed : keyboard->onKeyReleased;
        if (handler) handler(key, &event);
    });
}

void EventDispatcher::dispatchWheel(int notches) {
    if (!_enabled || notches == 0) return;
    dispatchInOrder([&](EventListener* listener, Event& event) {
        auto* wheel = dynamic_cast<EventListenerMouseWheel*>(listener);
        if (wheel && wheel->onWheel) wheel->onWheel(notches, &event);
    });
}

}  // namespace platform

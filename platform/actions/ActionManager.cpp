#include "platform/actions/ActionManager.h"

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/actions/Action.h"

namespace platform {

namespace {

struct Slot {
    Action* action;  // retained; null once removed (slots are compacted after the update)
    bool fresh;      // added during the current update: it starts stepping next frame
};

struct Entry {
    Node* target;  // never dereferenced here: the target may be gone while its entry waits for compaction
    std::vector<Slot> slots;
    bool paused = false;
    bool removed = false;  // no longer in the lookup table
};

}  // namespace

struct ActionManager::Impl {
    std::vector<Entry*> entries;  // targets in the order their first action was added
    std::unordered_map<const Node*, Entry*> byTarget;
    bool updating = false;
    // Calls in progress. Stopping or releasing an action can re-enter the manager (a released
    // call-back destroys a node, whose destructor removes its actions), so entries are only
    // compacted once the outermost call returns.
    int depth = 0;
    bool dirty = false;  // some slot or entry awaits compaction

    struct Scope {
        explicit Scope(Impl& impl) : impl(impl) { ++impl.depth; }
        ~Scope() {
            if (--impl.depth == 0) impl.compact();
        }
        Impl& impl;
    };

    Entry* find(const Node* target) const {
        auto it = byTarget.find(target);
        return it == byTarget.end() ? nullptr : it->second;
    }

    // Takes the action out of its slot first, so that whatever stop() does cannot see it again.
    void releaseSlot(Slot& slot, bool stop) {
        Action* action = slot.action;
        if (!action) return;
        slot.action = nullptr;
        dirty = true;
        if (stop) action->stop();
        action->release();
    }

    void detachEntry(Entry* entry) {
        if (entry->removed) return;
        entry->removed = true;
        byTarget.erase(entry->target);
        dirty = true;
    }

    // Stops and releases the given actions; they are already out of the table.
    static void stopAll(std::vector<Action*>& actions, bool stop) {
        for (Action* action : actions) {
            if (stop) action->stop();
            action->release();
        }
    }

    void compact() {
        if (depth > 0 || !dirty) return;
        dirty = false;
        for (Entry* entry : entries) {
            auto& s = entry->slots;
            s.erase(std::remove_if(s.begin(), s.end(), [](const Slot& slot) { return !slot.action; }),
                    s.end());
            if (s.empty()) detachEntry(entry);
        }
        dirty = false;
        auto dead =
            std::stable_partition(entries.begin(), entries.end(), [](Entry* e) { return !e->removed; });
        for (auto it = dead; it != entries.end(); ++it)
            delete *it;
        entries.erase(dead, entries.end());
    }

    void removeAllFrom(Entry* entry, bool stop) {
        std::vector<Action*> taken;
        for (Slot& slot : entry->slots) {
            if (slot.action) taken.push_back(std::exchange(slot.action, nullptr));
        }
        detachEntry(entry);
        stopAll(taken, stop);
    }
};

ActionManager::ActionManager() : _impl(new Impl) {}

ActionManager::~ActionManager() {
    // Targets may already be gone at shutdown: release without stopping. The table is emptied
    // first, so that whatever a released action's destructor does finds nothing here.
    std::vector<Entry*> entries;
    entries.swap(_impl->entries);
    _impl->byTarget.clear();
    for (Entry* entry : entries) {
        for (Slot& slot : entry->slots) {
            if (Action* action = std::exchange(slot.action, nullptr)) action->release();
        }
        delete entry;
    }
    delete _impl;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    Impl::Scope scope(*_impl);
    if (!action || !target) return;
    Entry* entry = _impl->find(target);
    if (entry) {
        for (const Slot& slot : entry->slots) {
            if (slot.action == action) return;  // already running on this target
        }
    } else {
        entry = new Entry{target, {}, paused, false};
        _impl->entries.push_back(entry);
        _impl->byTarget[target] = entry;
    }
    action->retain();
    entry->slots.push_back(Slot{action, _impl->updating});
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
    Impl::Scope scope(*_impl);
    if (!action) return;
    auto removeFrom = [&](Entry* entry) {
        for (Slot& slot : entry->slots) {
            if (slot.action == action) {
                _impl->releaseSlot(slot, true);
                return true;
            }
        }
        return false;
    };
    bool found = false;
    if (Entry* entry = _impl->find(action->getTarget())) found = removeFrom(entry);
    for (size_t i = 0; !found && i < _impl->entries.size(); ++i) {
        if (!_impl->entries[i]->removed) found = removeFrom(_impl->entries[i]);
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Impl::Scope scope(*_impl);
    Entry* entry = _impl->find(target);
    if (!entry) return;
    for (Slot& slot : entry->slots) {
        if (slot.action && slot.action->getTag() == tag) {
            _impl->releaseSlot(slot, true);
            break;
        }
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Impl::Scope scope(*_impl);
    if (Entry* entry = _impl->find(target)) _impl->removeAllFrom(entry, true);
}

void ActionManager::removeAllActions() {
    Impl::Scope scope(*_impl);
    std::vector<Entry*> entries = _impl->entries;
    for (Entry* entry : entries) {
        if (!entry->removed) _impl->removeAllFrom(entry, true);
    }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (Entry* entry = _impl->find(target)) {
        for (const Slot& slot : entry->slots) {
            if (slot.action && slot.action->getTag() == tag) return slot.action;
        }
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Entry* entry = _impl->find(target);
    if (!entry) return 0;
    return size_t(std::count_if(entry->slots.begin(), entry->slots.end(),
                                [](const Slot& slot) { return slot.action != nullptr; }));
}

void ActionManager::pauseTarget(Node* target) {
    if (Entry* entry = _impl->find(target)) entry->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Entry* entry = _impl->find(target)) entry->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    Entry* entry = _impl->find(target);
    return entry && entry->paused;
}

void ActionManager::update(float dt) {
    Impl& impl = *_impl;
    if (impl.updating) return;  // no re-entry from a call-back
    Impl::Scope scope(impl);
    impl.updating = true;
    // Entries and slots added meanwhile are appended; indices stay valid, pointers to slots do not.
    const size_t entryCount = impl.entries.size();
    for (size_t e = 0; e < entryCount; ++e) {
        Entry* entry = impl.entries[e];
        for (size_t i = 0; i < entry->slots.size(); ++i) {
            if (entry->removed || entry->paused) break;
            Slot& slot = entry->slots[i];
            if (!slot.action || slot.fresh) continue;
            // Keeps the action alive if its own step removes it.
            RefPtr<Action> running(slot.action);
            running->step(dt);
            Slot& after = entry->slots[i];
            if (after.action == running.get() && running->isDone()) impl.releaseSlot(after, true);
        }
    }
    for (Entry* entry : impl.entries) {
        for (Slot& slot : entry->slots)
            slot.fresh = false;
    }
    impl.updating = false;
}

}  // namespace platform

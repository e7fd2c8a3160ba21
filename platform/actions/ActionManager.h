#pragma once

#include <cstddef>

namespace platform {

class Action;
class Node;

// Runs every node's actions once a frame, in the order they were added. Removing an action or
// a whole target while actions are running (from a call-back) is safe.
class ActionManager {
public:
    ActionManager();
    ~ActionManager();

    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    void update(float dt);

private:
    struct Impl;
    Impl* _impl;
};

}  // namespace platform

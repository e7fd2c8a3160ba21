#pragma once

#include "platform/base/Types.h"

namespace platform {
class Node;
}

namespace ZENTOVALE {

// A scene or layer that places its nodes from the visible size. Each one builds its nodes once
// and places them in layout(), which it calls itself when built and which runs again whenever the
// window's visible size changes, so that it is placed exactly as a fresh build would place it.
// Touch areas follow, as they are the nodes' own bounds.
class Relayout {
public:
    virtual ~Relayout() = default;
    virtual void layout() = 0;

    // layout() of every Relayout node from `root` down, each parent before its children.
    static void layOutAll(platform::Node* root);
    // A point of the visible area (scene points) in the space of `parent`'s children, wherever
    // `parent` has moved to (null: the point itself).
    static platform::Vec2 inParent(const platform::Node* parent, platform::Vec2 visiblePoint);
};

}  // namespace ZENTOVALE

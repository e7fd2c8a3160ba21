#pragma once

#include <vector>

#include "platform/actions/IntervalActions.h"
#include "platform/base/Ref.h"
#include "platform/base/Types.h"
#include "platform/scene/Node.h"

namespace platform {
class LayerColor;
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

// For a scene or layer whose build places its children from the visible width (the centre, an
// edge): a child of it, drawn nowhere, that keeps each of its owner's children at the same
// distance from the centre (or the edge it is told) when the width changes, and the layers it is
// told to fill the size of the visible area. Children added later count from the width they were
// added at. Children that lay themselves out (a Relayout, or a node with anchors of its own) are
// left to do so.
class Anchors : public platform::Node, public Relayout {
public:
    enum class Edge { LEFT, CENTRE, RIGHT };

    static Anchors* addTo(platform::Node* owner, Edge children = Edge::CENTRE);
    // That child of the owner keeps its distance from `edge` instead.
    Anchors* keep(platform::Node* child, Edge edge);
    // The owner or a child of it, sized to the visible area (and not moved).
    Anchors* fill(platform::LayerColor* layer);
    void layout() override;

private:
    struct Kept {
        const platform::Node* node;  // compared with the owner's children, never followed
        Edge edge;
    };
    bool filled(const platform::Node* node) const;

    Edge _children = Edge::CENTRE;
    std::vector<Kept> _kept;
    // The owner or its children (never held: the owner holds this node).
    std::vector<platform::LayerColor*> _filled;
    float _width = 0;  // the visible width the children are placed for
};

// A move to a point placed from the visible width, for a node that Anchors keeps at the same
// distance from `edge`: the end follows the width the move starts at, and a shift the anchors make
// during the move is kept (a plain MoveTo sets absolute positions and would undo it), so the node
// lands where a build at the new width places it.
class AnchoredMoveTo : public platform::MoveBy {
public:
    static AnchoredMoveTo* create(float duration, platform::Vec2 position,
                                  Anchors::Edge edge = Anchors::Edge::CENTRE);
    void startWithTarget(platform::Node* target) override;
    AnchoredMoveTo* clone() const override;

private:
    AnchoredMoveTo(float duration, platform::Vec2 position, Anchors::Edge edge, float width)
        : MoveBy(duration, {}), _end(position), _edge(edge), _width(width) {}
    platform::Vec2 _end;
    Anchors::Edge _edge;
    float _width;  // the visible width `_end` was placed for
};

}  // namespace ZENTOVALE

#include "game/layout/Relayout.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "platform/core/Director.h"
#include "platform/scene/Layer.h"

namespace ZENTOVALE {

void Relayout::layOutAll(platform::Node* root) {
    if (!root) return;
    if (auto* node = dynamic_cast<Relayout*>(root)) node->layout();
    // A layout may add or remove children: walk a copy.
    const std::vector<platform::RefPtr<platform::Node>> children(root->getChildren().begin(),
                                                                 root->getChildren().end());
    for (const auto& child : children)
        layOutAll(child.get());
}

platform::Vec2 Relayout::inParent(const platform::Node* parent, platform::Vec2 visiblePoint) {
    return parent ? parent->convertToNodeSpace(visiblePoint) : visiblePoint;
}

namespace {

float visibleWidth() {
    return platform::Director::getInstance()->getVisibleSize().width;
}

float share(Anchors::Edge edge) {
    switch (edge) {
        case Anchors::Edge::LEFT:
            return 0;
        case Anchors::Edge::CENTRE:
            return 0.5f;
        case Anchors::Edge::RIGHT:
            return 1;
    }
    return 0;
}

bool hasAnchors(const platform::Node* node) {
    for (const auto& child : node->getChildren())
        if (dynamic_cast<const Anchors*>(child)) return true;
    return false;
}

}  // namespace

Anchors* Anchors::addTo(platform::Node* owner, Edge children) {
    auto* anchors = platform::makeAutoreleased<Anchors>();
    if (!anchors || !owner) return anchors;
    anchors->_children = children;
    anchors->_width = visibleWidth();
    anchors->setVisible(false);
    // Last among the children, so that it changes no other child's place in the list.
    owner->addChild(anchors, std::numeric_limits<int>::max());
    return anchors;
}

Anchors* Anchors::keep(platform::Node* child, Edge edge) {
    if (child) _kept.push_back({child, edge});
    return this;
}

Anchors* Anchors::fill(platform::LayerColor* layer) {
    if (layer) _filled.push_back(layer);
    return this;
}

bool Anchors::filled(const platform::Node* node) const {
    return std::find(_filled.begin(), _filled.end(), node) != _filled.end();
}

void Anchors::layout() {
    platform::Node* owner = getParent();
    if (!owner) return;
    const platform::Size visible = platform::Director::getInstance()->getVisibleSize();
    if (filled(owner)) owner->setContentSize(visible);
    const float moved = visible.width - _width;
    _width = visible.width;
    for (const auto& child : owner->getChildren()) {
        platform::Node* node = child;
        if (node == this || dynamic_cast<Relayout*>(node) || hasAnchors(node)) continue;
        if (filled(node)) {
            node->setContentSize(visible);
            continue;
        }
        Edge edge = _children;
        for (const Kept& kept : _kept)
            if (kept.node == node) edge = kept.edge;
        if (moved != 0) node->setPositionX(node->getPositionX() + moved * share(edge));
    }
}

AnchoredMoveTo* AnchoredMoveTo::create(float duration, platform::Vec2 position, Anchors::Edge edge) {
    return platform::autoreleased(new AnchoredMoveTo(duration, position, edge, visibleWidth()));
}

void AnchoredMoveTo::startWithTarget(platform::Node* target) {
    MoveBy::startWithTarget(target);
    if (!target) return;
    const platform::Vec2 end(_end.x + (visibleWidth() - _width) * share(_edge), _end.y);
    _delta = end - target->getPosition();
}

AnchoredMoveTo* AnchoredMoveTo::clone() const {
    return platform::autoreleased(new AnchoredMoveTo(_duration, _end, _edge, _width));
}

}  // namespace ZENTOVALE

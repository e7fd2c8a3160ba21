#include "game/scenes/Relayout.h"

#include <vector>

#include "platform/scene/Node.h"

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

}  // namespace ZENTOVALE

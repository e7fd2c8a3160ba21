#pragma once

#include "platform/scene/Node.h"

namespace platform {

// Shows its children only where its stencil node draws: where the stencil's pixels have alpha
// above the threshold (or, inverted, only where they do not).
class ClippingNode : public Node {
public:
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);
    bool init() override;

    // The stencil is drawn in this node's space and runs (actions, timers) with it.
    void setStencil(Node* stencil);
    Node* getStencil() const { return _stencil.get(); }
    // 0..1; 1 (the default) makes every pixel the stencil covers count.
    void setAlphaThreshold(float threshold) { _alphaThreshold = threshold; }
    float getAlphaThreshold() const { return _alphaThreshold; }
    void setInverted(bool inverted) { _inverted = inverted; }
    bool isInverted() const { return _inverted; }

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;
    void cleanup() override;
    void visit(Renderer& renderer, const Transform& parentTransform, uint32_t parentFlags) override;

public:
    ClippingNode() = default;

protected:
    RefPtr<Node> _stencil;
    float _alphaThreshold = 1.0f;
    bool _inverted = false;
};

}  // namespace platform

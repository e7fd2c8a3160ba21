/*
 * Draws the children through a stencil by sending the renderer a bracketed sequence: clip begin,
 * stencil, clip content, children, clip end. The stencil is held beside the children, not among
 * them, so each lifecycle event and the visit must be passed on to it by hand.
 */
#include "platform/scene/ClippingNode.h"

#include "platform/render/Renderer.h"

namespace platform {

ClippingNode* ClippingNode::create() {
    return makeAutoreleased<ClippingNode>();
}

ClippingNode* ClippingNode::create(Node* stencil) {
    ClippingNode* node = create();
    if (node) node->setStencil(stencil);
    return node;
}

bool ClippingNode::init() {
    return Node::init();
}

// A stencil set while the node runs has missed the enter events, so it receives both at once. The
// old one must exit before the assignment lets go of it.
void ClippingNode::setStencil(Node* stencil) {
    if (_stencil == stencil) return;
    if (_stencil && _running) _stencil->onExit();
    _stencil = stencil;
    if (_stencil && _running) {
        _stencil->onEnter();
        _stencil->onEnterTransitionDidFinish();
    }
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (_stencil) _stencil->onEnter();
}

void ClippingNode::onEnterTransitionDidFinish() {
    Node::onEnterTransitionDidFinish();
    if (_stencil) _stencil->onEnterTransitionDidFinish();
}

void ClippingNode::onExitTransitionDidStart() {
    if (_stencil) _stencil->onExitTransitionDidStart();
    Node::onExitTransitionDidStart();
}

void ClippingNode::onExit() {
    if (_stencil) _stencil->onExit();
    Node::onExit();
}

void ClippingNode::cleanup() {
    if (_stencil) _stencil->cleanup();
    Node::cleanup();
}

void ClippingNode::visit(Renderer& renderer, const Transform& parentTransform, uint32_t parentFlags) {
    if (!_visible) return;
    if (!_stencil || !_stencil->isVisible()) {
        // Nothing to clip with: an inverted clip shows everything, a plain one nothing.
        if (_inverted) Node::visit(renderer, parentTransform, parentFlags);
        return;
    }
    // The stencil needs this node's transform included to sit in its space, while Node::visit is
    // given the parent's transform as it came.
    const Transform transform = parentTransform * getNodeToParentTransform();
    renderer.pushGroup(_globalZOrder);
    renderer.addClipBegin(_alphaThreshold, _inverted);
    _stencil->visit(renderer, transform, parentFlags);
    renderer.addClipContent();
    Node::visit(renderer, parentTransform, parentFlags);
    renderer.addClipEnd();
    renderer.popGroup();
}

}  // namespace platform

/*
 * Sizes nodes to the window and, for the coloured kind, fills them with a single quad. The
 * colour-taking create overloads and LayerColor::init all lead to initWithColor, which runs the
 * base init before applying its own size and colour.
 */
#include "platform/scene/Layer.h"

#include "platform/core/Director.h"

namespace platform {

Layer* Layer::create() {
    return makeAutoreleased<Layer>();
}

bool Layer::init() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

LayerColor* LayerColor::create() {
    return makeAutoreleased<LayerColor>();
}

LayerColor* LayerColor::create(Color4B color) {
    Size size = Director::getInstance()->getWinSize();
    return create(color, size.width, size.height);
}

LayerColor* LayerColor::create(Color4B color, float width, float height) {
    auto* layer = new LayerColor();
    if (layer->initWithColor(color, width, height)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool LayerColor::init() {
    Size size = Director::getInstance()->getWinSize();
    // Black with alpha 0: nothing shows until the opacity is raised.
    return initWithColor({0, 0, 0, 0}, size.width, size.height);
}

bool LayerColor::initWithColor(Color4B color, float width, float height) {
    if (!Layer::init()) return false;
    // Has to follow Layer::init, which sets the window size and would overwrite this one.
    setContentSize({width, height});
    // The colour is split into the node's colour and opacity, from which draw rebuilds it, so
    // later setColor and setOpacity calls change the fill too.
    setColor({color.r, color.g, color.b});
    setOpacity(color.a);
    return true;
}

void LayerColor::draw(Renderer& renderer, const Transform& transform, uint32_t /*flags*/) {
    const Color4B c{getDisplayedColor(), getDisplayedOpacity()};
    const float w = _contentSize.width, h = _contentSize.height;
    const Vertex quad[4] = {{transform.apply({0, h}), c},
                            {transform.apply({0, 0}), c},
                            {transform.apply({w, h}), c},
                            {transform.apply({w, 0}), c}};
    // There is no texture, so the vertices carry just position and colour.
    renderer.addQuad(_globalZOrder, nullptr, _blend, quad);
}

}  // namespace platform

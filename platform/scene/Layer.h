#pragma once

#include "platform/render/Renderer.h"
#include "platform/scene/Node.h"

namespace platform {

// A full-screen node to group others under; positioned by its lower left corner.
class Layer : public Node {
public:
    static Layer* create();
    bool init() override;

public:
    Layer() = default;
};

// A layer filled with one colour (its opacity is the colour's alpha).
class LayerColor : public Layer {
public:
    static LayerColor* create();
    static LayerColor* create(Color4B color);
    static LayerColor* create(Color4B color, float width, float height);
    bool init() override;
    bool initWithColor(Color4B color, float width, float height);

    void setBlendFunc(BlendFunc blend) { _blend = blend; }
    BlendFunc getBlendFunc() const { return _blend; }
    void draw(Renderer& renderer, const Transform& transform, uint32_t flags) override;

public:
    LayerColor() = default;

protected:
    BlendFunc _blend = BlendFunc::ALPHA_NON_PREMULTIPLIED;
};

}  // namespace platform

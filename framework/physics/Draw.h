#pragma once

#include "platform/base/Types.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Layer.h"

namespace KORVELAB3 {

// A layer that draws itself: subclasses implement paint() with the immediate primitives of
// platform::draw, in the layer's own coordinates (a Draw in the physics layer draws in physics-layer
// points). paint() runs once per frame the layer is visited, headless runs included; a hidden layer
// is not visited and paints nothing.
class Draw : public platform::Layer {
public:
    Draw();

    // Captures the layer's model-view transform and queues onDraw at the layer's global z-order.
    void draw(platform::Renderer& renderer, const platform::Transform& transform, uint32_t flags) override;
    // Runs paint() under the captured transform, then puts the renderer's back.
    void onDraw();
    virtual void paint() = 0;

protected:
    platform::Transform _modelView;
};

}  // namespace KORVELAB3

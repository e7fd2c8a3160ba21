#include "framework/physics/Draw.h"

#include "platform/base/Ref.h"

namespace KORVELAB3 {

Draw::Draw() {
    Layer::init();
}

void Draw::draw(platform::Renderer& renderer, const platform::Transform& transform, uint32_t /*flags*/) {
    _modelView = transform;
    // The command holds the layer, so one removed later in the frame still paints safely.
    platform::RefPtr<Draw> self(this);
    renderer.addCustom(getGlobalZOrder(), [self] { self->onDraw(); });
}

void Draw::onDraw() {
    platform::Renderer* renderer = platform::Renderer::current();
    if (!renderer) {
        paint();
        return;
    }
    const platform::Transform previous = renderer->getMatrix();
    renderer->loadMatrix(_modelView);
    paint();
    renderer->loadMatrix(previous);
}

}  // namespace KORVELAB3

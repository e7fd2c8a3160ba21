#include "debug/B2DebugDrawLayer.h"

#include <cmath>

#include "platform/render/Primitives.h"

namespace KORVELAB3 {

uint32 B2DebugDrawLayer::flagsForMode(int mode) {
    // Modes 1 to 9; 0 stands for every other mode.
    static constexpr uint32 kFlags[10] = {0x01, 0x11, 0x15, 0x0F, 0x0E, 0x15, 0x1E, 0x17, 0x1B, 0x1F};
    return mode >= 1 && mode <= 9 ? kFlags[mode] : kFlags[0];
}

B2DebugDrawLayer* B2DebugDrawLayer::create(b2World* world, float ratio, int mode) {
    auto* layer = new B2DebugDrawLayer();
    if (!layer->init(world, ratio, mode)) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool B2DebugDrawLayer::init(b2World* world, float ratio, int mode) {
    if (!world || !std::isfinite(ratio) || ratio <= 0) return false;
    _world = world;
    _ratio = ratio;
    _renderer = std::make_unique<B2DebugRenderer>(ratio);
    _renderer->SetFlags(flagsForMode(mode));
    _world->SetDebugDraw(_renderer.get());
    return true;
}

void B2DebugDrawLayer::paint() {
    if (!_world || !_renderer) return;
    // Installed again each time: another overlay on the same world may have put its own in.
    _world->SetDebugDraw(_renderer.get());
    _world->DebugDraw();
    // Leave the drawing state as the next custom command expects to find it.
    platform::draw::resetState();
}

}  // namespace KORVELAB3

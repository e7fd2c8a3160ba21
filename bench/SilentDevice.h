#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/render/Renderer.h"

namespace zvbench {

// Takes every batch and only counts it, so that what a benchmark measures is the game's and the
// renderer's own work.
class SilentDevice : public platform::RenderDevice {
public:
    void beginFrame(platform::Color4B) override {}
    void endFrame() override {}
    void drawTriangles(const platform::Texture2D*, platform::BlendFunc, const platform::Vertex*, size_t,
                       const uint16_t*, size_t indexCount) override {
        ++batches;
        triangles += indexCount / 3;
    }
    void beginStencil(float, bool) override {}
    void beginClippedContent() override {}
    void endClip() override {}
    long long batches = 0;
    long long triangles = 0;
};

}  // namespace zvbench

#pragma once

#include <cstdint>
#include <vector>

#include "platform/render/Renderer.h"
#include "platform/render/Texture2D.h"

namespace platform {

// A render device that rasterises into an RGBA8 framebuffer in memory: what a headless
// screenshot saves and what the window shows when it draws in software. We rasterise ourselves because
// SDL's renderers can neither blend with every factor pair the game uses (premultiplied
// blending, where a colour of alpha 0 adds light) nor keep a stencil for clipping.
//
// Triangles follow a top-left fill rule (the two halves of a quad neither gap nor overlap),
// interpolate vertex colours, sample textures bilinearly with clamp to edge and multiply texel
// by vertex colour. Blending is out = src * srcFactor + dst * dstFactor on every channel,
// alpha included. Clips are a stack of exact per-pixel masks, so nested clips intersect.
// Layers draw into buffers of their own and go back onto the frame premultiplied.
class SoftwareRasterizer : public RenderDevice {
public:
    SoftwareRasterizer(int width, int height);
    ~SoftwareRasterizer() override;

    // New framebuffer size in pixels; the picture is cleared and open clips are dropped.
    void resize(int width, int height);

    void beginFrame(Color4B clearColor) override;
    void endFrame() override;
    void drawTriangles(const Texture2D* texture, BlendFunc blend, const Vertex* vertices, size_t vertexCount,
                       const uint16_t* indices, size_t indexCount) override;
    void beginStencil(float alphaThreshold, bool inverted) override;
    void beginClippedContent() override;
    void endClip() override;
    void beginLayer() override;
    void endLayer(const LayerComposite& composite) override;

    int getWidth() const { return _width; }
    int getHeight() const { return _height; }
    // RGBA bytes, rows top to bottom, getPitch() bytes a row: for uploading to a window texture.
    const uint8_t* getPixels() const { return _image.rgba.data(); }
    int getPitch() const { return _width * 4; }
    // The framebuffer itself, e.g. for savePng.
    const Image& getImage() const { return _image; }
    // Framebuffer pixel (y down from the top row), clamped to the frame.
    Color4B pixelAt(int x, int y) const;

    struct Box {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // half-open
        bool empty() const { return x0 >= x1 || y0 >= y1; }
    };

private:
    struct ClipLevel {
        std::vector<uint8_t> mask;  // stencil coverage, then 1 where content may show
        Box written;                // where the mask may be non-zero
        Box allowed;                // where content may show
        float threshold = 1;
        bool inverted = false;
        bool content = false;  // past beginClippedContent
    };

    Box frameBox() const { return {0, 0, _width, _height}; }
    uint32_t* target() { return _layers.empty() ? words() : _layers.back().data(); }
    std::vector<uint8_t> takeMaskBuffer();
    void releaseLevel(ClipLevel& level);

    int _width = 0, _height = 0;
    uint32_t* words() { return reinterpret_cast<uint32_t*>(_image.rgba.data()); }
    const uint32_t* words() const { return reinterpret_cast<const uint32_t*>(_image.rgba.data()); }

    Image _image;  // the framebuffer; rasterised a 32-bit word at a time
    std::vector<ClipLevel> _clips;
    std::vector<std::vector<uint8_t>> _maskPool;  // zeroed buffers of the frame's size
    std::vector<std::vector<uint32_t>> _layers;   // open layers, innermost last
    std::vector<std::vector<uint32_t>> _layerPool;
};

}  // namespace platform

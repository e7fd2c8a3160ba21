#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/base/Types.h"

namespace platform {

class Texture2D;

// One corner of a triangle, in design points (already through the model-view transform).
struct Vertex {
    Vec2 pos;
    Color4B color;
    float u = 0, v = 0;  // texture coordinates in 0..1; v = 0 is the picture's top row
};

// How a layer goes back onto what lies under it: every pixel at `opacity`; where tiles are given,
// the pixels of tile (column, row) of `area` (design points; row 0 at the bottom, column 0 at the
// left) at opacity * tileOpacity[row * columns + column]. The layer counts as premultiplied: a
// pixel nothing was drawn on leaves what lies under it.
struct LayerComposite {
    float opacity = 1;
    int rows = 0, columns = 0;
    Rect area;
    std::vector<float> tileOpacity;
};

// What actually puts pixels somewhere. The renderer hands it batches; clipping is a
// begin/stencil/content/end bracket so that a device without a stencil buffer can emulate it.
class RenderDevice {
public:
    virtual ~RenderDevice() = default;
    virtual void beginFrame(Color4B clearColor) = 0;
    virtual void endFrame() = 0;
    // texture null: flat vertex colour. Indices address `vertices`.
    virtual void drawTriangles(const Texture2D* texture, BlendFunc blend, const Vertex* vertices,
                               size_t vertexCount, const uint16_t* indices, size_t indexCount) = 0;
    // Draws between beginStencil and beginClippedContent form the mask: a pixel is inside where a
    // stencil draw left alpha above `alphaThreshold` (0..1; 1 or more means the stencil's whole
    // triangles count). Content draws until endClip show only inside (outside when inverted).
    // Clips nest.
    virtual void beginStencil(float alphaThreshold, bool inverted) = 0;
    virtual void beginClippedContent() = 0;
    virtual void endClip() = 0;
    // Draws between beginLayer and endLayer go to a transparent layer of their own, which then
    // goes onto the frame as `composite` says (a scene fading out whole or in tiles). Layers
    // nest. A device without layers draws straight through.
    virtual void beginLayer() {}
    virtual void endLayer(const LayerComposite& composite) { (void)composite; }

    // Design points to pixels: px = offsetX + x * scaleX, py = height - (offsetY + y * scaleY)
    // (y up in design points, rows top to bottom in the frame).
    void setProjection(float scaleX, float scaleY, float offsetX, float offsetY) {
        _scaleX = scaleX;
        _scaleY = scaleY;
        _offsetX = offsetX;
        _offsetY = offsetY;
    }

protected:
    float _scaleX = 1, _scaleY = 1, _offsetX = 0, _offsetY = 0;
};

// A custom command's function. What commands capture (a few pointers, a matrix) is kept inline,
// so that queuing one every frame allocates nothing; a larger callable goes to the heap.
class CustomFunction {
public:
    CustomFunction() = default;
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, CustomFunction>>>
    CustomFunction(F&& f) {  // NOLINT: converts from any callable, as std::function does
        using Fn = std::decay_t<F>;
        if constexpr (std::is_constructible_v<bool, const Fn&>) {
            if (!static_cast<bool>(f)) return;  // an empty std::function, a null pointer
        }
        if constexpr (sizeof(Fn) <= kInline && alignof(Fn) <= alignof(std::max_align_t) &&
                      std::is_nothrow_move_constructible_v<Fn>) {
            new (_buffer) Fn(std::forward<F>(f));
            _call = [](void* p) { (*static_cast<Fn*>(p))(); };
            _relocate = [](void* from, void* to) {
                if (to) new (to) Fn(std::move(*static_cast<Fn*>(from)));
                static_cast<Fn*>(from)->~Fn();
            };
        } else {
            *reinterpret_cast<Fn**>(_buffer) = new Fn(std::forward<F>(f));
            _call = [](void* p) { (**static_cast<Fn**>(p))(); };
            _relocate = [](void* from, void* to) {
                if (to)
                    *static_cast<Fn**>(to) = *static_cast<Fn**>(from);
                else
                    delete *static_cast<Fn**>(from);
            };
        }
    }
    CustomFunction(CustomFunction&& other) noexcept { take(other); }
    CustomFunction& operator=(CustomFunction&& other) noexcept {
        if (this != &other) {
            reset();
            take(other);
        }
        return *this;
    }
    CustomFunction(const CustomFunction&) = delete;
    CustomFunction& operator=(const CustomFunction&) = delete;
    ~CustomFunction() { reset(); }

    explicit operator bool() const { return _call != nullptr; }
    void operator()() { _call(_buffer); }

private:
    static constexpr size_t kInline = 48;

    void reset() {
        if (_relocate) _relocate(_buffer, nullptr);
        _call = nullptr;
        _relocate = nullptr;
    }
    void take(CustomFunction& other) {
        if (!other._call) return;
        other._relocate(other._buffer, _buffer);
        _call = other._call;
        _relocate = other._relocate;
        other._call = nullptr;
        other._relocate = nullptr;
    }

    alignas(std::max_align_t) unsigned char _buffer[kInline];
    void (*_call)(void*) = nullptr;
    // Moves the callable from one buffer to another (`to` null: destroys it).
    void (*_relocate)(void* from, void* to) = nullptr;
};

// Collects one frame's commands during the scene visit and runs them in order: by global
// z-order, then by submission order. Consecutive quads that share a texture and blend function
// go to the device as one batch.
class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The renderer whose commands are running (primitive drawing uses its matrix and device).
    static Renderer* current();

    // Corners in the order top left, bottom left, top right, bottom right; drawn as the
    // triangles (0, 1, 2) and (3, 2, 1).
    // Corners in zigzag order, 0 and 3 opposite (top-left, bottom-left, top-right, bottom-right, as
    // a triangle strip): drawn as triangles 0-1-2 and 3-2-1.
    void addQuad(float globalZ, const Texture2D* texture, BlendFunc blend, const Vertex quad[4]);
    // Triangles with their own indices (primitives recorded outside a custom command).
    void addTriangles(float globalZ, const Texture2D* texture, BlendFunc blend, const Vertex* vertices,
                      size_t vertexCount, const uint16_t* indices, size_t indexCount);
    // Runs `fn` at its place in the order, with this renderer current.
    void addCustom(float globalZ, CustomFunction fn);

    // Commands added between pushGroup and popGroup are sorted among themselves and run
    // together at the group's own place (a clipping node keeps its stencil and content together).
    void pushGroup(float globalZ);
    void popGroup();

    // Clipping brackets, used inside a group by ClippingNode.
    void addClipBegin(float alphaThreshold, bool inverted);
    void addClipContent();
    void addClipEnd();

    // Layer brackets: what is added between them is drawn apart, then composited (transitions).
    void addLayerBegin();
    void addLayerEnd(const LayerComposite& composite);

    // Model-view matrix stack. The top is what primitive drawing transforms by.
    void pushMatrix();
    void popMatrix();
    void loadMatrix(const Transform& m);
    void multMatrix(const Transform& m);
    const Transform& getMatrix() const;

    // Runs and clears the queued commands. With device null only custom commands run (their
    // primitive drawing goes nowhere): the headless loop does this on frames it does not show.
    void render(RenderDevice* device, Color4B clearColor = {0, 0, 0, 255});
    RenderDevice* getDevice() const { return _device; }
    // Draws at once on the running frame's device (nothing without one); counted as a draw call.
    // Primitive drawing inside custom commands goes through here.
    void drawImmediate(const Texture2D* texture, BlendFunc blend, const Vertex* vertices, size_t vertexCount,
                       const uint16_t* indices, size_t indexCount);

    // Of the last render(): device batches issued and commands run.
    size_t getDrawCallCount() const { return _drawCalls; }
    size_t getCommandCount() const { return _commandCount; }

private:
    struct Impl;
    Impl* _impl;
    RenderDevice* _device = nullptr;
    size_t _drawCalls = 0;
    size_t _commandCount = 0;
};

}  // namespace platform

#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/Renderer.h"
#include "platform/render/Texture2D.h"

namespace platform::sdl {

struct GlFunctions;

// A render device on GL (desktop 3.x or ES 2.0) that draws what SoftwareRasterizer draws.
//
// Everything goes into an offscreen frame (a colour texture and a stencil buffer that every
// layer shares, so clips and layers nest across each other as in the software device);
// present() copies it to the window, and can show the last frame again without redrawing.
// Blending is glBlendFunc on all four channels, alpha included, as the software device blends.
// Textures are sampled bilinearly with clamp to edge and multiplied by the vertex colour; they
// are uploaded in their pixel format once and kept while something else holds them.
// Clip level n owns stencil bit n - 1 (eight levels; deeper clips clip as their eighth ancestor).
// Consecutive draws with the same texture, blend and clip phase go to GL as one draw call.
// Every call, the destructor included, needs the context it was made on to be current.
class GlRenderDevice : public RenderDevice {
public:
    // On the current GL context; null, with the reason in `why`, when it cannot draw on it.
    static std::unique_ptr<GlRenderDevice> create(std::string& why);
    ~GlRenderDevice() override;
    GlRenderDevice(const GlRenderDevice&) = delete;
    GlRenderDevice& operator=(const GlRenderDevice&) = delete;

    // As SoftwareRasterizer: the frame's size in pixels.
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

    // Copies the last frame to the window's framebuffer, scaled to the drawable size. The
    // caller swaps.
    void present(int drawableWidth, int drawableHeight);
    // The last frame, rows top to bottom, every pixel opaque (a screenshot).
    Image readFrame();
    // Waits until GL has drawn everything submitted (benchmarks time the drawing with it).
    void finish();

    int getWidth() const { return _width; }
    int getHeight() const { return _height; }
    // GL draw calls of the last frame, and texture uploads since the device was made.
    size_t getDrawCallCount() const { return _drawCalls; }
    size_t getUploadCount() const { return _uploads; }
    size_t getResidentTextureCount() const { return _textures.size(); }
    // "GL 4.5 (Core Profile) Mesa ..." and the like: for the log line that says which device runs.
    const std::string& getDescription() const { return _description; }

private:
    struct Target {
        unsigned framebuffer = 0, texture = 0;
    };
    struct Clip {
        float threshold = 1;
        bool inverted = false;
        bool content = false;
    };
    struct Resident {
        unsigned name = 0;
        const uint8_t* pixels = nullptr;  // what was uploaded, to notice a texture that changed
        int width = 0, height = 0;
        unsigned long long lastUsed = 0;
    };
    enum Program { FLAT, TEXTURED, FLAT_STENCIL, TEXTURED_STENCIL, PROGRAMS };

    GlRenderDevice();
    bool init(std::string& why);
    bool makeTarget(Target& target, std::string& why);
    void deleteTarget(Target& target);
    unsigned textureFor(const Texture2D* texture);
    void evictTextures();
    void add(unsigned texture, BlendFunc blend, const Vertex* vertices, size_t vertexCount,
             const uint16_t* indices, size_t indexCount);
    void addRect(unsigned texture, const Rect& design, Color4B color);
    void flush();
    void applyClipState();
    void drawNdcQuad(unsigned texture, BlendFunc blend);
    unsigned currentTarget() const;

    std::unique_ptr<GlFunctions> _gl;
    std::string _description;
    bool _es = false;
    unsigned _programs[PROGRAMS] = {};
    int _projection[PROGRAMS] = {}, _threshold[PROGRAMS] = {};
    unsigned _vertexArray = 0, _vertexBuffer = 0, _indexBuffer = 0;
    size_t _vertexCapacity = 0, _indexCapacity = 0;
    int _maxTextureSize = 0;

    int _width = 0, _height = 0;
    unsigned _stencil = 0;  // renderbuffer shared by the frame and every layer
    Target _frame;
    std::vector<Target> _layers, _layerPool;
    std::vector<Clip> _clips;

    // The batch being gathered.
    std::vector<Vertex> _vertices;
    std::vector<uint16_t> _indices;
    unsigned _batchTexture = 0;
    BlendFunc _batchBlend;
    bool _ndc = false;  // the batch's positions are already in clip space (whole-frame passes)

    std::unordered_map<const Texture2D*, Resident> _textures;
    unsigned long long _frameNumber = 0;
    size_t _drawCalls = 0, _uploads = 0;
};

}  // namespace platform::sdl

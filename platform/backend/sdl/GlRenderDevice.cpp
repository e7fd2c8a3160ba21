#include "platform/backend/sdl/GlRenderDevice.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "platform/backend/sdl/GlFunctions.h"
#include "platform/base/Log.h"

namespace platform::sdl {

namespace {

static_assert(std::is_standard_layout_v<Vertex>, "vertices go to GL as they are");
static_assert(sizeof(Color4B) == 4, "vertex colours are four bytes");

constexpr size_t kMaxBatchVertices = 65536;  // 16-bit indices
constexpr int kStencilLevels = 8;
constexpr unsigned kNoTexture = ~0u;  // a picture GL cannot hold: its triangles are skipped
// Frames a texture stays uploaded after its last draw while something still holds it.
constexpr unsigned long long kKeepFrames = 120;

#ifndef GL_CONTEXT_PROFILE_MASK
#define GL_CONTEXT_PROFILE_MASK 0x9126
#define GL_CONTEXT_CORE_PROFILE_BIT 0x00000001
#endif
#ifndef GL_DEPTH24_STENCIL8
#define GL_DEPTH24_STENCIL8 0x88F0
#endif

const char* const kVertexBody = R"(
attribute vec2 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform vec4 u_projection;
varying vec4 v_color;
varying vec2 v_texCoord;
void main() {
    v_color = a_color;
    v_texCoord = a_texCoord;
    gl_Position = vec4(a_position * u_projection.xy + u_projection.zw, 0.0, 1.0);
}
)";

const char* const kFragmentBody = R"(
varying vec4 v_color;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
uniform float u_threshold;
void main() {
    vec4 color = v_color;
#ifdef TEXTURED
    color *= TEXTURE(u_texture, v_texCoord);
#endif
#ifdef THRESHOLD
    if (color.a <= u_threshold) discard;
#endif
    FRAG_COLOR = color;
}
)";

// GLSL 1.00 (ES 2.0), 1.20 (any desktop context that is not core) and 1.50 (a 3.2 core profile)
// differ only in these words.
struct ShaderDialect {
    const char* vertex;
    const char* fragment;
};
constexpr ShaderDialect kEs{"#version 100\n",
                            "#version 100\n#ifdef GL_FRAGMENT_PRECISION_HIGH\nprecision highp float;\n#else\n"
                            "precision mediump float;\n#endif\n#define TEXTURE texture2D\n"
                            "#define FRAG_COLOR gl_FragColor\n"};
constexpr ShaderDialect kLegacy{"#version 120\n",
                                "#version 120\n#define TEXTURE texture2D\n#define FRAG_COLOR gl_FragColor\n"};
constexpr ShaderDialect kCore{"#version 150\n#define attribute in\n#define varying out\n",
                              "#version 150\n#define varying in\n#define TEXTURE texture\n"
                              "out vec4 fragColor;\n#define FRAG_COLOR fragColor\n"};

GLenum toGl(BlendFactor f) {
    switch (f) {
        case BlendFactor::ZERO:
            return GL_ZERO;
        case BlendFactor::ONE:
            return GL_ONE;
        case BlendFactor::SRC_ALPHA:
            return GL_SRC_ALPHA;
        case BlendFactor::ONE_MINUS_SRC_ALPHA:
            return GL_ONE_MINUS_SRC_ALPHA;
        case BlendFactor::DST_ALPHA:
            return GL_DST_ALPHA;
        case BlendFactor::ONE_MINUS_DST_ALPHA:
            return GL_ONE_MINUS_DST_ALPHA;
    }
    return GL_ONE;
}

// A channel kept to `bits`, from the 8-bit value Texture2D quantised it to (exact: that value
// is the nearest to kept * 255 / levels).
inline unsigned kept(uint8_t value, int bits) {
    const unsigned levels = (1u << bits) - 1;
    return (value * levels + 127) / 255;
}

uint8_t level(float opacity) {
    return static_cast<uint8_t>(std::lround(std::clamp(opacity, 0.f, 1.f) * 255));
}

bool finite(const Vertex& v) {
    return std::isfinite(v.pos.x) && std::isfinite(v.pos.y);
}

}  // namespace

std::unique_ptr<GlRenderDevice> GlRenderDevice::create(std::string& why) {
    std::unique_ptr<GlRenderDevice> device(new GlRenderDevice());
    if (!device->init(why)) return nullptr;
    return device;
}

GlRenderDevice::GlRenderDevice() : _gl(new GlFunctions) {}

bool GlRenderDevice::init(std::string& why) {
    GlFunctions& gl = *_gl;
    if (!gl.load(why)) return false;
    const char* version = reinterpret_cast<const char*>(gl.GetString(GL_VERSION));
    const char* renderer = reinterpret_cast<const char*>(gl.GetString(GL_RENDERER));
    if (!version) {
        why = "no GL context is current";
        return false;
    }
    _description = std::string(version) + " on " + (renderer ? renderer : "an unknown renderer");
    _es = std::strncmp(version, "OpenGL ES", 9) == 0;
    const ShaderDialect* dialect = &kEs;
    if (!_es) {
        if (std::atoi(version) < 3) {
            why = std::string("desktop GL 3.0 or later is needed, the driver offers ") + version;
            return false;
        }
        GLint profile = 0;
        gl.GetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
        gl.GetError();  // before 3.2 there is no profile to ask about
        const bool core = (profile & GL_CONTEXT_CORE_PROFILE_BIT) != 0;
        dialect = core ? &kCore : &kLegacy;
        if (core) {
            if (!gl.GenVertexArrays || !gl.BindVertexArray || !gl.DeleteVertexArrays) {
                why = "the core profile has no vertex arrays";
                return false;
            }
            gl.GenVertexArrays(1, &_vertexArray);
            gl.BindVertexArray(_vertexArray);
        }
    }
    for (int p = 0; p < PROGRAMS; ++p) {
        const bool textured = p == TEXTURED || p == TEXTURED_STENCIL;
        const bool threshold = p == FLAT_STENCIL || p == TEXTURED_STENCIL;
        std::string defines =
            std::string(textured ? "#define TEXTURED\n" : "") + (threshold ? "#define THRESHOLD\n" : "");
        _programs[p] = 0;
        auto stage = [&](GLenum type, const char* prefix, const char* body) -> GLuint {
            const GLuint shader = gl.CreateShader(type);
            const char* parts[3] = {prefix, defines.c_str(), body};
            gl.ShaderSource(shader, 3, parts, nullptr);
            gl.CompileShader(shader);
            GLint ok = 0;
            gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
            if (!ok) {
                char log[512] = {};
                gl.GetShaderInfoLog(shader, sizeof log - 1, nullptr, log);
                why = std::string("a shader does not compile: ") + log;
                gl.DeleteShader(shader);
                return 0;
            }
            return shader;
        };
        const GLuint vs = stage(GL_VERTEX_SHADER, dialect->vertex, kVertexBody);
        const GLuint fs = vs ? stage(GL_FRAGMENT_SHADER, dialect->fragment, kFragmentBody) : 0;
        if (!fs) {
            if (vs) gl.DeleteShader(vs);
            return false;
        }
        const GLuint program = gl.CreateProgram();
        gl.AttachShader(program, vs);
        gl.AttachShader(program, fs);
        gl.BindAttribLocation(program, 0, "a_position");
        gl.BindAttribLocation(program, 1, "a_color");
        gl.BindAttribLocation(program, 2, "a_texCoord");
        gl.LinkProgram(program);
        gl.DeleteShader(vs);
        gl.DeleteShader(fs);
        GLint linked = 0;
        gl.GetProgramiv(program, GL_LINK_STATUS, &linked);
        if (!linked) {
            char log[512] = {};
            gl.GetProgramInfoLog(program, sizeof log - 1, nullptr, log);
            why = std::string("the shaders do not link: ") + log;
            gl.DeleteProgram(program);
            return false;
        }
        _programs[p] = program;
        _projection[p] = gl.GetUniformLocation(program, "u_projection");
        _threshold[p] = gl.GetUniformLocation(program, "u_threshold");
        gl.UseProgram(program);
        gl.Uniform1i(gl.GetUniformLocation(program, "u_texture"), 0);
    }
    gl.GenBuffers(1, &_vertexBuffer);
    gl.GenBuffers(1, &_indexBuffer);
    gl.GetIntegerv(GL_MAX_TEXTURE_SIZE, &_maxTextureSize);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl.PixelStorei(GL_PACK_ALIGNMENT, 4);
    gl.Disable(GL_DEPTH_TEST);
    gl.Disable(GL_CULL_FACE);
    gl.Disable(GL_SCISSOR_TEST);
    gl.ActiveTexture(GL_TEXTURE0);
    if (const GLenum error = gl.GetError(); error != GL_NO_ERROR) {
        why = "GL error " + std::to_string(error) + " while setting up";
        return false;
    }
    return true;
}

GlRenderDevice::~GlRenderDevice() {
    GlFunctions& gl = *_gl;
    if (!gl.DeleteTextures) return;  // never loaded
    for (auto& [texture, resident] : _textures) {
        gl.DeleteTextures(1, &resident.name);
        const_cast<Texture2D*>(texture)->release();
    }
    resize(0, 0);
    for (unsigned program : _programs) {
        if (program) gl.DeleteProgram(program);
    }
    gl.DeleteBuffers(1, &_vertexBuffer);
    gl.DeleteBuffers(1, &_indexBuffer);
    if (_vertexArray) gl.DeleteVertexArrays(1, &_vertexArray);
}

bool GlRenderDevice::makeTarget(Target& target, std::string& why) {
    GlFunctions& gl = *_gl;
    gl.GenTextures(1, &target.texture);
    gl.BindTexture(GL_TEXTURE_2D, target.texture);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, _width, _height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    gl.GenFramebuffers(1, &target.framebuffer);
    gl.BindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.texture, 0);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, _stencil);
    const GLenum status = gl.CheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        why = "cannot draw into a " + std::to_string(_width) + " x " + std::to_string(_height) +
              " frame (framebuffer status " + std::to_string(status) + ")";
        deleteTarget(target);
        return false;
    }
    return true;
}

void GlRenderDevice::deleteTarget(Target& target) {
    if (target.framebuffer) _gl->DeleteFramebuffers(1, &target.framebuffer);
    if (target.texture) _gl->DeleteTextures(1, &target.texture);
    target = Target();
}

void GlRenderDevice::resize(int width, int height) {
    GlFunctions& gl = *_gl;
    _vertices.clear();
    _indices.clear();
    _clips.clear();
    for (Target& t : _layers)
        deleteTarget(t);
    for (Target& t : _layerPool)
        deleteTarget(t);
    _layers.clear();
    _layerPool.clear();
    deleteTarget(_frame);
    if (_stencil) gl.DeleteRenderbuffers(1, &_stencil);
    _stencil = 0;
    _width = std::max(width, 0);
    _height = std::max(height, 0);
    if (_width == 0 || _height == 0) {
        _width = _height = 0;
        return;
    }
    std::string why;
    // A stencil-only buffer where the driver takes one, else depth and stencil packed together.
    for (const GLenum format : {GLenum(GL_STENCIL_INDEX8), GLenum(GL_DEPTH24_STENCIL8)}) {
        gl.GenRenderbuffers(1, &_stencil);
        gl.BindRenderbuffer(GL_RENDERBUFFER, _stencil);
        gl.RenderbufferStorage(GL_RENDERBUFFER, format, _width, _height);
        gl.GetError();
        if (makeTarget(_frame, why)) break;
        gl.DeleteRenderbuffers(1, &_stencil);
        _stencil = 0;
    }
    if (!_frame.framebuffer) {
        log::warning("GL", why);
        _width = _height = 0;
        return;
    }
    beginFrame({0, 0, 0, 255});
}

unsigned GlRenderDevice::currentTarget() const {
    for (auto it = _layers.rbegin(); it != _layers.rend(); ++it) {
        if (it->framebuffer) return it->framebuffer;
    }
    return _frame.framebuffer;
}

void GlRenderDevice::beginFrame(Color4B clearColor) {
    while (!_clips.empty())
        endClip();
    while (!_layers.empty())
        endLayer(LayerComposite());
    if (!_frame.framebuffer) return;
    GlFunctions& gl = *_gl;
    gl.BindFramebuffer(GL_FRAMEBUFFER, _frame.framebuffer);
    gl.Viewport(0, 0, _width, _height);
    applyClipState();
    gl.StencilMask(0xFF);
    gl.ClearColor(clearColor.r / 255.f, clearColor.g / 255.f, clearColor.b / 255.f, clearColor.a / 255.f);
    gl.ClearStencil(0);
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    gl.StencilMask(0);
    ++_frameNumber;
    _drawCalls = 0;
}

void GlRenderDevice::endFrame() {
    while (!_clips.empty())
        endClip();
    while (!_layers.empty())
        endLayer(LayerComposite());
    flush();
    evictTextures();
}

unsigned GlRenderDevice::textureFor(const Texture2D* texture) {
    if (!texture || !texture->getImage().valid()) return 0;
    const Image& image = texture->getImage();
    auto found = _textures.find(texture);
    if (found != _textures.end() && found->second.pixels == image.rgba.data() &&
        found->second.width == image.width && found->second.height == image.height) {
        found->second.lastUsed = _frameNumber;
        return found->second.name;
    }
    if (image.width > _maxTextureSize || image.height > _maxTextureSize) {
        log::warning(texture->getPath().empty() ? "GL" : texture->getPath(),
                     "a " + std::to_string(image.width) + " x " + std::to_string(image.height) +
                         " picture is larger than the GPU takes (" + std::to_string(_maxTextureSize) + ")");
        return kNoTexture;
    }
    GlFunctions& gl = *_gl;
    if (found == _textures.end()) {
        // Held while resident, so that the address cannot come back as another texture.
        const_cast<Texture2D*>(texture)->retain();
        found = _textures.emplace(texture, Resident()).first;
        gl.GenTextures(1, &found->second.name);
        gl.BindTexture(GL_TEXTURE_2D, found->second.name);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    } else {
        gl.BindTexture(GL_TEXTURE_2D, found->second.name);
    }
    Resident& resident = found->second;
    resident.pixels = image.rgba.data();
    resident.width = image.width;
    resident.height = image.height;
    resident.lastUsed = _frameNumber;
    ++_uploads;

    // The 16-bit formats go up packed, as a device that stores them that way holds them.
    const size_t count = size_t(image.width) * image.height;
    const uint8_t* p = image.rgba.data();
    std::vector<uint16_t> packed;
    std::vector<uint8_t> rgb;
    switch (texture->getPixelFormat()) {
        case PixelFormat::RGBA8888:
            gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                          p);
            return resident.name;
        case PixelFormat::RGB888:
            rgb.resize(count * 3);
            for (size_t i = 0; i < count; ++i)
                std::memcpy(&rgb[i * 3], p + i * 4, 3);
            gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGB, image.width, image.height, 0, GL_RGB, GL_UNSIGNED_BYTE,
                          rgb.data());
            return resident.name;
        case PixelFormat::RGBA4444:
        case PixelFormat::RGB5A1:
        case PixelFormat::RGB565:
            break;
    }
    packed.resize(count);
    const PixelFormat format = texture->getPixelFormat();
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* c = p + i * 4;
        if (format == PixelFormat::RGBA4444) {
            packed[i] =
                uint16_t(kept(c[0], 4) << 12 | kept(c[1], 4) << 8 | kept(c[2], 4) << 4 | kept(c[3], 4));
        } else if (format == PixelFormat::RGB5A1) {
            packed[i] =
                uint16_t(kept(c[0], 5) << 11 | kept(c[1], 5) << 6 | kept(c[2], 5) << 1 | kept(c[3], 1));
        } else {
            packed[i] = uint16_t(kept(c[0], 5) << 11 | kept(c[1], 6) << 5 | kept(c[2], 5));
        }
    }
    const GLenum layout = format == PixelFormat::RGB565 ? GL_RGB : GL_RGBA;
    const GLenum type = format == PixelFormat::RGBA4444 ? GL_UNSIGNED_SHORT_4_4_4_4
                        : format == PixelFormat::RGB5A1 ? GL_UNSIGNED_SHORT_5_5_5_1
                                                        : GL_UNSIGNED_SHORT_5_6_5;
    gl.TexImage2D(GL_TEXTURE_2D, 0, GLint(layout), image.width, image.height, 0, layout, type, packed.data());
    return resident.name;
}

void GlRenderDevice::evictTextures() {
    for (auto it = _textures.begin(); it != _textures.end();) {
        // Only we hold it (nobody can draw it again), or it has not been drawn for a while.
        if (it->first->getReferenceCount() == 1 || _frameNumber - it->second.lastUsed > kKeepFrames) {
            _gl->DeleteTextures(1, &it->second.name);
            const_cast<Texture2D*>(it->first)->release();
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
}

void GlRenderDevice::drawTriangles(const Texture2D* texture, BlendFunc blend, const Vertex* vertices,
                                   size_t vertexCount, const uint16_t* indices, size_t indexCount) {
    if (!_frame.framebuffer || !vertices || !indices) return;
    const unsigned name = textureFor(texture);
    if (name == kNoTexture) return;
    add(name, blend, vertices, vertexCount, indices, indexCount);
}

void GlRenderDevice::add(unsigned texture, BlendFunc blend, const Vertex* vertices, size_t vertexCount,
                         const uint16_t* indices, size_t indexCount) {
    vertexCount = std::min(vertexCount, kMaxBatchVertices);
    if (!_indices.empty() && (texture != _batchTexture || blend != _batchBlend ||
                              _vertices.size() + vertexCount > kMaxBatchVertices)) {
        flush();
    }
    _batchTexture = texture;
    _batchBlend = blend;
    const size_t base = _vertices.size();
    _vertices.insert(_vertices.end(), vertices, vertices + vertexCount);
    for (size_t t = 0; t + 2 < indexCount; t += 3) {
        const uint16_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
        // As the software device: a triangle with a bad index or an unbounded corner is dropped.
        if (a >= vertexCount || b >= vertexCount || c >= vertexCount) continue;
        if (!finite(vertices[a]) || !finite(vertices[b]) || !finite(vertices[c])) continue;
        _indices.insert(_indices.end(), {uint16_t(base + a), uint16_t(base + b), uint16_t(base + c)});
    }
}

void GlRenderDevice::addRect(unsigned texture, const Rect& design, Color4B color) {
    const float x0 = design.origin.x, y0 = design.origin.y;
    const float x1 = x0 + design.size.width, y1 = y0 + design.size.height;
    // Texture coordinates of the same pixels in a frame-sized target (row 0 at the bottom).
    auto corner = [&](float x, float y) {
        Vertex v;
        v.pos = {x, y};
        v.color = color;
        v.u = (_offsetX + x * _scaleX) / float(_width);
        v.v = (_offsetY + y * _scaleY) / float(_height);
        return v;
    };
    const Vertex quad[4] = {corner(x0, y1), corner(x0, y0), corner(x1, y1), corner(x1, y0)};
    static const uint16_t order[6] = {0, 1, 2, 3, 2, 1};
    add(texture, BlendFunc::ALPHA_PREMULTIPLIED, quad, 4, order, 6);
}

void GlRenderDevice::flush() {
    if (_indices.empty()) {
        _vertices.clear();
        return;
    }
    GlFunctions& gl = *_gl;
    const bool stencil = !_clips.empty() && !_clips.back().content;
    const float threshold = stencil ? _clips.back().threshold : 1.f;
    const bool textured = _batchTexture != 0;
    const int program = stencil && threshold < 1 ? (textured ? TEXTURED_STENCIL : FLAT_STENCIL)
                                                 : (textured ? TEXTURED : FLAT);
    gl.UseProgram(_programs[program]);
    if (_ndc) {
        gl.Uniform4f(_projection[program], 1, 1, 0, 0);
    } else {
        gl.Uniform4f(_projection[program], 2 * _scaleX / float(_width), 2 * _scaleY / float(_height),
                     2 * _offsetX / float(_width) - 1, 2 * _offsetY / float(_height) - 1);
    }
    if (program == FLAT_STENCIL || program == TEXTURED_STENCIL) gl.Uniform1f(_threshold[program], threshold);
    if (textured) gl.BindTexture(GL_TEXTURE_2D, _batchTexture);
    if (_batchBlend == BlendFunc::DISABLE) {
        gl.Disable(GL_BLEND);
    } else {
        gl.Enable(GL_BLEND);
        gl.BlendFunc(toGl(_batchBlend.src), toGl(_batchBlend.dst));
    }

    // One buffer of each kind for the device's life: grown when a batch outgrows it, orphaned
    // before each refill so the driver need not wait for the draw before.
    const size_t vertexBytes = _vertices.size() * sizeof(Vertex),
                 indexBytes = _indices.size() * sizeof(uint16_t);
    gl.BindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    _vertexCapacity = std::max(_vertexCapacity, vertexBytes);
    gl.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(_vertexCapacity), nullptr, GL_STREAM_DRAW);
    gl.BufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(vertexBytes), _vertices.data());
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
    _indexCapacity = std::max(_indexCapacity, indexBytes);
    gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(_indexCapacity), nullptr, GL_STREAM_DRAW);
    gl.BufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, GLsizeiptr(indexBytes), _indices.data());
    gl.EnableVertexAttribArray(0);
    gl.EnableVertexAttribArray(1);
    gl.EnableVertexAttribArray(2);
    gl.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                           reinterpret_cast<const void*>(offsetof(Vertex, pos)));
    gl.VertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                           reinterpret_cast<const void*>(offsetof(Vertex, color)));
    gl.VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                           reinterpret_cast<const void*>(offsetof(Vertex, u)));
    gl.DrawElements(GL_TRIANGLES, GLsizei(_indices.size()), GL_UNSIGNED_SHORT, nullptr);
    ++_drawCalls;
    _vertices.clear();
    _indices.clear();
}

void GlRenderDevice::applyClipState() {
    GlFunctions& gl = *_gl;
    if (_clips.empty()) {
        gl.Disable(GL_STENCIL_TEST);
        gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        return;
    }
    const int top = int(_clips.size()) - 1;
    if (!_clips.back().content) {
        // Stencil draws set their level's bit and draw no colour.
        gl.ColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        const GLuint bit = top < kStencilLevels ? 1u << top : 0u;
        gl.Enable(GL_STENCIL_TEST);
        gl.StencilFunc(GL_ALWAYS, GLint(bit), bit);
        gl.StencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
        gl.StencilMask(bit);
        return;
    }
    // Content shows where this level and every enclosing level in its content have their bit,
    // as the software device intersects a mask with its parent's.
    GLuint mask = 0;
    for (int level = top; level >= 0 && _clips[size_t(level)].content; --level) {
        if (level < kStencilLevels) mask |= 1u << level;
    }
    gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl.Enable(GL_STENCIL_TEST);
    gl.StencilFunc(GL_EQUAL, GLint(mask), mask);
    gl.StencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    gl.StencilMask(0);
}

void GlRenderDevice::drawNdcQuad(unsigned texture, BlendFunc blend) {
    Vertex quad[4];
    const float corners[4][2] = {{-1, 1}, {-1, -1}, {1, 1}, {1, -1}};
    for (int i = 0; i < 4; ++i) {
        quad[i].pos = {corners[i][0], corners[i][1]};
        quad[i].u = (corners[i][0] + 1) / 2;
        quad[i].v = (corners[i][1] + 1) / 2;
    }
    static const uint16_t order[6] = {0, 1, 2, 3, 2, 1};
    flush();
    _ndc = true;
    add(texture, blend, quad, 4, order, 6);
    flush();
    _ndc = false;
}

void GlRenderDevice::beginStencil(float alphaThreshold, bool inverted) {
    flush();
    Clip clip;
    clip.threshold = alphaThreshold;
    clip.inverted = inverted;
    _clips.push_back(clip);
    const size_t level = _clips.size() - 1;
    if (_frame.framebuffer && level < size_t(kStencilLevels)) {
        _gl->StencilMask(1u << level);
        _gl->ClearStencil(0);
        _gl->Clear(GL_STENCIL_BUFFER_BIT);
    }
    applyClipState();
}

void GlRenderDevice::beginClippedContent() {
    if (_clips.empty() || _clips.back().content) return;
    flush();
    const size_t level = _clips.size() - 1;
    if (_clips.back().inverted && _frame.framebuffer && level < size_t(kStencilLevels)) {
        // Inverted: flip the level's bit over the whole frame.
        _gl->StencilOp(GL_INVERT, GL_INVERT, GL_INVERT);
        _gl->StencilFunc(GL_ALWAYS, 0, 0);
        drawNdcQuad(0, BlendFunc::DISABLE);
    }
    _clips.back().content = true;
    applyClipState();
}

void GlRenderDevice::endClip() {
    if (_clips.empty()) return;
    flush();
    _clips.pop_back();
    applyClipState();
}

void GlRenderDevice::beginLayer() {
    flush();
    Target target;
    if (!_layerPool.empty()) {
        target = _layerPool.back();
        _layerPool.pop_back();
    } else if (std::string why; _frame.framebuffer && !makeTarget(target, why)) {
        log::warning("GL", why + "; layers draw straight through");
    }
    _layers.push_back(target);
    if (!target.framebuffer) return;
    GlFunctions& gl = *_gl;
    gl.BindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl.ClearColor(0, 0, 0, 0);
    gl.Clear(GL_COLOR_BUFFER_BIT);
    applyClipState();
}

void GlRenderDevice::endLayer(const LayerComposite& composite) {
    if (_layers.empty()) return;
    flush();
    const Target layer = _layers.back();
    _layers.pop_back();
    if (!layer.framebuffer) return;
    GlFunctions& gl = *_gl;
    gl.BindFramebuffer(GL_FRAMEBUFFER, currentTarget());
    // The layer goes onto the frame, clipped only by a clip in its content (as in software).
    if (!_clips.empty() && !_clips.back().content) {
        gl.Disable(GL_STENCIL_TEST);
        gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    }
    const uint8_t whole = level(composite.opacity);
    auto piece = [&](float x0, float y0, float x1, float y1, uint8_t o) {
        if (o == 0 || x1 <= x0 || y1 <= y0) return;
        addRect(layer.texture, Rect(x0, y0, x1 - x0, y1 - y0), Color4B(o, o, o, o));
    };
    // The frame in design points.
    const float fx0 = -_offsetX / _scaleX, fx1 = (float(_width) - _offsetX) / _scaleX;
    const float fy0 = -_offsetY / _scaleY, fy1 = (float(_height) - _offsetY) / _scaleY;
    const Rect& a = composite.area;
    const bool tiled = composite.rows > 0 && composite.columns > 0 && a.size.width > 0 && a.size.height > 0 &&
                       composite.tileOpacity.size() >= size_t(composite.rows) * size_t(composite.columns);
    if (!tiled) {
        piece(fx0, fy0, fx1, fy1, whole);
    } else {
        const float ax0 = a.origin.x, ay0 = a.origin.y, ax1 = ax0 + a.size.width, ay1 = ay0 + a.size.height;
        // Outside the area: the whole opacity, in four bands round it.
        piece(fx0, fy0, std::min(ax0, fx1), fy1, whole);
        piece(std::max(ax1, fx0), fy0, fx1, fy1, whole);
        piece(std::max(ax0, fx0), fy0, std::min(ax1, fx1), std::min(ay0, fy1), whole);
        piece(std::max(ax0, fx0), std::max(ay1, fy0), std::min(ax1, fx1), fy1, whole);
        const float tw = a.size.width / float(composite.columns), th = a.size.height / float(composite.rows);
        for (int row = 0; row < composite.rows; ++row) {
            for (int column = 0; column < composite.columns; ++column) {
                const float o =
                    composite.opacity * composite.tileOpacity[size_t(row) * composite.columns + column];
                piece(ax0 + tw * float(column), ay0 + th * float(row), ax0 + tw * float(column + 1),
                      ay0 + th * float(row + 1), level(o));
            }
        }
    }
    flush();
    applyClipState();
    _layerPool.push_back(layer);
}

void GlRenderDevice::present(int drawableWidth, int drawableHeight) {
    if (!_frame.framebuffer || drawableWidth <= 0 || drawableHeight <= 0) return;
    flush();
    GlFunctions& gl = *_gl;
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl.Viewport(0, 0, drawableWidth, drawableHeight);
    gl.Disable(GL_STENCIL_TEST);
    gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    const GLint filter = drawableWidth == _width && drawableHeight == _height ? GL_NEAREST : GL_LINEAR;
    gl.BindTexture(GL_TEXTURE_2D, _frame.texture);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    drawNdcQuad(_frame.texture, BlendFunc::DISABLE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl.BindFramebuffer(GL_FRAMEBUFFER, currentTarget());
    gl.Viewport(0, 0, _width, _height);
    applyClipState();
}

void GlRenderDevice::finish() {
    flush();
    _gl->Finish();
}

Image GlRenderDevice::readFrame() {
    Image image;
    if (!_frame.framebuffer) return image;
    flush();
    GlFunctions& gl = *_gl;
    image.width = _width;
    image.height = _height;
    image.rgba.resize(size_t(_width) * _height * 4);
    gl.BindFramebuffer(GL_FRAMEBUFFER, _frame.framebuffer);
    gl.ReadPixels(0, 0, _width, _height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    gl.BindFramebuffer(GL_FRAMEBUFFER, currentTarget());
    // GL's rows run bottom to top.
    const size_t pitch = size_t(_width) * 4;
    std::vector<uint8_t> row(pitch);
    for (int y = 0; y < _height / 2; ++y) {
        uint8_t* top = &image.rgba[size_t(y) * pitch];
        uint8_t* bottom = &image.rgba[size_t(_height - 1 - y) * pitch];
        std::memcpy(row.data(), top, pitch);
        std::memcpy(top, bottom, pitch);
        std::memcpy(bottom, row.data(), pitch);
    }
    for (size_t i = 3; i < image.rgba.size(); i += 4)
        image.rgba[i] = 255;
    return image;
}

}  // namespace platform::sdl

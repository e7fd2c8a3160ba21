#include "platform/render/SoftwareRasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace platform {

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "pixels are packed as little-endian RGBA words");

namespace {

using Box = SoftwareRasterizer::Box;

// --- pixel arithmetic ---------------------------------------------------------------------------
// A pixel is one 32-bit word whose bytes in memory are R, G, B, A: r in bits 0-7, a in 24-31.

constexpr uint32_t kLanes = 0x00FF00FF;  // two channels of a word, each in a 16-bit lane

inline uint32_t pack(uint32_t r, uint32_t g, uint32_t b, uint32_t a) { return r | (g << 8) | (b << 16) | (a << 24); }
inline uint32_t pack(Color4B c) { return pack(c.r, c.g, c.b, c.a); }

inline uint32_t load32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// x / 255 rounded, exact for x <= 65025.
inline uint32_t div255(uint32_t x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

// div255 on both 16-bit lanes at once (each lane <= 65025).
inline uint32_t div255Lanes(uint32_t x) {
    x += 0x00800080;
    return ((x + ((x >> 8) & kLanes)) >> 8) & kLanes;
}

// Clamps each lane (<= 510) to 255.
inline uint32_t saturateLanes(uint32_t x) {
    const uint32_t over = x & 0x01000100;
    return (x | (over - (over >> 8))) & kLanes;
}

// a + (b - a) * f / 256 on every channel, f in 0..256.
inline uint32_t lerp(uint32_t a, uint32_t b, uint32_t f) {
    const uint32_t g = 256 - f;
    const uint32_t rb = (((a & kLanes) * g + (b & kLanes) * f) >> 8) & kLanes;
    const uint32_t ag = (((a >> 8) & kLanes) * g + ((b >> 8) & kLanes) * f) & ~kLanes;
    return rb | ag;
}

inline uint32_t modulate(uint32_t t, uint32_t c) {
    return pack(div255((t & 0xFF) * (c & 0xFF)), div255(((t >> 8) & 0xFF) * ((c >> 8) & 0xFF)),
                div255(((t >> 16) & 0xFF) * ((c >> 16) & 0xFF)), div255((t >> 24) * (c >> 24)));
}

// --- blend functions ----------------------------------------------------------------------------
// skipZero: a source of all zeros leaves the destination as it is. skipAlphaZero: so does any
// source of alpha 0 (not under premultiplied blending, where such a colour adds light).

struct BlendNonPremultiplied {  // (SRC_ALPHA, ONE_MINUS_SRC_ALPHA)
    static constexpr bool skipZero = true, skipAlphaZero = true;
    static uint32_t apply(uint32_t s, uint32_t d, BlendFunc) {
        const uint32_t sa = s >> 24;
        if (sa == 255) return s;
        const uint32_t ia = 255 - sa;
        const uint32_t rb = div255Lanes((s & kLanes) * sa + (d & kLanes) * ia);
        const uint32_t ag = div255Lanes(((s >> 8) & kLanes) * sa + ((d >> 8) & kLanes) * ia);
        return rb | (ag << 8);
    }
};

struct BlendPremultiplied {  // (ONE, ONE_MINUS_SRC_ALPHA)
    static constexpr bool skipZero = true, skipAlphaZero = false;
    static uint32_t apply(uint32_t s, uint32_t d, BlendFunc) {
        const uint32_t ia = 255 - (s >> 24);
        const uint32_t rb = saturateLanes((s & kLanes) + div255Lanes((d & kLanes) * ia));
        const uint32_t ag = saturateLanes(((s >> 8) & kLanes) + div255Lanes(((d >> 8) & kLanes) * ia));
        return rb | (ag << 8);
    }
};

struct BlendAdditive {  // (SRC_ALPHA, ONE)
    static constexpr bool skipZero = true, skipAlphaZero = true;
    static uint32_t apply(uint32_t s, uint32_t d, BlendFunc) {
        const uint32_t sa = s >> 24;
        const uint32_t rb = saturateLanes((d & kLanes) + div255Lanes((s & kLanes) * sa));
        const uint32_t ag = saturateLanes(((d >> 8) & kLanes) + div255Lanes(((s >> 8) & kLanes) * sa));
        return rb | (ag << 8);
    }
};

struct BlendOpaque {  // (ONE, ZERO)
    static constexpr bool skipZero = false, skipAlphaZero = false;
    static uint32_t apply(uint32_t s, uint32_t, BlendFunc) { return s; }
};

inline uint32_t factor(BlendFactor f, uint32_t sa, uint32_t da) {
    switch (f) {
        case BlendFactor::ZERO: return 0;
        case BlendFactor::ONE: return 255;
        case BlendFactor::SRC_ALPHA: return sa;
        case BlendFactor::ONE_MINUS_SRC_ALPHA: return 255 - sa;
        case BlendFactor::DST_ALPHA: return da;
        case BlendFactor::ONE_MINUS_DST_ALPHA: return 255 - da;
    }
    return 0;
}

bool keepsDestination(BlendFactor dst) {
    return dst == BlendFactor::ONE || dst == BlendFactor::ONE_MINUS_SRC_ALPHA;
}

struct BlendAny {  // every other pair, channel by channel
    static constexpr bool skipZero = false, skipAlphaZero = false;
    static uint32_t apply(uint32_t s, uint32_t d, BlendFunc blend) {
        const uint32_t sa = s >> 24, da = d >> 24;
        const uint32_t sf = factor(blend.src, sa, da), df = factor(blend.dst, sa, da);
        uint32_t out = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            const uint32_t v = (((s >> shift) & 0xFF) * sf + ((d >> shift) & 0xFF) * df + 127) / 255;
            out |= std::min<uint32_t>(v, 255) << shift;
        }
        return out;
    }
};

// --- spans --------------------------------------------------------------------------------------

// f(x, y) = c + dx * x + dy * y over framebuffer pixel coordinates.
struct Plane {
    double c = 0, dx = 0, dy = 0;
    double at(double x, double y) const { return c + dx * x + dy * y; }
};

inline int64_t toFixed(double v, double scale) {
    v *= scale;
    constexpr double kLimit = 1e15;  // far beyond any real coordinate; keeps the conversion defined
    if (!(v > -kLimit)) v = -kLimit;
    if (v > kLimit) v = kLimit;
    return static_cast<int64_t>(std::llround(v));
}

struct SpanSetup {
    uint32_t* frame = nullptr;
    int width = 0;
    const uint8_t* mask = nullptr;  // content may show where non-zero
    uint8_t* stencil = nullptr;     // stencil writes
    const uint8_t* texels = nullptr;
    int texW = 0, texH = 0;
    int64_t uMax = 0, vMax = 0;  // (size - 1) in 16.16
    BlendFunc blend;
    uint32_t color = 0xFFFFFFFF;  // constant vertex colour
    float threshold = 0;          // stencil: texel alpha * vertex alpha must exceed it (0..1)
    bool wholeTriangles = false;  // stencil: every covered pixel counts
    Plane u, v;                   // texel coordinates, texel centres at integers
    Plane channel[4];             // vertex colour, 0..255
};

using SpanFn = void (*)(const SpanSetup&, int y, int x0, int x1);

enum SourceKind { FLAT, GOURAUD, TEXTURED, TEXTURED_TINTED, TEXTURED_GOURAUD, SOURCE_KINDS };

// Bilinear texel at 16.16 texel coordinates, clamped to the edge.
inline void fetchQuad(const SpanSetup& s, int64_t u, int64_t v, uint32_t t[4], uint32_t& fx, uint32_t& fy) {
    u = u < 0 ? 0 : (u > s.uMax ? s.uMax : u);
    v = v < 0 ? 0 : (v > s.vMax ? s.vMax : v);
    const int ix = static_cast<int>(u >> 16), iy = static_cast<int>(v >> 16);
    fx = static_cast<uint32_t>(u >> 8) & 0xFF;
    fy = static_cast<uint32_t>(v >> 8) & 0xFF;
    const size_t rowBytes = size_t(s.texW) * 4;
    const uint8_t* row0 = s.texels + size_t(iy) * rowBytes + size_t(ix) * 4;
    const uint8_t* row1 = row0 + (iy < s.texH - 1 ? rowBytes : 0);
    const size_t right = ix < s.texW - 1 ? 4 : 0;
    t[0] = load32(row0);
    t[1] = load32(row0 + right);
    t[2] = load32(row1);
    t[3] = load32(row1 + right);
}

inline uint32_t filter(const uint32_t t[4], uint32_t fx, uint32_t fy) {
    return lerp(lerp(t[0], t[1], fx), lerp(t[2], t[3], fx), fy);
}

inline uint32_t clampChannel(int64_t fixed) {
    const int64_t v = (fixed + 0x8000) >> 16;
    return static_cast<uint32_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
}

template <class Blend, int Kind, bool Masked>
void shadeSpan(const SpanSetup& s, int y, int x0, int x1) {
    constexpr bool textured = Kind >= TEXTURED;
    constexpr bool gouraud = Kind == GOURAUD || Kind == TEXTURED_GOURAUD;
    uint32_t* dst = s.frame + size_t(y) * s.width;
    const uint8_t* mask = Masked ? s.mask + size_t(y) * s.width : nullptr;
    const double px = x0 + 0.5, py = y + 0.5;

    int64_t u = 0, v = 0, du = 0, dv = 0;
    if constexpr (textured) {
        u = toFixed(s.u.at(px, py), 65536);
        v = toFixed(s.v.at(px, py), 65536);
        du = toFixed(s.u.dx, 65536);
        dv = toFixed(s.v.dx, 65536);
    }
    int64_t c[4] = {}, dc[4] = {};
    if constexpr (gouraud) {
        for (int i = 0; i < 4; ++i) {
            c[i] = toFixed(s.channel[i].at(px, py), 65536);
            dc[i] = toFixed(s.channel[i].dx, 65536);
        }
    }

    for (int x = x0; x < x1; ++x) {
        [&] {
            if constexpr (Masked) {
                if (!mask[x]) return;
            }
            uint32_t src = s.color;
            if constexpr (gouraud) src = pack(clampChannel(c[0]), clampChannel(c[1]), clampChannel(c[2]), clampChannel(c[3]));
            if constexpr (textured) {
                uint32_t t[4], fx, fy;
                fetchQuad(s, u, v, t, fx, fy);
                if constexpr (Blend::skipAlphaZero) {
                    if (((t[0] | t[1] | t[2] | t[3]) >> 24) == 0) return;
                } else if constexpr (Blend::skipZero) {
                    if ((t[0] | t[1] | t[2] | t[3]) == 0) return;
                }
                const uint32_t texel = filter(t, fx, fy);
                src = Kind == TEXTURED ? texel : modulate(texel, src);
            }
            dst[x] = Blend::apply(src, dst[x], s.blend);
        }();
        if constexpr (textured) {
            u += du;
            v += dv;
        }
        if constexpr (gouraud) {
            for (int i = 0; i < 4; ++i) c[i] += dc[i];
        }
    }
}

// Stencil draws: mark the pixels whose drawn alpha passes the threshold.
void stencilSpan(const SpanSetup& s, int y, int x0, int x1) {
    uint8_t* mask = s.stencil + size_t(y) * s.width;
    if (s.wholeTriangles) {
        std::memset(mask + x0, 1, size_t(x1 - x0));
        return;
    }
    const double py = y + 0.5;
    for (int x = x0; x < x1; ++x) {
        const double px = x + 0.5;
        float alpha = 1.f;
        if (s.texels) {
            uint32_t t[4], fx, fy;
            fetchQuad(s, toFixed(s.u.at(px, py), 65536), toFixed(s.v.at(px, py), 65536), t, fx, fy);
            alpha = static_cast<float>(filter(t, fx, fy) >> 24) / 255.f;
        }
        const double vertexAlpha = std::clamp(s.channel[3].at(px, py), 0.0, 255.0) / 255.0;
        if (alpha * vertexAlpha > s.threshold) mask[x] = 1;
    }
}

template <class Blend>
constexpr SpanFn kindTable[SOURCE_KINDS][2] = {
    {&shadeSpan<Blend, FLAT, false>, &shadeSpan<Blend, FLAT, true>},
    {&shadeSpan<Blend, GOURAUD, false>, &shadeSpan<Blend, GOURAUD, true>},
    {&shadeSpan<Blend, TEXTURED, false>, &shadeSpan<Blend, TEXTURED, true>},
    {&shadeSpan<Blend, TEXTURED_TINTED, false>, &shadeSpan<Blend, TEXTURED_TINTED, true>},
    {&shadeSpan<Blend, TEXTURED_GOURAUD, false>, &shadeSpan<Blend, TEXTURED_GOURAUD, true>},
};

SpanFn spanFunction(BlendFunc blend, int kind, bool masked) {
    if (blend == BlendFunc::ALPHA_NON_PREMULTIPLIED) return kindTable<BlendNonPremultiplied>[kind][masked];
    if (blend == BlendFunc::ALPHA_PREMULTIPLIED) return kindTable<BlendPremultiplied>[kind][masked];
    if (blend == BlendFunc::ADDITIVE) return kindTable<BlendAdditive>[kind][masked];
    if (blend == BlendFunc::DISABLE) return kindTable<BlendOpaque>[kind][masked];
    return kindTable<BlendAny>[kind][masked];
}

// --- triangle setup -----------------------------------------------------------------------------

constexpr int kSubBits = 8;  // sub-pixel precision of vertex positions
constexpr int64_t kSub = 1 << kSubBits;
constexpr float kGuard = 32768;  // pixels; positions beyond are clamped

inline int64_t floorDiv(int64_t a, int64_t b) {  // b > 0
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}
inline int64_t ceilDiv(int64_t a, int64_t b) { return -floorDiv(-a, b); }

struct ScreenVertex {
    int64_t x, y;  // sub-pixel fixed point
    const Vertex* source;
};

Plane makePlane(const ScreenVertex v[3], double f0, double f1, double f2) {
    const double x0 = double(v[0].x) / kSub, y0 = double(v[0].y) / kSub;
    const double ax = double(v[1].x) / kSub - x0, ay = double(v[1].y) / kSub - y0;
    const double bx = double(v[2].x) / kSub - x0, by = double(v[2].y) / kSub - y0;
    const double d = ax * by - bx * ay;
    Plane p;
    p.dx = ((f1 - f0) * by - (f2 - f0) * ay) / d;
    p.dy = ((f2 - f0) * ax - (f1 - f0) * bx) / d;
    p.c = f0 - p.dx * x0 - p.dy * y0;
    return p;
}

// Walks the pixel rows of one triangle and hands each covered run to `fn`. A pixel is covered
// when its centre is inside, or on a top or left edge (so shared edges are drawn exactly once).
template <class Fn>
void scanTriangle(const ScreenVertex v[3], const Box& clip, Fn&& fn) {
    const int64_t minX = std::min({v[0].x, v[1].x, v[2].x}), maxX = std::max({v[0].x, v[1].x, v[2].x});
    const int64_t minY = std::min({v[0].y, v[1].y, v[2].y}), maxY = std::max({v[0].y, v[1].y, v[2].y});
    // Pixels whose centre (i + 0.5) lies in the bounding box.
    const int64_t half = kSub / 2;
    const int i0 = static_cast<int>(std::max<int64_t>(clip.x0, ceilDiv(minX - half, kSub)));
    const int i1 = static_cast<int>(std::min<int64_t>(clip.x1 - 1, floorDiv(maxX - half, kSub)));
    const int j0 = static_cast<int>(std::max<int64_t>(clip.y0, ceilDiv(minY - half, kSub)));
    const int j1 = static_cast<int>(std::min<int64_t>(clip.y1 - 1, floorDiv(maxY - half, kSub)));
    if (i0 > i1 || j0 > j1) return;

    // Edge a->b: E(p) = dx * (p.y - a.y) - dy * (p.x - a.x), positive inside. Along a row,
    // E(i) = k + m * i; k moves by dx * kSub from row to row.
    struct Edge {
        int64_t k, m, rowStep, bias;
    } edges[3];
    for (int e = 0; e < 3; ++e) {
        const ScreenVertex& a = v[e];
        const ScreenVertex& b = v[(e + 1) % 3];
        const int64_t dx = b.x - a.x, dy = b.y - a.y;
        const bool topLeft = dy < 0 || (dy == 0 && dx > 0);
        edges[e].m = -dy * kSub;
        edges[e].k = dx * (int64_t(j0) * kSub + half - a.y) - dy * (half - a.x);
        edges[e].rowStep = dx * kSub;
        edges[e].bias = topLeft ? 0 : 1;
    }
    for (int j = j0; j <= j1; ++j) {
        int64_t lo = i0, hi = i1;
        for (Edge& e : edges) {
            // Need k + m * i >= bias.
            if (e.m > 0) {
                lo = std::max(lo, ceilDiv(e.bias - e.k, e.m));
            } else if (e.m < 0) {
                hi = std::min(hi, floorDiv(e.k - e.bias, -e.m));
            } else if (e.k < e.bias) {
                hi = lo - 1;
            }
            e.k += e.rowStep;
        }
        if (lo <= hi) fn(j, static_cast<int>(lo), static_cast<int>(hi) + 1);
    }
}

Box intersect(const Box& a, const Box& b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

Box unite(const Box& a, const Box& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

}  // namespace

// --- device -------------------------------------------------------------------------------------

SoftwareRasterizer::SoftwareRasterizer(int width, int height) { resize(width, height); }

SoftwareRasterizer::~SoftwareRasterizer() = default;

void SoftwareRasterizer::resize(int width, int height) {
    _clips.clear();  // masks of the old size
    _maskPool.clear();
    _width = std::max(width, 0);
    _height = std::max(height, 0);
    _image.width = _width;
    _image.height = _height;
    _image.rgba.assign(size_t(_width) * _height * 4, 0);
    beginFrame({0, 0, 0, 255});
}

void SoftwareRasterizer::setProjection(float scaleX, float scaleY, float offsetX, float offsetY) {
    _scaleX = scaleX;
    _scaleY = scaleY;
    _offsetX = offsetX;
    _offsetY = offsetY;
}

void SoftwareRasterizer::beginFrame(Color4B clearColor) {
    std::fill(words(), words() + size_t(_width) * _height, pack(clearColor));
    while (!_clips.empty()) endClip();
}

void SoftwareRasterizer::endFrame() {
    while (!_clips.empty()) endClip();
}

std::vector<uint8_t> SoftwareRasterizer::takeMaskBuffer() {
    if (!_maskPool.empty()) {
        std::vector<uint8_t> buffer = std::move(_maskPool.back());
        _maskPool.pop_back();
        return buffer;
    }
    return std::vector<uint8_t>(size_t(_width) * _height, 0);
}

void SoftwareRasterizer::releaseLevel(ClipLevel& level) {
    // Only the written box can hold non-zero bytes: clear just that before reuse.
    const Box& w = level.written;
    if (!w.empty()) {
        for (int y = w.y0; y < w.y1; ++y) std::memset(&level.mask[size_t(y) * _width + w.x0], 0, size_t(w.x1 - w.x0));
    }
    _maskPool.push_back(std::move(level.mask));
}

void SoftwareRasterizer::beginStencil(float alphaThreshold, bool inverted) {
    ClipLevel level;
    level.mask = takeMaskBuffer();
    level.threshold = alphaThreshold;
    level.inverted = inverted;
    _clips.push_back(std::move(level));
}

void SoftwareRasterizer::beginClippedContent() {
    if (_clips.empty() || _clips.back().content) return;
    ClipLevel& level = _clips.back();
    const ClipLevel* parent = _clips.size() > 1 && _clips[_clips.size() - 2].content ? &_clips[_clips.size() - 2] : nullptr;
    const Box parentBox = parent ? parent->allowed : frameBox();
    // Mask := inside the parent and (covered by the stencil, or not when inverted).
    const Box region = level.inverted ? unite(parentBox, level.written) : level.written;
    for (int y = region.y0; y < region.y1; ++y) {
        uint8_t* row = &level.mask[size_t(y) * _width];
        const uint8_t* parentRow = parent ? &parent->mask[size_t(y) * _width] : nullptr;
        for (int x = region.x0; x < region.x1; ++x) {
            const bool inParent = parentRow ? parentRow[x] != 0 : true;
            row[x] = static_cast<uint8_t>(inParent && ((row[x] != 0) != level.inverted));
        }
    }
    level.written = region;
    level.allowed = intersect(level.inverted ? parentBox : level.written, parentBox);
    level.content = true;
}

void SoftwareRasterizer::endClip() {
    if (_clips.empty()) return;
    releaseLevel(_clips.back());
    _clips.pop_back();
}

Color4B SoftwareRasterizer::pixelAt(int x, int y) const {
    if (_width == 0 || _height == 0) return {0, 0, 0, 0};
    const uint32_t p = words()[size_t(std::clamp(y, 0, _height - 1)) * _width + std::clamp(x, 0, _width - 1)];
    return {uint8_t(p), uint8_t(p >> 8), uint8_t(p >> 16), uint8_t(p >> 24)};
}

void SoftwareRasterizer::drawTriangles(const Texture2D* texture, BlendFunc blend, const Vertex* vertices,
                                       size_t vertexCount, const uint16_t* indices, size_t indexCount) {
    if (_width == 0 || _height == 0 || !vertices || !indices) return;

    SpanSetup s;
    s.frame = words();
    s.width = _width;
    s.blend = blend;
    if (texture && texture->getImage().valid()) {
        const Image& image = texture->getImage();
        s.texels = image.rgba.data();
        s.texW = image.width;
        s.texH = image.height;
        s.uMax = int64_t(image.width - 1) << 16;
        s.vMax = int64_t(image.height - 1) << 16;
    }

    ClipLevel* top = _clips.empty() ? nullptr : &_clips.back();
    const bool stencil = top && !top->content;
    Box clip = frameBox();
    if (stencil) {
        // Outside the parent clip the mask ends up empty anyway.
        const ClipLevel* parent = _clips.size() > 1 && _clips[_clips.size() - 2].content ? &_clips[_clips.size() - 2] : nullptr;
        if (parent && !top->inverted) clip = parent->allowed;
        s.stencil = top->mask.data();
        s.threshold = top->threshold;
        s.wholeTriangles = top->threshold >= 1;
    } else if (top) {
        clip = top->allowed;
        s.mask = top->mask.data();
    }
    if (clip.empty()) return;

    const bool keepsDst = keepsDestination(blend.dst);
    const bool alphaZeroIsNothing =
        keepsDst && (blend.src == BlendFactor::ZERO || blend.src == BlendFactor::SRC_ALPHA);
    const double texW = s.texW, texH = s.texH;

    for (size_t t = 0; t + 2 < indexCount; t += 3) {
        ScreenVertex sv[3];
        bool finite = true;
        for (int k = 0; k < 3; ++k) {
            const uint16_t index = indices[t + k];
            if (index >= vertexCount) {
                finite = false;
                break;
            }
            const Vertex& vert = vertices[index];
            float px = _offsetX + vert.pos.x * _scaleX;
            float py = float(_height) - (_offsetY + vert.pos.y * _scaleY);
            if (!std::isfinite(px) || !std::isfinite(py)) {
                finite = false;
                break;
            }
            px = std::clamp(px, -kGuard, kGuard);
            py = std::clamp(py, -kGuard, kGuard);
            sv[k] = {std::llround(double(px) * kSub), std::llround(double(py) * kSub), &vert};
        }
        if (!finite) continue;
        const int64_t area = (sv[1].x - sv[0].x) * (sv[2].y - sv[0].y) - (sv[1].y - sv[0].y) * (sv[2].x - sv[0].x);
        if (area == 0) continue;
        if (area < 0) std::swap(sv[1], sv[2]);

        const Color4B c0 = sv[0].source->color, c1 = sv[1].source->color, c2 = sv[2].source->color;
        const bool flat = c0 == c1 && c0 == c2;
        if (!stencil && flat) {
            if (c0.a == 0 && alphaZeroIsNothing) continue;
            if (c0 == Color4B(0, 0, 0, 0) && keepsDst) continue;
        }
        if (s.texels) {
            s.u = makePlane(sv, sv[0].source->u * texW - 0.5, sv[1].source->u * texW - 0.5,
                            sv[2].source->u * texW - 0.5);
            s.v = makePlane(sv, sv[0].source->v * texH - 0.5, sv[1].source->v * texH - 0.5,
                            sv[2].source->v * texH - 0.5);
        }
        s.color = pack(c0);

        if (stencil) {
            if (!s.wholeTriangles) {
                if (flat) {
                    s.channel[3] = Plane{double(c0.a), 0, 0};
                } else {
                    s.channel[3] = makePlane(sv, c0.a, c1.a, c2.a);
                }
            }
            Box& written = top->written;
            scanTriangle(sv, clip, [&](int y, int x0, int x1) {
                stencilSpan(s, y, x0, x1);
                written = unite(written, Box{x0, y, x1, y + 1});
            });
            continue;
        }

        int kind;
        if (!flat) {
            kind = s.texels ? TEXTURED_GOURAUD : GOURAUD;
            const Color4B* cs[3] = {&c0, &c1, &c2};
            for (int ch = 0; ch < 4; ++ch) {
                auto get = [ch](const Color4B& c) { return double(ch == 0 ? c.r : ch == 1 ? c.g : ch == 2 ? c.b : c.a); };
                s.channel[ch] = makePlane(sv, get(*cs[0]), get(*cs[1]), get(*cs[2]));
            }
        } else if (s.texels) {
            kind = c0 == Color4B(255, 255, 255, 255) ? TEXTURED : TEXTURED_TINTED;
        } else {
            kind = FLAT;
        }
        const SpanFn fn = spanFunction(blend, kind, s.mask != nullptr);
        scanTriangle(sv, clip, [&](int y, int x0, int x1) { fn(s, y, x0, x1); });
    }
}

}  // namespace platform

#include "platform/render/SoftwareRasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <utility>

#if defined(__SSE2__) && !defined(ZV_RASTER_NO_SIMD)
#include <emmintrin.h>
// Left undefined, the macro counts as 0 in the #if tests below, so textured spans then take the
// scalar loop in shadeSpan. ZV_RASTER_NO_SIMD forces that on a machine that has SSE2.
#define ZV_RASTER_SSE2 1
#endif

namespace platform {

// The shifts below take red from the low byte of a word, while images and the frame are stored
// byte by byte; the two views agree only on a little-endian machine.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "pixels are packed as little-endian RGBA words");

namespace {

using Box = SoftwareRasterizer::Box;

// --- pixel arithmetic ---------------------------------------------------------------------------
// A pixel is one 32-bit word whose bytes in memory are R, G, B, A: r in bits 0-7, a in 24-31.

constexpr uint32_t kLanes = 0x00FF00FF;  // two channels of a word, each in a 16-bit lane

inline uint32_t pack(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    // The channels must already be 0..255: a larger one would spill into its neighbour's bits.
    return r | (g << 8) | (b << 16) | (a << 24);
}
inline uint32_t pack(Color4B c) {
    return pack(c.r, c.g, c.b, c.a);
}

inline uint32_t load32(const uint8_t* p) {
    uint32_t v;
    // The copy avoids a misaligned or wrongly typed read, since the byte pointer promises no
    // 4-byte alignment.
    std::memcpy(&v, p, 4);
    return v;
}

// x / 255 rounded, exact for x <= 65025.
inline uint32_t div255(uint32_t x) {
    // For 255 * 128 = 32640: adding 128 gives 32768, adding 32768 >> 8 = 128 gives 32896, and >> 8
    // leaves 128.
    x += 128;
    return (x + (x >> 8)) >> 8;
}

// div255 on both 16-bit lanes at once (each lane <= 65025).
inline uint32_t div255Lanes(uint32_t x) {
    // A lane peaks at 65025 + 128 + 254 = 65407, still within 16 bits, so nothing carries from the
    // low lane into the high one.
    x += 0x00800080;
    return ((x + ((x >> 8) & kLanes)) >> 8) & kLanes;
}

// Clamps each lane (<= 510) to 255.
inline uint32_t saturateLanes(uint32_t x) {
    // Bit 8 of a lane is set when its sum passed 255. Subtracting it shifted down turns 0x100 into
    // 0xFF, which the OR then forces on: 300 (0x12C) becomes 0x1FF, masked to 255.
    const uint32_t over = x & 0x01000100;
    return (x | (over - (over >> 8))) & kLanes;
}

// a + (b - a) * f / 256 on every channel, f in 0..256.
inline uint32_t lerp(uint32_t a, uint32_t b, uint32_t f) {
    // The weights add up to 256, so a lane reaches at most 255 * 256 = 65280 and cannot overflow.
    // The result is truncated, not rounded.
    const uint32_t g = 256 - f;
    const uint32_t rb = (((a & kLanes) * g + (b & kLanes) * f) >> 8) & kLanes;
    // Green and alpha are not shifted back: the high byte of a lane's product already sits where
    // that channel belongs in the word.
    const uint32_t ag = (((a >> 8) & kLanes) * g + ((b >> 8) & kLanes) * f) & ~kLanes;
    return rb | ag;
}

inline uint32_t modulate(uint32_t t, uint32_t c) {
    // Multiplies as fractions of 255, so white leaves a texel unchanged: 200 * 255 / 255 = 200.
    return pack(div255((t & 0xFF) * (c & 0xFF)), div255(((t >> 8) & 0xFF) * ((c >> 8) & 0xFF)),
                div255(((t >> 16) & 0xFF) * ((c >> 16) & 0xFF)), div255((t >> 24) * (c >> 24)));
}

#if ZV_RASTER_SSE2
// One pixel as four 16-bit lanes (r, g, b, a) in the low half of a register.
inline __m128i widen(uint32_t p) {
    return _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(p)), _mm_setzero_si128());
}
inline uint32_t narrow(__m128i v) {
    // The pack clamps lanes to 0..255, which is what lets the SSE2 blends return plain sums of up
    // to 510.
    return uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(v, v)));
}
// x / 255 rounded on every lane (x <= 65025).
inline __m128i div255(__m128i x) {
    // The sums pass 32767 but stay below 65536, so the shifts have to be the logical, unsigned
    // ones.
    x = _mm_add_epi16(x, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}
inline __m128i alphaOf(__m128i v) {
    // Shuffles just the low four lanes; the upper half of the register carries no pixel data and
    // narrow() ignores it.
    return _mm_shufflelo_epi16(v, _MM_SHUFFLE(3, 3, 3, 3));
}
inline __m128i inverse(__m128i v) {
    return _mm_sub_epi16(_mm_set1_epi16(255), v);
}
#endif

// --- blend functions ----------------------------------------------------------------------------
// skipZero: a source of all zeros leaves the destination as it is. skipAlphaZero: so does any
// source of alpha 0 (not under premultiplied blending, where such a colour adds light).

struct BlendNonPremultiplied {  // (SRC_ALPHA, ONE_MINUS_SRC_ALPHA)
    static constexpr bool skipZero = true, skipAlphaZero = true;
    static uint32_t apply(uint32_t s, uint32_t d, BlendFunc) {
        const uint32_t sa = s >> 24;
        // A shortcut with the same result: at alpha 255 the destination's weight is 0.
        if (sa == 255) return s;
        const uint32_t ia = 255 - sa;
        // The two weights sum to 255, so a lane stays within the 65025 that div255Lanes needs.
        // Source 200 at alpha 128 over 100 gives (25600 + 12700) / 255, rounded to 150.
        const uint32_t rb = div255Lanes((s & kLanes) * sa + (d & kLanes) * ia);
        // Alpha is blended by the same factors as the colours, so alpha 128 over an opaque 255
        // leaves 191 in the destination.
        const uint32_t ag = div255Lanes(((s >> 8) & kLanes) * sa + ((d >> 8) & kLanes) * ia);
        return rb | (ag << 8);
    }
#if ZV_RASTER_SSE2
    static constexpr bool sse = true;
    static __m128i apply(__m128i s, __m128i d) {
        const __m128i sa = alphaOf(s);
        return div255(_mm_add_epi16(_mm_mullo_epi16(s, sa), _mm_mullo_epi16(d, inverse(sa))));
    }
#endif
};

struct BlendPremultiplied {  // (ONE, ONE_MINUS_SRC_ALPHA)
    static constexpr bool skipZero = true, skipAlphaZero = false;
    static uint32_t apply(uint32_t s, uint32_t d, BlendFunc) {
        const uint32_t ia = 255 - (s >> 24);
        // The source is added unscaled, so a colour brighter than its own alpha can push the sum
        // past 255, to 510 at most; hence the clamp.
        const uint32_t rb = saturateLanes((s & kLanes) + div255Lanes((d & kLanes) * ia));
        const uint32_t ag = saturateLanes(((s >> 8) & kLanes) + div255Lanes(((d >> 8) & kLanes) * ia));
        return rb | (ag << 8);
    }
#if ZV_RASTER_SSE2
    static constexpr bool sse = true;
    static __m128i apply(__m128i s, __m128i d) {  // narrow() saturates
        return _mm_add_epi16(s, div255(_mm_mullo_epi16(d, inverse(alphaOf(s)))));
    }
#endif
};

struct BlendAdditive {  // (SRC_ALPHA, ONE)
    static constexpr bool skipZero = true, skipAlphaZero = true;
    static uint32_t apply(uint32_t s, uint32_t d, BlendFunc) {
        const uint32_t sa = s >> 24;
        // Only the source is scaled by its alpha; the destination stays whole, so sums can reach
        // 510 and are clamped.
        const uint32_t rb = saturateLanes((d & kLanes) + div255Lanes((s & kLanes) * sa));
        const uint32_t ag = saturateLanes(((d >> 8) & kLanes) + div255Lanes(((s >> 8) & kLanes) * sa));
        return rb | (ag << 8);
    }
#if ZV_RASTER_SSE2
    static constexpr bool sse = true;
    static __m128i apply(__m128i s, __m128i d) {
        return _mm_add_epi16(d, div255(_mm_mullo_epi16(s, alphaOf(s))));
    }
#endif
};

struct BlendOpaque {  // (ONE, ZERO)
    // Both flags are false because a transparent source must still overwrite the destination here.
    static constexpr bool skipZero = false, skipAlphaZero = false;
    static uint32_t apply(uint32_t s, uint32_t, BlendFunc) { return s; }
#if ZV_RASTER_SSE2
    static constexpr bool sse = true;
    static __m128i apply(__m128i s, __m128i) {
        return s;
    }
#endif
};

// Returns a weight in 0..255, standing for 0..1. The factors depend on the two alphas alone, so
// one value serves all four channels of a pixel.
inline uint32_t factor(BlendFactor f, uint32_t sa, uint32_t da) {
    switch (f) {
        case BlendFactor::ZERO:
            return 0;
        case BlendFactor::ONE:
            return 255;
        case BlendFactor::SRC_ALPHA:
            return sa;
        case BlendFactor::ONE_MINUS_SRC_ALPHA:
            return 255 - sa;
        case BlendFactor::DST_ALPHA:
            return da;
        case BlendFactor::ONE_MINUS_DST_ALPHA:
            return 255 - da;
    }
    return 0;
}

// True when the destination's weight is a full 1 for a source of alpha 0. drawTriangles needs this
// before it may drop an invisible triangle.
bool keepsDestination(BlendFactor dst) {
    return dst == BlendFactor::ONE || dst == BlendFactor::ONE_MINUS_SRC_ALPHA;
}

struct BlendAny {  // every other pair, channel by channel
    // Nothing may be skipped for an arbitrary pair: with a destination factor of ZERO, for
    // instance, even an all-zero source changes the pixel.
    static constexpr bool skipZero = false, skipAlphaZero = false;
    // Sends textured spans with this blend through the scalar loop, even in an SSE2 build.
    static constexpr bool sse = false;
    static uint32_t apply(uint32_t s, uint32_t d, BlendFunc blend) {
        const uint32_t sa = s >> 24, da = d >> 24;
        const uint32_t sf = factor(blend.src, sa, da), df = factor(blend.dst, sa, da);
        uint32_t out = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            // Both weights can be 255 at once, so the quotient can reach 510 and is clamped before
            // it is shifted into place.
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
    // Written as a negated test so that NaN, which fails every comparison, also lands on the limit
    // and never reaches llround.
    if (!(v > -kLimit)) v = -kLimit;
    if (v > kLimit) v = kLimit;
    return static_cast<int64_t>(std::llround(v));
}

// Everything a span function needs, filled by drawTriangles. Frame, mask and texture fields hold
// for the whole call, while colour and planes are rewritten per triangle. The pointers are
// borrowed, and mask and stencil are never both set.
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

// The order matters: shadeSpan treats kinds from TEXTURED upwards as textured, and the rows of
// kindTable follow this order.
enum SourceKind { FLAT, GOURAUD, TEXTURED, TEXTURED_TINTED, TEXTURED_GOURAUD, SOURCE_KINDS };

// What a span's inner loop reads of the texture, copied into locals so that the compiler need
// not reload it after every pixel store.
struct Sampler {
    const uint8_t* texels;
    size_t rowBytes;
    int64_t uMax, vMax;
    int lastColumn, lastRow;

    // Also built for untextured spans, where the size is 0 and lastColumn is -1; fetch is not
    // called for those.
    explicit Sampler(const SpanSetup& s)
        : texels(s.texels),
          rowBytes(size_t(s.texW) * 4),
          uMax(s.uMax),
          vMax(s.vMax),
          lastColumn(s.texW - 1),
          lastRow(s.texH - 1) {}

    // The four texels round 16.16 texel coordinates (clamped to the edge) and the weights.
    inline void fetch(int64_t u, int64_t v, uint32_t t[4], uint32_t& fx, uint32_t& fy) const {
        // Clamping comes before the shift, so the index stays within the picture and the weight is
        // 0 at the last texel. A coordinate of 2.75 is 180224 in 16.16: index 2, weight 192 of
        // 256.
        u = u < 0 ? 0 : (u > uMax ? uMax : u);
        v = v < 0 ? 0 : (v > vMax ? vMax : v);
        const int ix = static_cast<int>(u >> 16), iy = static_cast<int>(v >> 16);
        fx = static_cast<uint32_t>(u >> 8) & 0xFF;
        fy = static_cast<uint32_t>(v >> 8) & 0xFF;
        const uint8_t* row0 = texels + size_t(iy) * rowBytes + size_t(ix) * 4;
        // On the last row or column the neighbour is the texel itself, so nothing is read beyond
        // the picture.
        const uint8_t* row1 = row0 + (iy < lastRow ? rowBytes : 0);
        const size_t right = ix < lastColumn ? 4 : 0;
        t[0] = load32(row0);
        t[1] = load32(row0 + right);
        t[2] = load32(row1);
        t[3] = load32(row1 + right);
    }
};

inline uint32_t filter(const uint32_t t[4], uint32_t fx, uint32_t fy) {
    // This changes speed, not the result: lerp between equal values gives the value back exactly.
    if (t[0] == t[1] && t[0] == t[2] && t[0] == t[3]) return t[0];  // flat areas are common in our art
    return lerp(lerp(t[0], t[1], fx), lerp(t[2], t[3], fx), fy);
}

inline uint32_t clampChannel(int64_t fixed) {
    // Adding 0x8000, one half in 16.16, rounds to nearest. The clamp catches colours that step
    // slightly past 0 or 255 at a triangle's rim.
    const int64_t v = (fixed + 0x8000) >> 16;
    return static_cast<uint32_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
}

#if ZV_RASTER_SSE2
// Textured spans four channels at a time: bilinear filter, tint and blend in 16-bit lanes.
inline __m128i filterWide(const uint32_t t[4], uint32_t fx, uint32_t fy) {
    // Filters vertically first, while filter() goes horizontally first. Both truncate after each
    // step, so the two paths can differ by a unit in a channel.
    const __m128i zero = _mm_setzero_si128();
    // The left texel fills the low four lanes and the right one the high four, so one multiply
    // handles both columns.
    const __m128i top = _mm_unpacklo_epi8(
        _mm_unpacklo_epi32(_mm_cvtsi32_si128(int(t[0])), _mm_cvtsi32_si128(int(t[1]))), zero);
    const __m128i bottom = _mm_unpacklo_epi8(
        _mm_unpacklo_epi32(_mm_cvtsi32_si128(int(t[2])), _mm_cvtsi32_si128(int(t[3]))), zero);
    const __m128i vertical =
        _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(top, _mm_set1_epi16(short(256 - fy))),
                                     _mm_mullo_epi16(bottom, _mm_set1_epi16(short(fy)))),
                       8);
    const short l = short(256 - fx), r = short(fx);
    const __m128i weighted = _mm_mullo_epi16(vertical, _mm_set_epi16(r, r, r, r, l, l, l, l));
    // Folds the weighted right column onto the left one. The low half then holds the filtered
    // pixel.
    return _mm_srli_epi16(_mm_add_epi16(weighted, _mm_unpackhi_epi64(weighted, weighted)), 8);
}

// The SSE2 counterpart of the textured part of shadeSpan; it needs a Blend with a two-argument
// apply. Covers pixels x0 up to but not including x1.
template <class Blend, int Kind, bool Masked>
void shadeTexturedSpan(const SpanSetup& s, int y, int x0, int x1) {
    uint32_t* const dst = s.frame + size_t(y) * s.width;
    const uint8_t* const mask = Masked ? s.mask + size_t(y) * s.width : nullptr;
    // Planes are evaluated at the pixel's centre, the same point that scanTriangle tests for
    // coverage.
    const double px = x0 + 0.5, py = y + 0.5;
    const Sampler sampler(s);
    // The plane is evaluated once per run and then stepped in 16.16, so rounding error in the step
    // grows with the run's length but starts afresh on the next row.
    int64_t u = toFixed(s.u.at(px, py), 65536), v = toFixed(s.v.at(px, py), 65536);
    const int64_t du = toFixed(s.u.dx, 65536), dv = toFixed(s.v.dx, 65536);
    const __m128i tint = widen(s.color);
    const bool opaqueTint = (s.color >> 24) == 255;
    constexpr bool gouraud = Kind == TEXTURED_GOURAUD;
    int64_t c[4] = {}, dc[4] = {};
    if constexpr (gouraud) {
        for (int i = 0; i < 4; ++i) {
            c[i] = toFixed(s.channel[i].at(px, py), 65536);
            dc[i] = toFixed(s.channel[i].dx, 65536);
        }
    }
    // The texture coordinates advance in the loop header so that the `continue` statements below
    // cannot leave them behind x.
    for (int x = x0; x < x1; ++x, u += du, v += dv) {
        if constexpr (gouraud) {
            // The colours step at the top, ahead of any `continue`, and not on the first pixel,
            // whose values are already set.
            if (x != x0) {
                for (int i = 0; i < 4; ++i)
                    c[i] += dc[i];
            }
        }
        if constexpr (Masked) {
            if (!mask[x]) continue;
        }
        uint32_t t[4], fx, fy;
        sampler.fetch(u, v, t, fx, fy);
        const uint32_t any = t[0] | t[1] | t[2] | t[3];
        // Tested on the raw texels before any filtering: if all four have alpha 0, so has any mix
        // of them.
        if constexpr (Blend::skipAlphaZero) {
            if ((any >> 24) == 0) continue;
        } else if constexpr (Blend::skipZero) {
            if (any == 0) continue;
        }
        const bool flat = t[0] == t[1] && t[0] == t[2] && t[0] == t[3];
        // Under alpha blending an opaque source simply replaces what is there.
        const bool opaque = std::is_same_v<Blend, BlendNonPremultiplied> && Kind != TEXTURED_GOURAUD &&
                            opaqueTint && ((t[0] & t[1] & t[2] & t[3]) >> 24) == 255;
        if constexpr (Kind == TEXTURED) {
            // Untinted, equal and opaque texels need neither filter nor blend, so the word is
            // copied as it is.
            if (opaque && flat) {
                dst[x] = t[0];
                continue;
            }
        }
        __m128i src = flat ? widen(t[0]) : filterWide(t, fx, fy);
        if constexpr (Kind == TEXTURED_TINTED) src = div255(_mm_mullo_epi16(src, tint));
        // Filtering four alphas of 255 gives exactly 255, and so does an opaque tint, so the pixel
        // can be stored without reading the destination. Gouraud spans never get here, as their
        // alpha varies from pixel to pixel.
        if (opaque) {
            dst[x] = narrow(src);
            continue;
        }
        if constexpr (gouraud) {
            const __m128i vc =
                widen(pack(clampChannel(c[0]), clampChannel(c[1]), clampChannel(c[2]), clampChannel(c[3])));
            src = div255(_mm_mullo_epi16(src, vc));
        }
        dst[x] = narrow(Blend::apply(src, widen(dst[x])));
    }
}
#endif

// Shades one run of row y from x0 up to x1, exclusive. Blend, kind and masking are template
// parameters, so those choices are made at compile time and not per pixel.
template <class Blend, int Kind, bool Masked>
void shadeSpan(const SpanSetup& s, int y, int x0, int x1) {
    constexpr bool textured = Kind >= TEXTURED;
    constexpr bool gouraud = Kind == GOURAUD || Kind == TEXTURED_GOURAUD;
#if ZV_RASTER_SSE2
    if constexpr (textured && Blend::sse) {
        shadeTexturedSpan<Blend, Kind, Masked>(s, y, x0, x1);
        return;
    }
#endif
    uint32_t* const dst = s.frame + size_t(y) * s.width;
    const uint8_t* const mask = Masked ? s.mask + size_t(y) * s.width : nullptr;
    const double px = x0 + 0.5, py = y + 0.5;
    const BlendFunc blend = s.blend;
    const uint32_t color = s.color;

    const Sampler sampler(s);
    int64_t u = 0, v = 0, du = 0, dv = 0;
    if constexpr (textured) {
        u = toFixed(s.u.at(px, py), 65536);
        v = toFixed(s.v.at(px, py), 65536);
        du = toFixed(s.u.dx, 65536);
        dv = toFixed(s.v.dx, 65536);
    }
    int64_t c0 = 0, c1 = 0, c2 = 0, c3 = 0, d0 = 0, d1 = 0, d2 = 0, d3 = 0;
    if constexpr (gouraud) {
        c0 = toFixed(s.channel[0].at(px, py), 65536);
        c1 = toFixed(s.channel[1].at(px, py), 65536);
        c2 = toFixed(s.channel[2].at(px, py), 65536);
        c3 = toFixed(s.channel[3].at(px, py), 65536);
        d0 = toFixed(s.channel[0].dx, 65536);
        d1 = toFixed(s.channel[1].dx, 65536);
        d2 = toFixed(s.channel[2].dx, 65536);
        d3 = toFixed(s.channel[3].dx, 65536);
    }

    // Coordinates and colours advance even for pixels that are masked or skipped; otherwise the
    // picture would slide along the row after a hole in the mask.
    for (int x = x0; x < x1; ++x) {
        uint32_t src = color;
        bool draw = true;
        if constexpr (Masked) draw = mask[x] != 0;
        if constexpr (gouraud)
            src = pack(clampChannel(c0), clampChannel(c1), clampChannel(c2), clampChannel(c3));
        if constexpr (textured) {
            if (draw) {
                uint32_t t[4], fx, fy;
                sampler.fetch(u, v, t, fx, fy);
                // An invisible texel group cancels the draw before the filter and multiply are
                // paid for.
                if constexpr (Blend::skipAlphaZero) {
                    draw = ((t[0] | t[1] | t[2] | t[3]) >> 24) != 0;
                } else if constexpr (Blend::skipZero) {
                    draw = (t[0] | t[1] | t[2] | t[3]) != 0;
                }
                if (draw) {
                    const uint32_t texel = filter(t, fx, fy);
                    // Until here src holds the vertex colour, constant or interpolated, and it now
                    // tints the texel.
                    src = Kind == TEXTURED ? texel : modulate(texel, src);
                }
            }
            u += du;
            v += dv;
        }
        if (draw) dst[x] = Blend::apply(src, dst[x], blend);
        if constexpr (gouraud) {
            c0 += d0;
            c1 += d1;
            c2 += d2;
            c3 += d3;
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
        // Coordinates come from the planes afresh for each pixel, without the stepping that
        // shadeSpan uses.
        const double px = x + 0.5;
        float alpha = 1.f;
        if (s.texels) {
            uint32_t t[4], fx, fy;
            Sampler(s).fetch(toFixed(s.u.at(px, py), 65536), toFixed(s.v.at(px, py), 65536), t, fx, fy);
            alpha = static_cast<float>(filter(t, fx, fy) >> 24) / 255.f;
        }
        const double vertexAlpha = std::clamp(s.channel[3].at(px, py), 0.0, 255.0) / 255.0;
        // The comparison is strict, so at threshold 0 a fully transparent pixel stays outside.
        // Texel and vertex alpha of 128 multiply to about 0.252, which passes a threshold of 0.25.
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

// Pairs without a version of their own fall through to BlendAny, which reads the factors at run
// time.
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
// At this limit a position is 2^23 sub-pixels, edge differences stay within 2^24 and their
// products around 2^48, so the int64_t edge arithmetic cannot overflow.
constexpr float kGuard = 32768;  // pixels; positions beyond are clamped

inline int64_t floorDiv(int64_t a, int64_t b) {  // b > 0
    // C++ division truncates towards zero, which is wrong for negative edge values. floorDiv(-3,
    // 2) is -((3 + 1) / 2) = -2, and ceilDiv(3, 2) is therefore 2.
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}
inline int64_t ceilDiv(int64_t a, int64_t b) {
    return -floorDiv(-a, b);
}

// The source pointer travels with the position, so swapping two corners to fix the winding keeps
// their colours and texture coordinates attached.
struct ScreenVertex {
    int64_t x, y;  // sub-pixel fixed point
    const Vertex* source;
};

// Finds the plane that takes the values f0, f1 and f2 at the three corners. It uses the snapped
// positions, so shading and coverage agree on where the corners are.
Plane makePlane(const ScreenVertex v[3], double f0, double f1, double f2) {
    const double x0 = double(v[0].x) / kSub, y0 = double(v[0].y) / kSub;
    const double ax = double(v[1].x) / kSub - x0, ay = double(v[1].y) / kSub - y0;
    const double bx = double(v[2].x) / kSub - x0, by = double(v[2].y) / kSub - y0;
    // Twice the signed area in pixels. drawTriangles drops triangles of zero area, so the
    // divisions below are defined.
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
    // A triangle starting at x = 2.25 has minX = 576; (576 - 128) / 256 = 1.75 rounds up to pixel
    // 2, whose centre is 2.5.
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
        // With y pointing down and positive area, an edge going up is a left edge and a level edge
        // going right is a top edge.
        const bool topLeft = dy < 0 || (dy == 0 && dx > 0);
        edges[e].m = -dy * kSub;
        // The edge's value at the centre of column 0 in the first row, even if that column lies
        // outside the clip.
        edges[e].k = dx * (int64_t(j0) * kSub + half - a.y) - dy * (half - a.x);
        edges[e].rowStep = dx * kSub;
        // Edge values are integers, so demanding at least 1 excludes a centre lying exactly on the
        // edge.
        edges[e].bias = topLeft ? 0 : 1;
    }
    for (int j = j0; j <= j1; ++j) {
        int64_t lo = i0, hi = i1;
        for (Edge& e : edges) {
            // Need k + m * i >= bias.
            if (e.m > 0) {
                // With k = -1300, m = 512 and bias 0 the bound is 3: column 2 gives -276, column 3
                // gives 236.
                lo = std::max(lo, ceilDiv(e.bias - e.k, e.m));
            } else if (e.m < 0) {
                hi = std::min(hi, floorDiv(e.k - e.bias, -e.m));
            } else if (e.k < e.bias) {
                // A level edge accepts or rejects the whole row. The run stays empty afterwards,
                // since other edges can only raise lo or lower hi.
                hi = lo - 1;
            }
            // Must happen on rows without coverage too, or the edge values of later rows would be
            // off.
            e.k += e.rowStep;
        }
        if (lo <= hi) fn(j, static_cast<int>(lo), static_cast<int>(hi) + 1);
    }
}

Box intersect(const Box& a, const Box& b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

Box unite(const Box& a, const Box& b) {
    // An empty box is left out, since its coordinates would otherwise stretch the result.
    if (a.empty()) return b;
    if (b.empty()) return a;
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

}  // namespace

// --- device -------------------------------------------------------------------------------------

SoftwareRasterizer::SoftwareRasterizer(int width, int height) {
    resize(width, height);
}

SoftwareRasterizer::~SoftwareRasterizer() = default;

void SoftwareRasterizer::resize(int width, int height) {
    // Stacks and pools go first: their buffers have the old size, and beginFrame below would
    // otherwise composite leftover layers into the new image.
    _clips.clear();  // masks and layers of the old size
    _maskPool.clear();
    _layers.clear();
    _layerPool.clear();
    _width = std::max(width, 0);
    _height = std::max(height, 0);
    _image.width = _width;
    _image.height = _height;
    _image.rgba.assign(size_t(_width) * _height * 4, 0);
    beginFrame({0, 0, 0, 255});
}

void SoftwareRasterizer::beginFrame(Color4B clearColor) {
    // Brackets left open are closed before the clear, so their leftovers are painted over. Clips
    // go first, which means the layers are composited unclipped.
    while (!_clips.empty())
        endClip();
    while (!_layers.empty())
        endLayer(LayerComposite());
    std::fill(words(), words() + size_t(_width) * _height, pack(clearColor));
}

void SoftwareRasterizer::endFrame() {
    while (!_clips.empty())
        endClip();
    // A layer left open is composited at opacity 1, so what was drawn on it still reaches the
    // frame.
    while (!_layers.empty())
        endLayer(LayerComposite());
}

void SoftwareRasterizer::beginLayer() {
    std::vector<uint32_t> layer;
    if (!_layerPool.empty()) {
        layer = std::move(_layerPool.back());
        _layerPool.pop_back();
    }
    // Pooled buffers still hold their last picture, so the fill with transparent black is needed
    // for them as well.
    layer.assign(size_t(_width) * _height, 0);
    _layers.push_back(std::move(layer));
}

void SoftwareRasterizer::endLayer(const LayerComposite& composite) {
    if (_layers.empty()) return;
    std::vector<uint32_t> layer = std::move(_layers.back());
    // The layer leaves the stack before target() is asked, so that it is not blended onto itself.
    _layers.pop_back();
    uint32_t* dst = target();

    auto level = [](float opacity) {
        // Turns an opacity into 0..255, clamping first: 0.5 becomes 128 and 1.3 becomes 255.
        return static_cast<uint32_t>(std::lround(std::clamp(opacity, 0.f, 1.f) * 255));
    };
    const uint32_t whole = level(composite.opacity);
    // Tile of every pixel column and row (-1 outside the area), from the pixel centre in design points.
    const bool tiled = composite.rows > 0 && composite.columns > 0 && composite.area.size.width > 0 &&
                       composite.area.size.height > 0 &&
                       composite.tileOpacity.size() >= size_t(composite.rows) * size_t(composite.columns);
    // Empty or mismatched tile data, such as too few opacities, makes the whole layer use the
    // single opacity.
    std::vector<int> tileColumn, tileRow;
    std::vector<uint32_t> tileLevel;
    if (tiled) {
        tileColumn.resize(size_t(_width));
        tileRow.resize(size_t(_height));
        const Rect& a = composite.area;
        for (int x = 0; x < _width; ++x) {
            // Undoes the projection. With scale 2, offset 0 and 16 columns over a width of 480
            // from 0, pixel 100 is at 50.25 points, which gives 1.675 and so column 1.
            const double design = (x + 0.5 - _offsetX) / _scaleX;
            const double t = std::floor((design - a.origin.x) / a.size.width * composite.columns);
            tileColumn[x] = t >= 0 && t < composite.columns ? int(t) : -1;
        }
        for (int y = 0; y < _height; ++y) {
            // Flips y back, because pixel rows run from the top and tile rows from the bottom.
            const double design = (_height - (y + 0.5) - _offsetY) / _scaleY;
            const double t = std::floor((design - a.origin.y) / a.size.height * composite.rows);
            tileRow[y] = t >= 0 && t < composite.rows ? int(t) : -1;
        }
        for (float o : composite.tileOpacity)
            tileLevel.push_back(level(composite.opacity * o));
    }
    // Only a level already in its content phase limits the layer; a mask still being built is not
    // consulted.
    const ClipLevel* clip = !_clips.empty() && _clips.back().content ? &_clips.back() : nullptr;

    for (int y = 0; y < _height; ++y) {
        const size_t row = size_t(y) * _width;
        for (int x = 0; x < _width; ++x) {
            const uint32_t l = layer[row + x];
            if (l == 0 || (clip && !clip->mask[row + x])) continue;
            uint32_t o = whole;
            if (tiled && tileRow[y] >= 0 && tileColumn[x] >= 0) {
                o = tileLevel[size_t(tileRow[y]) * composite.columns + tileColumn[x]];
            }
            if (o == 0) continue;
            // Colour and alpha are scaled together because the layer is premultiplied: (200, 0, 0,
            // 255) at 128 becomes (100, 0, 0, 128).
            const uint32_t scaled =
                o == 255 ? l : div255Lanes((l & kLanes) * o) | (div255Lanes(((l >> 8) & kLanes) * o) << 8);
            dst[row + x] = BlendPremultiplied::apply(scaled, dst[row + x], {});
        }
    }
    _layerPool.push_back(std::move(layer));
}

// The buffer is all zeros either way: new ones are created so, and releaseLevel cleans those it
// puts in the pool.
std::vector<uint8_t> SoftwareRasterizer::takeMaskBuffer() {
    if (!_maskPool.empty()) {
        std::vector<uint8_t> buffer = std::move(_maskPool.back());
        _maskPool.pop_back();
        return buffer;
    }
    return std::vector<uint8_t>(size_t(_width) * _height, 0);
}

// Moves the mask out of the level, which must not be used afterwards; endClip pops it straight
// away.
void SoftwareRasterizer::releaseLevel(ClipLevel& level) {
    // Only the written box can hold non-zero bytes: clear just that before reuse.
    const Box& w = level.written;
    if (!w.empty()) {
        for (int y = w.y0; y < w.y1; ++y)
            std::memset(&level.mask[size_t(y) * _width + w.x0], 0, size_t(w.x1 - w.x0));
    }
    _maskPool.push_back(std::move(level.mask));
}

void SoftwareRasterizer::beginStencil(float alphaThreshold, bool inverted) {
    ClipLevel level;
    level.mask = takeMaskBuffer();
    level.threshold = alphaThreshold;
    level.inverted = inverted;
    // From here draws mark this level's mask, until beginClippedContent flips it to its content
    // phase.
    _clips.push_back(std::move(level));
}

void SoftwareRasterizer::beginClippedContent() {
    // A second call on the same level is ignored, which also keeps an inverted mask from being
    // inverted again.
    if (_clips.empty() || _clips.back().content) return;
    ClipLevel& level = _clips.back();
    const ClipLevel* parent =
        _clips.size() > 1 && _clips[_clips.size() - 2].content ? &_clips[_clips.size() - 2] : nullptr;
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
    // Inverting may have set bytes outside the old box, so the box has to grow for releaseLevel to
    // find them.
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
    // Coordinates outside the image read the nearest edge pixel.
    const uint32_t p = words()[size_t(std::clamp(y, 0, _height - 1)) * _width + std::clamp(x, 0, _width - 1)];
    return {uint8_t(p), uint8_t(p >> 8), uint8_t(p >> 16), uint8_t(p >> 24)};
}

void SoftwareRasterizer::drawTriangles(const Texture2D* texture, BlendFunc blend, const Vertex* vertices,
                                       size_t vertexCount, const uint16_t* indices, size_t indexCount) {
    if (_width == 0 || _height == 0 || !vertices || !indices) return;

    SpanSetup s;
    s.frame = target();
    s.width = _width;
    s.blend = blend;
    // Without a valid image texels stays null and the triangles are drawn in plain vertex colour.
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
        const ClipLevel* parent =
            _clips.size() > 1 && _clips[_clips.size() - 2].content ? &_clips[_clips.size() - 2] : nullptr;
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
    // With these source factors a zero alpha adds no colour either. Under (ONE,
    // ONE_MINUS_SRC_ALPHA) it may still add light, so there only an all-zero colour is dropped
    // below.
    const bool alphaZeroIsNothing =
        keepsDst && (blend.src == BlendFactor::ZERO || blend.src == BlendFactor::SRC_ALPHA);
    const double texW = s.texW, texH = s.texH;

    // One or two indices left over at the end form no triangle and are ignored.
    for (size_t t = 0; t + 2 < indexCount; t += 3) {
        ScreenVertex sv[3];
        bool finite = true;
        for (int k = 0; k < 3; ++k) {
            const uint16_t index = indices[t + k];
            if (index >= vertexCount) {
                // An index out of range drops this triangle alone, by the same flag as a position
                // that is infinite or NaN.
                finite = false;
                break;
            }
            const Vertex& vert = vertices[index];
            float px = _offsetX + vert.pos.x * _scaleX;
            // Design y points up and pixel rows go down: with height 720, scale 2 and offset 0, y
            // = 100 lands on 520.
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
        // Twice the signed area in sub-pixels. Corners that snap onto one line give 0 and cover
        // nothing.
        const int64_t area =
            (sv[1].x - sv[0].x) * (sv[2].y - sv[0].y) - (sv[1].y - sv[0].y) * (sv[2].x - sv[0].x);
        if (area == 0) continue;
        // Both windings are drawn: swapping two corners makes the area positive, as scanTriangle
        // requires.
        if (area < 0) std::swap(sv[1], sv[2]);

        const Color4B c0 = sv[0].source->color, c1 = sv[1].source->color, c2 = sv[2].source->color;
        const bool flat = c0 == c1 && c0 == c2;
        if (!stencil && flat) {
            if (c0.a == 0 && alphaZeroIsNothing) continue;
            if (c0 == Color4B(0, 0, 0, 0) && keepsDst) continue;
        }
        if (s.texels) {
            // Subtracting 0.5 puts texel centres on whole numbers: u = 0.5 in a 64-texel picture
            // gives 31.5, halfway between texels 31 and 32.
            s.u = makePlane(sv, sv[0].source->u * texW - 0.5, sv[1].source->u * texW - 0.5,
                            sv[2].source->u * texW - 0.5);
            s.v = makePlane(sv, sv[0].source->v * texH - 0.5, sv[1].source->v * texH - 0.5,
                            sv[2].source->v * texH - 0.5);
        }
        s.color = pack(c0);

        if (stencil) {
            if (!s.wholeTriangles) {
                if (flat) {
                    // A constant plane, because stencilSpan reads alpha from channel 3 whether or
                    // not the corners differ.
                    s.channel[3] = Plane{double(c0.a), 0, 0};
                } else {
                    s.channel[3] = makePlane(sv, c0.a, c1.a, c2.a);
                }
            }
            Box& written = top->written;
            scanTriangle(sv, clip, [&](int y, int x0, int x1) {
                stencilSpan(s, y, x0, x1);
                // Grows with every run written, so that later passes and the final clearing visit
                // just this box.
                written = unite(written, Box{x0, y, x1, y + 1});
            });
            continue;
        }

        int kind;
        if (!flat) {
            kind = s.texels ? TEXTURED_GOURAUD : GOURAUD;
            const Color4B* cs[3] = {&c0, &c1, &c2};
            for (int ch = 0; ch < 4; ++ch) {
                auto get = [ch](const Color4B& c) {
                    return double(ch == 0 ? c.r : ch == 1 ? c.g : ch == 2 ? c.b : c.a);
                };
                // The colours were read after the winding swap, so they match the order of the
                // corners in sv.
                s.channel[ch] = makePlane(sv, get(*cs[0]), get(*cs[1]), get(*cs[2]));
            }
        } else if (s.texels) {
            // White would multiply every texel by 1, so such triangles take the kind without a
            // tint.
            kind = c0 == Color4B(255, 255, 255, 255) ? TEXTURED : TEXTURED_TINTED;
        } else {
            kind = FLAT;
        }
        // Chosen per triangle, since one batch can mix flat and graded corners.
        const SpanFn fn = spanFunction(blend, kind, s.mask != nullptr);
        scanTriangle(sv, clip, [&](int y, int x0, int x1) { fn(s, y, x0, x1); });
    }
}

}  // namespace platform

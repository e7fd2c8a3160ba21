/*
 * Small value types for geometry, colour and blending, with their arithmetic defined in place.
 * They own no memory and are copied freely. Rect is built from Vec2 and Size, and Transform maps
 * Vec2 points and composes from right to left. Equality is exact throughout, with no tolerance for
 * floating-point rounding.
 */
#pragma once

#include <cmath>
#include <cstdint>

namespace platform {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    constexpr bool operator==(Vec2 o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(Vec2 o) const { return !(*this == o); }
    float length() const { return std::sqrt(x * x + y * y); }
    float distance(Vec2 o) const { return (*this - o).length(); }
    constexpr float dot(Vec2 o) const { return x * o.x + y * o.y; }
    // Positive when the shorter turn from this vector to `o` goes from the x axis towards the y
    // axis: (1, 0) with (0, 1) gives 1, and the reverse order gives -1. Parallel vectors give 0.
    constexpr float cross(Vec2 o) const { return x * o.y - y * o.x; }
    // Scales to length 1, so {3, 4} becomes about {0.6, 0.8}. A zero vector has no direction and
    // comes back as zero, which avoids a division by zero.
    Vec2 normalized() const {
        float l = length();
        return l > 0 ? Vec2{x / l, y / l} : Vec2{};
    }
    static const Vec2 ZERO;
    static const Vec2 ANCHOR_MIDDLE;
    static const Vec2 ANCHOR_BOTTOM_LEFT;
};
// The constants are defined out here because Vec2 is not yet a complete type inside its own body.
// Being inline, they can be included by many source files without clashing.
inline constexpr Vec2 Vec2::ZERO{0, 0};
inline constexpr Vec2 Vec2::ANCHOR_MIDDLE{0.5f, 0.5f};
inline constexpr Vec2 Vec2::ANCHOR_BOTTOM_LEFT{0, 0};

struct Size {
    float width = 0, height = 0;
    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr bool operator==(Size o) const { return width == o.width && height == o.height; }
    constexpr bool operator!=(Size o) const { return !(*this == o); }
    constexpr Size operator*(float s) const { return {width * s, height * s}; }
};

struct Rect {
    Vec2 origin;
    Size size;
    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}
    constexpr float getMinX() const { return origin.x; }
    constexpr float getMinY() const { return origin.y; }
    constexpr float getMaxX() const { return origin.x + size.width; }
    constexpr float getMaxY() const { return origin.y + size.height; }
    constexpr float getMidX() const { return origin.x + size.width / 2; }
    constexpr float getMidY() const { return origin.y + size.height / 2; }
    // All four edges belong to the rectangle, so a point on the border between two neighbours lies
    // in both. With a negative width or height no point is inside, as the minimum then exceeds the
    // maximum.
    constexpr bool containsPoint(Vec2 p) const {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    // Touching is enough: spans of 0 to 10 and 10 to 20 intersect, even though the shared area is
    // empty.
    constexpr bool intersectsRect(const Rect& r) const {
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
                 r.getMaxY() < getMinY());
    }
    constexpr bool operator==(const Rect& r) const { return origin == r.origin && size == r.size; }
};

struct Color3B {
    uint8_t r = 255, g = 255, b = 255;
    constexpr Color3B() = default;
    constexpr Color3B(uint8_t r_, uint8_t g_, uint8_t b_) : r(r_), g(g_), b(b_) {}
    constexpr bool operator==(Color3B o) const { return r == o.r && g == o.g && b == o.b; }
    static const Color3B WHITE, BLACK;
};
inline constexpr Color3B Color3B::WHITE{255, 255, 255};
inline constexpr Color3B Color3B::BLACK{0, 0, 0};

struct Color4B {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr Color4B() = default;
    constexpr Color4B(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr Color4B(Color3B c, uint8_t a_) : r(c.r), g(c.g), b(c.b), a(a_) {}
    constexpr bool operator==(Color4B o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    constexpr bool operator!=(Color4B o) const { return !(*this == o); }
};

// Colour with components in 0..1, as primitive drawing takes it.
struct Color4F {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color4F() = default;
    constexpr Color4F(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(Color4F o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    // Each component is clamped before scaling, as a value outside 0..255 would not fit the byte.
    // Rounding goes to the nearest step: 0.5 gives 127.5 and so 128, while 1.7 gives 255.
    Color4B toColor4B() const {
        auto c = [](float v) {
            return static_cast<uint8_t>(std::lround(std::fmin(std::fmax(v, 0.f), 1.f) * 255));
        };
        return {c(r), c(g), c(b), c(a)};
    }
};

// Blend factors, as the usual GPU pipelines name them.
enum class BlendFactor : uint8_t {
    ZERO,
    ONE,
    SRC_ALPHA,
    ONE_MINUS_SRC_ALPHA,
    DST_ALPHA,
    ONE_MINUS_DST_ALPHA
};

// Blending computes source * src + destination * dst. The default pair suits colours that have not
// been multiplied by their alpha.
struct BlendFunc {
    BlendFactor src = BlendFactor::SRC_ALPHA;
    BlendFactor dst = BlendFactor::ONE_MINUS_SRC_ALPHA;
    constexpr bool operator==(BlendFunc o) const { return src == o.src && dst == o.dst; }
    constexpr bool operator!=(BlendFunc o) const { return !(*this == o); }
    static const BlendFunc ALPHA_NON_PREMULTIPLIED;  // (source alpha, one minus source alpha)
    static const BlendFunc ALPHA_PREMULTIPLIED;      // (one, one minus source alpha)
    static const BlendFunc ADDITIVE;                 // (source alpha, one)
    static const BlendFunc DISABLE;                  // (one, zero)
};
inline constexpr BlendFunc BlendFunc::ALPHA_NON_PREMULTIPLIED{BlendFactor::SRC_ALPHA,
                                                              BlendFactor::ONE_MINUS_SRC_ALPHA};
// Here the source colour already contains its alpha, so it is taken whole; SRC_ALPHA would apply
// the alpha a second time and darken translucent edges.
inline constexpr BlendFunc BlendFunc::ALPHA_PREMULTIPLIED{BlendFactor::ONE, BlendFactor::ONE_MINUS_SRC_ALPHA};
inline constexpr BlendFunc BlendFunc::ADDITIVE{BlendFactor::SRC_ALPHA, BlendFactor::ONE};
// The source replaces the destination, whatever its alpha.
inline constexpr BlendFunc BlendFunc::DISABLE{BlendFactor::ONE, BlendFactor::ZERO};

// 2D affine transform: x' = a x + c y + tx, y' = b x + d y + ty.
struct Transform {
    // The pair (a, b) is where the x axis goes, (c, d) where the y axis goes and (tx, ty) where
    // the origin goes. The defaults leave points unchanged.
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    static constexpr Transform identity() { return {}; }
    static constexpr Transform translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
    constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // this ∘ other: apply other first, then this.
    constexpr Transform operator*(const Transform& o) const {
        // Order matters. With a scale by 2 as `o` and a translation by (10, 0) as this, the point
        // (1, 1) goes to (2, 2) and then (12, 2); the other way round it ends at (22, 2).
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    // Inverts the 2x2 part, then runs the negated translation through it. A scale by 2 with tx =
    // 10 gives ia = 0.5 and a new tx of -5, which takes 12 back to 1.
    Transform inverse() const {
        float det = a * d - b * c;
        // A transform that flattens the plane has no inverse. The identity is returned for it, so
        // a caller who must know the difference has to test the determinant itself.
        if (det == 0) return {};
        float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
    constexpr bool operator==(const Transform& o) const {
        return a == o.a && b == o.b && c == o.c && d == o.d && tx == o.tx && ty == o.ty;
    }
};

}  // namespace platform

#include "platform/render/Primitives.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/render/Renderer.h"

namespace platform::draw {

namespace {

struct State {
    Color4B color{255, 255, 255, 255};
    float lineWidth = 1;
    float pointSize = 1;
    BlendFunc blend = BlendFunc::ALPHA_NON_PREMULTIPLIED;
};

// Shared by all callers and not locked; settings made by one custom command are still in force for
// the next.
State g_state;

// One draw call's worth of flat-coloured triangles, in design points after the model-view. The
// device takes the triangles when they are submitted, so each shape fills the same buffers again
// (cleared, their room kept): drawing every frame allocates nothing once they have grown.
struct Mesh {
    std::vector<Vertex> vertices;
    std::vector<uint16_t> indices;

    // Returns the new vertex's index, which fits 16 bits only while callers submit the mesh once
    // full() says so.
    uint16_t add(Vec2 p, Color4B c) {
        Vertex v;
        v.pos = p;
        v.color = c;
        vertices.push_back(v);
        return static_cast<uint16_t>(vertices.size() - 1);
    }
    void triangle(uint16_t a, uint16_t b, uint16_t c) { indices.insert(indices.end(), {a, b, c}); }
    void quad(Vec2 a, Vec2 b, Vec2 c, Vec2 d, Color4B color) {  // corners in order round the quad
        const uint16_t i = add(a, color), j = add(b, color), k = add(c, color), l = add(d, color);
        triangle(i, j, k);
        triangle(i, k, l);
    }
    // The limit leaves room below 65536 for the few vertices a caller adds before it tests again:
    // a segment or square adds four.
    bool full() const { return vertices.size() > 65000; }
};

Mesh& sharedMesh() {
    static Mesh mesh;
    mesh.vertices.clear();
    mesh.indices.clear();
    return mesh;
}

// Scratch room for points: the transformed ones, and a circle's own.
std::vector<Vec2>& scratch(int which) {
    static std::vector<Vec2> lists[2];
    return lists[which];
}

// Gives null outside render() and also when rendering without a device, so callers need a single
// test.
Renderer* target() {
    Renderer* renderer = Renderer::current();
    return renderer && renderer->getDevice() ? renderer : nullptr;
}

// Empties the mesh even when nothing was drawn, so the caller can go on filling it with indices
// from zero.
void submit(Renderer* renderer, Mesh& mesh) {
    if (!mesh.indices.empty()) {
        renderer->drawImmediate(nullptr, g_state.blend, mesh.vertices.data(), mesh.vertices.size(),
                                mesh.indices.data(), mesh.indices.size());
    }
    mesh.vertices.clear();
    mesh.indices.clear();
}

// A segment `lineWidth` points wide; the width does not scale with the model-view, like a GL line.
void addSegment(Mesh& mesh, Vec2 a, Vec2 b) {
    const Vec2 along = (b - a).normalized();
    // A segment without length has no direction to widen, so it adds nothing.
    if (along == Vec2::ZERO) return;
    // Half the width goes to each side: from (0, 0) to (10, 0) with width 2 the side is (0, 1) and
    // the quad spans y from -1 to 1. A negative width counts as 0.
    const Vec2 side = Vec2(-along.y, along.x) * (std::max(g_state.lineWidth, 0.f) * 0.5f);
    mesh.quad(a - side, b - side, b + side, a + side, g_state.color);
}

// Takes a point that is already transformed, so the square stays upright and keeps its size
// whatever the matrix.
void addSquare(Mesh& mesh, Vec2 p) {
    const float h = std::max(g_state.pointSize, 0.f) * 0.5f;
    mesh.quad({p.x - h, p.y - h}, {p.x + h, p.y - h}, {p.x + h, p.y + h}, {p.x - h, p.y + h}, g_state.color);
}

const std::vector<Vec2>& transformed(Renderer* renderer, const Vec2* points, size_t count) {
    const Transform& m = renderer->getMatrix();
    std::vector<Vec2>& out = scratch(0);
    out.resize(count);
    for (size_t i = 0; i < count; ++i)
        out[i] = m.apply(points[i]);
    return out;
}

const std::vector<Vec2>& circlePoints(Vec2 center, float radius, float angle, unsigned segments) {
    std::vector<Vec2>& points = scratch(1);
    points.resize(segments);
    const float step = 2 * float(M_PI) / float(segments);
    for (unsigned i = 0; i < segments; ++i) {
        const float a = angle + step * float(i);
        points[i] = {center.x + radius * std::cos(a), center.y + radius * std::sin(a)};
    }
    return points;
}

void fillConvex(Renderer* renderer, const std::vector<Vec2>& points, Color4B fill) {
    if (points.size() < 3) return;
    Mesh& mesh = sharedMesh();
    uint16_t first = mesh.add(points[0], fill);
    uint16_t previous = mesh.add(points[1], fill);
    for (size_t i = 2; i < points.size(); ++i) {
        if (mesh.full()) {  // carry the fan over into a fresh batch
            submit(renderer, mesh);
            first = mesh.add(points[0], fill);
            previous = mesh.add(points[i - 1], fill);
        }
        const uint16_t next = mesh.add(points[i], fill);
        mesh.triangle(first, previous, next);
        previous = next;
    }
    submit(renderer, mesh);
}

}  // namespace

void setColor(Color4F color) {
    g_state.color = color.toColor4B();
}
void setColor(Color4B color) {
    g_state.color = color;
}
void setLineWidth(float width) {
    g_state.lineWidth = width;
}
void setPointSize(float size) {
    g_state.pointSize = size;
}
void setBlendFunc(BlendFunc blend) {
    g_state.blend = blend;
}
void resetState() {
    g_state = State();
}

void line(Vec2 from, Vec2 to) {
    Renderer* renderer = target();
    if (!renderer) return;
    const Transform& m = renderer->getMatrix();
    Mesh& mesh = sharedMesh();
    addSegment(mesh, m.apply(from), m.apply(to));
    submit(renderer, mesh);
}

void polyline(const Vec2* points, size_t count, bool closed) {
    Renderer* renderer = target();
    if (!renderer || !points || count < 2) return;
    const std::vector<Vec2>& p = transformed(renderer, points, count);
    Mesh& mesh = sharedMesh();
    for (size_t i = 0; i + 1 < count; ++i) {
        addSegment(mesh, p[i], p[i + 1]);
        if (mesh.full()) submit(renderer, mesh);
    }
    if (closed && count > 2) addSegment(mesh, p[count - 1], p[0]);
    submit(renderer, mesh);
}

void solidPoly(const Vec2* points, size_t count, Color4F fill) {
    Renderer* renderer = target();
    if (!renderer || !points || count < 3) return;
    fillConvex(renderer, transformed(renderer, points, count), fill.toColor4B());
}

void rect(Vec2 origin, Vec2 destination) {
    // Any two opposite corners will do, since the other two are made by mixing their coordinates.
    const Vec2 corners[4] = {origin, {destination.x, origin.y}, destination, {origin.x, destination.y}};
    polyline(corners, 4, true);
}

void solidRect(Vec2 origin, Vec2 destination, Color4F fill) {
    const Vec2 corners[4] = {origin, {destination.x, origin.y}, destination, {origin.x, destination.y}};
    solidPoly(corners, 4, fill);
}

void circle(Vec2 center, float radius, float angle, unsigned segments, bool lineToCenter) {
    Renderer* renderer = target();
    if (!renderer || segments == 0) return;
    const std::vector<Vec2>& points = circlePoints(center, radius, angle, segments);
    if (segments >= 2) polyline(points.data(), points.size(), true);
    if (lineToCenter) line(points[0], center);
}

void solidCircle(Vec2 center, float radius, float angle, unsigned segments, Color4F fill) {
    if (segments < 3) return;
    const std::vector<Vec2>& points = circlePoints(center, radius, angle, segments);
    solidPoly(points.data(), points.size(), fill);
}

void point(Vec2 p) {
    points(&p, 1);
}

void points(const Vec2* list, size_t count) {
    Renderer* renderer = target();
    if (!renderer || !list || count == 0) return;
    const Transform& m = renderer->getMatrix();
    Mesh& mesh = sharedMesh();
    for (size_t i = 0; i < count; ++i) {
        addSquare(mesh, m.apply(list[i]));
        if (mesh.full()) submit(renderer, mesh);
    }
    submit(renderer, mesh);
}

Rings::Rings(size_t maxRings, float angle, unsigned segments) : _maxRings(maxRings) {
    // The same corners as circlePoints() gives at radius 1, so a ring scaled from them matches a
    // circle() of its radius exactly.
    const float step = 2 * float(M_PI) / float(segments);
    for (unsigned i = 0; i < segments; ++i) {
        const float a = angle + step * float(i);
        _unit.push_back({std::cos(a), std::sin(a)});
    }
    _corners.resize(_unit.size());
    const size_t quads = segments >= 2 ? maxRings * segments : 0;
    _vertices.reserve(quads * 4);
    _last.reserve(maxRings);
    _indices.reserve(quads * 6);
    for (size_t q = 0; q < quads && q * 4 + 3 <= 0xFFFF; ++q) {
        const auto i = static_cast<uint16_t>(q * 4);
        _indices.insert(_indices.end(),
                        {i, uint16_t(i + 1), uint16_t(i + 2), i, uint16_t(i + 2), uint16_t(i + 3)});
    }
}

void Rings::draw(const Ring* rings, size_t count) {
    Renderer* renderer = target();
    if (!renderer || !rings || _unit.size() < 2) return;
    count = std::min(count, _maxRings);
    const Transform& m = renderer->getMatrix();
    const bool same = _valid && m == _lastMatrix && g_state.lineWidth == _lastWidth &&
                      count == _last.size() && std::equal(rings, rings + count, _last.begin());
    if (!same) {
        _vertices.clear();
        const float half = std::max(g_state.lineWidth, 0.f) * 0.5f;
        for (size_t r = 0; r < count; ++r) {
            const float radius = rings[r].radius;
            if (!(radius > 0.0f)) continue;
            for (size_t i = 0; i < _unit.size(); ++i)
                _corners[i] = m.apply({radius * _unit[i].x, radius * _unit[i].y});
            // As polyline() with addSegment(): each piece a quad, the width untouched by the matrix.
            const size_t n = _corners.size();
            for (size_t i = 0; i < n; ++i) {
                const Vec2 a = _corners[i], b = _corners[(i + 1) % n];
                if (n == 2 && i == 1) break;  // two corners make one piece, not a closed loop
                const Vec2 along = (b - a).normalized();
                if (along == Vec2::ZERO) continue;
                const Vec2 side = Vec2(-along.y, along.x) * half;
                for (Vec2 p : {a - side, b - side, b + side, a + side}) {
                    Vertex v;
                    v.pos = p;
                    v.color = rings[r].color;
                    _vertices.push_back(v);
                }
            }
        }
        _last.assign(rings, rings + count);
        _lastMatrix = m;
        _lastWidth = g_state.lineWidth;
        _valid = true;
    }
    const size_t quads = std::min(_vertices.size() / 4, _indices.size() / 6);
    if (quads > 0)
        renderer->drawImmediate(nullptr, g_state.blend, _vertices.data(), quads * 4, _indices.data(),
                                quads * 6);
}

}  // namespace platform::draw

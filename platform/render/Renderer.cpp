#include "platform/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace platform {

namespace {

enum class CommandType : uint8_t {
    QUAD,
    TRIANGLES,
    CUSTOM,
    GROUP,
    CLIP_BEGIN,
    CLIP_CONTENT,
    CLIP_END,
    LAYER_BEGIN,
    LAYER_END
};

struct Command {
    float z = 0;
    CommandType type = CommandType::QUAD;
    bool inverted = false;  // clip begin
    BlendFunc blend;
    const Texture2D* texture = nullptr;
    // Which array this indexes depends on the type: vertices, customs, groups or composites.
    uint32_t first = 0;  // first vertex, custom function, group or layer composite
    uint32_t vertexCount = 0;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    float threshold = 0;  // clip begin
};

// Everything one frame queued. Two of these swap in render(), so that a custom command that
// queues more (it should not, but may) fills the next frame instead of the one being walked.
struct Frame {
    std::vector<Command> commands;
    std::vector<Vertex> vertices;
    std::vector<uint16_t> indices;
    std::vector<CustomFunction> customs;
    std::vector<LayerComposite> composites;
    std::vector<std::vector<uint32_t>> groups;  // command indices; group 0 is the frame itself
    size_t groupCount = 1;
    std::vector<uint32_t> openGroups{0};

    Frame() : groups(1) {}

    void clear() {
        commands.clear();
        vertices.clear();
        indices.clear();
        customs.clear();
        composites.clear();
        // Only the used lists need emptying. Those beyond groupCount are already empty, which
        // pushGroup() relies on when it takes one over.
        for (size_t i = 0; i < groupCount; ++i)
            groups[i].clear();
        groupCount = 1;
        openGroups.assign(1, 0);
    }

    void add(Command command) {
        if (std::isnan(command.z)) command.z = 0;  // a NaN would break the sort's ordering
        // The index is taken before the push, so it is the position the command is about to get.
        groups[openGroups.back()].push_back(static_cast<uint32_t>(commands.size()));
        commands.push_back(command);
    }
};

// Set only while render() runs, which is how immediate drawing finds its renderer.
Renderer* g_current = nullptr;

constexpr size_t kMaxBatchVertices = 65536;  // indices are 16 bits

}  // namespace

struct Renderer::Impl {
    Frame building;
    Frame running;
    std::vector<Transform> matrices{Transform::identity()};

    std::vector<Vertex> batchVertices;
    std::vector<uint16_t> batchIndices;
    const Texture2D* batchTexture = nullptr;
    BlendFunc batchBlend;
    int openClips = 0;
    int openLayers = 0;
    std::vector<std::pair<uint32_t, size_t>> walk;  // groups being run: the group, its next command
};

Renderer::Renderer() : _impl(new Impl) {}

Renderer::~Renderer() {
    // Keeps current() from returning a destroyed renderer.
    if (g_current == this) g_current = nullptr;
    delete _impl;
}

Renderer* Renderer::current() {
    return g_current;
}

// The vertices are copied, but the texture is kept as a bare pointer and must live until the frame
// has been rendered. The corners go in strip order, with the second and third on the shared
// diagonal.
void Renderer::addQuad(float globalZ, const Texture2D* texture, BlendFunc blend, const Vertex quad[4]) {
    Frame& f = _impl->building;
    Command c;
    c.z = globalZ;
    c.type = CommandType::QUAD;
    c.blend = blend;
    c.texture = texture;
    c.first = static_cast<uint32_t>(f.vertices.size());
    c.vertexCount = 4;
    f.vertices.insert(f.vertices.end(), quad, quad + 4);
    f.add(c);
}

void Renderer::addTriangles(float globalZ, const Texture2D* texture, BlendFunc blend, const Vertex* vertices,
                            size_t vertexCount, const uint16_t* indices, size_t indexCount) {
    // Drops a trailing incomplete triangle: 8 indices become 6.
    indexCount -= indexCount % 3;
    if (!vertices || !indices || vertexCount == 0 || indexCount == 0) return;
    // Vertices past this count cannot be reached by a 16-bit index, so cutting them loses nothing.
    vertexCount = std::min(vertexCount, kMaxBatchVertices);
    // A bad index would read past the vertices later; drop the whole command instead.
    for (size_t i = 0; i < indexCount; ++i) {
        if (indices[i] >= vertexCount) return;
    }
    Frame& f = _impl->building;
    Command c;
    c.z = globalZ;
    c.type = CommandType::TRIANGLES;
    c.blend = blend;
    c.texture = texture;
    c.first = static_cast<uint32_t>(f.vertices.size());
    c.vertexCount = static_cast<uint32_t>(vertexCount);
    c.firstIndex = static_cast<uint32_t>(f.indices.size());
    c.indexCount = static_cast<uint32_t>(indexCount);
    f.vertices.insert(f.vertices.end(), vertices, vertices + vertexCount);
    f.indices.insert(f.indices.end(), indices, indices + indexCount);
    f.add(c);
}

void Renderer::addCustom(float globalZ, CustomFunction fn) {
    if (!fn) return;
    Frame& f = _impl->building;
    Command c;
    c.z = globalZ;
    c.type = CommandType::CUSTOM;
    c.first = static_cast<uint32_t>(f.customs.size());
    f.customs.push_back(std::move(fn));
    f.add(c);
}

void Renderer::pushGroup(float globalZ) {
    Frame& f = _impl->building;
    // Grows the list of groups only when no leftover from an earlier frame is free.
    if (f.groupCount == f.groups.size()) f.groups.emplace_back();
    const uint32_t group = static_cast<uint32_t>(f.groupCount++);
    Command c;
    c.z = globalZ;
    c.type = CommandType::GROUP;
    c.first = group;
    // The command must go into the parent before the new group opens. The other way round the
    // group would contain itself and the walk would never end.
    f.add(c);
    f.openGroups.push_back(group);
}

void Renderer::popGroup() {
    Frame& f = _impl->building;
    // The frame's own group stays open, so an extra pop does no harm and add() has a list to write
    // to.
    if (f.openGroups.size() > 1) f.openGroups.pop_back();
}

// The brackets keep z at 0, but it has no effect: render() treats them as fences and leaves them
// where they were queued.
void Renderer::addClipBegin(float alphaThreshold, bool inverted) {
    Command c;
    c.type = CommandType::CLIP_BEGIN;
    c.threshold = alphaThreshold;
    c.inverted = inverted;
    _impl->building.add(c);
}

void Renderer::addClipContent() {
    Command c;
    c.type = CommandType::CLIP_CONTENT;
    _impl->building.add(c);
}

void Renderer::addClipEnd() {
    Command c;
    c.type = CommandType::CLIP_END;
    _impl->building.add(c);
}

void Renderer::addLayerBegin() {
    Command c;
    c.type = CommandType::LAYER_BEGIN;
    _impl->building.add(c);
}

void Renderer::addLayerEnd(const LayerComposite& composite) {
    Frame& f = _impl->building;
    Command c;
    c.type = CommandType::LAYER_END;
    c.first = static_cast<uint32_t>(f.composites.size());
    // Keeps a copy, so the caller's composite may be a local variable.
    f.composites.push_back(composite);
    f.add(c);
}

void Renderer::pushMatrix() {
    // Duplicates the top, so later changes start from the current matrix and popMatrix() brings it
    // back.
    _impl->matrices.push_back(_impl->matrices.back());
}

void Renderer::popMatrix() {
    // The last matrix stays, since the other matrix calls read back() without a test.
    if (_impl->matrices.size() > 1) _impl->matrices.pop_back();
}

void Renderer::loadMatrix(const Transform& m) {
    _impl->matrices.back() = m;
}

void Renderer::multMatrix(const Transform& m) {
    _impl->matrices.back() = _impl->matrices.back() * m;
}

const Transform& Renderer::getMatrix() const {
    return _impl->matrices.back();
}

// Goes straight to the device, past the queue and the batch. Order holds because render() flushes
// the batch before each custom command. Unlike addTriangles(), it does not compare the indices
// with the vertex count, so the caller must keep them in range.
void Renderer::drawImmediate(const Texture2D* texture, BlendFunc blend, const Vertex* vertices,
                             size_t vertexCount, const uint16_t* indices, size_t indexCount) {
    indexCount -= indexCount % 3;
    if (!_device || !vertices || !indices || indexCount == 0) return;
    _device->drawTriangles(texture, blend, vertices, vertexCount, indices, indexCount);
    ++_drawCalls;
}

void Renderer::render(RenderDevice* device, Color4B clearColor) {
    Impl& impl = *_impl;
    std::swap(impl.building, impl.running);
    impl.building.clear();
    Frame& frame = impl.running;

    Renderer* previous = g_current;
    g_current = this;
    _device = device;
    _drawCalls = 0;
    _commandCount = 0;
    impl.matrices.assign(1, Transform::identity());
    impl.batchVertices.clear();
    impl.batchIndices.clear();
    impl.openClips = 0;
    impl.openLayers = 0;

    // Stable by construction: ties keep submission order through the command index.
    auto byZ = [&frame](uint32_t a, uint32_t b) {
        const float za = frame.commands[a].z, zb = frame.commands[b].z;
        return za < zb || (za == zb && a < b);
    };
    // Clip and layer brackets are fences: what is inside never mixes with what is outside,
    // whatever the z.
    auto isFence = [&frame](uint32_t i) {
        const CommandType t = frame.commands[i].type;
        return t == CommandType::CLIP_BEGIN || t == CommandType::CLIP_CONTENT || t == CommandType::CLIP_END ||
               t == CommandType::LAYER_BEGIN || t == CommandType::LAYER_END;
    };
    for (size_t g = 0; g < frame.groupCount; ++g) {
        auto& list = frame.groups[g];
        for (auto begin = list.begin(); begin != list.end();) {
            auto end = std::find_if(begin, list.end(), isFence);
            if (!std::is_sorted(begin, end, byZ)) std::sort(begin, end, byZ);
            begin = end == list.end() ? end : end + 1;
        }
    }

    if (device) device->beginFrame(clearColor);

    auto flush = [&] {
        if (impl.batchIndices.empty()) return;
        device->drawTriangles(impl.batchTexture, impl.batchBlend, impl.batchVertices.data(),
                              impl.batchVertices.size(), impl.batchIndices.data(), impl.batchIndices.size());
        ++_drawCalls;
        impl.batchVertices.clear();
        impl.batchIndices.clear();
    };

    auto append = [&](const Command& c) {
        if (!impl.batchIndices.empty() && (c.texture != impl.batchTexture || c.blend != impl.batchBlend ||
                                           impl.batchVertices.size() + c.vertexCount > kMaxBatchVertices)) {
            flush();
        }
        impl.batchTexture = c.texture;
        impl.batchBlend = c.blend;
        const auto base = static_cast<uint16_t>(impl.batchVertices.size());
        const Vertex* v = &frame.vertices[c.first];
        impl.batchVertices.insert(impl.batchVertices.end(), v, v + c.vertexCount);
        if (c.type == CommandType::QUAD) {
            const uint16_t quad[6] = {base,
                                      uint16_t(base + 1),
                                      uint16_t(base + 2),
                                      uint16_t(base + 3),
                                      uint16_t(base + 2),
                                      uint16_t(base + 1)};
            impl.batchIndices.insert(impl.batchIndices.end(), quad, quad + 6);
        } else {
            const uint16_t* idx = &frame.indices[c.firstIndex];
            for (uint32_t i = 0; i < c.indexCount; ++i)
                impl.batchIndices.push_back(uint16_t(base + idx[i]));
        }
    };

    // Walk the groups depth first; a group runs whole at its own place in its parent.
    auto& stack = impl.walk;  // kept from frame to frame with its room
    stack.assign(1, {0u, 0});
    while (!stack.empty()) {
        auto& [group, next] = stack.back();
        const auto& list = frame.groups[group];
        if (next == list.size()) {
            stack.pop_back();
            continue;
        }
        const Command& c = frame.commands[list[next++]];
        switch (c.type) {
            case CommandType::GROUP:
                stack.emplace_back(c.first, 0);
                continue;  // `group` and `next` may dangle now
            case CommandType::QUAD:
            case CommandType::TRIANGLES:
                if (device) append(c);
                break;
            case CommandType::CUSTOM: {
                if (device) flush();
                // Each custom command starts from the identity and cannot leave the stack unbalanced.
                const size_t depth = impl.matrices.size();
                impl.matrices.push_back(Transform::identity());
                frame.customs[c.first]();
                impl.matrices.resize(depth);
                break;
            }
            case CommandType::CLIP_BEGIN:
                if (device) {
                    flush();
                    device->beginStencil(c.threshold, c.inverted);
                }
                ++impl.openClips;
                break;
            case CommandType::CLIP_CONTENT:
                if (device && impl.openClips > 0) {
                    flush();
                    device->beginClippedContent();
                }
                break;
            case CommandType::CLIP_END:
                if (device && impl.openClips > 0) {
                    flush();
                    device->endClip();
                }
                if (impl.openClips > 0) --impl.openClips;
                break;
            case CommandType::LAYER_BEGIN:
                if (device) {
                    flush();
                    device->beginLayer();
                }
                ++impl.openLayers;
                break;
            case CommandType::LAYER_END:
                if (device && impl.openLayers > 0) {
                    flush();
                    device->endLayer(frame.composites[c.first]);
                }
                if (impl.openLayers > 0) --impl.openLayers;
                break;
        }
        ++_commandCount;
    }
    if (device) {
        flush();
        for (; impl.openClips > 0; --impl.openClips)
            device->endClip();
        for (; impl.openLayers > 0; --impl.openLayers)
            device->endLayer(LayerComposite());
        device->endFrame();
    }
    impl.openClips = 0;
    impl.openLayers = 0;
    impl.matrices.assign(1, Transform::identity());
    frame.clear();
    g_current = previous;
}

}  // namespace platform

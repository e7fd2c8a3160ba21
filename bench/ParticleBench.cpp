// A burning fire emitter, full at 250 particles: its per-frame simulation and its submission to
// the renderer, which batches it and hands it to a device that draws nothing. Budget: 50 us a frame.
#include <benchmark/benchmark.h>

#include "platform/base/Ref.h"
#include "platform/core/Director.h"
#include "platform/render/Renderer.h"
#include "platform/scene/ParticleSystem.h"

namespace {

using namespace platform;

constexpr float kFrame = 1.0f / 60;

// Takes the batches and drops them: the rasteriser is not what is measured here.
struct NullDevice : RenderDevice {
    size_t vertices = 0;
    void beginFrame(Color4B) override {}
    void endFrame() override {}
    void drawTriangles(const Texture2D*, BlendFunc, const Vertex*, size_t vertexCount, const uint16_t*,
                       size_t) override {
        vertices += vertexCount;
    }
    void beginStencil(float, bool) override {}
    void beginClippedContent() override {}
    void endClip() override {}
};

// A fire that has burned long enough to be at its steady state.
RefPtr<ParticleSystem> burningFire() {
    Director::reset();
    RefPtr<ParticleSystem> fire = ParticleSystem::createFire();
    fire->setPosition(320, 60);
    for (int i = 0; i < 600; ++i)
        fire->update(kFrame);
    AutoreleasePool::getInstance().clear();
    return fire;
}

void BM_FireFrame(benchmark::State& state) {
    RefPtr<ParticleSystem> fire = burningFire();
    Renderer renderer;
    NullDevice device;
    for (auto _ : state) {
        fire->update(kFrame);
        fire->visit(renderer, Transform::identity(), 0);
        renderer.render(&device);
    }
    state.counters["particles"] = fire->getParticleCount();
    state.counters["draw_calls"] = static_cast<double>(renderer.getDrawCallCount());
    benchmark::DoNotOptimize(device.vertices);
    fire = nullptr;
    Director::reset();
}
BENCHMARK(BM_FireFrame)->Unit(benchmark::kMicrosecond);

void BM_FireUpdate(benchmark::State& state) {
    RefPtr<ParticleSystem> fire = burningFire();
    for (auto _ : state)
        fire->update(kFrame);
    fire = nullptr;
    Director::reset();
}
BENCHMARK(BM_FireUpdate)->Unit(benchmark::kMicrosecond);

void BM_FireDraw(benchmark::State& state) {
    RefPtr<ParticleSystem> fire = burningFire();
    Renderer renderer;
    NullDevice device;
    for (auto _ : state) {
        fire->visit(renderer, Transform::identity(), 0);
        renderer.render(&device);
    }
    benchmark::DoNotOptimize(device.vertices);
    fire = nullptr;
    Director::reset();
}
BENCHMARK(BM_FireDraw)->Unit(benchmark::kMicrosecond);

}  // namespace

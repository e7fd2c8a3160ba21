// A level in play drawn by the GPU device beside the software rasteriser, at three window sizes.
// "submit_ms" is the main thread's time for one frame's scene walk, custom commands and GL calls
// (it should not grow with the pixels); "frame_ms" waits until GL has drawn it too. Needs a display
// with GL (xvfb-run -a under Mesa's software GL); without one the GPU runs are skipped.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "bench/GameStage.h"
#include "platform/backend/sdl/GlContext.h"
#include "platform/backend/sdl/GlRenderDevice.h"
#include "platform/core/Director.h"
#include "platform/core/View.h"
#include "platform/render/SoftwareRasterizer.h"

namespace {

using Clock = std::chrono::steady_clock;

// The asteroid demo past its start prompt, a second into play.
struct PlayingLevel {
    zvbench::GameStage stage;
    explicit PlayingLevel(float width, float height) : stage(width, height) {
        ZENTOVALE::GameScene* scene = ZENTOVALE::GameScene::scene();
        ZENTOVALE::LevelManager::setCurrentLevel(-1);
        scene->getLevelManager()->loadLevel(std::make_unique<ZENTOVALE::Level>(
            0, std::string(ZV_GAME_DATA_DIR) + "/resources/levels/demo_asteroids.tmx", scene->getWorld(),
            scene->getScoreMechanism()));
        platform::Director::getInstance()->runWithScene(scene);
        zvbench::GameStage::frames(1);
        if (ZENTOVALE::StartGameLayer* prompt = scene->getStartGameLayer()) prompt->startGame();
        zvbench::GameStage::frames(60);
    }
};

template <class Device>
void project(Device& device) {
    const platform::View& view = platform::Director::getInstance()->getView();
    device.setProjection(view.getScaleX(), view.getScaleY(), view.getViewportRect().origin.x,
                         view.getViewportRect().origin.y);
}

void report(benchmark::State& state, double submit, double frame) {
    const double n = static_cast<double>(state.iterations());
    state.counters["submit_ms"] = submit * 1000 / n;
    state.counters["frame_ms"] = frame * 1000 / n;
    state.counters["fps"] = n / frame;
}

void BM_GpuFrame(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    std::string why;
    auto context = platform::sdl::GlContext::createHidden(platform::sdl::GlApi::DESKTOP_CORE, why);
    auto gpu = context ? platform::sdl::GlRenderDevice::create(why) : nullptr;
    if (!gpu) {
        state.SkipWithError(why.c_str());
        return;
    }
    state.SetLabel(gpu->getDescription());
    PlayingLevel level(static_cast<float>(w), static_cast<float>(h));
    gpu->resize(w, h);
    project(*gpu);
    platform::Director* director = platform::Director::getInstance();
    double submit = 0, frame = 0;
    for (auto _ : state) {
        director->updateFrame();
        const auto start = Clock::now();
        director->drawFrame(gpu.get());
        const auto submitted = Clock::now();
        gpu->finish();
        const auto done = Clock::now();
        submit += std::chrono::duration<double>(submitted - start).count();
        frame += std::chrono::duration<double>(done - start).count();
    }
    report(state, submit, frame);
    state.counters["draw_calls"] = static_cast<double>(gpu->getDrawCallCount());
}

void BM_SoftwareFrame(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    PlayingLevel level(static_cast<float>(w), static_cast<float>(h));
    platform::SoftwareRasterizer software(w, h);
    project(software);
    platform::Director* director = platform::Director::getInstance();
    double frame = 0;
    for (auto _ : state) {
        director->updateFrame();
        const auto start = Clock::now();
        director->drawFrame(&software);
        frame += std::chrono::duration<double>(Clock::now() - start).count();
    }
    report(state, frame, frame);
}

void sizes(benchmark::internal::Benchmark* b) {
    b->Args({960, 540})->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(BM_GpuFrame)->Apply(sizes);
BENCHMARK(BM_SoftwareFrame)->Apply(sizes);

}  // namespace

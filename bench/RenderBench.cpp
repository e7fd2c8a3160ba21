// The renderer's cost: queueing and batching, software rasterising of a game-like frame, and
// how long asynchronous picture loading holds the main thread.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/backend/headless/HeadlessSupport.h"
#include "platform/base/FileUtils.h"
#include "platform/base/Ref.h"
#include "platform/render/ImageCodec.h"
#include "platform/render/Primitives.h"
#include "platform/render/Renderer.h"
#include "platform/render/SoftwareRasterizer.h"
#include "platform/render/TextureCache.h"

namespace {

using namespace platform;

// Takes batches and only counts them: what is left is the renderer's own work.
class CountingDevice : public RenderDevice {
public:
    void beginFrame(Color4B) override {}
    void endFrame() override {}
    // A count of 60,000 indices adds 20,000 triangles, since three indices make one triangle.
    void drawTriangles(const Texture2D*, BlendFunc, const Vertex* vertices, size_t, const uint16_t*,
                       size_t indexCount) override {
        ++drawCalls;
        triangles += indexCount / 3;
        // Marks the vertex pointer as used, so the compiler can't discard the work that produced
        // it.
        benchmark::DoNotOptimize(vertices);
    }
    void beginStencil(float, bool) override {}
    void beginClippedContent() override {}
    void endClip() override {}
    size_t drawCalls = 0, triangles = 0;
};

// The retain below belongs to the caller, and each benchmark pairs it with a release() after its
// loop. The seed fixes the noise in the blue channel, so repeated runs work on the same picture.
Texture2D* makeTexture(int w, int h, uint32_t seed, bool roundAlpha) {
    Image image;
    image.width = w;
    image.height = h;
    image.rgba.resize(size_t(w) * h * 4);
    std::mt19937 rng(seed);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &image.rgba[(size_t(y) * w + x) * 4];
            // Integer division keeps the ramp just short of full: with w = 64 the last column
            // gives 63 * 255 / 64 = 251.
            p[0] = uint8_t(x * 255 / w);
            p[1] = uint8_t(y * 255 / h);
            p[2] = uint8_t(rng());
            // A round picture: transparent corners, a soft rim.
            const float dx = (x + 0.5f) / w - 0.5f, dy = (y + 0.5f) / h - 0.5f;
            // Scaled so r is near 0 at the centre, 1 at the middle of each edge and about 1.41
            // towards the corners.
            const float r = std::sqrt(dx * dx + dy * dy) * 2;
            // Alpha is full up to r = 0.75, falls over the last quarter (r = 0.875 gives 0.5 *
            // 255, cut to 127) and is zero from r = 1 on. The clamp must come before the cast, as
            // the corners give negative values.
            p[3] = roundAlpha ? uint8_t(std::clamp((1 - r) * 4, 0.f, 1.f) * 255) : 255;
        }
    }
    Texture2D* texture = Texture2D::createWithImage(std::move(image));
    texture->retain();
    return texture;
}

// A quad of size w x h centred at (x, y), turned by `angle` radians.
void quad(Renderer& r, const Texture2D* t, BlendFunc blend, float x, float y, float w, float h, float angle,
          Color4B color) {
    const float c = std::cos(angle), s = std::sin(angle);
    // Turns the offset about the quad's centre first and then moves it into place; the other way
    // round, the quad would swing about the origin.
    auto at = [&](float px, float py) { return Vec2(x + px * c - py * s, y + px * s + py * c); };
    // Corner order is top left, bottom left, top right, bottom right with y pointing up. Texture v
    // is 0 along the top edge, so the picture's first row lands at the top.
    const Vertex v[4] = {{at(-w / 2, h / 2), color, 0, 0},
                         {at(-w / 2, -h / 2), color, 0, 1},
                         {at(w / 2, h / 2), color, 1, 0},
                         {at(w / 2, -h / 2), color, 1, 1}};
    r.addQuad(0, t, blend, v);
}

// 10,000 sprites of one texture: queue, sort, batch and hand over.
void BM_Queue10000QuadsOneTexture(benchmark::State& state) {
    Texture2D* texture = makeTexture(64, 64, 1, true);
    Renderer renderer;
    CountingDevice device;
    // A fixed seed gives every run the same layout. Positions are drawn before the timed loop so
    // that random number generation stays out of the figure.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> pos(0, 850);
    std::vector<Vec2> positions(10000);
    for (Vec2& p : positions)
        p = {pos(rng), pos(rng) * 0.56f};
    for (auto _ : state) {
        for (const Vec2& p : positions) {
            quad(renderer, texture, BlendFunc::ALPHA_NON_PREMULTIPLIED, p.x, p.y, 32, 32, 0,
                 {255, 255, 255, 255});
        }
        // Zeroed each frame, so the counter reported after the loop is that of one frame and
        // doesn't grow with the number of iterations.
        device.drawCalls = 0;
        renderer.render(&device);
    }
    state.counters["draw_calls"] = double(device.drawCalls);
    state.counters["quads"] = 10000;
    texture->release();
}
BENCHMARK(BM_Queue10000QuadsOneTexture)->Unit(benchmark::kMillisecond);

// A frame like a level's at the window's default size: a full-screen background, sixty round
// sprites (some turned), a fire of three hundred additive particles, a translucent panel and a
// few debug lines, through the renderer into the software rasteriser.
void BM_RasterizeGameFrame960x540(benchmark::State& state) {
    Texture2D* background = makeTexture(512, 256, 2, false);
    Texture2D* sprite = makeTexture(64, 64, 3, true);
    Texture2D* particle = makeTexture(32, 32, 4, true);
    SoftwareRasterizer device(960, 540);
    // Gives 540 / 480 = 1.125 pixels per point, which makes the view 960 / 1.125 = 853.3 points
    // wide.
    const float scale = 540.f / 480.f;  // fixed height 480 points
    device.setProjection(scale, scale, 0, 0);
    const float width = 960 / scale;
    Renderer renderer;
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> unit(0, 1);
    struct Item {
        float x, y, angle, size;
    };
    // Values inside braces are evaluated left to right, so the fixed seed yields the same scene
    // each run. About 18 of the 60 sprites get an angle; the rest stay at 0. The particles crowd
    // into an area of 80 x 160 points: 300 quads averaging 17 points a side cover it roughly seven
    // times over, which makes blending overdraw a real part of the cost.
    std::vector<Item> sprites(60), particles(300);
    for (Item& s : sprites)
        s = {unit(rng) * width, unit(rng) * 480, unit(rng) < 0.3f ? unit(rng) * 6 : 0, 48 + unit(rng) * 48};
    for (Item& p : particles)
        p = {400 + unit(rng) * 80, 100 + unit(rng) * 160, 0, 10 + unit(rng) * 14};

    for (auto _ : state) {
        quad(renderer, background, BlendFunc::ALPHA_NON_PREMULTIPLIED, width / 2, 240, width, 480, 0,
             {255, 255, 255, 255});
        for (const Item& s : sprites) {
            quad(renderer, sprite, BlendFunc::ALPHA_NON_PREMULTIPLIED, s.x, s.y, s.size, s.size, s.angle,
                 {255, 255, 255, 255});
        }
        for (const Item& p : particles) {
            quad(renderer, particle, BlendFunc::ADDITIVE, p.x, p.y, p.size, p.size, 0, {255, 160, 60, 180});
        }
        // A null texture makes this a plain coloured quad. Centred at y = 60 and 120 high, it
        // covers the bottom quarter of the view with half-transparent black.
        quad(renderer, nullptr, BlendFunc::ALPHA_NON_PREMULTIPLIED, width / 2, 60, width, 120, 0,
             {0, 0, 0, 128});
        // Twenty slanted lines start 40 points apart, from x = 0 to 760, and lean 100 points to
        // the right on the way up. The last ends at x = 860, just beyond the view's right edge.
        renderer.addCustom(0, [&] {
            draw::setLineWidth(2);
            for (int i = 0; i < 20; ++i)
                draw::line({i * 40.f, 0}, {i * 40.f + 100, 480});
            // Line width is shared drawing state, so it is put back before anything else draws.
            draw::resetState();
        });
        renderer.render(&device);
        benchmark::DoNotOptimize(device.getPixels());
    }
    state.counters["draw_calls"] = double(renderer.getDrawCallCount());
    // A rate counter is divided by the measured time: 200 iterations in 2 seconds show as 100.
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    background->release();
    sprite->release();
    particle->release();
}
BENCHMARK(BM_RasterizeGameFrame960x540)->Unit(benchmark::kMillisecond);

// Fifty 256 x 256 pictures loaded asynchronously while frames tick in real time (60 a second).
// What matters is the longest the main thread spends on the loads in any one frame.
void BM_AsyncLoad50Pngs(benchmark::State& state) {
    headless::installForTests();  // the PNG codec
    // The process id keeps simultaneous runs out of each other's folder. The closing slash is
    // needed because file names are appended directly.
    const std::string dir = std::string(ZV_BINARY_DIR) + "/bench-pictures-" + std::to_string(getpid()) + "/";
    FileUtils::createDirectories(dir);
    std::vector<std::string> names;
    std::mt19937 rng(5);
    for (int i = 0; i < 50; ++i) {
        Image image;
        image.width = image.height = 256;
        image.rgba.resize(256 * 256 * 4);
        // A left-to-right ramp with up to 15 of noise in every channel, alpha included, so the
        // files don't compress to almost nothing. Sums over 255 wrap: column 250 plus 15 is stored
        // as 9.
        for (size_t p = 0; p < image.rgba.size(); ++p)
            image.rgba[p] = uint8_t((p / 4 % 256) + (rng() & 15));
        names.push_back("picture" + std::to_string(i) + ".png");
        savePng(image, dir + names.back());
    }
    // The search paths belong to a shared instance, so they are kept here and put back at the end
    // for whatever runs next.
    const std::vector<std::string> savedPaths = FileUtils::getInstance().getSearchPaths();
    FileUtils::getInstance().setSearchPaths({dir});
    TextureCache& cache = TextureCache::getInstance();

    using Clock = std::chrono::steady_clock;
    // Both run across all iterations: the hold is the worst frame of the whole run, while the
    // frame count is averaged below, so 60 frames over 5 iterations report as 12.
    double maxHoldMs = 0, frames = 0;
    for (auto _ : state) {
        // Without emptying the cache, later iterations could find the pictures already loaded.
        // Clearing the pool then drops references still waiting for release.
        cache.removeAllTextures();
        AutoreleasePool::getInstance().clear();
        int done = 0;
        auto frameStart = Clock::now();
        auto t0 = Clock::now();
        for (const std::string& name : names)
            cache.addImageAsync(name, [&](Texture2D*, const std::string&) { ++done; });
        // The cost of queueing all fifty loads is charged to the first frame: 2 ms here plus 1 ms
        // of completions counts as a hold of 3 ms.
        double hold = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        // Ends only when the callback has run fifty times. The callbacks hold a reference to the
        // local counter, so leaving earlier would let them write to a dead variable.
        while (done < 50) {
            t0 = Clock::now();
            cache.processAsyncCompletions(false);
            hold += std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
            maxHoldMs = std::max(maxHoldMs, hold);
            hold = 0;
            ++frames;
            // The deadline moves on from the previous deadline, not from the current time, so a
            // late frame doesn't delay those after it. If the deadline has already passed, the
            // sleep returns at once.
            frameStart += std::chrono::microseconds(16667);
            std::this_thread::sleep_until(frameStart);
        }
    }
    state.counters["max_main_thread_ms"] = maxHoldMs;
    state.counters["frames"] = frames / double(state.iterations());
    cache.removeAllTextures();
    cache.shutdown();
    FileUtils::getInstance().setSearchPaths(savedPaths);
}
// Wall-clock time is used because the loop mostly sleeps, which CPU time would not show. Each
// iteration lasts a whole number of frames, so 12 frames read as about 200 ms.
BENCHMARK(BM_AsyncLoad50Pngs)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace

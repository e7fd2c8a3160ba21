// Bitmap-font labels: laying out a screenful of text again (setString) and queueing its glyphs.
// The goal is a 2,000-glyph setString well under half a millisecond.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "platform/backend/headless/HeadlessSupport.h"
#include "platform/base/Ref.h"
#include "platform/core/Director.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Label.h"

namespace {

using namespace platform;

// The baked test font, found from this file's place in the source tree.
std::string bakedFont() {
    return (std::filesystem::path(__FILE__).parent_path().parent_path() /
            "data/resources/fonts-hd/dejavu_sans_24.fnt")
        .string();
}

// `glyphs` printable characters in lines of 50 (words of 5 when `spaces`); `shift` varies the letters.
std::string screenOfText(int glyphs, int shift, bool spaces) {
    std::string text;
    for (int i = 0; i < glyphs; ++i) {
        if (i > 0 && i % 50 == 0) {
            text += spaces ? ' ' : '\n';
        } else if (spaces && i % 5 == 0 && i > 0) {
            text += ' ';
        }
        text += static_cast<char>('!' + (i * 7 + shift) % 94);
    }
    return text;
}

// Takes the batches and only counts them.
class CountingDevice : public RenderDevice {
public:
    void beginFrame(Color4B) override {}
    void endFrame() override {}
    void drawTriangles(const Texture2D*, BlendFunc, const Vertex* vertices, size_t, const uint16_t*,
                       size_t) override {
        benchmark::DoNotOptimize(vertices);
    }
    void beginStencil(float, bool) override {}
    void beginClippedContent() override {}
    void endClip() override {}
};

Label* makeLabel(float maxLineWidth) {
    headless::installForTests();
    Director::reset();
    Label* label = Label::createWithBMFont(bakedFont(), "", TextHAlignment::CENTER, maxLineWidth);
    if (label) label->retain();
    AutoreleasePool::getInstance().clear();
    return label;
}

void layoutBench(benchmark::State& state, bool wrap) {
    Label* label = makeLabel(wrap ? 600.f : 0.f);
    if (!label) {
        state.SkipWithError("the baked font did not load");
        return;
    }
    const std::string texts[2] = {screenOfText(2000, 0, wrap), screenOfText(2000, 1, wrap)};
    int which = 0;
    for (auto _ : state) {
        label->setString(texts[which]);
        which ^= 1;
        benchmark::DoNotOptimize(label->getContentSize());
    }
    state.counters["glyphs"] = static_cast<double>(label->getGlyphCount());
    state.counters["lines"] = label->getLineCount();
    label->release();
    Director::reset();
}

void BM_LabelSetString2000Glyphs(benchmark::State& state) {
    layoutBench(state, false);
}
BENCHMARK(BM_LabelSetString2000Glyphs)->Unit(benchmark::kMicrosecond);

void BM_LabelSetString2000GlyphsWrapped(benchmark::State& state) {
    layoutBench(state, true);
}
BENCHMARK(BM_LabelSetString2000GlyphsWrapped)->Unit(benchmark::kMicrosecond);

// Queueing the glyph quads and batching them (no rasterising).
void BM_LabelDraw2000Glyphs(benchmark::State& state) {
    Label* label = makeLabel(0);
    if (!label) {
        state.SkipWithError("the baked font did not load");
        return;
    }
    label->setString(screenOfText(2000, 0, false));
    label->setPosition(320, 240);
    Renderer& renderer = Director::getInstance()->getRenderer();
    CountingDevice device;
    for (auto _ : state) {
        label->visit(renderer, Transform::identity(), 0);
        renderer.render(&device);
    }
    state.counters["drawCalls"] = static_cast<double>(renderer.getDrawCallCount());
    label->release();
    Director::reset();
}
BENCHMARK(BM_LabelDraw2000Glyphs)->Unit(benchmark::kMicrosecond);

}  // namespace

// The GPU device draws what the software rasteriser draws. Each frame is drawn once, through a
// device that hands every call to both, so animation and custom draw commands (game logic runs in
// some) happen once; then the two pictures are compared pixel by pixel.
//
// Each test program starts an X server of its own (Xvfb, Mesa's software GL); skipped only where
// Xvfb is not installed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/FirstScene.h"
#include "app/LogoScene.h"
#include "platform/backend/sdl/GlContext.h"
#include "platform/backend/sdl/GlRenderDevice.h"
#include "platform/core/Director.h"
#include "platform/core/Transition.h"
#include "platform/render/ImageCodec.h"
#include "platform/render/Primitives.h"
#include "platform/render/SoftwareRasterizer.h"
#include "platform/scene/ClippingNode.h"
#include "platform/scene/Label.h"
#include "platform/scene/Layer.h"
#include "platform/scene/ParticleSystem.h"
#include "platform/scene/Sprite.h"
#include "tests/game/SceneFixture.h"
#include "tests/gpu/PrivateDisplay.h"

namespace {

using namespace platform;
using platform::sdl::GlApi;
using platform::sdl::GlContext;
using platform::sdl::GlRenderDevice;

// Every call to both devices.
class TeeDevice : public RenderDevice {
public:
    TeeDevice(RenderDevice& a, RenderDevice& b) : _a(a), _b(b) {}
    void beginFrame(Color4B c) override { _a.beginFrame(c), _b.beginFrame(c); }
    void endFrame() override { _a.endFrame(), _b.endFrame(); }
    void drawTriangles(const Texture2D* t, BlendFunc blend, const Vertex* v, size_t vc, const uint16_t* i,
                       size_t ic) override {
        _a.drawTriangles(t, blend, v, vc, i, ic);
        _b.drawTriangles(t, blend, v, vc, i, ic);
    }
    void beginStencil(float threshold, bool inverted) override {
        _a.beginStencil(threshold, inverted), _b.beginStencil(threshold, inverted);
    }
    void beginClippedContent() override { _a.beginClippedContent(), _b.beginClippedContent(); }
    void endClip() override { _a.endClip(), _b.endClip(); }
    void beginLayer() override { _a.beginLayer(), _b.beginLayer(); }
    void endLayer(const LayerComposite& c) override { _a.endLayer(c), _b.endLayer(c); }

private:
    RenderDevice &_a, &_b;
};

// How far the GPU picture may stray from the software one. Both sample, tint and blend in 8 bits
// but round differently (the software device in integers, GL in floats), which moves a channel by
// one or two steps, up to four where a bilinear sample of a steep gradient is tinted and blended
// again. A pixel matches when every colour channel is within kClose. Some pixels may not match,
// by any amount: on a triangle's edge the two devices may disagree on sub-pixel coverage, a
// stencil texel near the alpha threshold may fall either side, and the many additive layers of a
// fire add their roundings up. At most kEdgeShare of the frame (the worst frame so far: 0.17 %).
constexpr int kClose = 4;
constexpr double kEdgeShare = 0.003;

struct Difference {
    size_t beyond = 0;  // pixels with a channel more than kClose apart
    int largest = 0;
    int x = 0, y = 0;  // where the largest is (rows from the top)
    size_t pixels = 0;
};

Difference compare(const Image& software, const Image& gpu) {
    Difference d;
    d.pixels = size_t(software.width) * software.height;
    for (size_t i = 0; i < d.pixels; ++i) {
        int worst = 0;
        for (int c = 0; c < 3; ++c)  // the software frame keeps the alpha it blended; a screenshot does not
            worst = std::max(worst, std::abs(software.rgba[i * 4 + c] - gpu.rgba[i * 4 + c]));
        if (worst > d.largest) {
            d.largest = worst;
            d.x = int(i % size_t(software.width));
            d.y = int(i / size_t(software.width));
        }
        d.beyond += worst > kClose;
    }
    return d;
}

// A gradient picture whose alpha falls from opaque at the top to nothing at the bottom, with a
// transparent border: every alpha level and a hard edge.
Texture2D* gradient(int w, int h, PixelFormat format) {
    Image image;
    image.width = w;
    image.height = h;
    image.rgba.resize(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &image.rgba[(size_t(y) * w + x) * 4];
            const bool border = x < 2 || y < 2 || x >= w - 2 || y >= h - 2;
            p[0] = uint8_t(255 * x / (w - 1));
            p[1] = uint8_t(255 * y / (h - 1));
            p[2] = uint8_t((x * 7 + y * 13) % 256);
            p[3] = border ? 0 : uint8_t(255 - 255 * y / (h - 1));
        }
    }
    Texture2D::setDefaultAlphaPixelFormat(format);
    Texture2D* texture = Texture2D::createWithImage(std::move(image));
    Texture2D::setDefaultAlphaPixelFormat(PixelFormat::RGBA8888);
    return texture;
}

// A node that draws with the primitives in a custom command, as the game's field drawings do.
class Doodle : public Node {
public:
    static Doodle* create(std::function<void()> paint) {
        auto* node = new Doodle();
        node->init();
        node->_paint = std::move(paint);
        node->autorelease();
        return node;
    }
    void draw(Renderer& renderer, const Transform& transform, uint32_t) override {
        renderer.addCustom(_globalZOrder, [this, transform] {
            Renderer::current()->loadMatrix(transform);
            _paint();
        });
    }

private:
    std::function<void()> _paint;
};

const BlendFunc kBlends[] = {
    BlendFunc::ALPHA_NON_PREMULTIPLIED,
    BlendFunc::ALPHA_PREMULTIPLIED,
    BlendFunc::ADDITIVE,
    BlendFunc::DISABLE,
    {BlendFactor::DST_ALPHA, BlendFactor::ONE_MINUS_DST_ALPHA},
    {BlendFactor::ONE_MINUS_DST_ALPHA, BlendFactor::ONE},
    {BlendFactor::ZERO, BlendFactor::ONE_MINUS_SRC_ALPHA},
};

const PixelFormat kFormats[] = {PixelFormat::RGBA8888, PixelFormat::RGB888, PixelFormat::RGBA4444,
                                PixelFormat::RGB5A1, PixelFormat::RGB565};

// A scene with a sprite of each pixel format under each blend function, tinted, faded, scaled
// and turned, over a background with some alpha of its own (for the destination-alpha factors).
Scene* spritesScene() {
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create({30, 60, 90, 200}));
    int row = 0;
    for (BlendFunc blend : kBlends) {
        int column = 0;
        for (PixelFormat format : kFormats) {
            Sprite* sprite = Sprite::createWithTexture(gradient(48, 40, format));
            sprite->setBlendFunc(blend);
            sprite->setPosition(60 + 110 * column + 8 * row, 40 + 62 * row);
            sprite->setRotation(float(row * 11 + column * 7));
            sprite->setScale(1.0f + 0.13f * float(column));
            if (column % 2) sprite->setColor({255, 180, 90});
            if (row % 2) sprite->setOpacity(170);
            scene->addChild(sprite);
            ++column;
        }
        ++row;
    }
    return scene;
}

Doodle* shapes(Vec2 at) {
    Doodle* d = Doodle::create([] {
        draw::resetState();
        draw::setLineWidth(3);
        draw::setColor(Color4B(250, 220, 60, 200));
        draw::circle({0, 0}, 60, 1.5f, 50, true);
        draw::setBlendFunc(BlendFunc::ALPHA_PREMULTIPLIED);
        draw::setColor(Color4B(60, 20, 0, 0));  // premultiplied light: adds where alpha is 0
        draw::solidCircle({30, 10}, 45, 0, 32, Color4F(0.2f, 0.5f, 0.9f, 0.5f));
        draw::setBlendFunc(BlendFunc::ADDITIVE);
        const Vec2 beam[] = {{-80, -70}, {0, -20}, {90, -60}, {120, 40}};
        draw::polyline(beam, 4, false);
        draw::setPointSize(6);
        draw::points(beam, 4);
        draw::resetState();
        draw::solidRect({-90, 50}, {-40, 80}, Color4F(1, 0.3f, 0.3f, 0.7f));
    });
    d->setPosition(at);
    return d;
}

// Clips of each kind: a texture's alpha over a threshold, whole triangles, inverted, nested.
Scene* clippingScene() {
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create({20, 20, 30, 255}));
    auto content = [](Node* parent) {
        LayerColor* fill = LayerColor::create({200, 80, 40, 255});
        parent->addChild(fill);
        parent->addChild(shapes({320, 240}));
    };
    struct Kind {
        float threshold;
        bool inverted;
        Vec2 at;
    };
    const Kind kinds[] = {{0.5f, false, {-200, 120}}, {1, false, {0, 120}}, {0.2f, true, {200, 120}}};
    for (const Kind& k : kinds) {
        Sprite* stencil = Sprite::createWithTexture(gradient(96, 80, PixelFormat::RGBA8888));
        stencil->setPosition(320 + k.at.x, 240 + k.at.y);
        stencil->setRotation(20);
        ClippingNode* clip = ClippingNode::create(stencil);
        clip->setAlphaThreshold(k.threshold);
        clip->setInverted(k.inverted);
        content(clip);
        scene->addChild(clip);
    }
    // Nested: an inverted ring inside a plain box, in the lower half.
    Doodle* box = Doodle::create([] { draw::solidRect({120, 20}, {520, 200}, Color4F(1, 1, 1, 1)); });
    ClippingNode* outer = ClippingNode::create(box);
    Doodle* hole = Doodle::create([] { draw::solidCircle({320, 110}, 70, 0, 40, Color4F(1, 1, 1, 1)); });
    ClippingNode* inner = ClippingNode::create(hole);
    inner->setInverted(true);
    content(inner);
    outer->addChild(inner);
    scene->addChild(outer);
    return scene;
}

Scene* labelsScene() {
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create({16, 22, 48, 255}));
    const char* texts[] = {"Rescue the astronauts", "Level 12  00:42", "0123456789 %"};
    for (int i = 0; i < 3; ++i) {
        Label* label = Label::createWithBMFont("dejavu_sans_24.fnt", texts[i], TextHAlignment::CENTER);
        EXPECT_NE(label, nullptr);
        if (!label) continue;
        label->setPosition(320, 400 - 70 * i);
        label->setScale(1.0f + 0.4f * float(i));
        label->setColor({255, 230, 160});
        scene->addChild(label);
    }
    ParticleSystem* fire = ParticleSystem::createFire();
    fire->setPosition(320, 60);
    scene->addChild(fire);
    scene->addChild(shapes({540, 120}));
    return scene;
}

// The comparison over any engine fixture: a hidden GL context of the parameter's kind.
template <class Base>
class GpuFixture : public Base, public ::testing::WithParamInterface<GlApi> {
protected:
    // Mesa's rasteriser threads are turned off: LeakSanitizer's check at exit stops every thread,
    // and one still starting up crashes it.
    static void SetUpTestSuite() {
        ::setenv("LP_NUM_THREADS", "0", 0);
        zvtest::startPrivateDisplay();
    }
    void SetUp() override {
        Base::SetUp();
        const zvtest::PrivateDisplay& display = zvtest::startPrivateDisplay();
        if (!display.installed) GTEST_SKIP() << display.why;
        ASSERT_TRUE(display.started) << display.why;
        std::string why;
        context = GlContext::createHidden(this->GetParam(), why);
        ASSERT_TRUE(context != nullptr) << why;
        gpu = GlRenderDevice::create(why);
        ASSERT_TRUE(gpu != nullptr) << glApiName(this->GetParam()) << ": " << why;
    }
    void TearDown() override {
        gpu.reset();
        context.reset();
        Base::TearDown();
    }

    // The next frame on both devices, compared; both pictures are kept when they differ.
    void expectSameFrame(const std::string& name) {
        const View& view = Director::getInstance()->getView();
        const int w = int(view.getFrameSize().width), h = int(view.getFrameSize().height);
        SoftwareRasterizer software(w, h);
        gpu->resize(w, h);
        const float sx = view.getScaleX(), sy = view.getScaleY();
        const Vec2 origin = view.getViewportRect().origin;
        software.setProjection(sx, sy, origin.x, origin.y);
        gpu->setProjection(sx, sy, origin.x, origin.y);
        TeeDevice both(software, *gpu);
        Director::getInstance()->mainLoop(&both);
        const Image picture = gpu->readFrame();
        ASSERT_EQ(picture.width, w);
        ASSERT_EQ(picture.height, h);
        for (size_t i = 3; i < picture.rgba.size(); i += 4)
            ASSERT_EQ(picture.rgba[i], 255) << "a screenshot is opaque";
        const Difference d = compare(software.getImage(), picture);
        const size_t allowed = size_t(double(d.pixels) * kEdgeShare);
        EXPECT_LE(d.beyond, allowed) << name << " (" << glApiName(this->GetParam()) << "): " << d.beyond
                                     << " pixels differ by more than " << kClose << ", up to " << d.largest
                                     << " at " << d.x << ", " << d.y;
        std::printf("[ compare  ] %-20s %-16s %zu pixels beyond %d, largest %d at %d, %d\n", name.c_str(),
                    glApiName(this->GetParam()), d.beyond, kClose, d.largest, d.x, d.y);
        if (d.beyond > allowed || std::getenv("ZV_GPU_PICTURES")) {
            const std::string stem = std::string(ZV_BINARY_DIR) + "/gpu_" + name + "_";
            savePng(software.getImage(), stem + "software.png");
            savePng(picture, stem + "gpu.png");
            Image diff = picture;
            for (size_t i = 0; i < d.pixels; ++i) {
                for (int c = 0; c < 3; ++c)
                    diff.rgba[i * 4 + c] = uint8_t(std::min(
                        255, 40 * std::abs(software.getImage().rgba[i * 4 + c] - picture.rgba[i * 4 + c])));
            }
            savePng(diff, stem + "diff.png");
        }
    }

    std::unique_ptr<GlContext> context;
    std::unique_ptr<GlRenderDevice> gpu;
};

class GpuDeviceTest : public GpuFixture<zvtest::SandboxTest> {
protected:
    static void show(Scene* scene, int settle) {
        Director::getInstance()->runWithScene(scene);
        frames(settle);
    }
};

class GpuScreensTest : public GpuFixture<zvtest::SceneFixture> {};

TEST_P(GpuDeviceTest, SpritesOfEveryFormatUnderEveryBlend) {
    show(spritesScene(), 1);
    expectSameFrame("sprites");
}

TEST_P(GpuDeviceTest, ClipsOfEveryKind) {
    show(clippingScene(), 1);
    expectSameFrame("clipping");
}

TEST_P(GpuDeviceTest, LabelsParticlesAndPrimitives) {
    show(labelsScene(), 60);
    expectSameFrame("labels");
}

// Both transitions that draw the outgoing scene into a layer of its own, half-way.
TEST_P(GpuDeviceTest, TransitionsThroughRenderTargets) {
    const std::function<Scene*(Scene*)> kinds[] = {
        [](Scene* next) { return TransitionFadeBL::create(1, next); },
        [](Scene* next) { return TransitionCrossFade::create(1, next); },
    };
    int index = 0;
    for (const auto& make : kinds) {
        show(clippingScene(), 1);
        Director::getInstance()->replaceScene(make(spritesScene()));
        frames(31);
        expectSameFrame("transition" + std::to_string(index++));
    }
}

// Mid-play frames of the hazard maps, with the pictures a level loads: fields, beams, aliens, the HUD.
TEST_P(GpuScreensTest, HazardMapsMidPlay) {
    loadNow({"gameplay", "earthResources"});
    for (const char* map : {"hazards/asteroid_field.tmx", "hazards/laser_hits.tmx", "hazards/alien_field.tmx",
                            "../../../data/resources/levels/demo_asteroids.tmx",
                            "../../../data/resources/levels/demo_lasers.tmx",
                            "../../../data/resources/levels/demo_aliens.tmx"}) {
        open(map);
        frames(90);
        expectSameFrame(std::string(map).substr(std::string(map).rfind('/') + 1));
        close();
    }
}

// Same texture and blend in a row: one GL draw call; a texture drawn again is not uploaded again,
// and one nobody holds any more is let go.
TEST_P(GpuDeviceTest, BatchesRunsAndUploadsOnce) {
    Scene* scene = Scene::create();
    Texture2D* shared = gradient(16, 16, PixelFormat::RGBA8888);
    for (int i = 0; i < 50; ++i) {
        Sprite* s = Sprite::createWithTexture(shared);
        s->setPosition(10 + 12 * i, 200);
        scene->addChild(s);
    }
    Sprite* other = Sprite::createWithTexture(gradient(16, 16, PixelFormat::RGBA4444));
    other->setPosition(300, 300);
    scene->addChild(other);
    show(scene, 1);
    gpu->resize(640, 480);
    Director::getInstance()->mainLoop(gpu.get());
    EXPECT_EQ(gpu->getDrawCallCount(), 2u);
    EXPECT_EQ(gpu->getUploadCount(), 2u);
    Director::getInstance()->mainLoop(gpu.get());
    EXPECT_EQ(gpu->getUploadCount(), 2u);
    EXPECT_EQ(gpu->getResidentTextureCount(), 2u);
    other->removeFromParent();
    frames(1);
    Director::getInstance()->mainLoop(gpu.get());
    EXPECT_EQ(gpu->getResidentTextureCount(), 1u);
}

// Every screen of the gallery (tools/gallery), built as the command line's --scene builds it, at
// rest after the frames the gallery waits, in a 16:9 and a 4:3 window; the screens that show
// progress with a half-played and a finished save.
TEST_P(GpuScreensTest, GalleryScreens) {
    using ZENTOVALE::SceneIdentifier;
    enum Save { NONE, HALF, DONE };
    struct Screen {
        const char* name;
        std::optional<SceneIdentifier> scene;  // none: the logo
        std::vector<int> args;
        int frames;
        Save save;
    };
    const Screen screens[] = {
        {"logo", std::nullopt, {}, 60, NONE},
        {"loading", SceneIdentifier::LOADING_SCENE, {}, 30, NONE},
        {"story", SceneIdentifier::NARRATIVE_SCENE, {}, 90, NONE},
        {"menu", SceneIdentifier::MENU_SCENE, {}, 30, NONE},
        {"settings", SceneIdentifier::VOLUME_CONTROL_SCENE, {}, 120, NONE},
        {"credits", SceneIdentifier::ABOUT_SCENE, {}, 300, NONE},
        {"gameover", SceneIdentifier::GAME_OVER_SCENE, {}, 30, NONE},
        {"flight_middle", SceneIdentifier::TRANSITION_PACKAGE_SCENE, {0, 1}, 420, NONE},
        {"flight_home", SceneIdentifier::TRANSITION_PACKAGE_SCENE, {3, 0}, 720, NONE},
        {"worlds", SceneIdentifier::SELECT_WORLD_SCENE, {}, 30, HALF},
        {"worlds_last", SceneIdentifier::SELECT_WORLD_SCENE, {3}, 30, DONE},
        {"levels_earth", SceneIdentifier::SELECT_LEVEL_SCENE, {0}, 30, HALF},
        {"levels_moon", SceneIdentifier::SELECT_LEVEL_SCENE, {1}, 30, DONE},
        {"loader", SceneIdentifier::GAME_LOADER_SCENE, {0}, 60, HALF},
        {"summary", SceneIdentifier::NEXT_PACKAGE_SCENE, {0, 1}, 30, HALF},
        {"summary_last", SceneIdentifier::NEXT_PACKAGE_SCENE, {3}, 30, DONE},
        {"ending", SceneIdentifier::END_SCENE, {}, 60, DONE},
        {"ending_second", SceneIdentifier::END_SCENE, {}, 1000, DONE},
    };
    for (const auto& [w, h] : {std::pair{960, 540}, std::pair{640, 480}}) {
        for (const Screen& screen : screens) {
            const std::string name =
                std::string(screen.name) + "_" + std::to_string(w) + "x" + std::to_string(h);
            SCOPED_TRACE(name);
            restart(float(w), float(h));
            if (screen.save == HALF) writeSave({1, 2, 1, 3, 2, 1});
            if (screen.save == DONE) writeSave(std::vector<int>(48, FULL));
            std::string error;
            platform::Scene* scene = !screen.scene
                                         ? ZENTOVALE::LogoScene::create()
                                         : ZENTOVALE::frontScene({screen.scene, screen.args}, error);
            ASSERT_NE(scene, nullptr) << error;
            Director::getInstance()->replaceScene(scene);
            frames(screen.frames);
            expectSameFrame(name);
        }
    }
}

// A level in play under its HUD, with the start prompt gone, in both windows.
TEST_P(GpuScreensTest, LevelWithHud) {
    for (const auto& [w, h] : {std::pair{960, 540}, std::pair{640, 480}}) {
        restart(float(w), float(h));
        std::string error;
        platform::Scene* scene = ZENTOVALE::levelScene(1, error);
        ASSERT_NE(scene, nullptr) << error;
        Director::getInstance()->replaceScene(scene);
        frames(30);
        tapStartPrompt();
        frames(30);
        expectSameFrame("level_" + std::to_string(w) + "x" + std::to_string(h));
    }
}

std::string apiName(const ::testing::TestParamInfo<GlApi>& info) {
    switch (info.param) {
        case GlApi::DESKTOP_CORE:
            return "Core";
        case GlApi::ES2:
            return "Es2";
        case GlApi::DESKTOP_LEGACY:
            return "Compatibility";
    }
    return "Gl";
}

const auto kApis = ::testing::Values(GlApi::DESKTOP_CORE, GlApi::ES2, GlApi::DESKTOP_LEGACY);
INSTANTIATE_TEST_SUITE_P(Apis, GpuDeviceTest, kApis, apiName);
INSTANTIATE_TEST_SUITE_P(Apis, GpuScreensTest, kApis, apiName);

}  // namespace

// One screen with every widget the game's menus use, rendered the way a headless screenshot is.
// It leaves build/showcase.png behind for a look.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/base/FileUtils.h"
#include "platform/core/Director.h"
#include "platform/render/ImageCodec.h"
#include "platform/render/SoftwareRasterizer.h"
#include "platform/scene/Label.h"
#include "platform/scene/Layer.h"
#include "platform/scene/Menu.h"
#include "platform/scene/MenuItemImage.h"
#include "platform/scene/ParticleSystem.h"
#include "platform/scene/ProgressBar.h"
#include "platform/scene/Slider.h"
#include "platform/scene/Sprite.h"
#include "support/GameDataTest.h"

namespace {

using namespace platform;

// A rounded panel of one colour with a lighter rim.
Sprite* panel(int w, int h, Color4B fill, float radius) {
    Image image;
    image.width = w;
    image.height = h;
    image.rgba.resize(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Distance outside the rounded rectangle's inner box, for a soft edge.
            const float dx = std::max({radius - x - 0.5f, x + 0.5f - (w - radius), 0.0f});
            const float dy = std::max({radius - y - 0.5f, y + 0.5f - (h - radius), 0.0f});
            const float d = std::sqrt(dx * dx + dy * dy) - radius;
            const float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
            const bool rim = d > -2.5f;
            uint8_t* p = &image.rgba[(size_t(y) * w + x) * 4];
            p[0] = rim ? static_cast<uint8_t>(std::min(255, fill.r + 60)) : fill.r;
            p[1] = rim ? static_cast<uint8_t>(std::min(255, fill.g + 60)) : fill.g;
            p[2] = rim ? static_cast<uint8_t>(std::min(255, fill.b + 60)) : fill.b;
            p[3] = static_cast<uint8_t>(fill.a * coverage);
        }
    }
    return Sprite::createWithTexture(Texture2D::createWithImage(std::move(image)));
}

class ShowcaseTest : public platform::testing::GameDataTest {
protected:
    ShowcaseTest() : GameDataTest({"resources/fonts-hd"}) {}
};

Label* caption(Node* parent, const std::string& text, Vec2 at) {
    Label* label = Label::createWithBMFont("dejavu_sans_24.fnt", text, TextHAlignment::CENTER);
    EXPECT_NE(label, nullptr);
    if (!label) return nullptr;
    label->setPosition(at);
    parent->addChild(label, 10);
    return label;
}

TEST_F(ShowcaseTest, EveryWidgetDrawsWhereItShould) {
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create({16, 22, 48, 255}));
    caption(scene, "Zentovale engine check", {320, 440});

    const Color4B enabledColour{40, 120, 220, 255}, disabledColour{90, 90, 100, 255};
    MenuItemImage* play = MenuItemImage::createWithSprites(panel(180, 56, enabledColour, 14),
                                                           panel(180, 56, {70, 160, 255, 255}, 14),
                                                           panel(180, 56, disabledColour, 14), nullptr);
    MenuItemImage* locked = MenuItemImage::createWithSprites(panel(180, 56, enabledColour, 14),
                                                             panel(180, 56, {70, 160, 255, 255}, 14),
                                                             panel(180, 56, disabledColour, 14), nullptr);
    play->setPosition(210, 350);
    locked->setPosition(430, 350);
    locked->setEnabled(false);
    scene->addChild(Menu::create(play, locked));
    caption(scene, "Play", {210, 350});
    caption(scene, "Locked", {430, 350});

    Slider* slider = Slider::createWithSprites(
        panel(300, 12, {50, 50, 70, 255}, 6), panel(300, 12, {250, 190, 40, 255}, 6),
        panel(28, 28, {240, 240, 250, 255}, 14), panel(28, 28, {200, 200, 255, 255}, 14));
    slider->setMinimumValue(0);
    slider->setMaximumValue(100);
    slider->setValue(60);
    slider->setPosition(320, 270);
    scene->addChild(slider);
    caption(scene, "Volume 60", {320, 235});

    const float barLeft = 170, barWidth = 300;
    Sprite* track = panel(300, 20, {40, 40, 60, 255}, 8);
    track->setPosition(320, 185);
    scene->addChild(track);
    ProgressBar* bar = ProgressBar::create(panel(300, 20, {60, 200, 90, 255}, 8));
    bar->setPosition(320, 185);
    bar->setPercentage(40);
    scene->addChild(bar);
    caption(scene, "Loading 40 %", {320, 150});

    ParticleSystem* fire = ParticleSystem::createFire();
    fire->setPosition(320, 40);
    scene->addChild(fire);

    Director* director = Director::getInstance();
    director->runWithScene(scene);
    frames(89);  // the fire has been burning for about a second and a half
    SoftwareRasterizer rasterizer(640, 480);
    director->mainLoop(&rasterizer);
    savePng(rasterizer.getImage(), std::string(ZV_BINARY_DIR) + "/showcase.png");

    // Rows counted from the top of the frame.
    auto at = [&](float x, float y) {
        return rasterizer.pixelAt(static_cast<int>(x), static_cast<int>(480 - y));
    };
    // The bar shows its first 40 %: green at 30 %, the track at 60 %.
    EXPECT_GT(at(barLeft + 0.3f * barWidth, 185).g, 150);
    EXPECT_LT(at(barLeft + 0.6f * barWidth, 185).g, 80);
    // The disabled item shows its disabled picture, the other its normal one.
    EXPECT_EQ(at(430 - 70, 350 + 18), disabledColour);
    EXPECT_EQ(at(210 - 70, 350 + 18), enabledColour);
    // The slider's fill ends at the thumb, 60 % along.
    EXPECT_GT(at(320 - 150 + 0.4f * 300, 270).r, 200);
    EXPECT_LT(at(320 - 150 + 0.8f * 300, 270).r, 100);
    // The fire adds light above the emitter: white hot in the middle, orange at its edges.
    EXPECT_GT(at(320, 90).r, 200);
    int orange = 0;
    for (int x = 220; x < 420; ++x) {
        const Color4B c = at(static_cast<float>(x), 90);
        orange += c.r > 200 && c.b + 60 < c.r;
    }
    EXPECT_GT(orange, 5);
    // The title is drawn: some near-white pixels along its line.
    int bright = 0;
    for (int x = 200; x < 440; ++x)
        bright += at(static_cast<float>(x), 440).r > 200;
    EXPECT_GT(bright, 10);
}

}  // namespace

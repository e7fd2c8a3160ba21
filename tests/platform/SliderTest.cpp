#include "platform/scene/Slider.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/base/FileUtils.h"
#include "platform/render/ImageCodec.h"
#include "platform/render/TextureCache.h"
#include "platform/scene/Sprite.h"
#include "support/EngineTest.h"

using namespace platform;

namespace {

// A 200 x 20 track centred at (320, 240), so its left end is at x 220, with the level
// selection's range: -45..145, values held to 0..100.
class SliderTest : public platform::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        dir = std::string(ZV_BINARY_DIR) + "/test-output/slider-" + std::to_string(getpid()) + "/";
        ASSERT_TRUE(FileUtils::createDirectories(dir));
        writePng("track.png", 200, 20);
        writePng("progress.png", 200, 20);
        writePng("thumb.png", 20, 30);
        writePng("pressed.png", 20, 30);
        scene = runScene();

        slider =
            Slider::create(dir + "track.png", dir + "progress.png", dir + "thumb.png", dir + "pressed.png");
        ASSERT_NE(slider, nullptr);
        slider->setMinimumValue(-45);
        slider->setMaximumValue(145);
        slider->setMinimumAllowedValue(0);
        slider->setMaximumAllowedValue(100);
        slider->setPosition(320, 240);
        slider->setValueChangedCallback([this](Slider*, float value) { values.push_back(value); });
        scene->addChild(slider);
        frames();
    }
    void TearDown() override {
        EngineTest::TearDown();
        TextureCache::getInstance().removeAllTextures();
    }

    void writePng(const std::string& name, int w, int h) {
        Image image;
        image.width = w;
        image.height = h;
        image.rgba.assign(size_t(w) * h * 4, 255);
        ASSERT_TRUE(savePng(image, dir + name));
    }

    static void touch(TouchPhase phase, float x, float y = 240, int id = 1) {
        Director::getInstance()->getEventDispatcher().dispatchTouch(phase, id, Vec2(x, y));
    }

    // The value a track position gives: local x 0..200 spans -45..145.
    static float valueAt(float localX) { return -45 + localX / 200 * 190; }

    std::string dir;
    Scene* scene = nullptr;
    Slider* slider = nullptr;
    std::vector<float> values;
};

TEST_F(SliderTest, ThumbAndFillSitAtTheValuesPlace) {
    EXPECT_EQ(slider->getContentSize(), Size(200, 20));
    struct Case {
        float value, expectedValue, thumbX;
    };
    const Case cases[] = {
        {50, 50, 100},               // (50 + 45) / 190 of the track
        {0, 0, 45.f / 190 * 200},    // the lowest allowed: the track reaches further left
        {-45, 0, 45.f / 190 * 200},  // below the allowed range
        {100, 100, 145.f / 190 * 200},
        {1000, 100, 145.f / 190 * 200},
    };
    for (const Case& c : cases) {
        slider->setValue(c.value);
        EXPECT_FLOAT_EQ(slider->getValue(), c.expectedValue) << c.value;
        EXPECT_NEAR(slider->getThumbSprite()->getPositionX(), c.thumbX, 1e-3) << c.value;
        EXPECT_NEAR(slider->getThumbPressedSprite()->getPositionX(), c.thumbX, 1e-3) << c.value;
        // The fill is the progress picture cut at the thumb, from its left end.
        const Rect fill = slider->getProgressSprite()->getTextureRect();
        EXPECT_EQ(fill.origin, Vec2::ZERO) << c.value;
        EXPECT_NEAR(fill.size.width, c.thumbX, 1e-3) << c.value;
        EXPECT_EQ(fill.size.height, 20) << c.value;
        EXPECT_NEAR(slider->getProgressSprite()->getBoundingBox().getMaxX(), c.thumbX, 1e-3) << c.value;
    }
}

TEST_F(SliderTest, ValueChangedFiresFromCodeOnlyOnChange) {
    slider->setValue(30);
    slider->setValue(30);
    slider->setValue(500);               // held to 100
    slider->setValue(600);               // still 100
    slider->setMaximumAllowedValue(80);  // narrowing the range moves the value
    slider->setMaximumAllowedValue(90);  // widening it does not
    EXPECT_EQ(values, (std::vector<float>{30, 100, 80}));
    EXPECT_FLOAT_EQ(slider->getValue(), 80);
}

TEST_F(SliderTest, RangeEndsResetTheAllowedRange) {
    Slider* plain = Slider::create("", "", "", "");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getMinimumValue(), 0);
    EXPECT_EQ(plain->getMaximumValue(), 1);
    plain->setMaximumAllowedValue(0.5f);
    plain->setMaximumValue(10);
    EXPECT_EQ(plain->getMaximumAllowedValue(), 10);
    plain->setValue(7);
    EXPECT_EQ(plain->getValue(), 7);
    plain->setMinimumValue(20);  // at or above the maximum: the maximum follows
    EXPECT_EQ(plain->getMaximumValue(), 21);
    EXPECT_EQ(plain->getValue(), 20);
    // An allowed range turned inside out holds the value at its lower end.
    plain->setMinimumAllowedValue(20.8f);
    plain->setMaximumAllowedValue(20.2f);
    plain->setValue(21);
    EXPECT_FLOAT_EQ(plain->getValue(), 20.8f);
}

TEST_F(SliderTest, DraggingMovesTheThumbWithThePressedLook) {
    Sprite* thumb = slider->getThumbSprite();
    Sprite* pressed = slider->getThumbPressedSprite();
    EXPECT_TRUE(thumb->isVisible());
    EXPECT_FALSE(pressed->isVisible());

    touch(TouchPhase::BEGAN, 220 + 100);
    EXPECT_TRUE(slider->isDragging());
    EXPECT_FALSE(thumb->isVisible());
    EXPECT_TRUE(pressed->isVisible());
    EXPECT_FLOAT_EQ(slider->getValue(), valueAt(100));

    touch(TouchPhase::MOVED, 220 + 120, 300);  // far above the track: the drag still follows
    EXPECT_FLOAT_EQ(slider->getValue(), valueAt(120));
    touch(TouchPhase::MOVED, 220 + 190);  // past the highest allowed place
    EXPECT_FLOAT_EQ(slider->getValue(), 100);
    touch(TouchPhase::MOVED, 0);  // past the track's left end
    EXPECT_FLOAT_EQ(slider->getValue(), 0);
    touch(TouchPhase::ENDED, 220 + 60);
    EXPECT_FLOAT_EQ(slider->getValue(), valueAt(60));
    EXPECT_FALSE(slider->isDragging());
    EXPECT_TRUE(thumb->isVisible());
    EXPECT_FALSE(pressed->isVisible());
    EXPECT_EQ(values, (std::vector<float>{valueAt(100), valueAt(120), 100, 0, valueAt(60)}));
    EXPECT_NEAR(thumb->getPositionX(), 60, 1e-3);

    // A cancel lets go and keeps the value.
    touch(TouchPhase::BEGAN, 220 + 80);
    touch(TouchPhase::CANCELLED, 220 + 150);
    EXPECT_FLOAT_EQ(slider->getValue(), valueAt(80));
    EXPECT_FALSE(pressed->isVisible());
}

TEST_F(SliderTest, TapsClaimOnTheTrackAndThumbOnlyAndAreSwallowed) {
    std::vector<Vec2> behind;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&behind](Touch* t, Event*) {
        behind.push_back(t->getLocation());
        return true;
    };
    Director::getInstance()->getEventDispatcher().addEventListenerWithFixedPriority(listener, 1);

    struct Case {
        Vec2 at;
        bool claimed;
    };
    // The thumb (20 x 30) widens the box by half its size at the ends and above and below.
    const Case cases[] = {
        {{320, 240}, true},  {{221, 231}, true},  {{211, 240}, true},  {{429, 240}, true},
        {{320, 254}, true},  {{320, 226}, true},  {{205, 240}, false}, {{435, 240}, false},
        {{320, 260}, false}, {{320, 220}, false},
    };
    for (const Case& c : cases) {
        behind.clear();
        touch(TouchPhase::BEGAN, c.at.x, c.at.y);
        touch(TouchPhase::ENDED, c.at.x, c.at.y);
        EXPECT_EQ(behind.empty(), c.claimed) << c.at.x << "," << c.at.y;
    }

    // Disabled, it claims nothing and keeps its value.
    slider->setValue(50);
    slider->setEnabled(false);
    behind.clear();
    touch(TouchPhase::BEGAN, 240);
    EXPECT_EQ(behind.size(), 1u);
    EXPECT_FLOAT_EQ(slider->getValue(), 50);
}

TEST_F(SliderTest, DisablingMidDragLetsGo) {
    touch(TouchPhase::BEGAN, 320);
    slider->setEnabled(false);
    EXPECT_FALSE(slider->isDragging());
    EXPECT_FALSE(slider->getThumbPressedSprite()->isVisible());
    touch(TouchPhase::MOVED, 380);
    touch(TouchPhase::ENDED, 380);
    EXPECT_FLOAT_EQ(slider->getValue(), valueAt(100));
}

TEST_F(SliderTest, CallbackMayRemoveTheSlider) {
    slider->setValueChangedCallback([this](Slider* s, float value) {
        values.push_back(value);
        s->removeFromParent();
        AutoreleasePool::getInstance().clear();  // its last reference goes here
        slider = nullptr;
    });
    touch(TouchPhase::BEGAN, 320);
    touch(TouchPhase::MOVED, 340);  // reaches nobody
    touch(TouchPhase::ENDED, 340);
    frames();
    EXPECT_EQ(values, std::vector<float>{valueAt(100)});
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(SliderTest, MissingPicturesLeaveAWorkingSlider) {
    Slider* bare = Slider::create(dir + "none.png", dir + "none.png", dir + "thumb.png", dir + "none.png");
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->getTrackSprite(), nullptr);
    EXPECT_EQ(bare->getThumbPressedSprite(), nullptr);
    EXPECT_EQ(bare->getContentSize(), Size(20, 30));  // the thumb's, for want of a track
    bare->setPosition(100, 100);
    scene->addChild(bare);
    frames();
    touch(TouchPhase::BEGAN, 100, 100);
    EXPECT_TRUE(bare->getThumbSprite()->isVisible());  // no pressed look to swap in
    touch(TouchPhase::ENDED, 100 + 10, 100);
    EXPECT_FLOAT_EQ(bare->getValue(), 1);
}

}  // namespace

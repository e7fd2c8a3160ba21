#include "framework/services/DefaultMenuItem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/services/SoundManager.h"
#include "platform/backend/headless/RecordingAudio.h"
#include "platform/base/FileUtils.h"
#include "platform/base/Log.h"
#include "platform/render/SpriteFrameCache.h"
#include "support/EngineTest.h"

namespace {

using KORVELAB3::DefaultMenuItem;
using KORVELAB3::Effect;
using KORVELAB3::SoundManager;
using platform::FileUtils;
using Kind = platform::headless::RecordingAudio::Kind;

class DefaultMenuItemTest : public platform::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        savedPaths = FileUtils::getInstance().getSearchPaths();
        FileUtils::getInstance().setSearchPaths({ZV_TEST_DATA_DIR "/services"});
        platform::SpriteFrameCache::getInstance().addSpriteFramesWithFile("sheets.d/ui.v2.plist");
        // The recorder goes in before SoundManager::init, so the manager starts up with it in
        // place. The pointer is for use during the test only, as TearDown takes the backend out
        // again.
        audio = &platform::headless::installRecordingAudio();
        // The flag is static, so it gets a known value before init, whatever an earlier test left
        // in it.
        SoundManager::mEffect = false;
        SoundManager::init();
    }
    void TearDown() override {
        platform::AudioEngine::install(nullptr);
        platform::SpriteFrameCache::getInstance().removeSpriteFrames();
        FileUtils::getInstance().setSearchPaths(savedPaths);
        EngineTest::TearDown();
    }

    // Counts the plays of one file; calling count without a file name counts the effects of every
    // file.
    size_t clicks(const char* file) const { return audio->count(Kind::PLAY_EFFECT, file); }

    std::vector<std::string> savedPaths;
    platform::headless::RecordingAudio* audio = nullptr;
    platform::log::Capture quiet;  // no sounds on these search paths, and pictures missing on purpose
};

TEST_F(DefaultMenuItemTest, CreateFormsAndTheirClicks) {
    int calls = 0;
    // 99 is a count the test never reaches, so a callback that did not run cannot pass for one
    // that saw 0 effects.
    size_t effectsAtCallback = 99;
    auto callback = [&](platform::Ref*) {
        ++calls;
        effectsAtCallback = audio->count(Kind::PLAY_EFFECT);
    };
    const std::string normal = "pictures/red.png", selected = "ui_left.png";
    // Forms without an effect argument fall back to FXTocLASER, while Effect::NONE plays nothing,
    // which the table marks with a null file.
    const struct {
        const char* form;
        DefaultMenuItem* item;
        bool callsBack;
        Effect effect;
        const char* file;
    } cases[] = {
        {"callback, effect", DefaultMenuItem::create(normal, selected, callback, Effect::FXElevator), true,
         Effect::FXElevator, "FXElevator.ogg"},
        {"callback", DefaultMenuItem::create(normal, selected, callback), true, Effect::FXTocLASER,
         "FXTocLASER.ogg"},
        {"effect", DefaultMenuItem::create(normal, selected, Effect::FXTocLASERlow), false,
         Effect::FXTocLASERlow, "FXTocLASERlow.ogg"},
        {"plain", DefaultMenuItem::create(normal, selected), false, Effect::FXTocLASER, "FXTocLASER.ogg"},
        {"silent", DefaultMenuItem::create(normal, selected, callback, Effect::NONE), true, Effect::NONE,
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        ASSERT_NE(c.item, nullptr);
        EXPECT_EQ(c.item->getEffect(), c.effect);
        // Pictures come from a loose file and from a sheet frame alike.
        EXPECT_NE(c.item->getNormalImage(), nullptr);
        EXPECT_NE(c.item->getSelectedImage(), nullptr);

        // The items share one counter and one recorder, so both are reset before each activation.
        calls = 0;
        audio->clearCalls();
        c.item->activate();
        EXPECT_EQ(calls, c.callsBack ? 1 : 0);
        if (c.callsBack) {
            EXPECT_EQ(effectsAtCallback, 0u);  // the callback runs before the click
        }
        // The total and the count by file belong together: one effect was played, and it was the
        // expected one.
        EXPECT_EQ(audio->count(Kind::PLAY_EFFECT), c.file ? 1u : 0u);
        if (c.file) {
            EXPECT_EQ(clicks(c.file), 1u);
        }
    }
}

TEST_F(DefaultMenuItemTest, DisabledButtonIsSilent) {
    int calls = 0;
    DefaultMenuItem* item =
        DefaultMenuItem::create("pictures/red.png", "pictures/green.png", [&](platform::Ref*) { ++calls; });
    ASSERT_NE(item, nullptr);
    item->setEnabled(false);
    // Called directly, without a menu or a touch in between, so it is the item itself that has to
    // respect the disabled state.
    item->activate();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(audio->count(Kind::PLAY_EFFECT), 0u);
}

TEST_F(DefaultMenuItemTest, MissingPicturesLeaveAWorkingButton) {
    DefaultMenuItem* item = DefaultMenuItem::create("no_such.png", "no_such_either.png");
    ASSERT_NE(item, nullptr);
    // A picture that cannot be found leaves the image null, yet the item is created and still
    // clicks with the default effect.
    EXPECT_EQ(item->getNormalImage(), nullptr);
    item->activate();
    EXPECT_EQ(clicks("FXTocLASER.ogg"), 1u);
}

}  // namespace

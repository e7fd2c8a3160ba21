/*
 * Checks the two opposite orders in which a picture name is looked up: loadSprite() prefers a
 * loose file to a sheet frame, updateImage() prefers the frame. The sizes tell which one was used,
 * as plain.png is a 2 x 2 file and also a 4 x 4 frame. Search paths and sheet frames are shared by
 * the whole process, so the fixture sets them up for each test and takes them back afterwards.
 */
#include "framework/physics/SpriteUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/physics/Element.h"
#include "platform/base/FileUtils.h"
#include "platform/render/SpriteFrameCache.h"
#include "platform/render/TextureCache.h"
#include "support/EngineTest.h"

using KORVELAB3::SpriteUtil;

namespace {

class SpriteUtilTest : public platform::testing::EngineTest {
protected:
    // The search paths come before the sheet, which is found by its bare name. The old ones are
    // saved before the assertion, because TearDown() runs even when SetUp() fails.
    void SetUp() override {
        EngineTest::SetUp();
        savedPaths = platform::FileUtils::getInstance().getSearchPaths();
        platform::FileUtils::getInstance().setSearchPaths(
            {std::string(ZV_TEST_DATA_DIR) + "/physics", std::string(ZV_TEST_DATA_DIR) + "/render"});
        ASSERT_TRUE(
            platform::SpriteFrameCache::getInstance().addSpriteFramesWithFile("frames_format2.plist"));
    }
    void TearDown() override {
        platform::SpriteFrameCache::getInstance().removeSpriteFrames();
        platform::FileUtils::getInstance().setSearchPaths(savedPaths);
        EngineTest::TearDown();
    }
    std::vector<std::string> savedPaths;
};

TEST_F(SpriteUtilTest, AFileWinsOverAFrameOfTheSameNameAndFramesFillIn) {
    const struct {
        const char* name;
        bool found;
        platform::Size size;
    } cases[] = {
        {"plain.png", true, {2, 2}},    // a loose 2 x 2 file and a 4 x 4 frame: the file
        {"turned.png", true, {3, 2}},   // a frame only
        {"crate.png", true, {20, 12}},  // a file only
        {"nowhere.png", false, {}},    {"", false, {}},
    };
    for (const auto& c : cases) {
        platform::Sprite* sprite = SpriteUtil::loadSprite(c.name);
        // A missing picture and an empty name give a null sprite, so the size is compared only for
        // those found.
        ASSERT_EQ(sprite != nullptr, c.found) << c.name;
        if (sprite) {
            EXPECT_EQ(sprite->getContentSize(), c.size) << c.name;
        }
    }
}

// Changing an element's picture looks at the sheets first, the other way round from loading it.
TEST_F(SpriteUtilTest, UpdateImageTakesAFrameFirstAndOtherwiseOnlyTheFilesTexture) {
    auto* element = new KORVELAB3::Element("crate.png");
    ASSERT_TRUE(element->spriteLoaded());
    element->updateImage("plain.png");
    EXPECT_EQ(element->getImageFile(), "plain.png");
    EXPECT_EQ(element->getSprite()->getContentSize(), platform::Size(4, 4))
        << "the 4 x 4 frame, not the file";
    element->updateImage("crate.png");
    // Comparing pointers works because the cache returns the same texture for a name it has
    // already loaded.
    EXPECT_EQ(element->getSprite()->getTexture(),
              platform::TextureCache::getInstance().addImage("crate.png"));
    // crate.png is 20 x 12, yet the sprite keeps the 4 x 4 of the plain.png frame: only the
    // texture was exchanged.
    EXPECT_EQ(element->getSprite()->getContentSize(), platform::Size(4, 4)) << "the texture rectangle stays";
    // An unknown picture still changes the stored name, while the sprite goes on showing the crate
    // texture.
    element->updateImage("nowhere.png");
    EXPECT_EQ(element->getImageFile(), "nowhere.png");
    EXPECT_EQ(element->getSprite()->getTexture(),
              platform::TextureCache::getInstance().addImage("crate.png"));
    // Gives up the reference that came with new.
    element->release();
}

}  // namespace

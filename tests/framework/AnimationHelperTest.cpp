/*
 * Checks how a list of picture sequences becomes one animation: each sequence adds its picture as
 * often as its repeat count says, in the order of adding, and one delay applies to the whole
 * animation. The fixture points the file search at the test data and loads a sprite sheet, so a
 * name can resolve to a loose file or to a sheet frame. Both settings are shared by the whole
 * engine, so TearDown puts them back.
 */
#include "framework/services/AnimationHelper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/actions/Animation.h"
#include "platform/base/FileUtils.h"
#include "platform/render/SpriteFrameCache.h"
#include "platform/render/TextureCache.h"
#include "support/EngineTest.h"

namespace {

using KORVELAB3::AnimationHelper;
using platform::FileUtils;
using platform::Rect;
using platform::TextureCache;

class AnimationHelperTest : public platform::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Taken before the paths are overwritten, since TearDown can only restore what was saved
        // here.
        savedPaths = FileUtils::getInstance().getSearchPaths();
        FileUtils::getInstance().setSearchPaths({ZV_TEST_DATA_DIR "/services"});
        ASSERT_TRUE(
            platform::SpriteFrameCache::getInstance().addSpriteFramesWithFile("sheets.d/ui.v2.plist"));
    }
    void TearDown() override {
        platform::SpriteFrameCache::getInstance().removeSpriteFrames();
        FileUtils::getInstance().setSearchPaths(savedPaths);
        EngineTest::TearDown();
    }
    std::vector<std::string> savedPaths;
};

TEST_F(AnimationHelperTest, EachPictureStaysForItsUnits) {
    AnimationHelper helper(0.1f);
    // The rectangles are ignored: a frame is the whole picture.
    helper.addAnimationSequence("pictures/red.png", Rect(0, 0, 69, 38.5f), 3);
    helper.addAnimationSequence("pictures/green.png", Rect(0, 0, 69, 38.5f), 0);
    helper.addAnimationSequence("no_such_picture.png", Rect(), 2);
    helper.addAnimationSequence("ui_right.png", Rect(), 1);
    ASSERT_EQ(helper.getSequences().size(), 4u);
    EXPECT_EQ(helper.getSequences()[0].getTimesToRepeat(), 3);
    EXPECT_FLOAT_EQ(helper.getSequences()[0].getRect().size.height, 38.5f);

    platform::Animate* animate = helper.getAnimateAction();
    ASSERT_NE(animate, nullptr);
    platform::Animation* animation = animate->getAnimation();
    EXPECT_FLOAT_EQ(animation->getDelayPerUnit(), 0.1f);
    // The sum is 3 + 0 + 0 + 1. A count of zero adds nothing and the missing picture is skipped in
    // spite of its count of 2, so the match with the four sequences is a coincidence.
    ASSERT_EQ(animation->getFrameCount(), 4u);

    platform::Texture2D* red = TextureCache::getInstance().getTextureForKey("pictures/red.png");
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(animation->getFrames()[i]->getTexture(), red);
        // The width of 4 belongs to the picture itself; the rectangle passed in was 69 wide.
        EXPECT_FLOAT_EQ(animation->getFrames()[i]->getRect().size.width, 4);
    }
    // A sheet frame keeps its rectangle of the sheet.
    const platform::SpriteFrame* sheetFrame = animation->getFrames()[3];
    EXPECT_EQ(sheetFrame->getTexture(), TextureCache::getInstance().getTextureForKey("sheets.d/ui.v2.png"));
    EXPECT_FLOAT_EQ(sheetFrame->getRect().origin.x, 8);
    EXPECT_FLOAT_EQ(sheetFrame->getRect().size.width, 8);
}

TEST_F(AnimationHelperTest, NoSequencesGiveAnEmptyAnimation) {
    AnimationHelper helper(0.25f);
    platform::Animate* animate = helper.getAnimateAction();
    ASSERT_NE(animate, nullptr);
    // With nothing added the caller still gets an action, only one without frames, and no null.
    EXPECT_EQ(animate->getAnimation()->getFrameCount(), 0u);
}

}  // namespace

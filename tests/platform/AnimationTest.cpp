#include <gtest/gtest.h>

#include <vector>

#include "platform/actions/Actions.h"
#include "platform/base/Ref.h"
#include "platform/core/Director.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/SpriteFrame.h"

using namespace platform;

namespace {

const float kFrame = static_cast<float>(1.0 / 60);

// Frames of one small texture, told apart by their rectangles.
class AnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::reset();
        Image image;
        image.width = 8;
        image.height = 2;
        image.rgba.assign(size_t(image.width) * image.height * 4, 255);
        texture = Texture2D::createWithImage(image);
        ASSERT_TRUE(texture);
        for (int i = 0; i < 4; ++i)
            frames.emplace_back(SpriteFrame::createWithTexture(texture, Rect(2.f * i, 0, 2, 2)));
        sprite = Sprite::createWithTexture(texture, Rect(0, 0, 8, 2));
        ASSERT_TRUE(sprite);
    }
    void TearDown() override {
        manager.removeAllActions();
        AutoreleasePool::getInstance().clear();
    }

    Animation* animation(std::vector<int> indices, float delay, unsigned loops = 1) {
        std::vector<SpriteFrame*> list;
        for (int i : indices)
            list.push_back(frames[size_t(i)].get());
        return Animation::create(list, delay, loops);
    }

    // Index of the frame the sprite shows, or -1 for none of them.
    int shown() const {
        for (size_t i = 0; i < frames.size(); ++i) {
            if (sprite->isFrameDisplayed(frames[i].get())) return int(i);
        }
        return -1;
    }

    // The frame shown after each video frame, for `count` frames.
    std::vector<int> play(Action* action, int count) {
        manager.addAction(action, sprite, false);
        std::vector<int> seen;
        for (int i = 0; i < count; ++i) {
            manager.update(kFrame);
            seen.push_back(shown());
        }
        return seen;
    }

    ActionManager manager;
    RefPtr<Texture2D> texture;
    std::vector<RefPtr<SpriteFrame>> frames;
    RefPtr<Sprite> sprite;
};

TEST_F(AnimationTest, FramesSwitchOnTheVideoFrameTheirTimeComes) {
    // 0.05 s a frame is exactly three video frames.
    Animate* animate = Animate::create(animation({0, 1, 2}, 0.05f));
    EXPECT_FLOAT_EQ(animate->getDuration(), 0.15f);
    EXPECT_EQ(shown(), -1);
    EXPECT_EQ(play(animate, 10), (std::vector<int>{0, 0, 1, 1, 1, 2, 2, 2, 2, 2}));
    EXPECT_TRUE(animate->isDone());
}

TEST_F(AnimationTest, FrameBoundariesSurviveRoundingOfTheElapsedTime) {
    // Steps of 1/60 s in double precision add up to a hair under each 0.05-s boundary.
    RefPtr<Animate> animate = Animate::create(animation({0, 1, 2}, 0.05f));
    animate->startWithTarget(sprite);
    std::vector<int> seen;
    for (int i = 0; i < 6; ++i) {
        animate->stepWithLeftover(1.0 / 60);
        seen.push_back(shown());
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 0, 1, 1, 1, 2}));
}

TEST_F(AnimationTest, LoopsAndRepeatedFrames) {
    // Frame 3 added twice stays two units; two loops.
    Animate* animate = Animate::create(animation({3, 3, 1}, 0.1f, 2));
    EXPECT_FLOAT_EQ(animate->getDuration(), 0.6f);
    const std::vector<int> seen = play(animate, 40);
    const std::vector<int> expected = {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 1, 1, 1, 1, 1, 1,  // first loop
                                       3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    EXPECT_EQ(seen, expected);
}

TEST_F(AnimationTest, RestoresTheOriginalFrameOnlyWhenAsked) {
    struct Case {
        bool restore;
        bool stopEarly;
        int expected;
    };
    for (const Case& c :
         {Case{false, false, 2}, Case{true, false, -1}, Case{true, true, -1}, Case{false, true, 1}}) {
        SCOPED_TRACE(::testing::Message() << "restore " << c.restore << ", stopped early " << c.stopEarly);
        sprite->setTextureRect(Rect(0, 0, 8, 2));
        Animation* anim = animation({0, 1, 2}, 0.1f);
        anim->setRestoreOriginalFrame(c.restore);
        Animate* animate = Animate::create(anim);
        play(animate, c.stopEarly ? 8 : 30);
        if (c.stopEarly) manager.removeAction(animate);
        EXPECT_EQ(shown(), c.expected);
        if (c.expected == -1) {
            EXPECT_EQ(sprite->getTextureRect(), Rect(0, 0, 8, 2));
        }
    }
}

TEST_F(AnimationTest, RepeatForeverOverAnAnimationKeepsTime) {
    // A blink of two frames, 0.07 s each (4.2 video frames): the loop must not lose the part of a
    // video frame left over at each turn, or it would drift behind by a frame every turn.
    RepeatForever* blink = RepeatForever::create(Animate::create(animation({0, 1}, 0.07f)));
    const std::vector<int> seen = play(blink, 84);  // 1.4 s: ten turns
    EXPECT_EQ((std::vector<int>(seen.begin(), seen.begin() + 9)),
              (std::vector<int>{0, 0, 0, 0, 1, 1, 1, 1, 0}));
    int switches = 0;
    for (size_t i = 1; i < seen.size(); ++i)
        switches += seen[i] != seen[i - 1];
    EXPECT_EQ(switches, 20);
    EXPECT_EQ(seen.back(), 0);  // the eleventh turn begins on the frame the tenth ends
    EXPECT_FALSE(blink->isDone());
}

TEST_F(AnimationTest, EdgeCases) {
    EXPECT_EQ(Animate::create(nullptr), nullptr);

    // No frames: runs its time and changes nothing.
    Animate* empty = Animate::create(animation({}, 0.1f));
    EXPECT_EQ(play(empty, 2), (std::vector<int>{-1, -1}));

    // No delay: the last frame at once.
    Animate* instant = Animate::create(animation({0, 1, 2}, 0));
    EXPECT_EQ(play(instant, 1), (std::vector<int>{2}));
    EXPECT_TRUE(instant->isDone());

    // A target that is not a sprite is left alone.
    RefPtr<Node> node = Node::create();
    Animate* onNode = Animate::create(animation({0, 1}, 0.05f));
    manager.addAction(onNode, node, false);
    for (int i = 0; i < 10; ++i)
        manager.update(kFrame);
    EXPECT_TRUE(onNode->isDone());

    // Reversed: the frames backwards, at the same pace.
    Animate* backwards = Animate::create(animation({0, 1, 2}, 0.05f))->reverse();
    ASSERT_NE(backwards, nullptr);
    EXPECT_EQ(play(backwards, 7), (std::vector<int>{2, 2, 1, 1, 1, 0, 0}));
}

}  // namespace

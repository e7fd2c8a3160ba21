#include <gtest/gtest.h>

#include <cmath>

#include "game/play/Astronaut.h"
#include "game/play/AstronautPart.h"
#include "game/play/HookTip.h"
#include "game/play/ScoreMechanism.h"
#include "tests/support/SandboxTest.h"

namespace {

using namespace ZENTOVALE;
using platform::Vec2;

class PlayTest : public zvtest::SandboxTest {
protected:
    // Frames until the condition holds, at most `limit`; false if it never did.
    template <class Condition>
    static bool runUntil(Condition condition, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (condition()) return true;
            frames(1);
        }
        return condition();
    }
};

// The whole round: fire at the astronaut (who floats a little above the gun's line, so that the
// lower tip strikes it), grip, double-tap for automatic reeling, and the astronaut reaches the
// ship, fades out and the level is complete.
TEST_F(PlayTest, AShotGripsAndReelingBringsTheAstronautAboard) {
    GameScene* scene = open("rescue.tmx");
    Astronaut* astronaut = level()->astronauts.front();
    const Vec2 h = onScreen(hook()->getBody());
    down(h);
    move(h - Vec2(128, 0));
    up(h - Vec2(128, 0));
    ASSERT_FALSE(gun()->wasRetract());

    ASSERT_TRUE(runUntil([&] { return astronaut->isHooked(); }, 120)) << "the shot grips";
    EXPECT_TRUE(hook()->getUpperTip()->isLock() || hook()->getLowerTip()->isLock());
    EXPECT_EQ(GameScene::status, GameStatus::STATUS_PLAYING);

    for (int i = 0; i < 2; ++i) {
        down(Vec2(600, 420));
        up(Vec2(600, 420));
    }
    EXPECT_TRUE(controls()->isAutoRetract());

    ASSERT_TRUE(runUntil([&] { return astronaut->isSaved(); }, 900)) << "reeled in to the ship";
    EXPECT_EQ(level()->astronauts.size(), 1u) << "it fades out before it leaves";
    frames(2);
    EXPECT_FALSE(scene->getScoreMechanism()->isStarted()) << "the last one aboard stops the clock";
    const float time = scene->getScoreMechanism()->getTime();

    ASSERT_TRUE(runUntil([&] { return GameScene::status != GameStatus::STATUS_PLAYING; }, 70));
    EXPECT_EQ(GameScene::status, GameStatus::STATUS_LEVEL_COMPLETE);
    EXPECT_TRUE(level()->astronauts.empty());
    EXPECT_EQ(level()->getSavedAstronautCount(), 1);
    EXPECT_TRUE(scene->getWorld()->isPaused());
    frames(120);
    EXPECT_EQ(scene->getScoreMechanism()->getTime(), time);
}

}  // namespace

#include "framework/physics/GameConfig.h"

#include <gtest/gtest.h>

using KORVELAB3::GameConfig;

namespace {

// Every test of this program that turns a switch on turns it off again, so this holds in any order.
TEST(GameConfig, BothSwitchesAreOffUntilTurnedOnAndEachIsItsOwn) {
    EXPECT_FALSE(GameConfig::isDrawDebug());
    EXPECT_FALSE(GameConfig::isMouseDebug());

    GameConfig::setDrawDebug(true);
    EXPECT_TRUE(GameConfig::isDrawDebug());
    EXPECT_FALSE(GameConfig::isMouseDebug());
    GameConfig::setMouseDebug(true);
    GameConfig::setDrawDebug(false);
    EXPECT_FALSE(GameConfig::isDrawDebug());
    EXPECT_TRUE(GameConfig::isMouseDebug());
    GameConfig::setMouseDebug(false);
    EXPECT_FALSE(GameConfig::isMouseDebug());
}

}  // namespace

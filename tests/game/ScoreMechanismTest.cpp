#include <gtest/gtest.h>

#include "game/play/ScoreMechanism.h"
#include "platform/scene/Layer.h"
#include "tests/support/SandboxTest.h"

namespace {

using namespace ZENTOVALE;

class ScoreMechanismTest : public zvtest::SandboxTest {};

TEST_F(ScoreMechanismTest, GradesTheTimeAgainstTheLimits) {
    platform::Layer* layer = platform::Layer::create();
    platform::RefPtr<ScoreMechanism> score(platform::autoreleased(new ScoreMechanism(layer)));
    // A limit counts as still met when the time equals it, so 0 s meets the initial limits of 0,
    // while 1 s is past both and falls to LOW.
    EXPECT_EQ(score->getBatteryType(), BatteryType::FULL) << "0 s against limits of 0";
    score->updateTime(1);
    EXPECT_EQ(score->getBatteryType(), BatteryType::LOW);

    score->setFullBatteryTime(30);
    score->setMiddleBatteryTime(60);
    const struct {
        float seconds;
        BatteryType grade;
        const char* text;
    } cases[] = {
        {0, BatteryType::FULL, "Battery: Full"},      {30, BatteryType::FULL, "Battery: Full"},
        {31, BatteryType::MIDDLE, "Battery: Middle"}, {60, BatteryType::MIDDLE, "Battery: Middle"},
        {61, BatteryType::LOW, "Battery: Low"},
    };
    for (const auto& c : cases) {
        score->updateTime(c.seconds);
        EXPECT_EQ(score->getBatteryType(), c.grade) << c.seconds;
        EXPECT_EQ(score->getBattery()->getImageFile(), Battery::imageFor(c.grade)) << c.seconds;
        EXPECT_EQ(score->getBatteryText(), c.text) << c.seconds;
    }
    // 3725 s is 1 h, 2 min and 5 s; the hour is dropped, not carried into the minutes, which would
    // give 62:05.
    score->updateTime(3725);
    EXPECT_EQ(score->getTimeText(), "02:05") << "minutes within the hour";
    if (score->getTimeLabel()) {
        EXPECT_EQ(score->getTimeLabel()->getString(), "02:05");
    }

    // A middle limit below the full one never shows MIDDLE.
    score->setFullBatteryTime(40);
    // The full limit decides first: 30 s is past the middle limit of 20 but within 40, so it stays
    // FULL, and 41 s is past both.
    score->setMiddleBatteryTime(20);
    score->updateTime(30);
    EXPECT_EQ(score->getBatteryType(), BatteryType::FULL);
    score->updateTime(41);
    EXPECT_EQ(score->getBatteryType(), BatteryType::LOW);
}

TEST_F(ScoreMechanismTest, TheSameGradeTwiceLeavesThePictureAlone) {
    platform::RefPtr<Battery> battery(platform::autoreleased(new Battery()));
    battery->setBatteryType(BatteryType::MIDDLE);
    EXPECT_EQ(battery->getImageFile(), files::BATTERY_2_PNG);
    battery->updateImage("marker.png");  // what setBatteryType would overwrite
    battery->setBatteryType(BatteryType::MIDDLE);
    EXPECT_EQ(battery->getImageFile(), "marker.png");
    // 9 matches none of the grades, and such a value ends in the empty-battery picture instead of
    // keeping the previous one.
    battery->setBatteryType(static_cast<BatteryType>(9));
    EXPECT_EQ(battery->getImageFile(), files::BATTERY_NONE_PNG);
}

TEST_F(ScoreMechanismTest, TheLevelClockCountsFramesOfPlayAndTheMapSetsTheLimits) {
    GameScene* scene = open("basic.tmx");
    ScoreMechanism* score = scene->getScoreMechanism();
    EXPECT_EQ(score->getFullBatteryTime(), 30);
    EXPECT_EQ(score->getMiddleBatteryTime(), 60);
    EXPECT_EQ(score->getTime(), 0);

    // 60 rendered frames make a second; the display follows once a second.
    frames(59);
    EXPECT_EQ(score->getTime(), 0);
    frames(1);
    EXPECT_EQ(score->getTime(), 1);
    // 31 more seconds on top of the first make 32, past the full limit of 30 and within the middle
    // limit of 60.
    frames(60 * 31);
    EXPECT_EQ(score->getTime(), 32);
    EXPECT_EQ(score->getBatteryType(), BatteryType::MIDDLE);

    // Stopped, the shown time stays at the last whole second shown.
    score->stop();
    // 150 frames would be two and a half seconds on a running clock, enough to change the shown
    // time.
    frames(150);
    EXPECT_EQ(score->getTime(), 32);
}

TEST_F(ScoreMechanismTest, AMapWithoutLimitsKeepsThoseBefore) {
    GameScene* scene = GameScene::scene();
    scene->getScoreMechanism()->setFullBatteryTime(12);
    scene->getScoreMechanism()->setMiddleBatteryTime(34);
    LevelManager::setCurrentLevel(-1);
    scene->getLevelManager()->loadLevel(
        std::make_unique<Level>(0, mapPath("no_tiles.tmx"), scene->getWorld(), scene->getScoreMechanism()));
    EXPECT_EQ(scene->getScoreMechanism()->getFullBatteryTime(), 12);
    EXPECT_EQ(scene->getScoreMechanism()->getMiddleBatteryTime(), 34);
}

}  // namespace

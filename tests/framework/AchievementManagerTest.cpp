/*
 * Checks the achievement registry and the step arithmetic of a single achievement. The fixture
 * installs a reporter whose two callbacks append a line to a vector, so a test calls init, unlock
 * or increment and compares that vector with the calls it expects. Registry and reporter are
 * static and outlive a test, so the fixture empties the registry before and after each one and
 * takes its reporter out at the end.
 */
#include "framework/services/AchievementManager.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "framework/services/AchievementConfig.h"

namespace {

using KORVELAB3::Achievement;
using KORVELAB3::AchievementManager;
using KORVELAB3::Acvt;

class AchievementManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        AchievementManager::achievements.clear();
        KORVELAB3::AchievementReporter reporter;
        // Both callbacks capture this fixture and write into its vector, which dies with the test.
        // That is why TearDown has to replace the reporter.
        reporter.unlock = [this](const std::string& code) { sent.push_back("unlock " + code); };
        reporter.increment = [this](const std::string& code) { sent.push_back("increment " + code); };
        AchievementManager::setReporter(reporter);
    }
    void TearDown() override {
        AchievementManager::setReporter({});
        AchievementManager::achievements.clear();
    }

    // at throws for a value that is not registered, so a wrong key ends the test instead of
    // reading through a missing entry.
    static std::string codeOf(Acvt value) { return AchievementManager::achievements.at(value)->getCode(); }

    std::vector<std::string> sent;
};

TEST_F(AchievementManagerTest, InitRegistersTwentyDistinctAchievements) {
    AchievementManager::init();
    ASSERT_EQ(AchievementManager::achievements.size(), 20u);
    std::set<std::string> codes;
    int value = 0;
    for (const auto& [key, achievement] : AchievementManager::achievements) {
        // The keys have to come out as 0, 1, 2 and so on up to 19, without a gap.
        EXPECT_EQ(static_cast<int>(key), value++);
        ASSERT_NE(achievement, nullptr);
        EXPECT_FALSE(achievement->isUnlocked());
        EXPECT_FALSE(achievement->getCode().empty());
        codes.insert(achievement->getCode());
    }
    // The set drops duplicates, so a size of 20 means that no two achievements share a code.
    EXPECT_EQ(codes.size(), 20u);
    EXPECT_EQ(codeOf(Acvt::CREDITS_VIEWED), KORVELAB3::ACHIEVEMENT_IDENTIFIERS[19].code);
}

TEST_F(AchievementManagerTest, UnlocksAreSentOncePerRunAndIncrementsEveryTime) {
    AchievementManager::init();
    for (int rescue = 0; rescue < 3; ++rescue) {
        AchievementManager::unlock(Acvt::FIRST_RESCUE);
        AchievementManager::increment(Acvt::RESCUES_1);
        AchievementManager::increment(Acvt::RESCUES_2);
        AchievementManager::increment(Acvt::RESCUES_3);
    }
    // Three rounds give one unlock followed by nine increments: the unlock calls of rounds two and
    // three leave no line.
    std::vector<std::string> expected = {"unlock " + codeOf(Acvt::FIRST_RESCUE)};
    for (int rescue = 0; rescue < 3; ++rescue) {
        for (Acvt value : {Acvt::RESCUES_1, Acvt::RESCUES_2, Acvt::RESCUES_3})
            expected.push_back("increment " + codeOf(value));
    }
    EXPECT_EQ(sent, expected);
    EXPECT_TRUE(AchievementManager::achievements.at(Acvt::FIRST_RESCUE)->isUnlocked());

    // A new run (init again) sends the first unlock again.
    AchievementManager::init();
    AchievementManager::unlock(Acvt::FIRST_RESCUE);
    EXPECT_EQ(sent.back(), "unlock " + codeOf(Acvt::FIRST_RESCUE));
}

TEST_F(AchievementManagerTest, ValuesWithoutAnAchievementSendNothing) {
    // init has not run here, so the registry is empty and neither value can be found.
    AchievementManager::unlock(Acvt::START_GAME);
    AchievementManager::increment(Acvt::SHOTS_1);
    EXPECT_TRUE(sent.empty());

    // Static, because the registry is given its address and the object has to outlive the test
    // body until TearDown clears the map.
    static Achievement replacement("replacement");
    AchievementManager::init();
    AchievementManager::addAchievement(Acvt::SHOTS_1, &replacement);
    AchievementManager::increment(Acvt::SHOTS_1);
    EXPECT_EQ(sent, (std::vector<std::string>{"increment replacement"}));
}

TEST_F(AchievementManagerTest, WithoutReporterNothingIsSent) {
    AchievementManager::setReporter({});
    // The achievements are registered this time, so the silence comes from the empty reporter and
    // not from a failed lookup.
    AchievementManager::init();
    AchievementManager::unlock(Acvt::START_GAME);
    AchievementManager::increment(Acvt::SHOTS_1);
    EXPECT_TRUE(sent.empty());
}

TEST(AchievementTest, StepsGiveTheIncrementValue) {
    // The value is 100 divided by the steps, rounded down: 7 steps give 14, and 250 steps give 0.
    const struct {
        int steps;
        int value;
    } cases[] = {{1, 100}, {3, 33}, {7, 14}, {100, 1}, {250, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(Achievement("code", c.steps).getValueToIncrement(), c.value) << c.steps;
    Achievement plain("plain");
    EXPECT_EQ(plain.getValueToIncrement(), 0);
    EXPECT_FALSE(plain.isUnlocked());
    plain.unlock();
    EXPECT_TRUE(plain.isUnlocked());
}

}  // namespace

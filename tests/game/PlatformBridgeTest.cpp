#include "game/bridge/PlatformBridge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/services/AchievementManager.h"
#include "platform/base/Log.h"
#include "platform/bridge/NativeBridge.h"
#include "support/EngineTest.h"

namespace {

using platform::NativeBridge;

class PlatformBridgeTest : public platform::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        NativeBridge::setCallObserver([this](const NativeBridge::Call& call) {
            seen.push_back(call.method + " " + call.signature);
            calls.push_back(call);
        });
    }
    void TearDown() override {
        NativeBridge::setCallObserver(nullptr);
        NativeBridge::setClipboardWriter(nullptr);
        KORVELAB3::AchievementManager::setReporter({});
        KORVELAB3::AchievementManager::achievements.clear();
        ZENTOVALE::setGooglePlusListener(nullptr);
        ZENTOVALE::onGooglePlusSignOut();
        EngineTest::TearDown();
    }
    std::vector<std::string> seen;
    std::vector<NativeBridge::Call> calls;
};

TEST_F(PlatformBridgeTest, EachCallReachesItsStaticMethod) {
    const struct {
        void (*call)();
        const char* expected;
    } cases[] = {
        {ZENTOVALE::showAd, "showAd ()V"},
        {ZENTOVALE::showBannerAd, "showBannerAd ()V"},
        {ZENTOVALE::hideBannerAd, "hideBannerAd ()V"},
        {[] { ZENTOVALE::showFacebookShareDialog(83, 12); }, "showFacebookShareDialog (II)V"},
        {ZENTOVALE::beginUserInitiatedSignIn, "beginUserInitiatedSignIn ()V"},
        {ZENTOVALE::signOut, "signOut ()V"},
        {ZENTOVALE::showAchievements, "showAchievements ()V"},
        {[] { ZENTOVALE::unlockAchievement("a"); }, "unlockAchievement (Ljava/lang/String;)V"},
        {[] { ZENTOVALE::incrementAchievement("a"); }, "incrementAchievement (Ljava/lang/String;)V"},
    };
    // Off Android there is no activity: each call is attempted and skipped without a sound.
    for (const auto& c : cases) {
        // Emptied for each case, so that the comparison fails on an extra call as well as on a
        // missing one.
        seen.clear();
        c.call();
        EXPECT_EQ(seen, std::vector<std::string>{c.expected});
    }
}

TEST_F(PlatformBridgeTest, AchievementsReachTheBridgeOnceInstalled) {
    ZENTOVALE::installPlatformBridge();
    EXPECT_EQ(NativeBridge::getActivityClassName(), ZENTOVALE::ACTIVITY_CLASS);
    KORVELAB3::AchievementManager::init();

    KORVELAB3::AchievementManager::unlock(KORVELAB3::Acvt::START_GAME);
    KORVELAB3::AchievementManager::unlock(KORVELAB3::Acvt::START_GAME);
    KORVELAB3::AchievementManager::increment(KORVELAB3::Acvt::SHOTS_1);
    KORVELAB3::AchievementManager::increment(KORVELAB3::Acvt::SHOTS_1);
    EXPECT_EQ(seen, (std::vector<std::string>{"unlockAchievement (Ljava/lang/String;)V",
                                              "incrementAchievement (Ljava/lang/String;)V",
                                              "incrementAchievement (Ljava/lang/String;)V"}));
    // Each with the code the games service knows the achievement by.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].arguments, std::vector<std::string>{"achievement_start_game"});
    EXPECT_EQ(calls[1].arguments, std::vector<std::string>{"achievement_shots_1"});
    EXPECT_EQ(calls[2].arguments, std::vector<std::string>{"achievement_shots_1"});
}

TEST_F(PlatformBridgeTest, SignInCallbacksKeepTheStateForTheMenu) {
    // Nobody listening yet (no main menu): the state is kept.
    ZENTOVALE::onGooglePlusSignIn();
    EXPECT_TRUE(ZENTOVALE::isGooglePlusSignedIn());

    std::vector<bool> heard;
    // The earlier sign-in is not replayed to a new listener, so the list begins with the sign-out.
    ZENTOVALE::setGooglePlusListener([&](bool signedIn) { heard.push_back(signedIn); });
    ZENTOVALE::onGooglePlusSignOut();
    EXPECT_FALSE(ZENTOVALE::isGooglePlusSignedIn());
    ZENTOVALE::onGooglePlusSignIn();
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
}

TEST_F(PlatformBridgeTest, TheShareLineNamesTheWorldTheLevelAndTheTime) {
    const struct {
        int seconds, level;
        const char* line;
    } cases[] = {
        {15, 3, "Zentovale: level 1-3 cleared in 00:15"},
        {83, 12, "Zentovale: level 1-12 cleared in 01:23"},
        {61, 13, "Zentovale: level 2-13 cleared in 01:01"},
        {0, 48, "Zentovale: level 4-48 cleared in 00:00"},
        {42, 0, "Zentovale: a level cleared in 00:42"},  // a map played on its own
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZENTOVALE::shareLine(c.seconds, c.level), c.line);
}

// Off Android the activity's call is attempted with both values, then the clipboard takes the line;
// without a clipboard, or with one that refuses, nothing is shared and the log says so once.
TEST_F(PlatformBridgeTest, ShareFallsBackToTheClipboard) {
    using ZENTOVALE::ShareResult;
    std::vector<std::string> copied;
    bool accept = true;
    NativeBridge::setClipboardWriter([&](const std::string& text) {
        copied.push_back(text);
        return accept;
    });
    EXPECT_EQ(ZENTOVALE::showFacebookShareDialog(83, 12), ShareResult::COPIED);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], (NativeBridge::Call{"showFacebookShareDialog", "(II)V", {"83", "12"}}));
    EXPECT_EQ(copied, std::vector<std::string>{"Zentovale: level 1-12 cleared in 01:23"});

    platform::log::Capture log;
    accept = false;
    EXPECT_EQ(ZENTOVALE::showFacebookShareDialog(83, 12), ShareResult::NOT_SHARED);
    NativeBridge::setClipboardWriter(nullptr);
    EXPECT_FALSE(NativeBridge::hasClipboard());
    EXPECT_EQ(ZENTOVALE::showFacebookShareDialog(83, 12), ShareResult::NOT_SHARED);
    EXPECT_EQ(log.entries().size(), 1u) << log.text();
    EXPECT_EQ(calls.size(), 3u);
}

}  // namespace

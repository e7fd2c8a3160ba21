/*
 * Checks which calls the game's bridge functions make to the platform side. An observer on
 * NativeBridge records them as text, and the tests compare the recorded list with the expected
 * one. Achievements are followed from their manager through the installed bridge, sign-in through
 * the kept state and the listener. The hooks set here outlive a single test, so the teardown has
 * to undo them.
 */
#include "game/bridge/PlatformBridge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/services/AchievementManager.h"
#include "platform/bridge/NativeBridge.h"
#include "support/EngineTest.h"

namespace {

using platform::NativeBridge;

class PlatformBridgeTest : public platform::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        NativeBridge::setCallObserver([this](const std::string& method, const std::string& signature) {
            // An entry is the method name, a space and the JNI signature, such as "(II)V" for two
            // ints and no result; argument values are not recorded.
            seen.push_back(method + " " + signature);
        });
    }
    void TearDown() override {
        // The observer captures this fixture, so it must be gone before the fixture is destroyed.
        NativeBridge::setCallObserver(nullptr);
        KORVELAB3::AchievementManager::setReporter({});
        KORVELAB3::AchievementManager::achievements.clear();
        // Cleared before the sign-out below, which would otherwise reach a listener whose captured
        // locals ended with the test body.
        ZENTOVALE::setGooglePlusListener(nullptr);
        ZENTOVALE::onGooglePlusSignOut();
        EngineTest::TearDown();
    }
    std::vector<std::string> seen;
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

    // Four requests make three calls: the repeated unlock is dropped, while both increments go
    // through.
    KORVELAB3::AchievementManager::unlock(KORVELAB3::Acvt::START_GAME);
    KORVELAB3::AchievementManager::unlock(KORVELAB3::Acvt::START_GAME);
    KORVELAB3::AchievementManager::increment(KORVELAB3::Acvt::SHOTS_1);
    KORVELAB3::AchievementManager::increment(KORVELAB3::Acvt::SHOTS_1);
    EXPECT_EQ(seen, (std::vector<std::string>{"unlockAchievement (Ljava/lang/String;)V",
                                              "incrementAchievement (Ljava/lang/String;)V",
                                              "incrementAchievement (Ljava/lang/String;)V"}));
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

}  // namespace

#include "game/bridge/PlatformBridge.h"

#include <string>
#include <utility>

#include "framework/physics/GameMath.h"
#include "framework/services/AchievementManager.h"
#include "game/progress/WorldDataManager.h"
#include "platform/base/Log.h"
#include "platform/bridge/NativeBridge.h"

namespace ZENTOVALE {

namespace {

bool g_googlePlusSignedIn = false;

// Built on first use, so it exists even if another file sets a listener during static
// initialisation.
GooglePlusListener& googlePlusListener() {
    static GooglePlusListener listener;
    return listener;
}

void setSignedIn(bool signedIn) {
    // The flag changes first, so a listener that calls isGooglePlusSignedIn already reads the new
    // state.
    g_googlePlusSignedIn = signedIn;
    // A copy: the listener may replace itself (a menu leaving as it reacts).
    GooglePlusListener listener = googlePlusListener();
    // Calling an empty std::function would throw; without a listener the flag alone keeps the
    // news.
    if (listener) listener(signedIn);
}

}  // namespace

void showAd() {
    platform::NativeBridge::callStaticVoid("showAd", "()V");
}

void showBannerAd() {
    platform::NativeBridge::callStaticVoid("showBannerAd", "()V");
}

void hideBannerAd() {
    platform::NativeBridge::callStaticVoid("hideBannerAd", "()V");
}

ShareResult showFacebookShareDialog(int seconds, int level) {
    if (platform::NativeBridge::callStaticVoidInts("showFacebookShareDialog", "(II)V", seconds, level))
        return ShareResult::ACTIVITY;
    if (platform::NativeBridge::copyToClipboard(shareLine(seconds, level))) return ShareResult::COPIED;
    platform::log::warning("", "share: no clipboard to copy the level's line to; nothing was shared");
    return ShareResult::NOT_SHARED;
}

std::string shareLine(int seconds, int level) {
    const std::string time = KORVELAB3::GameMath::formatSecondsInTime(static_cast<float>(seconds));
    if (level < 1) return "Zentovale: a level cleared in " + time;
    const int world = (level - 1) / WorldDataManager::LEVELS_PER_WORLD + 1;
    return "Zentovale: level " + std::to_string(world) + "-" + std::to_string(level) + " cleared in " + time;
}

void beginUserInitiatedSignIn() {
    platform::NativeBridge::callStaticVoid("beginUserInitiatedSignIn", "()V");
}

void signOut() {
    platform::NativeBridge::callStaticVoid("signOut", "()V");
}

void showAchievements() {
    platform::NativeBridge::callStaticVoid("showAchievements", "()V");
}

void unlockAchievement(const std::string& identifier) {
    platform::NativeBridge::callStaticVoidString("unlockAchievement", "(Ljava/lang/String;)V", identifier);
}

void incrementAchievement(const std::string& identifier) {
    platform::NativeBridge::callStaticVoidString("incrementAchievement", "(Ljava/lang/String;)V", identifier);
}

void installPlatformBridge() {
    platform::NativeBridge::setActivityClassName(ACTIVITY_CLASS);
    KORVELAB3::AchievementReporter reporter;
    reporter.unlock = [](const std::string& code) { unlockAchievement(code); };
    reporter.increment = [](const std::string& code) { incrementAchievement(code); };
    KORVELAB3::AchievementManager::setReporter(std::move(reporter));
}

void setGooglePlusListener(GooglePlusListener listener) {
    googlePlusListener() = std::move(listener);
}

bool isGooglePlusSignedIn() {
    return g_googlePlusSignedIn;
}

void onGooglePlusSignIn() {
    setSignedIn(true);
}

void onGooglePlusSignOut() {
    setSignedIn(false);
}

}  // namespace ZENTOVALE

#ifdef __ANDROID__

#include <jni.h>

// The activity's native methods (ACTIVITY_CLASS). The activity calls them on its own thread; the
// scene belongs to the main thread, so they only queue the change for it.
extern "C" {

// The virtual machine finds this function by its name, built from package, class and method, so it
// has to change together with ACTIVITY_CLASS.
JNIEXPORT void JNICALL Java_com_korvelab_zentovale_ZentovaleActivity_onGooglePlusSignIn(JNIEnv*, jclass) {
    platform::NativeBridge::deliverOnMainThread([] { ZENTOVALE::onGooglePlusSignIn(); });
}

JNIEXPORT void JNICALL Java_com_korvelab_zentovale_ZentovaleActivity_onGooglePlusSignOut(JNIEnv*, jclass) {
    platform::NativeBridge::deliverOnMainThread([] { ZENTOVALE::onGooglePlusSignOut(); });
}

}  // extern "C"

#endif

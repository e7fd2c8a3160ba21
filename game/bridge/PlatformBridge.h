#pragma once

#include <functional>
#include <string>

namespace ZENTOVALE {

// The activity's services: advertisements, the share dialog and the games service. Each call
// invokes one static method of the activity class; where the activity or the method is missing
// (every desktop build) the call is skipped without a word. Main thread only.
void showAd();
void showBannerAd();
void hideBannerAd();

// What became of a share: the activity's dialog took it (Android), the line went to the clipboard
// (the desktop), or neither could be done (no activity and no clipboard: headless).
enum class ShareResult { ACTIVITY, COPIED, NOT_SHARED };
// The level's time in whole seconds and its number. Where the activity does not answer, the line
// of shareLine goes to the clipboard instead.
ShareResult showFacebookShareDialog(int seconds, int level);
// "Zentovale: level 1-3 cleared in 00:15"; a level number below 1 (a map on its own) has no number.
std::string shareLine(int seconds, int level);
void beginUserInitiatedSignIn();
void signOut();
void showAchievements();
void unlockAchievement(const std::string& identifier);
void incrementAchievement(const std::string& identifier);

// The activity class the calls go to and whose native methods are defined here.
inline constexpr const char* ACTIVITY_CLASS = "com/korvelab/zentovale/ZentovaleActivity";

// At start-up, before anything reports: points the native bridge at the activity class and
// routes the achievement manager's reports to unlockAchievement / incrementAchievement.
void installPlatformBridge();

// The activity's sign-in callbacks, already on the main thread (on Android the native methods
// of the activity class deliver them here). They record the sign-in state and tell the listener.
// The state is kept here until the main menu, which owns it, takes over through the listener: it
// reads isGooglePlusSignedIn() when it is created and registers a listener to follow changes.
using GooglePlusListener = std::function<void(bool signedIn)>;
void setGooglePlusListener(GooglePlusListener listener);
bool isGooglePlusSignedIn();
void onGooglePlusSignIn();
void onGooglePlusSignOut();

}  // namespace ZENTOVALE

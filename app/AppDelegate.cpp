#include "app/AppDelegate.h"

#include "app/LogoScene.h"
#include "app/PlatformBridge.h"
#include "framework/services/SoundManager.h"
#include "platform/base/FileUtils.h"
#include "platform/core/Director.h"

namespace ZENTOVALE {

using platform::Director;

// Created once, when the program starts: the activity's services answer from then on.
AppDelegate::AppDelegate() { installPlatformBridge(); }
AppDelegate::~AppDelegate() = default;

bool AppDelegate::applicationDidFinishLaunching() {
    Director* director = Director::getInstance();
    platform::View& view = director->getView();
    if (view.getViewName().empty()) {
        view.setViewName("Zentovale");
        view.setFrameSize(960, 540);
    }
    view.setDesignResolutionSize(640, 480, platform::ResolutionPolicy::FIXED_HEIGHT);
    director->setContentScaleFactor(1.0f);

    platform::FileUtils& files = platform::FileUtils::getInstance();
    files.setSearchPaths({"resources/images-sd", "resources/images-sd/spritesheets", "resources/sounds/music",
                          "resources/sounds/effect", "resources/levels", "resources/meta",
                          "resources/fonts-hd", files.getWritablePath()});

    // The single-precision 1/60, widened: every frame's delta is exactly this.
    director->setAnimationInterval(static_cast<double>(1.0f / 60));
    director->runWithScene(LogoScene::create());
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    Director* director = Director::getInstance();
    director->stopAnimation();
    director->pause();
    KORVELAB3::SoundManager::pauseMusic();
}

void AppDelegate::applicationWillEnterForeground() {
    Director* director = Director::getInstance();
    director->startAnimation();
    director->resume();
    // Only where the player has music on.
    KORVELAB3::SoundManager::resumeMusic();
}

}  // namespace ZENTOVALE

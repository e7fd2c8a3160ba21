#include "app/AppDelegate.h"

#include "app/FirstScene.h"
#include "app/LogoScene.h"
#include "app/MapWatcher.h"
#include "framework/services/AchievementManager.h"
#include "framework/services/SoundManager.h"
#include "game/GameFiles.h"
#include "game/bridge/PlatformBridge.h"
#include "game/layout/Relayout.h"
#include "game/progress/GameData.h"
#include "game/progress/Settings.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/MenuLayer.h"
#include "platform/base/FileUtils.h"
#include "platform/base/Log.h"
#include "platform/core/Director.h"

namespace ZENTOVALE {

using platform::Director;

namespace {

// The volumes the player chose last time; a volume of 0 comes back muted.
void restoreVolumes() {
    const SettingsData settings = Settings::load();
    if (settings.musicVolume) KORVELAB3::SoundManager::setMusicVolume(*settings.musicVolume);
    if (settings.effectVolume) KORVELAB3::SoundManager::setEffectVolume(*settings.effectVolume);
}

}  // namespace

// Created once, when the program starts: the activity's services answer from then on.
AppDelegate::AppDelegate() {
    // The one start-up line: shown with --verbose, and in a device's system log.
    platform::log::info("main", "the application object is created");
    installPlatformBridge();
}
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

    platform::FileUtils& fileUtils = platform::FileUtils::getInstance();
    std::vector<std::string> searchPaths(std::begin(files::SEARCH_PATHS), std::end(files::SEARCH_PATHS));
    searchPaths.push_back(fileUtils.getWritablePath());  // searched last
    fileUtils.setSearchPaths(searchPaths);
    KORVELAB3::SoundManager::init();
    restoreVolumes();
    GameData::createSaveFile();
    // Before any scene can unlock one.
    KORVELAB3::AchievementManager::init();

    // The single-precision 1/60, widened: every frame's delta is exactly this.
    director->setAnimationInterval(static_cast<double>(1.0f / 60));
    platform::Scene* first = nullptr;
    std::string error;
    if (_firstLevel > 0) {
        first = levelScene(_firstLevel, error);
    } else if (_firstScene.scene) {
        first = frontScene(_firstScene, error);
    } else if (!_firstMap.empty()) {
        first = mapScene(_firstMap, error);
        if (first && _watchFirstMap)
            watchMapForReload(platform::FileUtils::getInstance().fullPathForFilename(_firstMap));
    } else if (_firstTutorial) {
        first = tutorialScene();
    } else {
        first = LogoScene::create();
    }
    if (!first) {
        platform::log::error("", error.empty() ? "the first scene could not be built" : error);
        return false;
    }
    director->runWithScene(first);
    _launched = true;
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

namespace ZENTOVALE {

void AppDelegate::applicationDidResize() {
    Relayout::layOutAll(Director::getInstance()->getRunningScene());
}

void AppDelegate::applicationDidLoseFocus() {
    GameScene* game = GameScene::gameScene;
    if (!game || game != Director::getInstance()->getRunningScene()) return;
    if (GameScene::status != GameStatus::STATUS_PLAYING) return;
    if (MenuLayer* menu = game->getMenuLayer(); menu && menu->checkIfCanPauseOrResume())
        menu->pauseOrResumeEvent();
}

void AppDelegate::applicationDidChangeFullscreen(bool fullscreen) {
    SettingsData settings = Settings::load();
    settings.fullscreen = fullscreen;
    Settings::save(settings);
}

}  // namespace ZENTOVALE

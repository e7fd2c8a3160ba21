#include "app/AppDelegate.h"

#include "app/LogoScene.h"
#include "game/bridge/PlatformBridge.h"
#include "framework/services/ResourceManager.h"
#include "framework/services/ResourcePackage.h"
#include "framework/services/SoundManager.h"
#include "game/GameFiles.h"
#include "game/levels/Level.h"
#include "game/levels/LevelManager.h"
#include "game/play/GameScene.h"
#include "platform/base/FileUtils.h"
#include "platform/core/Director.h"
#include "platform/render/SpriteFrameCache.h"
#include "platform/render/TextureCache.h"

namespace ZENTOVALE {

using platform::Director;

namespace {

// What a level shows comes in the first world's resource package (a loose level shows the first
// world's background). Loaded at once, until a loading screen stands in front of such a scene.
void loadFirstWorldPictures() {
    using KORVELAB3::ResourceItem;
    KORVELAB3::ResourcePackage* package =
        KORVELAB3::ResourceManager::getManager()->getResourcePackage(files::worldResourcesPackage(0));
    if (!package) return;
    platform::TextureCache& textures = platform::TextureCache::getInstance();
    for (ResourceItem* item : package->getResources()) {
        if (item->getType() == ResourceItem::TEXTURE) {
            textures.addImage(item->getName());
        } else if (item->getType() == ResourceItem::SPRITE_SHEET) {
            const std::string image = item->getName() + ".png";
            if (platform::Texture2D* texture = textures.addImage(image))
                platform::SpriteFrameCache::getInstance().addSpriteFramesWithFile(
                    KORVELAB3::ResourceManager::frameListPathFor(image), texture);
        }
    }
}

// A game scene playing one map, as a loose level outside the catalogue (like the tutorial).
platform::Scene* mapScene(const std::string& mapFile) {
    loadFirstWorldPictures();
    GameScene* scene = GameScene::scene();
    if (!scene) return nullptr;
    LevelManager::setCurrentLevel(-1);
    scene->getLevelManager()->loadLevel(new Level(0, mapFile, scene->getWorld(), scene->getScoreMechanism()));
    return scene;
}

}  // namespace

// Created once, when the program starts: the activity's services answer from then on.
AppDelegate::AppDelegate() {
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

    // The single-precision 1/60, widened: every frame's delta is exactly this.
    director->setAnimationInterval(static_cast<double>(1.0f / 60));
    platform::Scene* first = _firstMap.empty() ? nullptr : mapScene(_firstMap);
    director->runWithScene(first ? first : LogoScene::create());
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

#include "game/scenes/LoadingScene.h"

#include <iterator>
#include <string>
#include <vector>

#include "framework/services/AnimationHelper.h"
#include "framework/services/ResourceManager.h"
#include "game/GameFiles.h"
#include "game/scenes/SharedActions.h"
#include "platform/actions/Actions.h"
#include "platform/core/Director.h"
#include "platform/scene/ProgressBar.h"
#include "platform/scene/Sprite.h"

namespace ZENTOVALE {

using KORVELAB3::ResourceManager;

namespace {

const char* const kLoadKey = "LoadingScene::loadNewScene";
constexpr float kLoadDelay = 0.1f;
constexpr float kShipBobSeconds = 0.3f;
constexpr float kFlameFrameSeconds = 0.1f;

template <size_t N>
std::vector<std::string> packageList(const char* const (&ids)[N]) {
    return std::vector<std::string>(std::begin(ids), std::end(ids));
}

}  // namespace

LoadingScene* LoadingScene::create() {
    return platform::makeAutoreleased<LoadingScene>();
}

void LoadingScene::load(SceneIdentifier target) {
    SharedActions::changeScene(prepareLoadingScene(target));
}

void LoadingScene::load(SceneIdentifier target, int first) {
    LoadingScene* scene = prepareLoadingScene(target);
    if (scene) scene->setParam1(first);
    SharedActions::changeScene(scene);
}

void LoadingScene::load(SceneIdentifier target, int first, int second) {
    LoadingScene* scene = prepareLoadingScene(target);
    if (scene) {
        scene->setParam1(first);
        scene->setParam2(second);
    }
    SharedActions::changeScene(scene);
}

LoadingScene* LoadingScene::prepareLoadingScene(SceneIdentifier target) {
    LoadingScene* scene = create();
    if (scene) scene->setSceneIdentifier(target);
    return scene;
}

bool LoadingScene::init() {
    if (!Scene::init()) return false;
    savedPixelFormat = platform::Texture2D::getDefaultAlphaPixelFormat();
    const platform::Size size = platform::Director::getInstance()->getVisibleSize();
    const float w = size.width, h = size.height;

    if (platform::Sprite* background = platform::Sprite::create(files::LOADING_BACKGROUND_PNG)) {
        background->setPosition(w / 2, h / 2);
        addChild(background, 0);
    }

    if (platform::Sprite* ship = platform::Sprite::create(files::SPACESHIP_LOADING_PNG)) {
        const platform::Vec2 start(w / 2, h / 2 + 80);
        ship->setPosition(start);
        addChild(ship, 1);
        ship->runAction(platform::RepeatForever::create(
            platform::Sequence::create(platform::MoveTo::create(kShipBobSeconds, {w / 2, h / 2 + 70}),
                                       platform::MoveTo::create(kShipBobSeconds, start))));
        if (platform::Sprite* flame = platform::Sprite::create(files::FLAME_1_PNG)) {
            flame->setAnchorPoint({0, 0});
            flame->setPosition(27, -3);
            ship->addChild(flame);
            KORVELAB3::AnimationHelper animation(kFlameFrameSeconds);
            const platform::Rect frame(0, 0, 69, 38.5f);
            for (const char* picture :
                 {files::FLAME_1_PNG, files::FLAME_2_PNG, files::FLAME_3_PNG, files::FLAME_4_PNG})
                animation.addAnimationSequence(picture, frame, 1);
            if (platform::Animate* animate = animation.getAnimateAction())
                flame->runAction(platform::RepeatForever::create(animate));
        }
    }

    if (platform::Sprite* barBackground =
            platform::Sprite::create(files::LOADING_PROGRESS_BAR_BACKGROUND_PNG)) {
        barBackground->setPosition(w / 2, 120);
        addChild(barBackground, 2);
        progressBar =
            platform::ProgressBar::create(platform::Sprite::create(files::LOADING_PROGRESS_BAR_PNG));
        if (progressBar) {
            progressBar->setAnchorPoint({0, 0});
            progressBar->setPosition(0, 0);
            progressBar->setBarChangeRate({1, 0});
            progressBar->setMidpoint({0, 0.1f});
            progressBar->setPercentage(0);
            barBackground->addChild(progressBar);
        }
    }

    ResourceManager::getManager()->setPerResourceLoadedListener(this, &LoadingScene::resourceLoaded);
    return true;
}

void LoadingScene::onEnterTransitionDidFinish() {
    Scene::onEnterTransitionDidFinish();
    if (started) return;
    scheduleOnce([this](float dt) { loadNewScene(dt); }, kLoadDelay, kLoadKey);
}

void LoadingScene::loadNewScene(float /*dt*/) {
    if (started) return;
    started = true;
    ResourceManager* resources = ResourceManager::getManager();
    auto listen = [this, resources] {
        resources->setResourceLoadListener(this, &LoadingScene::allResourcesLoaded);
    };

    switch (sceneIdentifier) {
        case SceneIdentifier::MENU_SCENE:
            listen();
            resources->loadResourcePackages(packageList(files::MENU_SCENE_PACKAGES));
            break;
        case SceneIdentifier::SELECT_LEVEL_SCENE: {
            std::vector<std::string> ids = packageList(files::SELECT_LEVEL_SCENE_PACKAGES);
            ids.push_back(files::selectLevelBackgroundPackage(param2 == -1 ? param1 : param2));
            listen();
            resources->loadResourcePackages(ids);
            break;
        }
        case SceneIdentifier::SELECT_WORLD_SCENE:
            listen();
            resources->loadResourcePackages(packageList(files::SELECT_WORLD_SCENE_PACKAGES));
            break;
        case SceneIdentifier::TRANSITION_PACKAGE_SCENE:
            // Its big pictures in half the memory.
            platform::Texture2D::setDefaultAlphaPixelFormat(platform::PixelFormat::RGB5A1);
            listen();
            resources->loadResourcePackage(files::TRANSITION_PACKAGE_SCENE_PACKAGE);
            break;
        case SceneIdentifier::END_SCENE:
        case SceneIdentifier::GAME_OVER_SCENE:
            allResourcesLoaded(nullptr);
            break;
        case SceneIdentifier::ABOUT_SCENE:
            listen();
            resources->loadResourcePackage(files::ABOUT_SCENE_PACKAGE);
            break;
        case SceneIdentifier::VOLUME_CONTROL_SCENE:
            listen();
            resources->loadResourcePackage(files::VOLUME_CONTROL_SCENE_PACKAGE);
            break;
        case SceneIdentifier::NEXT_PACKAGE_SCENE:
            listen();
            resources->loadResourcePackage(files::NEXT_PACKAGE_SCENE_PACKAGE);
            break;
        case SceneIdentifier::TUTORIAL_GAME_SCENE: {
            std::vector<std::string> ids{files::worldResourcesPackage(0)};
            for (const char* id : files::TUTORIAL_GAME_SCENE_PACKAGES)
                ids.emplace_back(id);
            listen();
            resources->loadResourcePackages(ids);
            break;
        }
        case SceneIdentifier::NARRATIVE_SCENE:
            listen();
            resources->loadResourcePackage(files::NARRATIVE_PACKAGE);
            break;
        default:
            // No target: nothing to load and nowhere to go.
            break;
    }
}

void LoadingScene::resourceLoaded(platform::Ref* /*sender*/) {
    if (!progressBar) return;
    ResourceManager* resources = ResourceManager::getManager();
    const int total = resources->getTotalResourcesCount();
    if (total > 0)
        progressBar->setPercentage(static_cast<float>(resources->getCurrentResourcesCount() * 100 / total));
}

void LoadingScene::allResourcesLoaded(platform::Ref* /*sender*/) {
    if (switched) return;
    switched = true;
    switch (sceneIdentifier) {
        case SceneIdentifier::MENU_SCENE:
            SharedActions::mainMenuScene();
            break;
        case SceneIdentifier::SELECT_LEVEL_SCENE:
            if (param2 == -1)
                SharedActions::selectLevelScene(param1);
            else
                SharedActions::selectLevelScene(param1, param2);
            break;
        case SceneIdentifier::SELECT_WORLD_SCENE:
            if (param1 == -1)
                SharedActions::selectWorldScene();
            else
                SharedActions::selectWorldScene(param1);
            break;
        case SceneIdentifier::TRANSITION_PACKAGE_SCENE:
            if (param2 == -1)
                SharedActions::transitionPackageScene(param1);
            else
                SharedActions::transitionPackageScene(param1, param2);
            platform::Texture2D::setDefaultAlphaPixelFormat(savedPixelFormat);
            break;
        case SceneIdentifier::END_SCENE:
            SharedActions::endSceneFirstScreen();
            break;
        case SceneIdentifier::ABOUT_SCENE:
            SharedActions::aboutScene();
            break;
        case SceneIdentifier::GAME_OVER_SCENE:
            SharedActions::gameOverScene();
            break;
        case SceneIdentifier::VOLUME_CONTROL_SCENE:
            SharedActions::volumeControlScene();
            break;
        case SceneIdentifier::NEXT_PACKAGE_SCENE:
            if (param2 == -1)
                SharedActions::nextPackageScene(param1);
            else
                SharedActions::nextPackageScene(param1, param2);
            break;
        case SceneIdentifier::TUTORIAL_GAME_SCENE:
            SharedActions::tutorialGameScene();
            break;
        case SceneIdentifier::NARRATIVE_SCENE:
            SharedActions::narrativeScene();
            break;
        default:
            break;
    }
}

}  // namespace ZENTOVALE

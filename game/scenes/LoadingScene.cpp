#include "game/scenes/LoadingScene.h"

#include <optional>
#include <string>
#include <vector>

#include "framework/services/AnimationHelper.h"
#include "framework/services/ResourceManager.h"
#include "game/GameFiles.h"
#include "game/layout/Relayout.h"
#include "game/scenes/ProgressBars.h"
#include "game/scenes/ScenePackages.h"
#include "game/scenes/SceneTable.h"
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

}  // namespace

LoadingScene* LoadingScene::create() {
    return platform::makeAutoreleased<LoadingScene>();
}

void LoadingScene::load(SceneIdentifier target) {
    SharedActions::changeScene(prepareLoadingScene(target));
}

void LoadingScene::load(SceneIdentifier target, int first) {
    LoadingScene* scene = prepareLoadingScene(target);
    // The parameter has to be stored before the scene change, because the package list and the
    // final switch read it later from the scene itself.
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
    Anchors::addTo(this);

    if (platform::Sprite* background = platform::Sprite::create(files::LOADING_BACKGROUND_PNG)) {
        background->setPosition(w / 2, h / 2);
        addChild(background, 0);
    }

    if (platform::Sprite* ship = platform::Sprite::create(files::SPACESHIP_LOADING_PNG)) {
        const platform::Vec2 start(w / 2, h / 2 + 80);
        ship->setPosition(start);
        addChild(ship, 1);
        ship->runAction(platform::RepeatForever::create(
            // Relative: the ship bobs wherever a wider window has moved it.
            platform::Sequence::create(platform::MoveBy::create(kShipBobSeconds, {0, -10}),
                                       platform::MoveBy::create(kShipBobSeconds, {0, 10}))));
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
        progressBar = ProgressBars::addFillingBar(barBackground, files::LOADING_PROGRESS_BAR_PNG, 0);
    }

    ResourceManager::getManager()->setPerResourceLoadedListener(this, &LoadingScene::resourceLoaded);
    return true;
}

void LoadingScene::onEnterTransitionDidFinish() {
    Scene::onEnterTransitionDidFinish();
    if (started) return;
    scheduleOnce([this](float dt) { loadNewScene(dt); }, kLoadDelay, kLoadKey);
}

void LoadingScene::onExitTransitionDidStart() {
    Scene::onExitTransitionDidStart();
    // The flag and the unschedule cover two cases: a timer that has not fired yet is dropped, and
    // packages that arrive late find the flag and no longer switch the scene under whatever
    // replaced this one.
    leaving = true;
    unschedule(kLoadKey);
}

void LoadingScene::loadNewScene(float /*dt*/) {
    if (started || leaving) return;
    started = true;
    // No value and an empty list are different answers: without a value the method stops, while an
    // empty list means that the target needs no package and the switch follows at once.
    const std::optional<std::vector<std::string>> ids =
        loadingScreenPackages(sceneIdentifier, param1, param2);
    if (!ids) return;  // no target: nothing to load and nowhere to go
    if (ids->empty()) {
        allResourcesLoaded(nullptr);
        return;
    }
    // The format must change before the request, since textures take the default when they are
    // created; this screen's own pictures were made in init and keep theirs. RGB5A1 uses 16 bits a
    // pixel, so a 1024 by 1024 texture takes 2 MB instead of the 4 MB it needs at 32 bits.
    if (loadsInHalfColour(sceneIdentifier))
        platform::Texture2D::setDefaultAlphaPixelFormat(platform::PixelFormat::RGB5A1);
    ResourceManager* resources = ResourceManager::getManager();
    resources->setResourceLoadListener(this, &LoadingScene::allResourcesLoaded);
    if (ids->size() == 1)
        resources->loadResourcePackage(ids->front());
    else
        resources->loadResourcePackages(*ids);
}

void LoadingScene::resourceLoaded(platform::Ref* /*sender*/) {
    if (progressBar) progressBar->setPercentage(ProgressBars::resourcePercent());
}

void LoadingScene::allResourcesLoaded(platform::Ref* /*sender*/) {
    if (switched || leaving) return;
    switched = true;
    showScene(sceneIdentifier, {param1, param2});
    if (loadsInHalfColour(sceneIdentifier)) platform::Texture2D::setDefaultAlphaPixelFormat(savedPixelFormat);
}

}  // namespace ZENTOVALE

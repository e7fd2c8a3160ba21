#include "game/scenes/TransitionPackageScene.h"

#include <vector>

#include "framework/physics/SpriteUtil.h"
#include "framework/services/AnimationHelper.h"
#include "framework/services/DefaultMenuItem.h"
#include "game/GameFiles.h"
#include "game/layout/Relayout.h"
#include "game/levels/LevelData.h"
#include "game/progress/WorldData.h"
#include "game/progress/WorldDataManager.h"
#include "game/scenes/Background.h"
#include "game/scenes/SharedActions.h"
#include "platform/actions/Actions.h"
#include "platform/core/Director.h"
#include "platform/scene/Layer.h"
#include "platform/scene/Menu.h"
#include "platform/scene/ParticleSystem.h"
#include "platform/scene/Sprite.h"

namespace ZENTOVALE {

using KORVELAB3::SpriteUtil;

namespace {

constexpr float kDepartSeconds = 3.5f;
constexpr float kArriveSeconds = 9.0f;
constexpr float kPlanetMoveSeconds = 2.0f;
constexpr float kBackgroundMoveSeconds = 7.0f;
// Departure at 3.5 plus the background's 7 seconds: the flame dies as the background comes to
// rest, so these times have to change together.
constexpr float kEngineOffSeconds = 10.5f;
constexpr float kEngineStopSeconds = 16.0f;
constexpr float kShipFrameSeconds = 0.12f;
constexpr float kFarPlanetScale = 0.6f;
constexpr float kEaseRate = 2.0f;

// The exhaust while the ship coasts: invisible. Particles fade from their start colour to their
// end colour, so an end colour of full alpha would light a cold flame up halfway through its life.
constexpr platform::Color4F kColdFlame(20, 20, 250, 0);
constexpr platform::Color4F kHotFlame(0.76f, 0.25f, 0.12f, 1.0f);

void setFlame(platform::ParticleSystem* exhaust, platform::Color4F start, platform::Color4F end) {
    exhaust->setStartColor(start);
    exhaust->setEndColor(end);
}

// Works on a copy, so hotFlameEnd keeps its alpha for startEngine.
platform::Color4F cold(platform::Color4F end) {
    end.a = 0;
    return end;
}

// The delay counts from the moment the action is run. Actions on one node run side by side, so
// several delayed ones can be put on the same sprite, as is done with the ship.
platform::FiniteTimeAction* after(float delay, platform::FiniteTimeAction* action) {
    return platform::Sequence::create(platform::DelayTime::create(delay), action);
}

// Moves to the point while scaling, eased at both ends; to a point placed from the centre, landing
// there whatever the window does meanwhile.
platform::FiniteTimeAction* glide(float seconds, platform::Vec2 to, float scale, bool centred = false) {
    platform::FiniteTimeAction* move =
        centred ? static_cast<platform::FiniteTimeAction*>(AnchoredMoveTo::create(seconds, to))
                : platform::MoveTo::create(seconds, to);
    return platform::EaseInOut::create(
        platform::Spawn::create(move, platform::ScaleTo::create(seconds, scale)), kEaseRate);
}

// One kind of passing picture. Each entry of delays makes one sprite that goes from startX to endX
// in `time` seconds; flippedAt repeats those delays whose sprite is mirrored top to bottom.
struct Scenery {
    const char* picture;
    std::vector<float> delays;
    float startX, endX, time;
    std::vector<float> flippedAt;
};

}  // namespace

TransitionPackageScene* TransitionPackageScene::scene(WorldData* origin, WorldData* target) {
    TransitionPackageScene* scene = platform::makeAutoreleased<TransitionPackageScene>();
    if (!scene) return nullptr;
    scene->setOriginWorld(origin);
    scene->setTargetWorld(target);
    scene->startAnimation();
    return scene;
}

void TransitionPackageScene::startAnimation() {
    const platform::Size size = platform::Director::getInstance()->getWinSize();
    const float w = size.width, y = size.height / 2;

    platform::Layer* background = Background::getTransitionSceneBackground();
    if (background) {
        background->setIgnoreAnchorPointForPosition(false);
        background->setAnchorPoint({0.5f, 0.5f});
        background->setPosition(850, y);
        addChild(background, 0);
        background->runAction(
            after(kDepartSeconds, platform::MoveTo::create(kBackgroundMoveSeconds, {0, y})));
    }

    layer = platform::Layer::create();
    addChild(layer, 1);
    createFinishAnimationButton(layer);
    // The flight keeps to the centre, its skip button to the right edge, and the background
    // (which slides to a place counted from the left edge) to the left.
    Anchors* anchors = Anchors::addTo(this)->keep(layer, Anchors::Edge::RIGHT);
    anchors->keep(background, Anchors::Edge::LEFT);

    ship = SpriteUtil::loadSprite(files::SPACESHIP_TRANSITION_1_PNG);
    if (ship) {
        ship->setPosition(w / 2, y);
        addChild(ship, 5);
        KORVELAB3::AnimationHelper animation(kShipFrameSeconds);
        const platform::Rect frame(0, 0, 167, 149);
        for (const char* picture : {files::SPACESHIP_TRANSITION_1_PNG, files::SPACESHIP_TRANSITION_4_PNG,
                                    files::SPACESHIP_TRANSITION_3_PNG, files::SPACESHIP_TRANSITION_2_PNG,
                                    files::SPACESHIP_TRANSITION_1_PNG})
            animation.addAnimationSequence(picture, frame, 1);
        for (float delay : {7.3f, 7.8f}) {
            if (platform::Animate* animate = animation.getAnimateAction())
                ship->runAction(after(delay, animate));
        }
    }

    if (originWorld) {
        if (platform::Sprite* planet = SpriteUtil::loadSprite(originWorld->getTransitionImgFile())) {
            planet->setPosition(w / 2, y);
            addChild(planet, 4);
            // Behind the ship until it leaves; then off the left edge, and kept there.
            planet->runAction(
                platform::Sequence::create(platform::DelayTime::create(kDepartSeconds),
                                           glide(kPlanetMoveSeconds, {-200, y}, kFarPlanetScale),
                                           platform::CallFunc::create([anchors, planet] {
                                               anchors->keep(planet, Anchors::Edge::LEFT);
                                           })));
        }
    }

    const Scenery scenery[] = {
        {files::TRANSITION_SPEED_PNG, {5.5f, 6, 6.5f, 7, 7.5f, 8}, 1300, -700, 0.5f, {}},
        {files::TRANSITION_ASTEROIDS_BACKGROUND_2_PNG,
         {5, 5.5f, 6, 6.5f, 7, 7.5f, 8},
         2200,
         -1000,
         2,
         {5.5f, 6.5f, 7.5f}},
        {files::TRANSITION_ASTEROIDS_BACKGROUND_1_PNG,
         {4, 4.5f, 5, 5.5f, 6, 6.5f, 7, 7.5f, 8, 8.5f},
         1800,
         -1200,
         3,
         {4, 5, 6, 7, 8}},
        {files::TRANSITION_ASTEROIDS_BACKGROUND_3_PNG, {7}, 1800, -1200, 2, {}},
        {files::TRANSITION_ASTEROIDS_BACKGROUND_4_PNG, {7}, 2300, -1200, 3, {}},
        {files::TRANSITION_SATELLITES_BACKGROUND_PNG, {7}, 1800, -1200, 2, {}},
    };
    for (const Scenery& kind : scenery) {
        for (float delay : kind.delays) {
            bool flipped = false;
            for (float at : kind.flippedAt)
                flipped = flipped || at == delay;
            prepareMoveAnimation(kind.picture, delay, kind.startX, kind.endX, kind.time, flipped);
        }
    }

    if (targetWorld) {
        if (platform::Sprite* planet = SpriteUtil::loadSprite(targetWorld->getTransitionImgFile())) {
            planet->setScale(kFarPlanetScale);
            planet->setPosition(1100, y);
            addChild(planet, 4);
            planet->runAction(after(kArriveSeconds, glide(kPlanetMoveSeconds, {w / 2, y}, 1.0f, true)));
        }
    }

    if (ship) {
        exhaust = platform::ParticleSystem::createFire();
        exhaust->setEmissionRate(10000);
        exhaust->setStartSize(50);
        exhaust->setEndSize(1);
        exhaust->setSpeed(90);
        exhaust->setAngle(180);
        exhaust->setLife(1);
        exhaust->setPosition(0, 70);
        exhaust->setScaleY(1.5f);
        hotFlameEnd = exhaust->getEndColor();
        setFlame(exhaust, kColdFlame, cold(hotFlameEnd));
        ship->addChild(exhaust, -1);
        ship->runAction(
            platform::Sequence::create(platform::DelayTime::create(kDepartSeconds),
                                       platform::CallFunc::create([this] { startEngine(); }),
                                       platform::DelayTime::create(kEngineOffSeconds - kDepartSeconds),
                                       platform::CallFunc::create([this] { finishedMove(); }),
                                       platform::DelayTime::create(kEngineStopSeconds - kEngineOffSeconds),
                                       platform::CallFunc::create([this] { stopEngine(); })));
    }
}

void TransitionPackageScene::createFinishAnimationButton(platform::Layer* parent) {
    const platform::Size size = platform::Director::getInstance()->getWinSize();
    // The flight back to the first world closes the game: the ending follows.
    const bool ending = !targetWorld || targetWorld->getIndex() == 0;
    // `ending` is copied into the callback, so changing the target world later does not change
    // where this button leads.
    auto* button = KORVELAB3::DefaultMenuItem::create(files::NEXT_PACKAGE_PNG, files::NEXT_PACKAGE_PNG,
                                                      [this, ending](platform::Ref*) {
                                                          if (ending)
                                                              endSceneEvent();
                                                          else
                                                              nextLevelEvent();
                                                      });
    // Leaves 20 units between the button and the right edge: at a width of 800, a button 100 wide
    // is centred on 730.
    button->setPosition(size.width - button->getContentSize().width / 2 - 20, 50);
    finishButton = button;
    platform::Menu* menu = platform::Menu::create(button);
    menu->setPosition(0, 0);
    // The 5 counts among the layer's own children, which puts the menu over the scenery at 2.
    if (parent) parent->addChild(menu, 5);
}

platform::Sprite* TransitionPackageScene::prepareMoveAnimation(const std::string& picture, float delay,
                                                               float startX, float endX, float time,
                                                               bool flipped) {
    platform::Sprite* sprite = SpriteUtil::loadSprite(picture);
    if (!sprite || !layer) return nullptr;
    const float y = platform::Director::getInstance()->getWinSize().height / 2;
    sprite->setFlippedY(flipped);
    // The sprite waits out its delay at startX, so startX has to lie beyond the screen edge for
    // the picture to enter from outside.
    sprite->setPosition(startX, y);
    layer->addChild(sprite, 2);
    sprite->runAction(after(delay, platform::MoveTo::create(time, {endX, y})));
    return sprite;
}

void TransitionPackageScene::startEngine() {
    if (exhaust) setFlame(exhaust, kHotFlame, hotFlameEnd);
}

void TransitionPackageScene::finishedMove() {
    // Particles are still emitted, just invisible; stopEngine ends the emission later.
    if (exhaust) setFlame(exhaust, kColdFlame, cold(hotFlameEnd));
}

void TransitionPackageScene::stopEngine() {
    if (!exhaust) return;
    exhaust->setVisible(false);
    exhaust->setEmissionRate(0);
}

void TransitionPackageScene::nextLevelEvent() {
    // Disabled first, so a second press during the change of scene does not load again.
    if (finishButton) finishButton->setEnabled(false);
    int first = targetWorld ? targetWorld->getIndex() * WorldDataManager::LEVELS_PER_WORLD : 0;
    // The loader takes a number one below the level's id: a first level with id 31 loads 30. The
    // product above is the fallback for a world without levels.
    if (targetWorld && !targetWorld->getLevels().empty())
        first = targetWorld->getLevels().front()->getId() - 1;
    SharedActions::gameLoaderScene(first);
}

void TransitionPackageScene::endSceneEvent() {
    if (finishButton) finishButton->setEnabled(false);
    SharedActions::endSceneFirstScreen();
}

}  // namespace ZENTOVALE

#include "game/tutorial/TutorialLayer.h"

#include <cmath>
#include <vector>

#include "framework/physics/GameMath.h"
#include "framework/physics/SpriteUtil.h"
#include "framework/services/DefaultMenuItem.h"
#include "game/GameFiles.h"
#include "game/layout/Relayout.h"
#include "game/levels/Level.h"
#include "game/play/HookGun.h"
#include "game/play/SpaceShip.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/LoadingScene.h"
#include "game/scenes/SharedActions.h"
#include "game/tutorial/TutorialManager.h"
#include "platform/actions/Actions.h"
#include "platform/core/Director.h"
#include "platform/scene/Menu.h"

namespace ZENTOVALE {

namespace {

constexpr float kBlinkSeconds = 1.0f;
constexpr float kPullSeconds = 1.0f;
constexpr float kPullDistance = 50.0f;
constexpr float kBobSeconds = 0.4f;
// 360 of these steps make one turn of the hand 1.8 seconds long.
constexpr float kCircleStepSeconds = 0.005f;
constexpr float kCircleRadius = 100.0f;

float visibleWidth() {
    return platform::Director::getInstance()->getVisibleSize().width;
}

// The gun's picture, where the hand shows the pull; null outside a level.
platform::Sprite* hookGunSprite() {
    // Any link of this chain may be absent, so each is tested before the next is asked for.
    GameScene* scene = GameScene::gameScene;
    Level* level = scene ? scene->getCurrentLevel() : nullptr;
    SpaceShip* ship = level ? level->getSpaceship() : nullptr;
    HookGun* gun = ship ? ship->getHookGun() : nullptr;
    return gun ? gun->getSprite() : nullptr;
}

}  // namespace

TutorialLayer* TutorialLayer::create() {
    return platform::makeAutoreleased<TutorialLayer>();
}

bool TutorialLayer::init() {
    const platform::Size size = platform::Director::getInstance()->getVisibleSize();
    if (!initWithColor({0, 0, 0, 0}, size.width, size.height)) return false;
    screenCount = 0;
    lastScreen = end = gameOver = false;
    Anchors* anchors = Anchors::addTo(this)->fill(this);

    auto* button =
        KORVELAB3::DefaultMenuItem::create(files::TUTORIAL_NEXT_BTN_1_PNG, files::TUTORIAL_NEXT_BTN_2_PNG,
                                           [this](platform::Ref*) { nextEvent(); });
    if (button) {
        button->setPosition(size.width - 80, 440);
        nextButton = button;
        if (platform::Menu* menu = platform::Menu::createWithItem(button)) {
            menu->setPosition(0, 0);
            addChild(menu, MENU_Z);
            anchors->keep(menu, Anchors::Edge::RIGHT);
        }
    }
    return true;
}

TutorialLayer::~TutorialLayer() {
    removeEventListener();
}

void TutorialLayer::onEnter() {
    LayerColor::onEnter();
    setColor({0, 0, 0});
    setOpacity(OPACITY);
    if (touchListener) return;
    touchListener = platform::EventListenerTouchOneByOne::create();
    touchListener->setSwallowTouches(true);
    // Every touch is the overlay's: the game behind hears none of them.
    touchListener->onTouchBegan = [](platform::Touch*, platform::Event*) { return true; };
    touchListener->onTouchMoved = [](platform::Touch*, platform::Event*) {};
    touchListener->onTouchEnded = [](platform::Touch*, platform::Event*) {};
    getEventDispatcher().addEventListenerWithSceneGraphPriority(touchListener.get(), this);
}

void TutorialLayer::onExit() {
    // Drops the listener when the layer leaves the scene; onEnter then finds none and registers a
    // new one, so touches are taken again when the layer comes back.
    removeEventListener();
    LayerColor::onExit();
}

void TutorialLayer::removeEventListener() {
    if (!touchListener) return;
    getEventDispatcher().removeEventListener(touchListener.get());
    touchListener = nullptr;
}

// --- steps and screens ------------------------------------------------------------------------

void TutorialLayer::setStep(TutorialStep newStep) {
    // Rewinds to the step's first screen without showing it: nextStep has to follow. end and
    // gameOver are left as they are.
    step = newStep;
    screenCount = 0;
    lastScreen = false;
}

void TutorialLayer::nextStep() {
    // The counter moves on before the screen is shown, since endStep, called from a step's last
    // screen, sets it back to 0. In START_TUTORIAL the calls see 0, 1 and 2, and the third leaves
    // the counter at 0, not 3.
    const int screen = screenCount++;
    switch (step) {
        case TutorialStep::START_TUTORIAL:
            if (screen == 0) showStartTutorial1();
            if (screen == 1) showStartTutorial2();
            if (screen == 2) showLaunchHookStep();
            break;
        case TutorialStep::HIT_HOOK_IN_ASTRONAUT:
            if (screen == 0) showHitMonkey1();
            if (screen == 1) showHitMonkey2();
            if (screen == 2) showHitMonkey3();
            if (screen == 3) showRetrieveHookStep();
            break;
        case TutorialStep::NO_HIT_HOOK_IN_ASTRONAUT:
            if (screen == 0) showNoHitMonkey1();
            if (screen == 1) showNoHitMonkey2();
            if (screen == 2) showRetrieveHookStep();
            break;
        case TutorialStep::GAME_OVER:
            if (screen == 0) showGameOver();
            break;
        case TutorialStep::END_TUTORIAL:
            if (screen == 0) showEndTutorial();
            break;
    }
}

void TutorialLayer::nextEvent() {
    GameScene* scene = GameScene::gameScene;
    // Pressed again once the tutorial has been left (or restarted): the first press decided.
    if (!scene || getScene() != scene) return;
    // end and gameOver are tested before lastScreen: their screens also set lastScreen through
    // endStep, and a press would otherwise just resume play.
    if (end) {
        GameScene::resetGameScene();
        // 1 goes on to the game's first level, which is 0 for the loader; other values lead back
        // to the menu.
        if (TutorialManager::tutorialNextScene == 1) {
            SharedActions::gameLoaderScene(0);
        } else {
            LoadingScene::load(SceneIdentifier::MENU_SCENE);
        }
        return;
    }
    if (gameOver) {
        SharedActions::restartTutorial();
        return;
    }
    if (!lastScreen) {
        nextStep();
        return;
    }
    lastScreen = false;
    clearSprites();
    // Passing false keeps the actions of the layer and its children, so that it can be added
    // again. The layer may lose its last owner here, so the line after this must rely on the local
    // scene pointer and touch no member.
    removeFromParentAndCleanup(false);
    scene->resume();
}

// Replaces the screen before it. With withArrow another screen follows and a blinking arrow says
// so; without it the step ends here, which makes this screen's button press the closing one.
void TutorialLayer::loadStep(const char* boardName, const char* characterName, bool withArrow) {
    clearSprites();
    const float x = KORVELAB3::GameMath::getScreenOffSet();
    board = addSprite(boardName, {x + 255, 100});
    character = addSprite(characterName, {x + 545, 150});
    if (!withArrow) {
        endStep();
        return;
    }
    boxArrow = addSprite(files::TUTORIAL_BOX_ARROW_PNG, {x + 450, 55}, BOX_ARROW_Z);
    if (boxArrow) {
        boxArrow->runAction(platform::RepeatForever::create(platform::Sequence::create(
            platform::FadeOut::create(kBlinkSeconds), platform::FadeIn::create(kBlinkSeconds))));
    }
}

void TutorialLayer::endStep() {
    lastScreen = true;
    screenCount = 0;
}

void TutorialLayer::clearSprites() {
    for (platform::RefPtr<platform::Sprite>* sprite : {&board, &character, &boxArrow, &hand, &hintArrow}) {
        // Detached while the field still refers to the sprite, and released after that. Null
        // fields are skipped, so this can also run on an empty screen.
        if (*sprite) (*sprite)->removeFromParent();
        *sprite = nullptr;
    }
}

// Null when the picture cannot be loaded; callers store that and test it before they start an
// action on it.
platform::Sprite* TutorialLayer::addSprite(const char* name, platform::Vec2 position, int z) {
    platform::Sprite* sprite = KORVELAB3::SpriteUtil::loadSprite(name);
    if (!sprite) return nullptr;
    sprite->setPosition(position);
    addChild(sprite, z);
    return sprite;
}

void TutorialLayer::showStartTutorial1() {
    loadStep(files::TUTORIAL_BOX_START_TUTORIAL_1_PNG, files::TUTORIAL_SEC_1_PNG, true);
}

void TutorialLayer::showStartTutorial2() {
    loadStep(files::TUTORIAL_BOX_START_TUTORIAL_2_PNG, files::TUTORIAL_SEC_2_PNG, true);
}

void TutorialLayer::showHitMonkey1() {
    loadStep(files::TUTORIAL_BOX_HIT_HOOK_ON_MONKEY_1_PNG, files::TUTORIAL_SEC_2_PNG, true);
}

void TutorialLayer::showHitMonkey2() {
    loadStep(files::TUTORIAL_BOX_HIT_HOOK_ON_MONKEY_2_PNG, files::TUTORIAL_SEC_4_PNG, true);
}

void TutorialLayer::showHitMonkey3() {
    loadStep(files::TUTORIAL_BOX_HIT_HOOK_ON_MONKEY_3_PNG, files::TUTORIAL_SEC_3_PNG, true);
}

void TutorialLayer::showNoHitMonkey1() {
    loadStep(files::TUTORIAL_BOX_NO_HIT_HOOK_ON_MONKEY_1_PNG, files::TUTORIAL_SEC_2_PNG, true);
}

void TutorialLayer::showNoHitMonkey2() {
    loadStep(files::TUTORIAL_BOX_NO_HIT_HOOK_ON_MONKEY_2_PNG, files::TUTORIAL_SEC_3_PNG, true);
}

void TutorialLayer::showEndTutorial() {
    loadStep(files::TUTORIAL_BOX_END_TUTORIAL_PNG, files::TUTORIAL_SEC_5_PNG, false);
    // Neither setStep nor endStep clears this, so the next press in the current game scene leaves
    // the tutorial, whatever step is set in between.
    end = true;
}

void TutorialLayer::showGameOver() {
    loadStep(files::TUTORIAL_BOX_GAME_OVER_PNG, files::TUTORIAL_SEC_1_PNG, false);
    gameOver = true;
}

void TutorialLayer::showLaunchHookStep() {
    clearSprites();
    if (platform::Sprite* gun = hookGunSprite()) {
        // With the gun at (400, 300) the hand starts at (390, 310) and moves down to (390, 260) in
        // one second. Place then puts it back at once, so the pull is shown in one direction.
        const platform::Vec2 from = gun->getPosition() + platform::Vec2(-10, 10);
        hand = addSprite(files::TUTORIAL_HAND_PNG, from);
        if (hand) {
            hand->setAnchorPoint({0, 1});
            hand->runAction(platform::RepeatForever::create(platform::Sequence::create(
                platform::MoveTo::create(kPullSeconds, from - platform::Vec2(0, kPullDistance)),
                platform::Place::create(from))));
        }
    }
    // Reached without a gun too: there is then no hand to see, but the next press still resumes
    // play.
    endStep();
}

void TutorialLayer::showRetrieveHookStep() {
    clearSprites();
    hintArrow = addSprite(files::TUTORIAL_ARROW_PNG, {45, 110});
    if (hintArrow) {
        // Rises 50 units and sinks back, 0.8 seconds in all, ending where it began so that the
        // repeat shows no jump.
        hintArrow->runAction(platform::RepeatForever::create(
            platform::Sequence::create(platform::MoveTo::create(kBobSeconds, {45, 160}),
                                       platform::MoveTo::create(kBobSeconds, {45, 110}))));
    }
    const platform::Vec2 centre(visibleWidth() - 160, 250);
    // Starts at angle 0, the first point of the circle, so the hand does not jump when the action
    // begins.
    hand = addSprite(files::TUTORIAL_HAND_PNG, centre + platform::Vec2(kCircleRadius, 0));
    if (hand) {
        std::vector<platform::FiniteTimeAction*> circle;
        circle.reserve(360);
        // One point per degree, anticlockwise: 0 lies 100 units to the right of the centre, 90
        // lies 100 above it. 359 is the last, and the repeat closes the gap back to 0.
        for (int i = 0; i < 360; ++i) {
            const float a = static_cast<float>(i) * 3.14159265f / 180.0f;
            circle.push_back(platform::MoveTo::create(
                kCircleStepSeconds,
                centre + platform::Vec2(kCircleRadius * std::cos(a), kCircleRadius * std::sin(a))));
        }
        hand->runAction(platform::RepeatForever::create(platform::Sequence::create(circle)));
    }
    endStep();
}

}  // namespace ZENTOVALE

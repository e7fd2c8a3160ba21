#include "game/scenes/MenuLayer.h"

#include <cmath>

#include "framework/physics/Element.h"
#include "framework/physics/GameMath.h"
#include "framework/services/DefaultMenuItem.h"
#include "framework/services/SoundManager.h"
#include "game/GameFiles.h"
#include "game/levels/LevelManager.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/LoadingScene.h"
#include "game/scenes/SharedActions.h"
#include "platform/actions/Actions.h"
#include "platform/scene/Sprite.h"

namespace ZENTOVALE {

using KORVELAB3::DefaultMenuItem;

namespace {

const platform::Vec2 kPauseButtonAt{28, 445};
const platform::Vec2 kPauseButtonAway{-30, 445};
constexpr float kWindowOpenY = 310;
// Opening and closing both cover 435 points (745 - 310), so the two slides run at the same speed.
constexpr float kWindowClosedY = 745;

// The window's x, on a whole point.
float windowX() {
    // The fraction is cut off, not rounded: an offset of 44.5 gives 44 + 320 = 364.
    return std::trunc(KORVELAB3::GameMath::getScreenOffSet()) + 320;
}

// A null item is passed over, so the enable and disable methods can be called even when a button
// was not made.
void setEnabled(platform::MenuItem* item, bool enabled) {
    if (item) item->setEnabled(enabled);
}

}  // namespace

MenuLayer* MenuLayer::create() {
    return platform::makeAutoreleased<MenuLayer>();
}

bool MenuLayer::init() {
    if (!Layer::init()) return false;

    pauseButton = DefaultMenuItem::create(files::PAUSE_BUTTON_1_PNG, files::PAUSE_BUTTON_1_PNG,
                                          [this](platform::Ref*) { pauseOrResumeEvent(); });
    if (pauseButton) {
        pauseButton->setPosition(kPauseButtonAt);
        platform::Menu* pauseMenu = platform::Menu::create(pauseButton);
        pauseMenu->setPosition(0, 0);
        addChild(pauseMenu, 0);
    }

    pauseWindow = platform::autoreleased(new KORVELAB3::Element(files::PAUSE_WINDOW_PNG));
    // Without its picture the window is an empty node, so that its buttons still work.
    window = pauseWindow->getSprite();
    if (!window) window = platform::Sprite::create();
    window->setPosition(0, kWindowClosedY);
    addChild(window, 1);

    levelListButton = DefaultMenuItem::create(files::MENU_BUTTON_1_PNG, files::MENU_BUTTON_2_PNG,
                                              [this](platform::Ref*) { selectLevelEvent(); });
    resumeButton = DefaultMenuItem::create(files::PLAY_BUTTON_1_PNG, files::PLAY_BUTTON_2_PNG,
                                           [this](platform::Ref*) { pauseOrResumeEvent(); });
    restartButton = DefaultMenuItem::create(files::RESTART_BUTTON_1_PNG, files::RESTART_BUTTON_2_PNG,
                                            [this](platform::Ref*) { restartEvent(); });
    levelListButton->setPosition(150, 174);
    resumeButton->setPosition(274, 132);
    restartButton->setPosition(398, 174);
    platform::Menu* windowMenu = platform::Menu::create(levelListButton, resumeButton, restartButton);
    windowMenu->setPosition(105, 0);
    window->addChild(windowMenu);

    hideInGameMenuButtons();
    disableInGameMenuButtons();
    layout();
    return true;
}

MenuLayer::~MenuLayer() = default;

void MenuLayer::layout() {
    // Where the slides put it when open; the closed window is placed as built, off a whole point.
    if (window)
        window->setPositionX(window->isVisible() ? windowX() : KORVELAB3::GameMath::getScreenOffSet() + 320);
}

// --- pausing and resuming -----------------------------------------------------------------------

void MenuLayer::pauseOrResumeEvent() {
    // Read once at the top, so the branch taken below can't be changed by what pause does to the
    // status.
    const GameStatus status = GameScene::status;
    if (!canPauseOrResume || leaving) return;
    if (status != GameStatus::STATUS_PAUSED && status != GameStatus::STATUS_PLAYING) return;
    canPauseOrResume = false;
    const float x = windowX();

    if (status == GameStatus::STATUS_PLAYING) {
        SharedActions::pause(true);
        // Only the window becomes visible here; its buttons stay disabled until afterPauseEvent,
        // when it has stopped moving.
        showInGameMenuButtons();
        if (pauseButton) pauseButton->runAction(platform::MoveTo::create(SLIDE_SECONDS, kPauseButtonAway));
        window->runAction(
            platform::Sequence::create(platform::MoveTo::create(SLIDE_SECONDS, {x, kWindowOpenY}),
                                       platform::CallFunc::create([this] { afterPauseEvent(); })));
    } else {
        // The buttons go off before the window moves. It stays visible for the whole slide, and
        // the game remains paused until resumeEvent runs 0.8 s later.
        disableInGameMenuButtons();
        if (pauseButton) pauseButton->runAction(platform::MoveTo::create(SLIDE_SECONDS, kPauseButtonAt));
        window->runAction(
            platform::Sequence::create(platform::MoveTo::create(SLIDE_SECONDS, {x, kWindowClosedY}),
                                       platform::CallFunc::create([this] { resumeEvent(); })));
    }
    KORVELAB3::SoundManager::playEffect(KORVELAB3::Effect::FXMovePauseWindow);
}

void MenuLayer::afterPauseEvent() {
    canPauseOrResume = true;
    KORVELAB3::SoundManager::playEffect(KORVELAB3::Effect::FXMovePauseWindowEnd);
    enableInGameMenuButtons();
}

// Hiding the window also gives back the pause button, which showInGameMenuButtons had turned off
// when the pause began.
void MenuLayer::resumeEvent() {
    canPauseOrResume = true;
    SharedActions::resume();
    hideInGameMenuButtons();
}

// --- buttons ------------------------------------------------------------------------------------

void MenuLayer::enablePauseButton() {
    setEnabled(pauseButton, true);
}

void MenuLayer::disablePauseButton() {
    setEnabled(pauseButton, false);
}

void MenuLayer::enableInGameMenuButtons() {
    setEnabled(levelListButton, true);
    setEnabled(resumeButton, true);
    setEnabled(restartButton, true);
}

void MenuLayer::disableInGameMenuButtons() {
    setEnabled(levelListButton, false);
    setEnabled(resumeButton, false);
    setEnabled(restartButton, false);
}

void MenuLayer::showInGameMenuButtons() {
    disablePauseButton();
    if (window) window->setVisible(true);
}

void MenuLayer::hideInGameMenuButtons() {
    enablePauseButton();
    if (window) window->setVisible(false);
}

// --- leaving ------------------------------------------------------------------------------------

void MenuLayer::selectLevelEvent() {
    if (leaving) return;
    leaving = true;
    disableInGameMenuButtons();
    // Both numbers are copied before resetGameScene, because they come from the game object. With
    // no game they are 0, and the level number of 0 then leads to the world selection.
    GameScene* game = GameScene::gameScene;
    const int levelNumber = game ? game->getCurrentLevelNumber() : 0;
    const int packageNumber = game ? game->getCurrentPackageNumber() : 0;
    GameScene::resetGameScene();
    // A map played on its own belongs to no world: its level list is the world selection.
    if (LevelManager::getCurrentLevelIndex() < 0 || levelNumber <= 0) {
        LoadingScene::load(SceneIdentifier::SELECT_WORLD_SCENE);
        return;
    }
    // Level numbers count from 1 and the position passed on counts from 0: leaving level 3 passes
    // 2.
    LoadingScene::load(SceneIdentifier::SELECT_LEVEL_SCENE, levelNumber - 1, packageNumber);
}

void MenuLayer::restartEvent() {
    if (leaving) return;
    leaving = true;
    disableInGameMenuButtons();
    SharedActions::restartGame();
}

}  // namespace ZENTOVALE

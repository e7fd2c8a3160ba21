#include "game/scenes/GameOverScene.h"

#include "framework/physics/GameMath.h"
#include "framework/physics/SpriteUtil.h"
#include "framework/services/DefaultMenuItem.h"
#include "game/GameFiles.h"
#include "game/layout/Relayout.h"
#include "game/levels/LevelManager.h"
#include "game/play/LossReason.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/LoadingScene.h"
#include "game/scenes/SharedActions.h"
#include "platform/core/Director.h"
#include "platform/core/EventDispatcher.h"
#include "platform/scene/Label.h"
#include "platform/scene/Layer.h"
#include "platform/scene/Menu.h"
#include "platform/scene/Sprite.h"

namespace ZENTOVALE {

platform::Scene* GameOverScene::scene() {
    platform::Director::getInstance()->resume();
    return platform::makeAutoreleased<GameOverScene>();
}

bool GameOverScene::init() {
    if (!Scene::init()) return false;
    const platform::Size size = platform::Director::getInstance()->getVisibleSize();
    const float offset = KORVELAB3::GameMath::getScreenOffSet();

    platform::Layer* layer = platform::Layer::create();
    addChild(layer);
    Anchors::addTo(this);

    if (platform::Sprite* background = KORVELAB3::SpriteUtil::loadSprite(files::GAME_OVER_SCREEN_PNG)) {
        background->setPosition(size.width / 2, 240);
        layer->addChild(background, 0);
    }

    auto* tryAgain =
        KORVELAB3::DefaultMenuItem::create(files::TRY_AGAIN_BUTTON_PNG, files::TRY_AGAIN_BUTTON_PNG,
                                           [this](platform::Ref*) { tryAgainEvent(); });
    auto* levelList =
        KORVELAB3::DefaultMenuItem::create(files::MAIN_MENU_BUTTON_PNG, files::MAIN_MENU_BUTTON_PNG,
                                           [this](platform::Ref*) { mainMenuEvent(); });
    tryAgain->setPosition(offset + 420, 200);
    levelList->setPosition(offset + 420, 90);
    tryAgainButton = tryAgain;

    // Why the level was lost, above the buttons; nothing when the loss left no reason.
    if (const char* why = lossReasonText(GameScene::lossReason)) {
        reasonLabel = platform::Label::createWithBMFont(files::YANONE_KAFFEESATZ_BOLD_1_FNT, why);
        if (reasonLabel) {
            reasonLabel->setScale(platform::Director::getInstance()->getContentScaleFactor() * 0.5f * 0.9f);
            reasonLabel->setAnchorPoint({0.5f, 0.5f});
            reasonLabel->setPosition(offset + 420, 262);
            layer->addChild(reasonLabel, 1);
        }
    }
    platform::Menu* menu = platform::Menu::create(tryAgain, levelList);
    menu->setPosition(0, 0);
    layer->addChild(menu, 1);

    // R on the desktop is the try-again button.
    auto* restartKey = platform::EventListenerKeyboard::create();
    restartKey->onKeyPressed = [this](platform::KeyCode key, platform::Event*) {
        if (key == platform::KeyCode::RESTART) tryAgainEvent();
    };
    getEventDispatcher().addEventListenerWithSceneGraphPriority(restartKey, this);
    return true;
}

void GameOverScene::tryAgainEvent() {
    // One retry per scene: the button goes first, so that a second tap finds nothing to press.
    if (tryAgainButton) tryAgainButton->setEnabled(false);
    // The flag is tested as well as the button, because mainMenuEvent may have won already, and a
    // restart would then compete with its scene change.
    if (leaving) return;
    leaving = true;
    SharedActions::restartGame();
}

void GameOverScene::mainMenuEvent() {
    if (leaving) return;
    // Set before the two ways out below, so that the early return for a level without a world is
    // covered too.
    leaving = true;
    if (tryAgainButton) tryAgainButton->setEnabled(false);
    // A map played on its own belongs to no world: its level list is the world selection.
    if (LevelManager::getCurrentLevelIndex() < 0) {
        LoadingScene::load(SceneIdentifier::SELECT_WORLD_SCENE);
        return;
    }
    // The level index goes first and the world second, the order in which LoadingScene hands them
    // on to the level selection. Index 0 is a real level and comes this way; just negative ones
    // turn off above.
    LoadingScene::load(SceneIdentifier::SELECT_LEVEL_SCENE, LevelManager::getCurrentLevelIndex(),
                       LevelManager::getCurrentWorldIndex());
}

}  // namespace ZENTOVALE

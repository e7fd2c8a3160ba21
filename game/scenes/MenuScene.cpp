#include "game/scenes/MenuScene.h"

#include "framework/physics/GameMath.h"
#include "framework/physics/SpriteUtil.h"
#include "framework/services/DefaultMenuItem.h"
#include "game/GameFiles.h"
#include "game/bridge/PlatformBridge.h"
#include "game/layout/Relayout.h"
#include "game/scenes/CloseGameLayer.h"
#include "game/scenes/LoadingScene.h"
#include "game/scenes/SharedActions.h"
#include "game/tutorial/TutorialManager.h"
#include "platform/core/Director.h"
#include "platform/scene/Layer.h"
#include "platform/scene/Menu.h"
#include "platform/scene/Sprite.h"

namespace ZENTOVALE {

bool MenuScene::isGooglePlusConnected = false;
platform::MenuItemImage* MenuScene::googleButton = nullptr;

namespace {

// Shows the state through the item's own selected look, so no second picture has to be swapped in.
void showSignedIn(platform::MenuItemImage* button, bool signedIn) {
    if (signedIn)
        button->selected();
    else
        button->unselected();
}

}  // namespace

MenuScene* MenuScene::scene() {
    isGooglePlusConnected = isGooglePlusSignedIn();
    setGooglePlusListener(&MenuScene::followSignIn);
    return platform::makeAutoreleased<MenuScene>();
}

void MenuScene::followSignIn(bool signedIn) {
    // The flag is stored whichever scene is running; only the button's look depends on the menu
    // being on screen, which the tag tells.
    isGooglePlusConnected = signedIn;
    platform::Scene* running = platform::Director::getInstance()->getRunningScene();
    if (running && running->getTag() == TAG && googleButton) showSignedIn(googleButton, signedIn);
}

bool MenuScene::init() {
    if (!Scene::init()) return false;
    setTag(TAG);
    const platform::Size size = platform::Director::getInstance()->getVisibleSize();
    const float offset = KORVELAB3::GameMath::getScreenOffSet();

    content = platform::Layer::create();
    addChild(content, 1);
    Anchors::addTo(this);
    // The back key asks whether to quit.
    if (CloseGameLayer* closeGame = CloseGameLayer::create()) addChild(closeGame, 2);

    if (platform::Sprite* title = KORVELAB3::SpriteUtil::loadSprite(files::TITLE_SCREEN_PNG)) {
        title->setPosition(size.width / 2, size.height / 2);
        content->addChild(title, 3);
    }

    auto button = [this](const char* picture, float x, float y, void (MenuScene::*event)()) {
        platform::MenuItem* item = KORVELAB3::DefaultMenuItem::create(
            picture, picture, [this, event](platform::Ref*) { (this->*event)(); });
        if (item) item->setPosition(x, y);
        return item;
    };
    startButton = button(files::START_BUTTON_PNG, offset + 420, 140, &MenuScene::startGameEvent);
    tutorialButton = button(files::BUTTON_TUTORIAL_PNG, offset + 340, 40, &MenuScene::tutorialEvent);
    configButton = button(files::BUTTON_CONFIG_PNG, offset + 420, 40, &MenuScene::configEvent);
    aboutButton = button(files::BUTTON_ABOUT_PNG, offset + 500, 40, &MenuScene::aboutEvent);
    platform::Menu* menu = platform::Menu::create();
    for (platform::MenuItem* item : {startButton, tutorialButton, configButton, aboutButton})
        if (item) menu->addChild(item);
    menu->setPosition(0, 0);
    content->addChild(menu, 4);

    if (isGooglePlusConnected && googleButton) showSignedIn(googleButton, true);
    return true;
}

void MenuScene::startGameEvent() {
    SharedActions::selectWorldScene();
}

void MenuScene::tutorialEvent() {
    // From the menu, the tutorial leads back to the menu.
    TutorialManager::tutorialNextScene = 0;
    LoadingScene::load(SceneIdentifier::TUTORIAL_GAME_SCENE);
}

void MenuScene::configEvent() {
    LoadingScene::load(SceneIdentifier::VOLUME_CONTROL_SCENE);
}

void MenuScene::aboutEvent() {
    LoadingScene::load(SceneIdentifier::ABOUT_SCENE);
}

void MenuScene::googleEvent() {
    // The flag chooses the request but isn't changed here; it moves when the bridge reports back
    // to followSignIn.
    if (isGooglePlusConnected)
        signOut();
    else
        beginUserInitiatedSignIn();
}

void MenuScene::showAchievementsEvent() {
    showAchievements();
}

}  // namespace ZENTOVALE

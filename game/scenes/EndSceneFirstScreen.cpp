#include "game/scenes/EndSceneFirstScreen.h"

#include "framework/physics/SpriteUtil.h"
#include "game/GameFiles.h"
#include "game/layout/Relayout.h"
#include "game/progress/GameData.h"
#include "game/scenes/SharedActions.h"
#include "platform/core/Director.h"
#include "platform/scene/Sprite.h"

namespace ZENTOVALE {

namespace {

const char* const kNextKey = "EndSceneFirstScreen::secondScreenEvent";

// By GameData::getEndGameLevel.
const char* medalPicture(int endGameLevel) {
    // 2 gives gold and 1 silver; 0 and unexpected values fall to bronze, so there is a name to
    // load in each case.
    switch (endGameLevel) {
        case 2:
            return files::FINAL_GOLD_PNG;
        case 1:
            return files::FINAL_SILVER_PNG;
        default:
            return files::FINAL_BRONZE_PNG;
    }
}

}  // namespace

platform::Scene* EndSceneFirstScreen::scene() {
    platform::Scene* scene = platform::Scene::create();
    if (EndSceneFirstScreen* layer = create()) scene->addChild(layer);
    return scene;
}

EndSceneFirstScreen* EndSceneFirstScreen::create() {
    return platform::makeAutoreleased<EndSceneFirstScreen>();
}

bool EndSceneFirstScreen::init() {
    if (!Layer::init()) return false;
    Anchors::addTo(this);
    picture = KORVELAB3::SpriteUtil::loadSprite(medalPicture(GameData::getEndGameLevel()));
    if (picture) {
        picture->setPosition(platform::Director::getInstance()->getVisibleSize().width / 2, 240);
        addChild(picture, 1);
    }
    scheduleOnce([this](float) { secondScreenEvent(); }, SHOW_SECONDS, kNextKey);
    return true;
}

void EndSceneFirstScreen::secondScreenEvent() {
    SharedActions::endSceneSecondScreen();
}

}  // namespace ZENTOVALE

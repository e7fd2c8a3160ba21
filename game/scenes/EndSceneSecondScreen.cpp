#include "game/scenes/EndSceneSecondScreen.h"

#include <string>

#include "framework/physics/SpriteUtil.h"
#include "game/GameFiles.h"
#include "game/layout/Relayout.h"
#include "game/progress/GameData.h"
#include "game/scenes/SharedActions.h"
#include "platform/base/FileUtils.h"
#include "platform/core/Director.h"
#include "platform/render/SpriteFrameCache.h"
#include "platform/render/TextureCache.h"
#include "platform/scene/Sprite.h"

namespace ZENTOVALE {

namespace {

const char* const kNextKey = "EndSceneSecondScreen::aboutSceneEvent";

}  // namespace

platform::Scene* EndSceneSecondScreen::scene() {
    platform::Scene* scene = platform::Scene::create();
    if (EndSceneSecondScreen* layer = create()) scene->addChild(layer);
    return scene;
}

EndSceneSecondScreen* EndSceneSecondScreen::create() {
    return platform::makeAutoreleased<EndSceneSecondScreen>();
}

bool EndSceneSecondScreen::init() {
    if (!Layer::init()) return false;
    Anchors::addTo(this);
    // The gold ending has a picture of its own.
    const char* name =
        GameData::getEndGameLevel() == 2 ? files::FINAL_SCREEN_1_PNG : files::FINAL_SCREEN_2_PNG;
    picture = KORVELAB3::SpriteUtil::loadSprite(name);
    if (picture) {
        picture->setPosition(platform::Director::getInstance()->getVisibleSize().width / 2, 240);
        addChild(picture, 1);
    }
    scheduleOnce([this](float) { aboutSceneEvent(); }, SHOW_SECONDS, kNextKey);
    return true;
}

void EndSceneSecondScreen::aboutSceneEvent() {
    const std::string sheet = files::BACKGROUND_EARTH_SS_SHEET;
    // The sheet's base name gives two files, the picture with .png and the frame list with .plist.
    // Both go into the shared caches before aboutScene is called, so the frames can be found by
    // name while the credits are built.
    platform::TextureCache::getInstance().addImage(sheet + ".png");
    platform::SpriteFrameCache::getInstance().addSpriteFramesWithFile(
        platform::FileUtils::getInstance().fullPathForFilename(sheet + ".plist"));
    SharedActions::aboutScene();
}

}  // namespace ZENTOVALE

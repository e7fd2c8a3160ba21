#include "game/scenes/NextPackageScene.h"

#include <cstdio>

#include "framework/physics/GameMath.h"
#include "framework/physics/SpriteUtil.h"
#include "framework/services/DefaultMenuItem.h"
#include "framework/services/SoundManager.h"
#include "game/GameFiles.h"
#include "game/layout/Relayout.h"
#include "game/play/Battery.h"
#include "game/progress/GameData.h"
#include "game/progress/WorldData.h"
#include "game/progress/WorldDataManager.h"
#include "game/scenes/LoadingScene.h"
#include "game/scenes/ProgressBars.h"
#include "platform/core/Director.h"
#include "platform/scene/Label.h"
#include "platform/scene/Menu.h"
#include "platform/scene/ProgressBar.h"
#include "platform/scene/Sprite.h"

namespace ZENTOVALE {

using KORVELAB3::Music;
using KORVELAB3::SoundManager;

namespace {

// The index of the world with no successor to measure progress towards, so show() gives it a full
// bar.
constexpr int kLastWorld = 3;
// Only the denominator of the full batteries label; the count is not clamped to it.
constexpr int kMaxBatteries = 12;
constexpr int kProgressBarTag = 1;
const platform::Color3B kPointsColour(163, 210, 140);

}  // namespace

NextPackageScene* NextPackageScene::scene(WorldData* origin, WorldData* target) {
    NextPackageScene* scene = platform::makeAutoreleased<NextPackageScene>();
    if (!scene) return nullptr;
    scene->setOriginWorldData(origin);
    scene->setTargetWorldData(target);
    scene->show();
    return scene;
}

bool NextPackageScene::init() {
    if (!Scene::init()) return false;
    Anchors::addTo(this);
    originWorldData = nullptr;
    targetWorldData = nullptr;
    return true;
}

void NextPackageScene::show() {
    const int seconds = GameData::getTotalTime(originWorldData);
    const int origin = originWorldData ? originWorldData->getIndex() : 0;
    // The value for the last world. For the others a fraction is cut off, not rounded: 66.7 is
    // shown as 66.
    int percent = 100;
    if (origin != kLastWorld)
        percent = static_cast<int>(
            WorldDataManager::getManager()->getPercentageByWorld(origin, GameData::loadGame()));
    prepareView(GameData::getTotalWorldBatteryPoints(originWorldData), WorldDataManager::WORLD_BATTERY_POINTS,
                GameData::getNumBatteries(originWorldData, BatteryType::FULL), kMaxBatteries,
                static_cast<float>(percent), seconds);
}

void NextPackageScene::prepareView(int points, int maxPoints, int fullBatteries, int maxBatteries,
                                   float percent, int seconds) {
    platform::Director* director = platform::Director::getInstance();
    // The offset, cut to a whole number, shifts the x of everything laid over the background; the
    // background itself is centred in the window.
    const float s = static_cast<float>(static_cast<int>(KORVELAB3::GameMath::getScreenOffSet()));
    const platform::Size size = director->getWinSize();
    // With a content scale factor of 2 this gives 2 * 0.5 * 0.65 = 0.65.
    const float labelScale = director->getContentScaleFactor() * 0.5f * 0.65f;

    // The points earned so far against what the next world asks for.
    bool onwards = true;
    // The requirement is compared with the points of all worlds from the first up to the origin:
    // an origin at position 1 adds up worlds 0 and 1. Without a target the flag stays true and the
    // button leads to the flight.
    if (targetWorldData) {
        WorldDataManager* catalogue = WorldDataManager::getManager();
        const std::vector<WorldData*> worlds = catalogue->getWorlds();
        const int last = catalogue->getWorldIndex(originWorldData);
        int earned = 0;
        for (int i = 0; i <= last && i < static_cast<int>(worlds.size()); ++i)
            earned += GameData::getTotalWorldBatteryPoints(worlds[i]);
        // Reaching the requirement exactly is enough: with 40 asked for, 40 opens the next world
        // and 39 does not.
        onwards = earned >= targetWorldData->getBatteryPoints();
    }
    backgroundName = onwards ? files::WORLD_COMPLETE_BACKGROUND_PNG : files::WORLD_INCOMPLETE_BACKGROUND_PNG;
    if (onwards)
        SoundManager::playMusic(Music::MOVE_ON, true);
    else
        SoundManager::playMusic(Music::BUMMER_FANFARRE, false);

    // The handler keeps its own copy of the flag, because it runs long after this method has
    // returned, and so it does what the chosen picture promised.
    auto* confirm =
        KORVELAB3::DefaultMenuItem::create(files::POS_WORLD_CONFIRM_1_PNG, files::POS_WORLD_CONFIRM_2_PNG,
                                           [this, onwards](platform::Ref* sender) {
                                               if (onwards)
                                                   transitionPackageSceneEvent(sender);
                                               else
                                                   selectWorldEvent(sender);
                                           });
    confirm->setPosition(s + 555, 45);
    button = confirm;
    platform::Menu* menu = platform::Menu::create(confirm);
    menu->setPosition(0, 0);
    addChild(menu, 2);

    // A missing picture costs only the background, as the button is already in place. The lower
    // z-order keeps it beneath the button although it is added later.
    background = KORVELAB3::SpriteUtil::loadSprite(backgroundName);
    if (background) {
        background->setPosition(size.width / 2, size.height / 2);
        addChild(background, 1);
    }

    // Returns null without adding anything when the label can't be made, so a caller must check
    // before using the result further.
    auto label = [this, labelScale](const std::string& text, platform::Vec2 position) {
        platform::Label* label = platform::Label::createWithBMFont(files::YANONE_KAFFEESATZ_BOLD_2_FNT, text);
        if (!label) return label;
        label->setScale(labelScale);
        label->setPosition(position);
        addChild(label, 2);
        return label;
    };
    // Two ints of at most 11 characters, the slash and the terminator need 24, so 32 can't
    // overflow. The buffer can be filled again for the batteries because each label takes its text
    // as a string of its own.
    char text[32];
    std::snprintf(text, sizeof text, "%d/%d", points, maxPoints);
    pointsLabel = label(text, {s + 380, 260});
    if (pointsLabel) pointsLabel->setColor(kPointsColour);
    timeLabel = label(KORVELAB3::GameMath::formatSecondsInTime(static_cast<float>(seconds)), {s + 555, 164});
    std::snprintf(text, sizeof text, "%d/%d", fullBatteries, maxBatteries);
    batteriesLabel = label(text, {s + 380, 164});

    if (platform::Sprite* barBackground =
            KORVELAB3::SpriteUtil::loadSprite(files::NEXT_WORLD_PROGRESS_BAR_BACKGROUND_PNG)) {
        barBackground->setPosition(s + 535, 260);
        addChild(barBackground, 2);
        // The bar is a child of its background, so without that picture there is no bar and the
        // field stays null.
        progressBar = ProgressBars::addFillingBar(barBackground, files::NEXT_WORLD_PROGRESS_BAR_PNG,
                                                  static_cast<float>(percent), 3, kProgressBarTag);
    }
}

// The button is disabled before loading starts, so a second tap can't ask for another scene.
void NextPackageScene::selectWorldEvent(platform::Ref* /*sender*/) {
    if (button) button->setEnabled(false);
    LoadingScene::load(SceneIdentifier::SELECT_WORLD_SCENE);
}

void NextPackageScene::transitionPackageSceneEvent(platform::Ref* /*sender*/) {
    if (button) button->setEnabled(false);
    const int origin = originWorldData ? originWorldData->getIndex() : 0;
    // After the last world the flight goes back to the first.
    const int target = targetWorldData ? targetWorldData->getIndex() : 0;
    // From world 1 to world 2 this passes 1 and 2; after the last world, with no target, it passes
    // 3 and 0.
    LoadingScene::load(SceneIdentifier::TRANSITION_PACKAGE_SCENE, origin, target);
}

}  // namespace ZENTOVALE

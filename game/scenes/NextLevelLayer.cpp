#include "game/scenes/NextLevelLayer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "framework/physics/GameMath.h"
#include "framework/physics/SpriteUtil.h"
#include "framework/services/DefaultMenuItem.h"
#include "framework/services/SoundManager.h"
#include "game/GameFiles.h"
#include "game/bridge/PlatformBridge.h"
#include "game/layout/Relayout.h"
#include "game/levels/LevelManager.h"
#include "game/play/ScoreMechanism.h"
#include "game/progress/GameData.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/LoadingScene.h"
#include "game/scenes/SharedActions.h"
#include "platform/actions/Actions.h"
#include "platform/core/Director.h"

namespace ZENTOVALE {

using KORVELAB3::DefaultMenuItem;
using KORVELAB3::SpriteUtil;

namespace {

constexpr platform::Color4B kShade{0, 0, 50, 100};
constexpr float kFanTurnSeconds = 5.0f;
// The wall's vent: its centre in the wall picture (points from the top left), its centre from the
// screen's centre as the wall is drawn centred, and its radius with the rim.
constexpr float kVentInWallX = 940, kVentInWallY = 122;
constexpr float kVentX = 372, kVentY = 198;
constexpr float kVentRadius = 56;
constexpr float kVentMargin = 4;
// The panel's board, from the screen's centre: its right edge and its lower edge.
constexpr float kBoardRight = 280;
constexpr float kBoardBottom = -140;
// The vent of its own in the lower left, a little smaller so that it clears the board.
constexpr float kLowerVentScale = 0.85f;

// Layer order: the wall lowest, the panel on top, the chains and the share button between.
constexpr int kWallZ = 0;
constexpr int kChainsZ = 1;
constexpr int kShareZ = 2;
constexpr int kFanZ = 3;
constexpr int kDisplayZ = 4;
// On the panel.
constexpr int kBatteryZ = 0;
constexpr int kTimeZ = 1;
constexpr int kPanelButtonsZ = 2;

ScoreMechanism* score() {
    return GameScene::gameScene ? GameScene::gameScene->getScoreMechanism() : nullptr;
}

int levelNumber() {
    return GameScene::gameScene ? GameScene::gameScene->getCurrentLevelNumber() : 0;
}

// The level's time on whole seconds.
int wholeSeconds() {
    // The fraction is dropped, so 73.9 s counts as 73. Saving and sharing both use this value and
    // therefore agree.
    ScoreMechanism* clock = score();
    return clock ? static_cast<int>(clock->getTime()) : 0;
}

}  // namespace

NextLevelLayer* NextLevelLayer::create() {
    return platform::makeAutoreleased<NextLevelLayer>();
}

bool NextLevelLayer::init() {
    const platform::Size size = platform::Director::getInstance()->getVisibleSize();
    if (!initWithColor(kShade, size.width, size.height)) return false;
    setVisible(false);
    anchors = Anchors::addTo(this)->fill(this);
    return true;
}

// Any grade other than FULL and MIDDLE, NONE included, gets the lowest picture, so there is always
// a name to load.
const char* NextLevelLayer::batteryPicture(BatteryType grade) {
    switch (grade) {
        case BatteryType::FULL:
            return files::POS_LEVEL_BATTERY_3_PNG;
        case BatteryType::MIDDLE:
            return files::POS_LEVEL_BATTERY_2_PNG;
        default:
            return files::POS_LEVEL_BATTERY_1_PNG;
    }
}

// Both conditions are needed: the index tells a catalogue level from a map on its own, and the
// number is 0 when no game exists. Since it looks at the running game, the answer can change after
// a reset.
bool NextLevelLayer::catalogueLevel() {
    return LevelManager::getCurrentLevelIndex() >= 0 && levelNumber() > 0;
}

void NextLevelLayer::show() {
    if (shown) return;
    shown = true;
    platform::Director* director = platform::Director::getInstance();
    const platform::Size size = director->getVisibleSize();
    const float w = size.width, h = size.height;
    const float offset = std::trunc(KORVELAB3::GameMath::getScreenOffSet());
    const bool catalogue = catalogueLevel();

    showAd();
    KORVELAB3::SoundManager::playMusic(KORVELAB3::Music::FANFARRE, false);

    levelListButton =
        DefaultMenuItem::create(files::MENU_BUTTON_POS_LEVEL_1_PNG, files::MENU_BUTTON_POS_LEVEL_2_PNG,
                                [this](platform::Ref*) { mainMenuEvent(); });
    restartButton =
        DefaultMenuItem::create(files::RESTART_BUTTON_POS_LEVEL_1_PNG, files::RESTART_BUTTON_POS_LEVEL_2_PNG,
                                [this](platform::Ref*) { restartEvent(); });
    levelListButton->setPosition(250, 175);
    restartButton->setPosition(600, 175);
    std::vector<platform::MenuItem*> panelItems{levelListButton, restartButton};
    // A map on its own has no next level to go to.
    if (catalogue) {
        nextLevelButton =
            DefaultMenuItem::create(files::PLAY_BUTTON_POS_LEVEL_1_PNG, files::PLAY_BUTTON_POS_LEVEL_2_PNG,
                                    [this](platform::Ref*) { nextLevelEvent(); });
        nextLevelButton->setPosition(430, 90);
        panelItems.push_back(nextLevelButton);
    }
    shareButton = DefaultMenuItem::create(files::FACEBOOK_SHARE_BUTTON_PNG, files::FACEBOOK_SHARE_BUTTON_PNG,
                                          [this](platform::Ref*) { shareFacebookEvent(); });
    shareButton->setPosition(offset + 500, 136);
    shareButton->setVisible(false);

    wall = SpriteUtil::loadSprite(files::POS_LEVEL_WALL_PNG);
    if (wall) {
        wall->setPosition(w / 2, h / 2);
        addChild(wall, kWallZ);
    }
    display = SpriteUtil::loadSprite(files::POS_LEVEL_DISPLAY_PNG);
    // Without its picture the panel is an empty node, so that the buttons still work.
    if (!display) display = platform::Sprite::create();
    display->setAnchorPoint({0.5f, 0.5f});
    display->setPosition(w / 2, h / 2 + 600);
    addChild(display, kDisplayZ);
    chains = SpriteUtil::loadSprite(files::FACEBOOK_SHARE_CHAINS_PNG);
    if (chains) {
        chains->setAnchorPoint({0, 0});
        chains->setPosition(offset + 392, 115);
        chains->setVisible(false);
        addChild(chains, kChainsZ);
    }

    panelButtons = platform::Menu::createWithArray(panelItems);
    panelButtons->setPosition(0, 0);
    display->addChild(panelButtons, kPanelButtonsZ);
    shareMenu = platform::Menu::create(shareButton);
    shareMenu->setPosition(0, 0);
    addChild(shareMenu, kShareZ);

    // A copy of the wall's vent, for the screens where the wall's own cannot hold the fan.
    if (wall && wall->getTexture()) {
        vent = platform::Sprite::createWithTexture(
            wall->getTexture(), platform::Rect(kVentInWallX - kVentRadius, kVentInWallY - kVentRadius,
                                               2 * kVentRadius, 2 * kVentRadius));
        if (vent) addChild(vent, kFanZ);
    }
    fan = SpriteUtil::loadSprite(files::VENTILATOR_POS_LEVEL_PNG);
    if (fan) {
        fan->setAnchorPoint({0.5f, 0.5f});
        addChild(fan, kFanZ);
        fan->runAction(platform::RepeatForever::create(platform::RotateBy::create(kFanTurnSeconds, -360)));
    }
    for (platform::Node* placed : {static_cast<platform::Node*>(wall), static_cast<platform::Node*>(vent),
                                   static_cast<platform::Node*>(fan)}) {
        if (placed && anchors) anchors->keep(placed, Anchors::Edge::LEFT);
    }
    layout();

    ScoreMechanism* clock = score();
    batteryPictureName = batteryPicture(clock ? clock->getBatteryType() : BatteryType::NONE);
    battery = SpriteUtil::loadSprite(batteryPictureName);
    if (battery) {
        battery->setPosition(430, 328);
        display->addChild(battery, kBatteryZ);
    }
    timeLabel = platform::Label::createWithBMFont(files::YANONE_KAFFEESATZ_BOLD_1_FNT,
                                                  "Time-" + (clock ? clock->getTimeText() : std::string()));
    if (timeLabel) {
        timeLabel->setScale(director->getContentScaleFactor() * 0.5f * 0.9f);
        timeLabel->setAnchorPoint({0, 0});
        timeLabel->setPosition(390, 190);
        display->addChild(timeLabel, kTimeZ);
    }

    setVisible(true);
    saveGame();
    // The level pauses the game as complete as well, before or after this: a plain pause here
    // would make a finished level one that the back key could resume. The fanfare goes on.
    if (GameScene::gameScene) GameScene::gameScene->pause(GameStatus::STATUS_LEVEL_COMPLETE);

    display->runAction(
        platform::Sequence::create(AnchoredMoveTo::create(SLIDE_SECONDS, {w / 2, h / 2}),
                                   platform::CallFunc::create([this] { afterSlideDisplay(); })));
}

void NextLevelLayer::layout() {
    if (!shown) return;
    const platform::Size size = platform::Director::getInstance()->getVisibleSize();
    const platform::Vec2 centre(size.width / 2, size.height / 2);
    // The wall's vent pulled in just enough to show whole; the wall has room to spare all round.
    const platform::Vec2 upper(std::min(centre.x + kVentX, size.width - kVentRadius - kVentMargin),
                               std::min(centre.y + kVentY, size.height - kVentRadius - kVentMargin));
    const bool besideBoard = upper.x - kVentRadius >= centre.x + kBoardRight + kVentMargin;
    platform::Vec2 wallAt = centre, fanAt = upper;
    float fanScale = 1;
    if (besideBoard) {
        wallAt = centre + (upper - (centre + platform::Vec2(kVentX, kVentY)));
    } else {
        fanScale = kLowerVentScale;
        const float r = kVentRadius * fanScale;
        fanAt = platform::Vec2(kVentMargin + r, std::min(kVentMargin + r, centre.y + kBoardBottom - r));
        // The wall's own vent, empty now, goes just past the right edge.
        wallAt.x = std::max(centre.x, size.width + kVentRadius - kVentX);
    }
    if (wall) wall->setPosition(wallAt);
    if (vent) {
        vent->setVisible(!besideBoard);
        vent->setPosition(fanAt);
        vent->setScale(fanScale);
    }
    if (fan) {
        fan->setPosition(fanAt);
        fan->setScale(fanScale);
    }
}

void NextLevelLayer::afterSlideDisplay() {
    const float offset = std::trunc(KORVELAB3::GameMath::getScreenOffSet());
    if (chains) {
        chains->setVisible(true);
        chains->runAction(AnchoredMoveTo::create(CHAINS_SECONDS, {offset + 392, 15}));
    }
    if (shareButton) {
        shareButton->setVisible(true);
        // In its menu, which the anchors have moved since it was built.
        shareButton->runAction(
            platform::MoveTo::create(CHAINS_SECONDS, Relayout::inParent(shareMenu, {offset + 500, 36})));
    }
}

void NextLevelLayer::saveGame() {
    // Only catalogue levels have a place in the save file.
    if (!catalogueLevel()) return;
    ScoreMechanism* clock = score();
    SaveData result(levelNumber());
    result.setTime(wholeSeconds());
    result.setBattery(static_cast<int>(clock ? clock->getBatteryType() : BatteryType::NONE));
    GameData::saveGame(&result);
}

// Returns true to the first caller only. Nothing here sets leaving back, so a caller that gets
// true must really leave the screen.
bool NextLevelLayer::take() {
    if (leaving) return false;
    leaving = true;
    if (panelButtons) panelButtons->setEnabled(false);
    if (shareMenu) shareMenu->setEnabled(false);
    return true;
}

void NextLevelLayer::mainMenuEvent() {
    if (!take()) return;
    // Everything is read before resetGameScene, since catalogueLevel and levelNumber both ask the
    // running game. After level 4 the list opens with 4, which counted from 0 is level 5, whereas
    // the pause menu passes its own level's position.
    const bool catalogue = catalogueLevel();
    GameScene* game = GameScene::gameScene;
    const int number = levelNumber();
    const int package = game ? game->getCurrentPackageNumber() : 0;
    GameScene::resetGameScene();
    if (!catalogue) {
        LoadingScene::load(SceneIdentifier::SELECT_WORLD_SCENE);
        return;
    }
    // The level number is the next level's position.
    LoadingScene::load(SceneIdentifier::SELECT_LEVEL_SCENE, number, package);
}

void NextLevelLayer::restartEvent() {
    if (!take()) return;
    SharedActions::restartGame();
}

void NextLevelLayer::nextLevelEvent() {
    // The catalogue test comes first: were take() called before it, a refused press would leave
    // every button on the screen switched off.
    if (!catalogueLevel() || !take()) return;
    // The level manager is reached through the game, so nextLevel has to be called before the
    // reset.
    if (GameScene* game = GameScene::gameScene) {
        if (LevelManager* levels = game->getLevelManager()) levels->nextLevel();
    }
    GameScene::resetGameScene();
}

void NextLevelLayer::shareFacebookEvent() {
    // Sharing stays on this screen: it may be used any number of times.
    if (leaving) return;
    if (showFacebookShareDialog(wholeSeconds(), levelNumber()) == ShareResult::COPIED) showCopiedNotice();
}

void NextLevelLayer::showCopiedNotice() {
    if (!copiedNotice) {
        copiedNotice = platform::Label::createWithBMFont(files::YANONE_KAFFEESATZ_BOLD_1_FNT, "Copied");
        if (!copiedNotice) return;
        copiedNotice->setScale(platform::Director::getInstance()->getContentScaleFactor() * 0.5f * 0.9f);
        copiedNotice->setAnchorPoint({0.5f, 0.5f});
        // Between the chains, just above the share button.
        copiedNotice->setPosition(std::trunc(KORVELAB3::GameMath::getScreenOffSet()) + 500, 80);
        addChild(copiedNotice, kShareZ);
    }
    copiedNotice->stopAllActions();
    copiedNotice->setOpacity(255);
    copiedNotice->setVisible(true);
    copiedNotice->runAction(platform::Sequence::create(platform::DelayTime::create(COPIED_SECONDS),
                                                       platform::FadeOut::create(COPIED_FADE_SECONDS)));
}

}  // namespace ZENTOVALE

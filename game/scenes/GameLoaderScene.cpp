#include "game/scenes/GameLoaderScene.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "framework/physics/GameMath.h"
#include "framework/physics/SpriteUtil.h"
#include "framework/services/DefaultMenuItem.h"
#include "framework/services/ResourceManager.h"
#include "game/GameFiles.h"
#include "game/layout/Relayout.h"
#include "game/progress/GameData.h"
#include "game/progress/WorldDataManager.h"
#include "game/scenes/BackEventLayer.h"
#include "game/scenes/LoadingScene.h"
#include "game/scenes/ProgressBars.h"
#include "game/scenes/SharedActions.h"
#include "platform/actions/Actions.h"
#include "platform/base/Log.h"
#include "platform/core/Director.h"
#include "platform/scene/Label.h"
#include "platform/scene/Menu.h"
#include "platform/scene/ProgressBar.h"
#include "platform/scene/Sprite.h"

namespace ZENTOVALE {

using KORVELAB3::DefaultMenuItem;
using KORVELAB3::Effect;
using KORVELAB3::ResourceManager;
using KORVELAB3::SpriteUtil;

namespace {

const char* const kLoadKey = "GameLoaderScene::loadGameScene";
constexpr float kLoadDelay = 0.1f;
constexpr float kLoadingFadeSeconds = 0.15f;
constexpr float kButtonsFadeSeconds = 0.4f;
// Play greyed out when the level has no map.
constexpr uint8_t kMissingPlayOpacity = 90;

constexpr int kBackgroundZ = 0;
constexpr int kTextZ = 1;
constexpr int kGroupZ = 2;
constexpr int kBackKeyZ = 4;

// A label's factor on top of half the content scale: the fonts are drawn for twice the design size.
float labelScale(float factor) {
    // At a content scale of 2 the first two factors cancel out and a label with factor 1.1 is
    // scaled by 1.1; at a content scale of 1 it gets 0.55.
    return platform::Director::getInstance()->getContentScaleFactor() * 0.5f * factor;
}

platform::Label* makeLabel(const char* font, const std::string& text, float factor) {
    platform::Label* label = platform::Label::createWithBMFont(font, text);
    if (label) label->setScale(labelScale(factor));
    return label;
}

}  // namespace

GameLoaderScene* GameLoaderScene::scene(int levelIndex) {
    GameLoaderScene* scene = platform::makeAutoreleased<GameLoaderScene>();
    if (!scene) return nullptr;
    // The index must be set before initComponents, which derives the title, the world and the
    // times from it; with the default 0 the screen would describe the first level.
    scene->levelIndex = levelIndex;
    scene->initComponents();
    return scene;
}

int GameLoaderScene::getWorld() const {
    // Indexes 0 to LEVELS_PER_WORLD - 1 give world 0 and the next group world 1. Dividing as
    // double and then rounding down keeps a negative index below world 0, where whole-number
    // division would cut a small one to 0.
    return static_cast<int>(std::floor(levelIndex / static_cast<double>(WorldDataManager::LEVELS_PER_WORLD)));
}

platform::Label* GameLoaderScene::getBatteryTime(BatteryType grade) const {
    // Grades are stored from slot 0, one below their number. The range test turns a grade without
    // a slot into null instead of a read outside the array.
    const int slot = static_cast<int>(grade) - 1;
    return slot >= 0 && slot < 3 ? batteryTimes[slot] : nullptr;
}

void GameLoaderScene::initComponents() {
    const platform::Size size = platform::Director::getInstance()->getVisibleSize();
    const float w = size.width, h = size.height;
    const float offset = KORVELAB3::GameMath::getScreenOffSet();
    Anchors::addTo(this);

    const LevelInfoRetriever info(levelIndex);
    const int world = getWorld();

    char text[64];
    std::snprintf(text, sizeof text, "Level %i-%i", world + 1, levelIndex + 1);
    title = makeLabel(files::OBELIXPROB_CYR_FNT, text, 1.1f);
    if (title) {
        title->setAnchorPoint({0.5f, 0.5f});
        title->setPosition(w / 2, 425);
        addChild(title, kTextZ);
    }

    createBatteryTime(BatteryType::FULL, {offset + 145, 255}, info.getFullBatteryTime());
    createBatteryTime(BatteryType::MIDDLE, {offset + 320, 255}, info.getMiddleBatteryTime());
    // The low battery is anything slower than the middle limit.
    createBatteryTime(BatteryType::LOW, {offset + 505, 255}, info.getMiddleBatteryTime());

    if (platform::Sprite* background = SpriteUtil::loadSprite(files::GAME_LOADER_SCREEN_PNG)) {
        background->setAnchorPoint({0.5f, 0.5f});
        background->setPosition(w / 2, h / 2);
        addChild(background, kBackgroundZ);
    }

    showBestTime(&info);
    mapMissing = !info.hasMap();
    if (mapMissing) reportMissingMap(info.getMapFile());

    loadingGroup = platform::Node::create();
    loadingGroup->setCascadeOpacityEnabled(true);
    addChild(loadingGroup, kGroupZ);
    if (platform::Sprite* barBackground =
            SpriteUtil::loadSprite(files::GAME_LOADER_PROGRESS_BAR_BACKGROUND_PNG)) {
        barBackground->setPosition(w / 2, 130);
        barBackground->setCascadeOpacityEnabled(true);
        loadingGroup->addChild(barBackground);
        progressBar = ProgressBars::addFillingBar(barBackground, files::GAME_LOADER_PROGRESS_BAR_PNG, 0);
    }
    if (platform::Sprite* loading = SpriteUtil::loadSprite(files::GAME_LOADER_LABEL_LOADING_PNG)) {
        loading->setPosition(w / 2, 70);
        loadingGroup->addChild(loading);
    }

    buttonGroup = platform::Node::create();
    buttonGroup->setCascadeOpacityEnabled(true);
    buttonGroup->setOpacity(0);
    addChild(buttonGroup, kGroupZ);
    playLabel = SpriteUtil::loadSprite(files::GAME_LOADER_LABEL_PLAY_PNG);
    if (playLabel) {
        playLabel->setPosition(w / 2 + 130, 90);
        buttonGroup->addChild(playLabel);
    }
    DefaultMenuItem* play = DefaultMenuItem::create(
        files::GAME_LOADER_PLAY_1_PNG, files::GAME_LOADER_PLAY_2_PNG, [this](platform::Ref*) { playEvent(); },
        Effect::FXElevator);
    play->setPosition(w / 2 + 250, 90);
    play->setEnabled(false);
    playButton = play;
    if (platform::Sprite* backLabel = SpriteUtil::loadSprite(files::GAME_LOADER_LABEL_BACK_PNG)) {
        backLabel->setPosition(w / 2 - 130, 90);
        buttonGroup->addChild(backLabel);
    }
    DefaultMenuItem* back = DefaultMenuItem::create(
        files::GAME_LOADER_BACK_1_PNG, files::GAME_LOADER_BACK_2_PNG, [this](platform::Ref*) { backEvent(); },
        Effect::FXTocLASERlow);
    back->setPosition(w / 2 - 250, 90);
    back->setEnabled(false);
    backButton = back;
    platform::Menu* menu = platform::Menu::create(play, back);
    menu->setPosition(0, 0);
    buttonGroup->addChild(menu);

    BackEventLayer* backKey = BackEventLayer::create();
    if (backKey) {
        backKey->setBackEvent(this, &GameLoaderScene::backEvent);
        addChild(backKey, kBackKeyZ);
    }
}

void GameLoaderScene::createBatteryTime(BatteryType grade, platform::Vec2 position, int seconds) {
    char text[32];
    // For 90 seconds LOW reads "+90s" and the other grades "90s"; that is how the middle limit,
    // passed for two grades, gives two different captions.
    std::snprintf(text, sizeof text, grade == BatteryType::LOW ? "+%ds" : "%ds", seconds);
    platform::Label* label = makeLabel(files::YANONE_KAFFEESATZ_BOLD_2_FNT, text, 0.8f);
    if (!label) return;
    label->setAnchorPoint({0, 0});
    label->setPosition(position);
    addChild(label, kTextZ);
    const int slot = static_cast<int>(grade) - 1;
    // The scene owns the label as its child; the slot is just a plain pointer for getBatteryTime
    // and stays null if no label could be made.
    if (slot >= 0 && slot < 3) batteryTimes[slot] = label;
}

void GameLoaderScene::showBestTime(const LevelInfoRetriever* retriever) {
    // A best time of 0 means that there is none yet, and a null retriever is treated alike: both
    // show "--:--" instead of a time of zero.
    const int best = retriever ? retriever->getBestTime() : 0;
    const std::string time =
        best != 0 ? KORVELAB3::GameMath::formatSecondsInTime(static_cast<float>(best)) : "--:--";
    bestTime = makeLabel(files::YANONE_KAFFEESATZ_BOLD_2_FNT, "Best Time - " + time, 0.7f);
    if (!bestTime) return;
    bestTime->setAnchorPoint({0, 0});
    bestTime->setPosition(KORVELAB3::GameMath::getScreenOffSet() + 225, 188);
    addChild(bestTime, kTextZ);
}

// Play would open a level that cannot end: the screen says so, and only back is offered.
void GameLoaderScene::reportMissingMap(const std::string& mapFile) {
    const std::string number = std::to_string(levelIndex + 1);
    if (mapFile.empty())
        platform::log::warning(files::LEVELS_XML, "level " + number + " has no map: it cannot be played");
    else
        platform::log::warning(mapFile, "the map of level " + number + " does not load: it cannot be played");
    if (bestTime) bestTime->setString("This level is missing");
}

void GameLoaderScene::onEnterTransitionDidFinish() {
    Scene::onEnterTransitionDidFinish();
    // Once loading has begun, a transition that finishes again must not schedule another load.
    if (loadStarted) return;
    scheduleOnce([this](float) { loadGameScene(); }, kLoadDelay, kLoadKey);
}

void GameLoaderScene::loadGameScene() {
    if (loadStarted) return;
    loadStarted = true;
    ResourceManager* resources = ResourceManager::getManager();
    // Both listeners are set before the package is requested, so that no report can come too early
    // for them, even if loading ends at once.
    resources->setPerResourceLoadedListener(this, &GameLoaderScene::refreshProgressBar);
    resources->setResourceLoadListener(this, &GameLoaderScene::showButtons);
    resources->loadResourcePackage(WorldDataManager::getWorldName(static_cast<WorldEnum>(getWorld()), false) +
                                   files::WORLD_RESOURCES_PACKAGE_SUFFIX);
}

void GameLoaderScene::refreshProgressBar(platform::Ref* /*sender*/) {
    if (progressBar) progressBar->setPercentage(ProgressBars::resourcePercent());
}

void GameLoaderScene::showButtons(platform::Ref* /*sender*/) {
    // Once, for this screen's own request: the listener stays registered after the screen is gone.
    if (!loadStarted || buttonsShown || !isRunning()) return;
    buttonsShown = true;
    loadingGroup->runAction(platform::FadeOut::create(kLoadingFadeSeconds));
    if (progressBar) progressBar->runAction(platform::FadeOut::create(kLoadingFadeSeconds));
    buttonGroup->runAction(platform::FadeIn::create(kButtonsFadeSeconds));
    playButton->setEnabled(!mapMissing);
    if (mapMissing) {
        playButton->setOpacity(kMissingPlayOpacity);
        if (playLabel) playLabel->setOpacity(kMissingPlayOpacity);
    }
    backButton->setEnabled(true);
}

void GameLoaderScene::playEvent() {
    // A disabled button means that the package is still loading or that the screen is already
    // being left; in both cases the call does nothing.
    if (!playButton->isEnabled()) return;
    // One game scene per screen, and no way back while it fades in.
    playButton->setEnabled(false);
    backButton->setEnabled(false);
    SharedActions::gameScene(levelIndex);
}

void GameLoaderScene::backEvent() {
    if (!backButton->isEnabled()) return;
    // Both go off before the change begins, so neither a second back key nor a late tap on play
    // can ask for another scene during the transition.
    playButton->setEnabled(false);
    backButton->setEnabled(false);
    LoadingScene::load(SceneIdentifier::SELECT_LEVEL_SCENE, levelIndex, getWorld());
}

}  // namespace ZENTOVALE

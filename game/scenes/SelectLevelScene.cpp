#include "game/scenes/SelectLevelScene.h"

#include <cstdio>
#include <string>

#include "framework/physics/GameMath.h"
#include "framework/physics/SpriteUtil.h"
#include "framework/services/DefaultMenuItem.h"
#include "game/GameFiles.h"
#include "game/levels/LevelData.h"
#include "game/play/Battery.h"
#include "game/progress/GameData.h"
#include "game/progress/WorldData.h"
#include "game/progress/WorldDataManager.h"
#include "game/scenes/BackEventLayer.h"
#include "game/scenes/Background.h"
#include "game/scenes/LoadingScene.h"
#include "game/scenes/SharedActions.h"
#include "game/scenes/SlideLayer.h"
#include "game/tutorial/TutorialDialog.h"
#include "game/tutorial/TutorialManager.h"
#include "platform/core/Director.h"
#include "platform/scene/Label.h"
#include "platform/scene/Layer.h"
#include "platform/scene/Menu.h"
#include "platform/scene/ProgressBar.h"
#include "platform/scene/Slider.h"
#include "platform/scene/Sprite.h"

namespace ZENTOVALE {

using KORVELAB3::DefaultMenuItem;
using KORVELAB3::Effect;
using KORVELAB3::SpriteUtil;

namespace {

// An order counts only among siblings: the background and the level menu belong to the sliding
// layer, while the header, the back key and the dialog belong to the scene.
constexpr int kBackgroundZ = 0;
constexpr int kLevelMenuZ = 2;
constexpr int kHeaderZ = 1;
constexpr int kBackKeyZ = 3;
constexpr int kDialogZ = 2;
// Inside the header layer.
constexpr int kReturnMenuZ = 2;
constexpr int kSliderZ = 3;
constexpr int kDisplayZ = 3;
constexpr int kDisplayTextZ = 4;
// Inside a level button.
constexpr int kLevelNumberZ = 3;

// Has no next world to unlock, and is also the last row of the button heights.
constexpr int kLastWorld = 3;
// The slider's track reaches past where the thumb may go.
constexpr float kSliderMinimum = -45, kSliderMaximum = 145;
// The thumb's range doubles as the percentage that controlSlideEvent() turns into a scroll
// distance.
constexpr float kSliderLowest = 0, kSliderHighest = 100;
// The buttons drift a little against the background as the slider moves it.
constexpr float kButtonParallax = 0.1f;

// The twelfth button lands at x = 101 + 11 * 127 = 1498.
constexpr float kFirstButtonX = 101, kButtonSpacingX = 127;
// One row for each world index and one height for each button, from left to right.
constexpr float kButtonY[4][SelectLevelScene::LEVEL_BUTTONS] = {
    {165, 267, 186, 286, 350, 276, 204, 309, 248, 218, 321, 244},
    {294, 208, 213, 256, 178, 166, 237, 291, 222, 244, 186, 260},
    {234, 300, 240, 165, 190, 196, 278, 212, 190, 268, 225, 304},
    {272, 284, 318, 231, 254, 196, 270, 326, 219, 276, 214, 298},
};

float visibleWidth() {
    return platform::Director::getInstance()->getVisibleSize().width;
}

// The fonts are drawn for twice the design size.
platform::Label* makeLabel(const char* font, const std::string& text, float factor) {
    platform::Label* label = platform::Label::createWithBMFont(font, text);
    if (label) label->setScale(platform::Director::getInstance()->getContentScaleFactor() * factor);
    return label;
}

// Returns null and adds nothing when the picture is missing, so callers that hang children on the
// result must check it.
platform::Sprite* addPicture(platform::Node* parent, const char* name, platform::Vec2 position, int z) {
    platform::Sprite* sprite = SpriteUtil::loadSprite(name);
    if (!sprite) return nullptr;
    sprite->setPosition(position);
    parent->addChild(sprite, z);
    return sprite;
}

}  // namespace

SelectLevelScene* SelectLevelScene::scene() {
    return platform::makeAutoreleased<SelectLevelScene>();
}

// An index out of range falls back to the first row or column instead of reading past the table.
// World 1 with k = 2 gives x = 101 + 2 * 127 = 355 and y = 213.
platform::Vec2 SelectLevelScene::levelButtonPosition(int world, int k) {
    const int row = world >= 0 && world <= kLastWorld ? world : 0;
    const int column = k >= 0 && k < LEVEL_BUTTONS ? k : 0;
    return {kFirstButtonX + kButtonSpacingX * static_cast<float>(column), kButtonY[row][column]};
}

bool SelectLevelScene::init() {
    if (!Scene::init()) return false;
    headerLayer = platform::Layer::create();
    slideLayer = SlideLayer::create();
    createReturnButton(headerLayer);
    addChild(slideLayer);
    addChild(headerLayer, kHeaderZ, HEADER_TAG);

    if (BackEventLayer* backKey = BackEventLayer::create()) {
        backKey->setBackEvent(this, &SelectLevelScene::returnButtonEvent);
        addChild(backKey, kBackKeyZ);
    }

    slider = platform::Slider::createWithSprites(
        SpriteUtil::loadSprite(files::SCROLL_BACKGROUND_SELECT_LEVEL_PNG),
        SpriteUtil::loadSprite(files::SCROLL_BACKGROUND_SELECT_LEVEL_PNG),
        SpriteUtil::loadSprite(files::SCROLL_KNOT_SELECT_LEVEL_PNG),
        SpriteUtil::loadSprite(files::SCROLL_KNOT_SELECTED_SELECT_LEVEL_PNG));
    if (slider) {
        slider->setMinimumValue(kSliderMinimum);
        slider->setMaximumValue(kSliderMaximum);
        slider->setMinimumAllowedValue(kSliderLowest);
        slider->setMaximumAllowedValue(kSliderHighest);
        slider->setValue(kSliderLowest);
        slider->setTag(SLIDER_TAG);
        slider->setValueChangedCallback(
            [this](platform::Slider* sender, float value) { controlSlideEvent(sender, value); });
        slideLayer->setControlSlider(slider);
        headerLayer->addChild(slider, kSliderZ);
    }
    layout();
    return true;
}

void SelectLevelScene::layout() {
    const float w = visibleWidth();
    slideLayer->setLimitWidth(BACKGROUND_WIDTH - w);
    if (slider) {
        slider->setPosition(w / 2, 30);
        controlSlideEvent(slider, slider->getValue());
    }
    if (worldNameLabel) worldNameLabel->setPosition(w / 2, 440);
    if (timeDisplay) timeDisplay->setPosition(w - 70, 30);
    if (timeLabel) timeLabel->setPosition(w - 55, 31);
    if (lock) lock->setPosition(w - 130, 440);
    if (progressDisplay) progressDisplay->setPosition(w - 60, 440);
}

// leave() may have removed the listener already; this covers an exit that did not go through it.
void SelectLevelScene::onExit() {
    // The sliding layer listens at a fixed priority, beyond the scene's life on stage.
    if (slideLayer) slideLayer->removeFromTouchDelegate();
    Scene::onExit();
}

void SelectLevelScene::createReturnButton(platform::Layer* layer) {
    returnButton = DefaultMenuItem::create(
        files::SELECT_LEVEL_BACK_BUTTON_PNG, files::SELECT_LEVEL_BACK_BUTTON_PNG,
        [this](platform::Ref*) { returnButtonEvent(); }, Effect::FXTocLASERlow);
    returnButton->setPosition(40, 40);
    platform::Menu* menu = platform::Menu::create(returnButton);
    menu->setPosition(0, 0);
    layer->addChild(menu, kReturnMenuZ);
}

// Works once: a null world, or a call after the menu exists, is ignored, so a scene can't be
// switched to another world.
void SelectLevelScene::createSelectLevelButtons(WorldData* world) {
    if (!world || levelMenu) return;
    // Stored before anything is built, because the header, the button positions and the tutorial
    // check all read it.
    worldIndex = world->getIndex();
    const std::vector<SaveData*> saves = GameData::loadGame();

    createBackground(slideLayer, world);
    createHeader(world, saves);

    levelMenu = platform::Menu::create();
    levelMenu->setPosition(0, 0);
    // The buttons are added in the order of k, which getLevelButton() relies on to find them by
    // child position.
    for (int k = 0; k < LEVEL_BUTTONS; ++k)
        if (platform::MenuItem* button =
                createLevelButton(levelButtonPosition(worldIndex, k), k, world, saves))
            levelMenu->addChild(button);
    slideLayer->addChild(levelMenu, kLevelMenuZ);
}

void SelectLevelScene::createBackground(platform::Layer* layer, WorldData* world) {
    if (platform::Layer* background =
            Background::getSelectLevelBackground(static_cast<WorldEnum>(world->getIndex())))
        layer->addChild(background, kBackgroundZ);
}

void SelectLevelScene::createHeader(WorldData* world, const std::vector<SaveData*>& saves) {
    // The catalogue keeps the small form; the player reads the capitalised one.
    std::string name = WorldDataManager::getWorldName(static_cast<WorldEnum>(worldIndex), true);
    if (name.empty()) name = world->getName();
    worldNameLabel = makeLabel(files::OBELIXPROB_CYR_2_FNT, name, 0.5f);
    if (worldNameLabel) headerLayer->addChild(worldNameLabel, kDisplayZ);

    timeDisplay = addPicture(headerLayer, files::TOTAL_WORLD_TIME_DISPLAY_PNG, {}, kDisplayZ);
    timeLabel = makeLabel(
        files::YANONE_KAFFEESATZ_BOLD_1_FNT,
        KORVELAB3::GameMath::formatSecondsInTime(static_cast<float>(GameData::getTotalTime(world))), 0.4f);
    if (timeLabel) headerLayer->addChild(timeLabel, kDisplayTextZ);

    addPicture(headerLayer, files::TOTAL_WORLD_STAR_DISPLAY_PNG, {70, 440}, kDisplayZ);
    char points[32];
    std::snprintf(points, sizeof points, "%d/%d", GameData::getTotalWorldBatteryPoints(world),
                  WorldDataManager::WORLD_BATTERY_POINTS);
    pointsLabel = makeLabel(files::YANONE_KAFFEESATZ_BOLD_1_FNT, points, 0.4f);
    if (pointsLabel) {
        pointsLabel->setPosition(80, 440);
        headerLayer->addChild(pointsLabel, kDisplayTextZ);
    }

    // Nothing to open after the last world (nor after the last one a short catalogue has).
    WorldDataManager* catalogue = WorldDataManager::getManager();
    if (worldIndex == kLastWorld || !catalogue->getWorldByIndex(worldIndex + 1)) return layout();
    lock = addPicture(headerLayer, files::LOCK_PNG, {}, kDisplayZ);
    platform::Sprite* barBackground =
        addPicture(headerLayer, files::SELECT_LEVEL_PROGRESS_BAR_BACKGROUND_PNG, {}, kDisplayZ);
    progressDisplay = barBackground;
    layout();
    if (!barBackground) return;
    progressBar = platform::ProgressBar::create(SpriteUtil::loadSprite(files::SELECT_LEVEL_PROGRESS_BAR_PNG));
    if (!progressBar) return;
    progressBar->setAnchorPoint({0, 0});
    progressBar->setPosition(0, 0);
    progressBar->setBarChangeRate({1, 0});
    progressBar->setMidpoint({0, 0.1f});
    progressBar->setPercentage(
        static_cast<float>(static_cast<int>(catalogue->getPercentageByWorld(worldIndex, saves))));
    barBackground->addChild(progressBar, kDisplayTextZ, PROGRESS_BAR_TAG);
}

platform::MenuItem* SelectLevelScene::createLevelButton(platform::Vec2 position, int k, WorldData* world,
                                                        const std::vector<SaveData*>& saves) {
    const std::vector<LevelData*> levels = world->getLevels();
    // A short (or empty) world shows its missing levels locked.
    if (k >= static_cast<int>(levels.size()) || !levels.front()) return createButtonLockedLevel(position);
    // Wide enough for any id a catalogue holds; only positions up to the results saved are opened.
    const long long i = static_cast<long long>(levels.front()->getId()) - 1 + k;
    const long long n = static_cast<long long>(saves.size());
    if (i < 0 || i > n) return createButtonLockedLevel(position);
    const int level = static_cast<int>(i + 1);
    if (i == n) return createButtonSelectLevel(position, level, static_cast<int>(BatteryType::NONE));
    return createButtonSelectLevel(position, level, saves[static_cast<size_t>(i)]->getBattery());
}

platform::MenuItem* SelectLevelScene::createButtonSelectLevel(platform::Vec2 position, int level,
                                                              int battery) {
    platform::MenuItem::Callback callback;
    // Only the very first level of the game asks about the tutorial; the others start directly.
    if (level == 1 && worldIndex == 0)
        callback = [this](platform::Ref* sender) { tutorialDialogBeforeStartLevelEvent(sender); };
    else
        callback = [this](platform::Ref* sender) { startLevelEvent(sender); };
    DefaultMenuItem* button =
        DefaultMenuItem::create(files::LEVEL_OPEN_PNG, files::LEVEL_OPEN_PNG, std::move(callback));
    if (!button) return nullptr;
    button->setPosition(position);
    // The tag carries the level counted from 0, which startLevelEvent() passes on: the button
    // showing 15 has tag 14.
    button->setTag(level - 1);

    if (platform::Label* number = makeLabel(files::OBELIXPROB_CYR_FNT, std::to_string(level), 0.5f)) {
        number->setPosition(50, 50);
        button->addChild(number, kLevelNumberZ);
    }
    // Stays null for an open level without a result, which then gets no star. A full battery adds
    // a flag to its three stars, and a grade not listed below counts as one star.
    const char* star = nullptr;
    switch (static_cast<BatteryType>(battery)) {
        case BatteryType::NONE:
            break;
        case BatteryType::FULL:
            star = files::LEVEL_STAR_3_PNG;
            addPicture(button, files::CONQUER_FLAG_PNG, {68, 115}, 0);
            break;
        case BatteryType::MIDDLE:
            star = files::LEVEL_STAR_2_PNG;
            break;
        default:
            star = files::LEVEL_STAR_1_PNG;
            break;
    }
    if (star) addPicture(button, star, {50, -20}, 0);
    return button;
}

// No handler is given, so tapping a locked level starts nothing.
platform::MenuItem* SelectLevelScene::createButtonLockedLevel(platform::Vec2 position) {
    DefaultMenuItem* button =
        DefaultMenuItem::create(files::LEVEL_LOCKED_PNG, files::LEVEL_LOCKED_PNG, Effect::NONE);
    if (button) button->setPosition(position);
    return button;
}

// k is the place in the menu, not the level number. Null before the buttons are built or when k is
// out of range.
platform::MenuItem* SelectLevelScene::getLevelButton(int k) const {
    if (!levelMenu || k < 0 || k >= static_cast<int>(levelMenu->getChildrenCount())) return nullptr;
    return dynamic_cast<platform::MenuItem*>(levelMenu->getChildren()[static_cast<size_t>(k)]);
}

// Takes a level number of the whole game and scrolls to its place in this world. It must not
// belong to an earlier world, as a negative v would ask for a position to the right of the start.
void SelectLevelScene::setLevelVisible(int level) {
    const int v = level - worldIndex * LEVEL_BUTTONS;
    // Every level after the first goes one step further. In world 1, level 14 gives v = 2 and s =
    // 3, so the list moves by 3/12 of the limit; v = 11 gives s = 12, the far end.
    const int s = v > 0 ? v + 1 : v;
    const float limit = slideLayer->getLimitWidth();
    // The last screens land on the end itself, whatever the rounding of limit / 12 * 12.
    const float x = s >= LEVEL_BUTTONS ? -limit : -(limit / LEVEL_BUTTONS * static_cast<float>(s));
    slideLayer->setSlidePositionX(x);
}

void SelectLevelScene::controlSlideEvent(platform::Slider* /*slider*/, float value) {
    const float limit = slideLayer->getLimitWidth();
    // The top value takes the limit itself, so rounding can't leave the list short of its end.
    const float d = value >= kSliderHighest ? limit : limit / 100 * value;
    slideLayer->setPositionX(-d);
    // With a limit of 800 and a value of 50, the layer goes to -400 and the menu to +40 inside it,
    // so the buttons travel 360 while the background travels 400. The menu is null until a world
    // has been set.
    if (levelMenu) levelMenu->setPositionX(d * kButtonParallax);
}

// A drag that scrolls the list can end on a button, so a touch that moved the layer must not start
// a level.
void SelectLevelScene::startLevelEvent(platform::Ref* sender) {
    if (slideLayer->isMoved() || leaving) return;
    auto* button = dynamic_cast<platform::Node*>(sender);
    if (button) openGameLoaderScene(button->getTag());
}

// The sender is not needed, as this handler is given only to the first level. The dialog is made
// on first use and kept for the next time; if it can't be made, the list keeps its touches.
void SelectLevelScene::tutorialDialogBeforeStartLevelEvent(platform::Ref* /*sender*/) {
    if (slideLayer->isMoved() || leaving) return;
    if (!tutorialDialog) {
        tutorialDialog = TutorialDialog::create();
        if (!tutorialDialog) return;
        tutorialDialog->prepareButtons([this](platform::Ref*) { tutorialYesEvent(); },
                                       [this](platform::Ref*) { tutorialNoEvent(); });
        // Closing through this handler, and not in the dialog alone, is what gives the list its
        // touches back.
        tutorialDialog->setBackHandler([this] { closeTutorialDialog(); });
        addChild(tutorialDialog, kDialogZ);
    }
    tutorialDialog->show();
    // The sliding layer hears touches before anything on screen: the list must not scroll
    // under the question.
    slideLayer->setTouchEnabled(false);
}

// While the scene is being left the layer stays without touches, since leave() has just taken it
// out of the touch handling.
void SelectLevelScene::closeTutorialDialog() {
    if (tutorialDialog) tutorialDialog->close();
    if (!leaving) slideLayer->setTouchEnabled(true);
}

void SelectLevelScene::tutorialYesEvent() {
    if (leaving) return;
    // Asked before the first level, the tutorial leads on to it.
    TutorialManager::tutorialNextScene = 1;
    // The dialog is not closed first, as it goes away with the scene.
    leave();
    LoadingScene::load(SceneIdentifier::TUTORIAL_GAME_SCENE);
}

void SelectLevelScene::tutorialNoEvent() {
    if (leaving) return;
    // Closing comes before the flag is set, so the touches return for a moment;
    // openGameLoaderScene() then ends them through leave().
    closeTutorialDialog();
    openGameLoaderScene(0);
}

// The level is counted from 0 over the whole game, like the button tags. The flag is tested here
// too, so a call from elsewhere can't start a second load.
void SelectLevelScene::openGameLoaderScene(int level) {
    if (leaving) return;
    leave();
    SharedActions::gameLoaderScene(level);
}

// An open dialog takes the first press, which only closes it; the next press leaves the scene.
void SelectLevelScene::returnButtonEvent() {
    if (tutorialDialog && tutorialDialog->isShown()) {
        closeTutorialDialog();
        return;
    }
    if (leaving) return;
    leave();
    // The world's index goes along, so the world selection is told which world the player came
    // from.
    LoadingScene::load(SceneIdentifier::SELECT_WORLD_SCENE, worldIndex);
}

// Nothing here clears the flag again, so the scene accepts no further choice after this. Taking
// the layer out of the touch handling at once keeps the list from scrolling while the next scene
// loads.
void SelectLevelScene::leave() {
    leaving = true;
    slideLayer->removeFromTouchDelegate();
}

}  // namespace ZENTOVALE

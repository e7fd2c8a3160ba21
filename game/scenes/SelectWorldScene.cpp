#include "game/scenes/SelectWorldScene.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "framework/physics/GameMath.h"
#include "framework/physics/SpriteUtil.h"
#include "framework/services/DefaultMenuItem.h"
#include "framework/services/SoundManager.h"
#include "game/GameFiles.h"
#include "game/progress/GameData.h"
#include "game/progress/WorldData.h"
#include "game/progress/WorldDataManager.h"
#include "game/scenes/BackEventLayer.h"
#include "game/scenes/LoadingScene.h"
#include "platform/actions/Actions.h"
#include "platform/core/Director.h"
#include "platform/scene/Label.h"
#include "platform/scene/Menu.h"
#include "platform/scene/Sprite.h"

namespace ZENTOVALE {

using KORVELAB3::DefaultMenuItem;
using KORVELAB3::Effect;
using KORVELAB3::SpriteUtil;

namespace {

// The world buttons lie between the background and the wall, so a picture sliding in or out passes
// behind the wall, while the mark and the controls stay above it.
constexpr int kBackgroundZ = 1;
constexpr int kWorldsZ = 2;
constexpr int kWallZ = 4;
constexpr int kMarkZ = 4;
constexpr int kControlsZ = 5;
constexpr int kBackKeyZ = 5;

constexpr float kMarkSpacing = 42;
// The bulkhead's arrow sockets: their centres from the screen's centre, and their outer radius.
constexpr float kSocketX = 289;
constexpr float kSocketY = 10;
constexpr float kSocketRadius = 52;
constexpr float kSocketMargin = 6;
// The first page socket, from the screen's centre.
constexpr float kMarkX = -62;
constexpr float kMarkY = -220;

platform::Size visibleSize() {
    return platform::Director::getInstance()->getVisibleSize();
}

// The bulkhead at full size keeps its sockets whole down to about 3:2; a narrower screen gets it
// smaller about the centre, the world card as it is.
float frameScale() {
    const float fit = (visibleSize().width / 2 - kSocketMargin) / (kSocketX + kSocketRadius);
    return std::min(1.0f, fit);
}

// The fonts are drawn for twice the design size: half the content scale, then the label's own factor.
platform::Label* makeLabel(const std::string& text) {
    platform::Label* label = platform::Label::createWithBMFont(files::YANONE_KAFFEESATZ_BOLD_1_FNT, text);
    if (label) label->setScale(platform::Director::getInstance()->getContentScaleFactor() * 0.5f * 0.8f);
    return label;
}

// A picture that fails to load is skipped and the parent goes without it. x and y are in the
// parent's own space, so a star or watch on a button shrinks and slides with it.
void addPicture(platform::Node* parent, const char* name, float x, float y) {
    if (platform::Sprite* sprite = SpriteUtil::loadSprite(name)) {
        sprite->setPosition(x, y);
        parent->addChild(sprite);
    }
}

}  // namespace

SelectWorldScene* SelectWorldScene::scene() {
    return platform::makeAutoreleased<SelectWorldScene>();
}

bool SelectWorldScene::init() {
    if (!Scene::init()) return false;
    const platform::Size size = visibleSize();
    const float offset = KORVELAB3::GameMath::getScreenOffSet();
    currentWorld = 0;

    if (platform::Sprite* background = SpriteUtil::loadSprite(files::BACKGROUND_WORLD_SELECT_PNG)) {
        background->setPosition(size.width / 2, size.height / 2);
        addChild(background, kBackgroundZ);
    }
    wall = SpriteUtil::loadSprite(files::SELECT_WORLD_WALL_PNG);
    if (wall) addChild(wall, kWallZ);

    rightArrow = DefaultMenuItem::create(
        files::RIGHT_ARROW_PNG, files::RIGHT_ARROW_PNG, [this](platform::Ref*) { nextWorldEvent(); },
        Effect::NONE);
    leftArrow = DefaultMenuItem::create(
        files::LEFT_ARROW_PNG, files::LEFT_ARROW_PNG, [this](platform::Ref*) { previousWorldEvent(); },
        Effect::NONE);
    backButton = DefaultMenuItem::create(
        files::BACK_BUTTON_WORLD_SELECT_1_PNG, files::BACK_BUTTON_WORLD_SELECT_2_PNG,
        [this](platform::Ref*) { backEvent(); }, Effect::FXTocLASERlow);
    backButton->setPosition(offset + 60, 90);
    platform::Menu* controls = platform::Menu::create(rightArrow, leftArrow, backButton);
    controls->setPosition(0, 0);
    addChild(controls, kControlsZ);

    createWorldButtons();

    pageMark = SpriteUtil::loadSprite(files::PAGINATION_MARK_PNG);
    if (pageMark) addChild(pageMark, kMarkZ);
    // placeFrame() places these at every width; the anchors move the rest.
    Anchors* anchors =
        Anchors::addTo(this)->keep(worldMenu, Anchors::Edge::LEFT)->keep(controls, Anchors::Edge::LEFT);
    if (wall) anchors->keep(wall, Anchors::Edge::LEFT);
    if (pageMark) anchors->keep(pageMark, Anchors::Edge::LEFT);
    placeFrame();

    if (BackEventLayer* backKey = BackEventLayer::create()) {
        backKey->setBackEvent(this, &SelectWorldScene::backEvent);
        addChild(backKey, kBackKeyZ);
    }
    viewArrow();
    return true;
}

void SelectWorldScene::createWorldButtons() {
    worldMenu = platform::Menu::create();
    worldMenu->setPosition(0, 0);
    addChild(worldMenu, kWorldsZ);
    const std::vector<WorldData*> worlds = WorldDataManager::getManager()->getWorlds();
    for (WorldData* world : worlds)
        if (platform::MenuItem* button = createWorldButton(world)) worldMenu->addChild(button);
    // Counts the buttons made, not the worlds listed: five buttons give 4. None at all gives -1,
    // which hides the right arrow and makes nextWorldEvent() stop early.
    lastWorld = static_cast<int>(worldMenu->getChildrenCount()) - 1;
}

platform::MenuItem* SelectWorldScene::createWorldButton(WorldData* world) {
    if (!world) return nullptr;
    const std::string name = world->getName();
    platform::MenuItem* button = nullptr;
    if (worldOpened(world)) {
        const std::string picture = files::worldOpenPicture(name);
        button = DefaultMenuItem::create(picture, picture, [this](platform::Ref*) { selectWorldEvent(); });
        const int points = GameData::getTotalWorldBatteryPoints(world);
        if (button && points > 0) {
            addPicture(button, files::SELECT_WORLD_STAR_PNG, 85, 35);
            if (platform::Label* label = makeLabel(std::to_string(points))) {
                label->setPosition(115, 40);
                button->addChild(label);
            }
            addPicture(button, files::SELECT_WORLD_WATCH_PNG, 145, 35);
            const std::string time =
                KORVELAB3::GameMath::formatSecondsInTime(static_cast<float>(GameData::getTotalTime(world)));
            if (platform::Label* label = makeLabel(time)) {
                label->setPosition(190, 40);
                button->addChild(label);
            }
        }
    } else {
        button = createLockedWorldButton(name, world);
    }
    if (!button) return nullptr;
    const platform::Size size = visibleSize();
    // The button starts out waiting on the right, small and disabled, until show() or
    // afterAnimationEvent() enables the one at currentWorld. At a visible width of 640 it waits at
    // 320 + 600 = 920.
    button->setPosition(size.width / 2 + WORLD_DISPLACEMENT_X, size.height / 2);
    button->setScale(WORLDS_BUTTON_SCALE);
    button->setEnabled(false);
    return button;
}

platform::MenuItem* SelectWorldScene::createLockedWorldButton(const std::string& name, WorldData* world) {
    const std::string picture = files::worldLockedPicture(name);
    // No callback is given, so the picture opens nothing even once it is centred and enabled.
    platform::MenuItem* button = DefaultMenuItem::create(picture, picture, Effect::NONE);
    if (!button) return nullptr;
    if (platform::Label* label = createBatteriesNeededLabel(GameData::getTotalBatteryPoints(), world)) {
        label->setPosition(165, 75);
        button->addChild(label);
    }
    addPicture(button, files::SELECT_WORLD_STAR_PNG, 120, 70);
    return button;
}

platform::Label* SelectWorldScene::createBatteriesNeededLabel(int points, WorldData* world) {
    // Two 32-bit ints take at most 11 characters each, so with the slash and the terminator 24
    // bytes are enough.
    char text[32];
    std::snprintf(text, sizeof text, "%i/%i", points, world ? world->getBatteryPoints() : 0);
    return makeLabel(text);
}

bool SelectWorldScene::worldOpened(WorldData* world) const {
    if (!world) return false;
    // The points are tested for world 0 too. A later world also needs the one before it complete:
    // if it asks for 60, a player with 75 is still kept out while the previous world is
    // unfinished.
    if (GameData::getTotalBatteryPoints() < world->getBatteryPoints()) return false;
    if (world->getIndex() == 0) return true;
    WorldData* previous = WorldDataManager::getManager()->getWorldByIndex(world->getIndex() - 1);
    return previous && GameData::worldIsComplete(previous);
}

platform::MenuItem* SelectWorldScene::getWorldButton(int index) const {
    // The range is checked while the index is still signed; -1 cast to size_t would become a huge
    // position.
    if (!worldMenu || index < 0 || index >= static_cast<int>(worldMenu->getChildrenCount())) return nullptr;
    return dynamic_cast<platform::MenuItem*>(worldMenu->getChildren()[static_cast<size_t>(index)]);
}

void SelectWorldScene::show(int index) {
    // The lower bound has to come last: with no buttons lastWorld is -1, and the index still ends
    // at 0. With lastWorld at 4, show(9) lands on 4.
    if (index > lastWorld) index = lastWorld;
    if (index < 0) index = 0;
    currentWorld = index;
    viewArrow();
    const platform::Size size = visibleSize();
    if (platform::MenuItem* button = getWorldButton(currentWorld)) {
        // A move still running would carry the button away from the position set next.
        button->stopAllActions();
        button->setPosition(size.width / 2, size.height / 2);
        button->setEnabled(true);
        button->setScale(1);
    }
    // slideTo() gives the incoming button no starting point, so earlier worlds must already wait
    // on the left for previousWorldEvent() to bring them in from there. After a first show(2),
    // worlds 0 and 1 are on the left and the later ones still wait on the right, where they were
    // built.
    for (int i = 0; i < currentWorld; ++i)
        if (platform::MenuItem* button = getWorldButton(i)) {
            button->stopAllActions();
            button->setPosition(size.width / 2 - WORLD_DISPLACEMENT_X, size.height / 2);
        }
    repositionMark();
}

void SelectWorldScene::layout() {
    if (!worldMenu) return;
    placeFrame();
    const platform::Size size = visibleSize();
    const bool sliding = rightArrow && !rightArrow->isEnabled();
    for (int i = 0; i <= lastWorld; ++i) {
        platform::MenuItem* button = getWorldButton(i);
        if (!button) continue;
        button->stopAllActions();
        const float side = i < currentWorld ? -1.0f : i > currentWorld ? 1.0f : 0.0f;
        button->setPosition(size.width / 2 + side * WORLD_DISPLACEMENT_X, size.height / 2);
        button->setScale(i == currentWorld ? 1 : WORLDS_BUTTON_SCALE);
        if (i != currentWorld) button->setEnabled(false);
    }
    if (sliding && !leaving) afterAnimationEvent();
}

void SelectWorldScene::showLastWorld() {
    int last = 0;
    for (WorldData* world : WorldDataManager::getManager()->getWorlds())
        if (worldOpened(world) && world->getIndex() > last) last = world->getIndex();
    show(last);
}

void SelectWorldScene::nextWorldEvent() {
    if (leaving || currentWorld >= lastWorld) {
        viewArrow();
        return;
    }
    slideTo(currentWorld + 1, visibleSize().width / 2 - WORLD_DISPLACEMENT_X);
}

void SelectWorldScene::previousWorldEvent() {
    if (leaving || currentWorld <= 0) {
        viewArrow();
        return;
    }
    slideTo(currentWorld - 1, visibleSize().width / 2 + WORLD_DISPLACEMENT_X);
}

void SelectWorldScene::slideTo(int next, float outX) {
    KORVELAB3::SoundManager::playEffect(Effect::FXChangeWorld);
    // No second page until this one has landed.
    rightArrow->setEnabled(false);
    leftArrow->setEnabled(false);
    const platform::Size size = visibleSize();
    if (platform::MenuItem* out = getWorldButton(currentWorld)) {
        out->setEnabled(false);
        out->runAction(platform::MoveTo::create(WORLDS_MOVE_TIME, {outX, size.height / 2}));
        out->runAction(platform::ScaleTo::create(WORLDS_MOVE_TIME, WORLDS_BUTTON_SCALE));
    }
    // Must change before the incoming button is looked up and before afterAnimationEvent() runs,
    // which enables a button and places the mark by currentWorld.
    currentWorld = next;
    if (platform::MenuItem* in = getWorldButton(currentWorld)) {
        in->runAction(platform::Sequence::create(
            platform::MoveTo::create(WORLDS_MOVE_TIME, {size.width / 2, size.height / 2}),
            platform::CallFunc::create([this] { afterAnimationEvent(); })));
        in->runAction(platform::ScaleTo::create(WORLDS_MOVE_TIME, 1));
    } else {
        // Without a button there is no callback to wait for, and the arrows would stay disabled.
        afterAnimationEvent();
    }
    viewArrow();
}

void SelectWorldScene::afterAnimationEvent() {
    rightArrow->setEnabled(true);
    leftArrow->setEnabled(true);
    repositionMark();
    if (platform::MenuItem* button = getWorldButton(currentWorld)) button->setEnabled(true);
}

void SelectWorldScene::viewArrow() {
    leftArrow->setVisible(currentWorld > 0);
    rightArrow->setVisible(currentWorld < lastWorld);
}

void SelectWorldScene::repositionMark() {
    if (!pageMark) return;
    const float centre = static_cast<float>(static_cast<int>(KORVELAB3::GameMath::getScreenOffSet())) + 320;
    const float scale = frameScale();
    pageMark->setScale(scale);
    pageMark->setPosition(centre + (kMarkX + static_cast<float>(currentWorld) * kMarkSpacing) * scale,
                          visibleSize().height / 2 + kMarkY * scale);
}

void SelectWorldScene::placeFrame() {
    const platform::Size size = visibleSize();
    const float scale = frameScale();
    if (wall) {
        wall->setPosition(size.width / 2, size.height / 2);
        wall->setScale(scale);
    }
    for (platform::MenuItem* arrow : {leftArrow, rightArrow}) {
        const float side = arrow == leftArrow ? -1.0f : 1.0f;
        arrow->setPosition(size.width / 2 + side * kSocketX * scale, size.height / 2 + kSocketY * scale);
        arrow->setScale(scale);
    }
    backButton->setPosition(KORVELAB3::GameMath::getScreenOffSet() + 60, 90);
    repositionMark();
}

void SelectWorldScene::selectWorldEvent() {
    if (leaving) return;
    leaving = true;
    // Passes currentWorld without asking which picture was tapped; this holds because the button
    // enabled for taps is the current one. The flag is set first, so a second tap or the back key
    // cannot ask for another scene.
    LoadingScene::load(SceneIdentifier::SELECT_LEVEL_SCENE, currentWorld);
}

void SelectWorldScene::backEvent() {
    if (leaving) return;
    leaving = true;
    // Through the loading screen: whichever way the player came, the menu's pictures are loaded.
    LoadingScene::load(SceneIdentifier::MENU_SCENE);
}

}  // namespace ZENTOVALE

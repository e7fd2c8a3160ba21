#include "game/scenes/AboutScene.h"

#include "framework/physics/SpriteUtil.h"
#include "framework/services/AchievementManager.h"
#include "game/GameFiles.h"
#include "game/layout/Relayout.h"
#include "game/scenes/BackEventLayer.h"
#include "game/scenes/Background.h"
#include "game/scenes/LoadingScene.h"
#include "platform/core/Director.h"
#include "platform/core/EventDispatcher.h"
#include "platform/scene/Label.h"
#include "platform/scene/Sprite.h"

namespace ZENTOVALE {

namespace {

// The two callbacks are unscheduled by these keys, so the keys must differ from each other.
const char* const kScrollKey = "AboutLayer::updatePos";
const char* const kBackKey = "AboutLayer::backEvent";

// Who made the game: the studio did all of it.
const char* const kRoles[] = {
    "Game design: Zentovale team",
    "Programming: Zentovale team",
    "Art: Zentovale team",
    "Sound and music: Zentovale team",
};

const char* const kSpecialThanks[] = {
    "Special Thanks to:",
    "The Debian project",
    "Everyone who writes free software",
};

// The free software and fonts the game is built with, and their authors.
struct Thanks {
    // The project is shown in the left column, the author in the right one.
    const char* project;
    const char* author;
};
const Thanks kThanks[] = {
    {"Box2D", "Erin Catto"},
    {"tinyxml2", "Lee Thomason"},
    {"SDL2, SDL_image, SDL_mixer", "Sam Lantinga"},
    {"zlib", "Jean-loup Gailly, Mark Adler"},
    {"Zstd", "Yann Collet"},
    {"Vorbis", "Xiph.Org Foundation"},
    {"SoX", "Chris Bagwell"},
    {"librsvg", "GNOME contributors"},
    {"Yanone Kaffeesatz", "Jan Gerner (Yanone)"},
    {"Comfortaa", "Johan Aakerlund"},
    {"DejaVu fonts", "Bitstream, DejaVu team"},
};

}  // namespace

AboutLayer* AboutLayer::create() {
    return platform::makeAutoreleased<AboutLayer>();
}

bool AboutLayer::init() {
    if (!Layer::init()) return false;
    speed = SPEED;

    // Swallows every touch: the finger only changes the speed.
    touchListener = platform::EventListenerTouchOneByOne::create();
    touchListener->setSwallowTouches(true);
    touchListener->onTouchBegan = [this](platform::Touch*, platform::Event*) {
        speed = TOUCH_SPEED;
        return true;
    };
    touchListener->onTouchMoved = [this](platform::Touch*, platform::Event*) { speed += MOVE_SPEED_UP; };
    touchListener->onTouchEnded = [this](platform::Touch*, platform::Event*) { speed = SPEED; };
    touchListener->onTouchCancelled = [this](platform::Touch*, platform::Event*) { speed = SPEED; };
    getEventDispatcher().addEventListenerWithSceneGraphPriority(touchListener, this);

    Anchors::addTo(this);
    loadCredits();
    if (platform::Layer* background = Background::getInGameBackground(WorldEnum::EARTH))
        addChild(background, -1);

    schedule([this](float dt) { updatePos(dt); }, 0, kScrollKey);
    return true;
}

void AboutLayer::onExit() {
    // The callbacks capture this layer, so the listener goes when the layer leaves the screen. The
    // null keeps a second onExit from removing it again.
    if (touchListener) {
        getEventDispatcher().removeEventListener(touchListener);
        touchListener = nullptr;
    }
    Layer::onExit();
}

void AboutLayer::loadCredits() {
    // The order of calls is the layout: each item is placed at cursorY. Text lines move the cursor
    // down themselves but pictures do not, so the gap after a picture has to be given with
    // newLine.
    createImage(files::ZENTOVALE_PNG);
    newLine(3);
    for (const char* role : kRoles)
        createLine(role);
    newLine(3);
    createImage(files::SPACESHIP_ABOUT_PNG);
    newLine(4);
    for (const char* line : kSpecialThanks)
        createLine(line);
    newLine(4);
    createImage(files::ALIEN_ABOUT_PNG);
    newLine(4);
    createLine("Thanks for your support!");
    newLine();
    for (const Thanks& thanks : kThanks)
        createLine(thanks.project, thanks.author);
    // Two lines: the closing picture is taller than one line's gap and would cover the last name.
    newLine(2);
    // Laid out last because the last item's height decides when the scrolling ends.
    createImage(files::THANKS_ABOUT_PNG);
}

void AboutLayer::updatePos(float /*dt*/) {
    for (platform::Node* item : items)
        item->setPositionY(item->getPositionY() + speed);
    // The empty test must come first, as back() needs at least one element; with nothing to scroll
    // the final wait starts at once.
    if (items.empty() || items.back()->getPositionY() > END_Y) {
        // Otherwise the condition would hold again on the next frame and the wait would be
        // scheduled anew.
        unschedule(kScrollKey);
        scheduleOnce([this](float) { backEvent(); }, END_WAIT_SECONDS, kBackKey);
    }
}

void AboutLayer::backEvent() {
    // The back key during the last wait must not open the menu twice.
    if (leaving) return;
    leaving = true;
    // Drops the delayed call when the back key came first.
    unschedule(kBackKey);
    LoadingScene::load(SceneIdentifier::MENU_SCENE);
}

void AboutLayer::createImage(const std::string& name) {
    platform::Sprite* sprite = KORVELAB3::SpriteUtil::loadSprite(name);
    if (!sprite) return;
    sprite->setPosition(platform::Director::getInstance()->getVisibleSize().width / 2, cursorY);
    addItem(sprite);
}

void AboutLayer::createLine(const std::string& text) {
    createLine(text, 0);
}

void AboutLayer::createLine(const std::string& text, float dx) {
    const float centre = platform::Director::getInstance()->getVisibleSize().width / 2;
    addItem(label(text, platform::Vec2(0.5f, 0.5f), platform::Vec2(centre + dx, cursorY)));
    newLine();
}

void AboutLayer::createLine(const std::string& left, const std::string& right) {
    const float centre = platform::Director::getInstance()->getVisibleSize().width / 2;
    platform::Node* line = platform::Node::create();
    // The columns leave a 40-point gap around the centre: the left text ends 20 points before it,
    // the right one starts 20 points after it.
    for (platform::Node* part : {label(left, platform::Vec2(1, 0.5f), platform::Vec2(centre - 20, cursorY)),
                                 label(right, platform::Vec2(0, 0.5f), platform::Vec2(centre + 20, cursorY))})
        if (part) line->addChild(part);
    // Both labels scroll as one item. The node starts at y 0 and the labels carry cursorY, so its
    // own position tells the distance scrolled, not the height on screen.
    addItem(line);
    newLine();
}

void AboutLayer::newLine(int count) {
    // Heights grow upwards, so moving down subtracts: three lines lower the cursor by 99 points.
    cursorY -= LINE_HEIGHT * static_cast<float>(count);
}

platform::Node* AboutLayer::label(const std::string& text, platform::Vec2 anchor, platform::Vec2 position) {
    // Recorded before the label is made, so the text is listed even if its label cannot be
    // created.
    texts.push_back(text);
    platform::Label* label = platform::Label::createWithBMFont(files::YANONE_KAFFEESATZ_BOLD_1_FNT, text);
    if (!label) return nullptr;
    label->setScale(platform::Director::getInstance()->getContentScaleFactor() / 2);
    label->setAnchorPoint(anchor);
    label->setPosition(position);
    return label;
}

void AboutLayer::addItem(platform::Node* item) {
    // Pictures and labels that could not be made arrive as null and are skipped, so items holds no
    // null for updatePos to trip over.
    if (!item) return;
    addChild(item);
    items.push_back(item);
}

platform::Scene* AboutScene::scene() {
    // Unlocked as the scene is built, even when the layer then cannot be created.
    KORVELAB3::AchievementManager::unlock(KORVELAB3::Acvt::CREDITS_VIEWED);
    platform::Scene* scene = platform::Scene::create();
    AboutLayer* layer = AboutLayer::create();
    if (!layer) return scene;
    scene->addChild(layer);
    if (BackEventLayer* back = BackEventLayer::create()) {
        // The back action keeps a plain pointer to the credits layer, so both layers go into the
        // same scene.
        back->setBackEvent(layer, &AboutLayer::backEvent);
        scene->addChild(back, 0);
    }
    return scene;
}

}  // namespace ZENTOVALE

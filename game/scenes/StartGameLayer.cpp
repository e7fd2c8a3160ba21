#include "game/scenes/StartGameLayer.h"

#include "game/GameFiles.h"
#include "game/bridge/PlatformBridge.h"
#include "game/scenes/GameScene.h"
#include "platform/actions/Actions.h"
#include "platform/core/Director.h"

namespace ZENTOVALE {

namespace {

constexpr float kPulseSeconds = 1.2f;
constexpr uint8_t kPulseLow = 50;
constexpr int kPromptZ = 1;

// The game scene this layer is in, while it is the current one.
GameScene* owningGame(const platform::Node* layer) {
    GameScene* game = GameScene::gameScene;
    // A layer in another scene than the current game gets null, so it can neither pause nor start
    // a game that is not its own.
    return game && layer->getScene() == game ? game : nullptr;
}

}  // namespace

StartGameLayer* StartGameLayer::create() {
    return platform::makeAutoreleased<StartGameLayer>();
}

bool StartGameLayer::init() {
    const platform::Size size = platform::Director::getInstance()->getVisibleSize();
    if (!initWithColor({0, 0, 0, 0}, size.width, size.height)) return false;

    touchListener = platform::EventListenerTouchOneByOne::create();
    touchListener->setSwallowTouches(true);
    // Claiming the touch here is what lets onTouchEnded follow and makes the swallowing take
    // effect.
    touchListener->onTouchBegan = [](platform::Touch*, platform::Event*) { return true; };
    touchListener->onTouchEnded = [this](platform::Touch*, platform::Event*) {
        if (isVisible() && GameScene::gameScene) startGame();
    };
    getEventDispatcher().addEventListenerWithSceneGraphPriority(touchListener.get(), this);

    showBannerAd();
    createLayer();
    return true;
}

void StartGameLayer::createLayer() {
    platform::Director* director = platform::Director::getInstance();
    prompt = platform::Label::createWithBMFont(files::OBELIXPROB_CYR_FNT, "Tap To Continue");
    if (!prompt) return;
    prompt->setAnchorPoint({0.5f, 0.5f});
    prompt->setScale(director->getContentScaleFactor() * 0.5f);
    addChild(prompt, kPromptZ);
    prompt->runAction(platform::RepeatForever::create(platform::Sequence::create(
        platform::FadeTo::create(kPulseSeconds, kPulseLow), platform::FadeTo::create(kPulseSeconds, 255))));
    layout();
}

void StartGameLayer::layout() {
    const platform::Size size = platform::Director::getInstance()->getVisibleSize();
    setContentSize(size);
    if (prompt) prompt->setPosition(size.width / 2, 80);
}

void StartGameLayer::onEnter() {
    LayerColor::onEnter();
    if (started) return;
    // The status form of pause: the plain one means the engine's own pause while the scene is
    // being entered.
    if (GameScene* game = owningGame(this)) game->pause(GameStatus::STATUS_PAUSED);
    setColor({0, 0, 0});
    setOpacity(OPACITY);
}

void StartGameLayer::startGame() {
    if (started) return;
    GameScene* game = owningGame(this);
    // Leaves before started is set, so a tap that finds no game does not use up the one start.
    if (!game) return;
    started = true;
    game->start();
    game->resume();
    setVisible(false);
    removeEventListener();
    hideBannerAd();
}

void StartGameLayer::removeEventListener() {
    if (!touchListener) return;
    getEventDispatcher().removeEventListener(touchListener.get());
    touchListener = nullptr;
}

}  // namespace ZENTOVALE

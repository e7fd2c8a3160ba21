#include "game/scenes/NarrativeScene.h"

#include "framework/physics/SpriteUtil.h"
#include "framework/services/DefaultMenuItem.h"
#include "framework/services/SoundManager.h"
#include "game/GameFiles.h"
#include "game/layout/Relayout.h"
#include "game/scenes/LoadingScene.h"
#include "platform/actions/Actions.h"
#include "platform/core/Director.h"
#include "platform/scene/Menu.h"
#include "platform/scene/Sprite.h"

namespace ZENTOVALE {

namespace {

// Above every page.
constexpr int kSkipMenuZ = 20;

}  // namespace

NarrativeScene* NarrativeScene::create() {
    return platform::makeAutoreleased<NarrativeScene>();
}

bool NarrativeScene::init() {
    if (!Scene::init()) return false;
    pictureCounter = 0;
    const platform::Size size = platform::Director::getInstance()->getVisibleSize();

    skipButton =
        KORVELAB3::DefaultMenuItem::create(files::SKIPE_NARRATIVE_UP_PNG, files::SKIPE_NARRATIVE_DOWN_PNG,
                                           [this](platform::Ref*) { endNarrative(); });
    platform::Menu* menu = platform::Menu::create();
    if (skipButton) {
        skipButton->setPosition(size.width - skipButton->getContentSize().width / 2 - 20, 50);
        menu->addChild(skipButton);
    }
    menu->setPosition(0, 0);
    addChild(menu, kSkipMenuZ);
    // The pages keep to the centre, the skip button to the right edge.
    Anchors::addTo(this)->keep(menu, Anchors::Edge::RIGHT);
    return true;
}

void NarrativeScene::onEnter() {
    Scene::onEnter();
    // Entering the scene again must not start a second sequence, which would push the picture
    // counter past the last page.
    if (started) return;
    started = true;
    runNarrative();
}

void NarrativeScene::runNarrative() {
    KORVELAB3::SoundManager::playMusic(KORVELAB3::Music::NARRATIVE, true);
    // Each round is a page and its 6.7 s wait, so the last page gets its full time too and the
    // menu follows after 8 x 6.7 = 53.6 s.
    runAction(platform::Sequence::create(
        platform::Repeat::create(
            platform::Sequence::create(platform::CallFunc::create([this] { nextStep(); }),
                                       platform::DelayTime::create(PAGE_SECONDS)),
            PAGE_COUNT),
        platform::CallFunc::create([this] { endNarrative(); })));
}

void NarrativeScene::nextStep() {
    // Counted up before use, so the pictures asked for are 1 to 8. A picture that fails to load
    // leaves the previous page up for that turn.
    ++pictureCounter;
    platform::Sprite* page = KORVELAB3::SpriteUtil::loadSprite(files::narrativePicture(pictureCounter));
    if (!page) return;
    const platform::Size size = platform::Director::getInstance()->getVisibleSize();
    page->setPosition(size.width / 2, size.height / 2);
    page->setCascadeOpacityEnabled(true);
    page->setOpacity(0);
    // Each page on top of the ones before it, below the skip button.
    addChild(page, 0);
    page->runAction(platform::FadeIn::create(FADE_IN_SECONDS));
}

void NarrativeScene::endNarrative() {
    // The skip button and the end of the sequence may both ask; the menu is opened once.
    if (ended) return;
    ended = true;
    if (skipButton) skipButton->setEnabled(false);
    KORVELAB3::SoundManager::stopMusic();
    LoadingScene::load(SceneIdentifier::MENU_SCENE);
}

}  // namespace ZENTOVALE

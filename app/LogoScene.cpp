#include "app/LogoScene.h"

#include "game/GameFiles.h"
#include "game/layout/Relayout.h"
#include "game/scenes/LoadingScene.h"
#include "platform/actions/CompositeActions.h"
#include "platform/actions/EaseActions.h"
#include "platform/actions/InstantActions.h"
#include "platform/actions/IntervalActions.h"
#include "platform/core/Director.h"
#include "platform/scene/ClippingNode.h"
#include "platform/scene/Sprite.h"

namespace ZENTOVALE {

using namespace platform;

LogoScene* LogoScene::create() {
    return makeAutoreleased<LogoScene>();
}

bool LogoScene::init() {
    if (!Scene::init()) return false;
    const Size visible = Director::getInstance()->getVisibleSize();
    const float w = visible.width, h = visible.height;

    if (Sprite* background = Sprite::create(files::LOGO_BACKGROUND_PNG)) {
        background->setPosition(w / 2, h / 2);
        addChild(background, 1);
    }

    // The trail shows only where the mask, flying in behind the ship, has been.
    Node* stencil = Node::create();
    Sprite* mask = Sprite::create("trail_mask.png");
    if (mask) {
        mask->setPosition(-200, h / 2);
        stencil->addChild(mask);
    }
    ClippingNode* clipper = ClippingNode::create(stencil);
    clipper->setInverted(false);
    clipper->setAlphaThreshold(0);
    addChild(clipper, 2);
    if (Sprite* trail = Sprite::create(files::TRAIL_LOGO_PNG)) {
        trail->setPosition(w / 2 - 40, h / 2);
        clipper->addChild(trail);
    }

    Sprite* ship = Sprite::create(files::SPACESHIP_LOGO_PNG);
    if (ship) {
        ship->setPosition(-50, h / 2 - 4);
        addChild(ship, 3);
    }

    Sprite* name = Sprite::create(files::KORVELAB3_NAME_LOGO_PNG);
    if (name) {
        name->setPosition(w / 2 - 18, h / 2);
        name->setScale(0.4f);
        name->setOpacity(0);
        addChild(name, 3);
    }

    if (ship)
        ship->runAction(Sequence::create(DelayTime::create(0.2f),
                                         AnchoredMoveTo::create(0.5f, {w / 2 + 194, h / 2 - 4})));
    if (mask)
        mask->runAction(Sequence::create(DelayTime::create(0.2f), MoveTo::create(0.5f, {w / 2 - 40, h / 2})));
    if (name) {
        name->runAction(FadeTo::create(0.4f, 255));
        name->runAction(EaseInOut::create(ScaleTo::create(0.4f, 1.0f), 2.0f));
    }
    runAction(Sequence::create(DelayTime::create(3.0f), CallFunc::create([this] { callMenuScene(); })));
    Anchors::addTo(this);
    return true;
}

// Despite the name, this leads to the narrative scene, by way of its loading screen.
void LogoScene::callMenuScene() {
    LoadingScene::load(SceneIdentifier::NARRATIVE_SCENE);
}

}  // namespace ZENTOVALE

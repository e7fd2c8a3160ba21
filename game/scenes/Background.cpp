#include "game/scenes/Background.h"

#include "framework/physics/SpriteUtil.h"
#include "game/GameFiles.h"
#include "game/layout/Relayout.h"
#include "game/progress/WorldDataManager.h"
#include "platform/core/Director.h"

namespace ZENTOVALE {

using KORVELAB3::SpriteUtil;

namespace {

// Two halves meeting (a point overlapped) at the visible area's centre, wherever the layer's
// parent has moved to.
class CentredBackground : public platform::Layer, public Relayout {
public:
    // `follows`: placed again at the visible centre when the width changes; else the halves stay
    // where the layer takes them (a background that slides).
    CentredBackground(const std::string& left, const std::string& right, bool follows = true) {
        init();
        _left = SpriteUtil::loadSprite(left);
        if (_left) {
            _left->setAnchorPoint(platform::Vec2(1, 0.5f));
            addChild(_left);
        }
        _right = SpriteUtil::loadSprite(right);
        if (_right) {
            _right->setAnchorPoint(platform::Vec2(0, 0.5f));
            addChild(_right);
        }
        layout();
        _follows = follows;
    }

    void layout() override {
        if (!_follows) return;
        const platform::Size visible = platform::Director::getInstance()->getVisibleSize();
        const float W = visible.width, H = visible.height;
        // Built before it has a place; once placed, inside a layer that may have moved since.
        if (_left) _left->setPosition(inParent(this, {W / 2, H / 2}));
        if (_right) _right->setPosition(inParent(this, {W / 2 - 1, H / 2}));
    }

private:
    platform::Sprite* _left = nullptr;
    platform::Sprite* _right = nullptr;
    bool _follows = true;
};

}  // namespace

platform::Layer* Background::getBackgroundLayerAtCenter(const std::string& left, const std::string& right) {
    return platform::autoreleased(new CentredBackground(left, right));
}

platform::Layer* Background::getBackgroundLayerAtZero(const std::string& first, const std::string& second) {
    platform::Layer* layer = platform::Layer::create();
    // Stands when the first picture is missing: the same 3-point overlap, counted from a width of
    // 0.
    float secondX = -3;
    if (platform::Sprite* sprite = SpriteUtil::loadSprite(first)) {
        sprite->setAnchorPoint(platform::Vec2(0, 0));
        sprite->setPosition(0, 0);
        layer->addChild(sprite);
        const platform::Rect& rect = sprite->getTextureRect();
        // A texture rectangle from 0 with a width of 480 puts the second picture at 477, over the
        // first one's last 3 points.
        secondX = rect.origin.x + rect.size.width - 3;
    }
    if (platform::Sprite* sprite = SpriteUtil::loadSprite(second)) {
        sprite->setAnchorPoint(platform::Vec2(0, 0));
        sprite->setPosition(secondX, 0);
        layer->addChild(sprite);
    }
    return layer;
}

platform::Layer* Background::getInGameBackground(WorldEnum world) {
    // The picture names use the lower-case world name, so MARS gives a stem ending in "mars".
    const std::string stem = files::IN_GAME_BACKGROUND_PREFIX + WorldDataManager::getWorldName(world, false);
    return getBackgroundLayerAtCenter(stem + files::BACKGROUND_LEFT_SUFFIX,
                                      stem + files::BACKGROUND_RIGHT_SUFFIX);
}

platform::Layer* Background::getSelectLevelBackground(WorldEnum world) {
    const std::string stem =
        files::SELECT_LEVEL_BACKGROUND_PREFIX + WorldDataManager::getWorldName(world, false);
    return getBackgroundLayerAtZero(stem + files::BACKGROUND_LEFT_SUFFIX,
                                    stem + files::BACKGROUND_RIGHT_SUFFIX);
}

platform::Layer* Background::getTransitionSceneBackground() {
    return platform::autoreleased(
        new CentredBackground(files::TRANSITION_BACKGROUND_1_PNG, files::TRANSITION_BACKGROUND_2_PNG, false));
}

std::string Background::getSelectLevelBackgroundResourceId(WorldEnum world) {
    // Capitalised, unlike the picture names: MARS gives the package prefix followed by "Mars".
    return files::SELECT_LEVEL_BACKGROUND_PACKAGE_PREFIX + WorldDataManager::getWorldName(world, true);
}

}  // namespace ZENTOVALE

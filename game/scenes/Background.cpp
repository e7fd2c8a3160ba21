/*
 * Builds background layers from two pictures side by side, in two arrangements: joined at the
 * middle of the screen, or laid out from the lower left corner. The other methods make up the file
 * names for a world or take a fixed pair, and hand them to one of these; the last only returns a
 * package name. A picture that cannot be loaded is left out and the layer is still returned.
 */
#include "game/scenes/Background.h"

#include "framework/physics/SpriteUtil.h"
#include "game/GameFiles.h"
#include "game/progress/WorldDataManager.h"
#include "platform/core/Director.h"

namespace ZENTOVALE {

using KORVELAB3::SpriteUtil;

platform::Layer* Background::getBackgroundLayerAtCenter(const std::string& left, const std::string& right) {
    platform::Layer* layer = platform::Layer::create();
    const platform::Size visible = platform::Director::getInstance()->getVisibleSize();
    const float W = visible.width, H = visible.height;
    if (platform::Sprite* sprite = SpriteUtil::loadSprite(left)) {
        // Anchored by its right edge, the picture ends at the middle of the screen whatever its
        // width.
        sprite->setAnchorPoint(platform::Vec2(1, 0.5f));
        sprite->setPosition(W / 2, H / 2);
        layer->addChild(sprite);
    }
    if (platform::Sprite* sprite = SpriteUtil::loadSprite(right)) {
        sprite->setAnchorPoint(platform::Vec2(0, 0.5f));
        // Starts one point left of the middle, so the halves overlap and leave no gap at the join.
        sprite->setPosition(W / 2 - 1, H / 2);
        layer->addChild(sprite);
    }
    return layer;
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
    return getBackgroundLayerAtCenter(files::TRANSITION_BACKGROUND_1_PNG, files::TRANSITION_BACKGROUND_2_PNG);
}

std::string Background::getSelectLevelBackgroundResourceId(WorldEnum world) {
    // Capitalised, unlike the picture names: MARS gives the package prefix followed by "Mars".
    return files::SELECT_LEVEL_BACKGROUND_PACKAGE_PREFIX + WorldDataManager::getWorldName(world, true);
}

}  // namespace ZENTOVALE

/*
 * Makes a scene sized to the director's window when initialised, anchored in the middle but
 * positioned without regard to that anchor.
 */
#include "platform/scene/Scene.h"

#include "platform/core/Director.h"

namespace platform {

Scene* Scene::create() {
    return makeAutoreleased<Scene>();
}

bool Scene::init() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

}  // namespace platform

/*
 * Collects pictures with their durations and turns them into one animate action on request.
 * Nothing is loaded until getAnimateAction runs, and each call builds a new action from the stored
 * list.
 */
#include "framework/services/AnimationHelper.h"

#include <utility>

#include "framework/physics/SpriteUtil.h"
#include "platform/actions/Animation.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/SpriteFrame.h"

namespace KORVELAB3 {

AnimationSequence::AnimationSequence(std::string image, platform::Rect rect, int timesToRepeat)
    : _image(std::move(image)), _rect(rect), _timesToRepeat(timesToRepeat) {}

AnimationHelper::AnimationHelper(float delayPerUnit) : _delayPerUnit(delayPerUnit) {}

void AnimationHelper::addAnimationSequence(const std::string& image, platform::Rect rect, int timesToRepeat) {
    _sequences.emplace_back(image, rect, timesToRepeat);
}

platform::Animate* AnimationHelper::getAnimateAction() const {
    platform::Animation* animation = platform::Animation::create();
    animation->setDelayPerUnit(_delayPerUnit);
    for (const AnimationSequence& sequence : _sequences) {
        platform::Sprite* sprite = SpriteUtil::loadSprite(sequence.getImage());
        if (!sprite || !sprite->getTexture()) continue;
        // The sprite's own texture rectangle is used, so a picture from a sheet shows just its
        // part of the shared texture.
        platform::SpriteFrame* frame =
            platform::SpriteFrame::createWithTexture(sprite->getTexture(), sprite->getTextureRect());
        // Duration comes from repeating the frame: 3 repeats at a delay of 0.1 s show it for 0.3
        // s. Zero or less adds nothing.
        for (int i = 0; i < sequence.getTimesToRepeat(); ++i) {
            animation->addSpriteFrame(frame);
        }
    }
    return platform::Animate::create(animation);
}

}  // namespace KORVELAB3

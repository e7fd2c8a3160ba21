/*
 * Gives a satellite its endless two-picture blinking. The constructor keeps the definition's
 * picture name, isLarge() judges the size from it, and initSatellite() picks the matching pair of
 * pictures and frame.
 */
#include "game/levels/Satellite.h"

#include "framework/physics/PhElementDef.h"
#include "framework/services/AnimationHelper.h"
#include "game/GameFiles.h"
#include "platform/actions/Actions.h"

using namespace KORVELAB3;

namespace ZENTOVALE {

namespace {

const platform::Rect kLargeFrame(0, 0, 150, 97);
const platform::Rect kSmallFrame(0, 0, 65, 101);

}  // namespace

Satellite::Satellite(PhWorld* /*world*/, PhElementDef* definition)
    : PhElement(definition), _definitionImage(definition ? definition->getImageFile() : std::string()) {}

// Goes by the name kept at construction, not by what the sprite shows, because the blinking keeps
// changing that.
bool Satellite::isLarge() const {
    return _definitionImage == files::SATELLITE_A1_1_PNG;
}

void Satellite::initSatellite() {
    platform::Sprite* sprite = getSprite();
    if (!sprite) return;
    AnimationHelper blink(FRAME_SECONDS);
    if (isLarge()) {
        blink.addAnimationSequence(files::SATELLITE_A1_1_PNG, kLargeFrame, 1);
        blink.addAnimationSequence(files::SATELLITE_A1_2_PNG, kLargeFrame, 1);
    } else {
        blink.addAnimationSequence(files::SATELLITE_A2_1_PNG, kSmallFrame, 1);
        blink.addAnimationSequence(files::SATELLITE_A2_2_PNG, kSmallFrame, 1);
    }
    // Stops an earlier blinking, so that a second call replaces it instead of running two at once.
    sprite->stopActionByTag(BLINK_ACTION_TAG);
    platform::Action* forever = platform::RepeatForever::create(blink.getAnimateAction());
    forever->setTag(BLINK_ACTION_TAG);
    sprite->runAction(forever);
}

}  // namespace ZENTOVALE

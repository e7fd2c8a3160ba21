/*
 * Hangs a bar that fills from the left on a background node, and turns the resource manager's
 * counters into a percentage for such a bar.
 */
#include "game/scenes/ProgressBars.h"

#include "framework/physics/SpriteUtil.h"
#include "framework/services/ResourceManager.h"
#include "platform/scene/ProgressBar.h"

namespace ZENTOVALE {

platform::ProgressBar* ProgressBars::addFillingBar(platform::Node* background, const std::string& picture,
                                                   float percent, int z, int tag) {
    if (!background) return nullptr;
    platform::ProgressBar* bar = platform::ProgressBar::create(KORVELAB3::SpriteUtil::loadSprite(picture));
    if (!bar) return nullptr;
    bar->setAnchorPoint({0, 0});
    bar->setPosition(0, 0);
    // Changing only in x, with the midpoint at x 0, makes the picture grow rightwards at full
    // height.
    bar->setBarChangeRate({1, 0});
    bar->setMidpoint({0, 0.1f});
    bar->setPercentage(percent);
    background->addChild(bar, z, tag);
    return bar;
}

float ProgressBars::resourcePercent() {
    KORVELAB3::ResourceManager* resources = KORVELAB3::ResourceManager::getManager();
    const int total = resources->getTotalResourcesCount();
    // Multiplying first keeps the precision: 3 of 8 gives 300 / 8 = 37, while 3 / 8 would already
    // be 0.
    return total > 0 ? static_cast<float>(resources->getCurrentResourcesCount() * 100 / total) : 0.0f;
}

}  // namespace ZENTOVALE

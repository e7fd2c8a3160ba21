#include "game/play/ScoreMechanism.h"

#include <cstdio>

#include "framework/physics/GameMath.h"
#include "game/GameFiles.h"
#include "platform/core/Director.h"

namespace ZENTOVALE {

namespace {
constexpr uint8_t kLabelOpacity = 195;
}  // namespace

ScoreMechanism::ScoreMechanism(platform::Layer* layer) : layer(layer) {
    platform::Director* director = platform::Director::getInstance();

    timerDisplay = platform::autoreleased(new KORVELAB3::Element(files::TIMER_DISPLAY_PNG));
    if (platform::Sprite* sprite = timerDisplay->getSprite()) layer->addChild(sprite, Z_ORDER);

    timeLabel = platform::Label::createWithBMFont(files::YANONE_KAFFEESATZ_BOLD_1_FNT, "",
                                                  platform::TextHAlignment::LEFT, 0);
    if (timeLabel) {
        timeLabel->setScale(director->getContentScaleFactor() / 2);
        timeLabel->setAnchorPoint(platform::Vec2(0, 0));
        timeLabel->setOpacity(kLabelOpacity);
        layer->addChild(timeLabel, Z_ORDER);
    }

    battery = platform::autoreleased(new Battery());
    if (platform::Sprite* sprite = battery->getSprite()) layer->addChild(sprite, Z_ORDER);

    layer->addChild(this);
    layout();
    updateTime(0);
}

void ScoreMechanism::layout() {
    const float W = platform::Director::getInstance()->getVisibleSize().width;
    if (platform::Sprite* sprite = timerDisplay->getSprite())
        sprite->setPosition(inParent(layer, {W - 80, 30}));
    if (timeLabel) timeLabel->setPosition(inParent(layer, {W - 105, 22}));
    if (platform::Sprite* sprite = battery->getSprite())
        sprite->setPosition(inParent(layer, {W - sprite->getContentSize().width / 2, 400}));
}

// Both limits are inclusive: with 30 and 60, 30 s is FULL, 30.5 s MIDDLE and 61 s LOW.
BatteryType ScoreMechanism::gradeFor(float seconds) const {
    if (seconds <= fullBatteryTime) return BatteryType::FULL;
    if (seconds <= middleBatteryTime) return BatteryType::MIDDLE;
    return BatteryType::LOW;
}

void ScoreMechanism::updateTime(float seconds) {
    // Stored first, because getTimeText reads it for the label.
    shownTime = seconds;
    if (timeLabel) timeLabel->setString(getTimeText());
    battery->setBatteryType(gradeFor(seconds));
}

std::string ScoreMechanism::getTimeText() const {
    return KORVELAB3::GameMath::formatSecondsInTime(shownTime);
}

// Compares with the limits as they are now, while the battery is regraded only in updateTime.
std::string ScoreMechanism::getBatteryText() const {
    const char* grade = "Low";
    if (shownTime <= fullBatteryTime) {
        grade = "Full";
    } else if (shownTime <= middleBatteryTime) {
        grade = "Middle";
    }
    char text[32];
    std::snprintf(text, sizeof text, "Battery: %s", grade);
    return text;
}

// Only visibility changes; updateTime still updates the time and the grade.
void ScoreMechanism::hide() {
    if (platform::Sprite* sprite = timerDisplay->getSprite()) sprite->setVisible(false);
    if (timeLabel) timeLabel->setVisible(false);
    if (platform::Sprite* sprite = battery->getSprite()) sprite->setVisible(false);
}

}  // namespace ZENTOVALE

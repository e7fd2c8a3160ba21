#pragma once

#include <string>

#include "game/layout/Relayout.h"
#include "game/play/Battery.h"
#include "game/play/GameTime.h"
#include "platform/base/Ref.h"
#include "platform/scene/Label.h"
#include "platform/scene/Layer.h"

namespace ZENTOVALE {

// The level clock with its display in the bottom right corner and the battery grade the time
// would earn: FULL up to the full-battery time, MIDDLE up to the middle one, LOW after.
class ScoreMechanism : public GameTime, public Relayout {
public:
    static constexpr int Z_ORDER = 10;

    // Builds the display on the layer and adds itself to it, so that the frames are counted.
    explicit ScoreMechanism(platform::Layer* layer);
    // The display keeps to the visible area's right-hand edge.
    void layout() override;

    void setFullBatteryTime(float seconds) { fullBatteryTime = seconds; }
    void setMiddleBatteryTime(float seconds) { middleBatteryTime = seconds; }
    float getFullBatteryTime() const { return fullBatteryTime; }
    float getMiddleBatteryTime() const { return middleBatteryTime; }

    // Once a second while started (and with 0 on construction): shows and grades the time.
    void updateTime(float seconds) override;
    // The level's time: the seconds last shown, not the running count.
    float getTime() const { return shownTime; }
    BatteryType getBatteryType() const { return battery->getBatteryType(); }
    // The grade a time earns against this level's limits.
    BatteryType gradeFor(float seconds) const;

    std::string getTimeText() const;
    std::string getBatteryText() const;
    void hide();

    KORVELAB3::Element* getTimerDisplay() const { return timerDisplay.get(); }
    Battery* getBattery() const { return battery.get(); }
    // Null when the font is missing.
    platform::Label* getTimeLabel() const { return timeLabel; }

private:
    float fullBatteryTime = 0;
    float middleBatteryTime = 0;
    float shownTime = 0;
    platform::RefPtr<KORVELAB3::Element> timerDisplay;
    platform::RefPtr<Battery> battery;
    platform::Label* timeLabel = nullptr;  // held by the layer
    platform::Layer* layer;
};

}  // namespace ZENTOVALE

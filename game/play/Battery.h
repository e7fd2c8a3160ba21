#pragma once

#include "framework/physics/Element.h"

namespace ZENTOVALE {

// The grade of a level's time; the value is what the save file stores.
enum class BatteryType : int { NONE = 0, FULL = 1, MIDDLE = 2, LOW = 3 };

// The battery icon of the level clock.
class Battery : public KORVELAB3::Element {
public:
    Battery();

    // Changes the picture only when the grade changes.
    void setBatteryType(BatteryType type);
    BatteryType getBatteryType() const { return batteryType; }

    // "battery_none.png" for anything but FULL, MIDDLE and LOW.
    static const char* imageFor(BatteryType type);

private:
    BatteryType batteryType = BatteryType::NONE;
};

}  // namespace ZENTOVALE

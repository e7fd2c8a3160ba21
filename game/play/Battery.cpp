/*
 * Keeps the picture and the stored grade in step: the constructor loads the image for NONE, the
 * field's initial value, so a first call with NONE can return early without leaving a wrong
 * picture.
 */
#include "game/play/Battery.h"

#include "game/GameFiles.h"

namespace ZENTOVALE {

Battery::Battery() : Element(imageFor(BatteryType::NONE)) {}

const char* Battery::imageFor(BatteryType type) {
    switch (type) {
        case BatteryType::FULL:
            return files::BATTERY_3_PNG;
        case BatteryType::MIDDLE:
            return files::BATTERY_2_PNG;
        case BatteryType::LOW:
            return files::BATTERY_1_PNG;
        default:
            return files::BATTERY_NONE_PNG;
    }
}

void Battery::setBatteryType(BatteryType type) {
    if (type == batteryType) return;
    batteryType = type;
    updateImage(imageFor(type));
}

}  // namespace ZENTOVALE

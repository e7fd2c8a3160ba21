#pragma once

#include <string>

#include "game/progress/WorldData.h"
#include "platform/scene/Layer.h"

namespace ZENTOVALE {

// The two-piece background pictures. Each call returns a new (autoreleased) layer; a picture that
// is missing is simply left out.
class Background {
public:
    Background() = delete;

    // Two halves meeting at the centre of the visible area, overlapping by one point.
    static platform::Layer* getBackgroundLayerAtCenter(const std::string& left, const std::string& right);
    // A strip laid out from the left edge, overlapping by three points.
    static platform::Layer* getBackgroundLayerAtZero(const std::string& first, const std::string& second);

    static platform::Layer* getInGameBackground(WorldEnum world);
    static platform::Layer* getSelectLevelBackground(WorldEnum world);
    // The flight's: centred where it is built, then moved by the flight alone.
    static platform::Layer* getTransitionSceneBackground();
    static std::string getSelectLevelBackgroundResourceId(WorldEnum world);
};

}  // namespace ZENTOVALE

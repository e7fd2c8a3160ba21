#pragma once

#include <string>

#include "platform/base/Types.h"

namespace platform {

// How the design resolution maps onto the frame (window) size.
enum class ResolutionPolicy {
    EXACT_FIT = 0,     // both axes stretched to fill the frame
    NO_BORDER = 1,     // uniform scale that fills the frame, cropping one axis
    SHOW_ALL = 2,      // uniform scale that shows the whole design, letterboxed
    FIXED_HEIGHT = 3,  // the visible height is the design height; the width follows the frame down
                       // to the design width, below which the height is letterboxed
    FIXED_WIDTH = 4,   // the visible width is the design width; the height follows the frame
};

// The view geometry: frame size in pixels, design resolution, and the mapping between them.
class View {
public:
    void setViewName(const std::string& name) { _name = name; }
    const std::string& getViewName() const { return _name; }

    void setFrameSize(float width, float height);
    Size getFrameSize() const { return _frameSize; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    // As the policy settles it: with a fixed height the width follows the frame's aspect.
    Size getDesignResolutionSize() const { return _designSize; }
    ResolutionPolicy getResolutionPolicy() const { return _policy; }

    // The part of the design space the frame shows, in points.
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    // Pixels per point on each axis, and where the design origin lands in the frame.
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    Rect getViewportRect() const { return _viewport; }  // the design rectangle in frame pixels

    // Frame pixels (origin top left, y down) to design points (origin lower left, y up).
    Vec2 frameToDesign(Vec2 framePixel) const;
    Vec2 designToFrame(Vec2 designPoint) const;

private:
    void updateDesignResolution();

    std::string _name;
    Size _frameSize{960, 540};
    Size _requestedDesignSize{960, 540};
    Size _designSize{960, 540};  // after the policy (fixed height widens or narrows it)
    ResolutionPolicy _policy = ResolutionPolicy::SHOW_ALL;
    float _scaleX = 1, _scaleY = 1;
    Rect _viewport{0, 0, 960, 540};
};

}  // namespace platform

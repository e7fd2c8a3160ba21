#include "platform/core/View.h"

#include <algorithm>

namespace platform {

void View::setFrameSize(float width, float height) {
    _frameSize = {width, height};
    updateDesignResolution();
}

void View::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    _requestedDesignSize = {width, height};
    _policy = policy;
    updateDesignResolution();
}

void View::updateDesignResolution() {
    const Size frame = _frameSize;
    Size design = _requestedDesignSize;
    if (frame.width <= 0 || frame.height <= 0 || design.width <= 0 || design.height <= 0) return;
    float sx = frame.width / design.width;
    float sy = frame.height / design.height;
    switch (_policy) {
        case ResolutionPolicy::EXACT_FIT:
            break;
        case ResolutionPolicy::NO_BORDER:
            sx = sy = std::max(sx, sy);
            break;
        case ResolutionPolicy::SHOW_ALL:
            sx = sy = std::min(sx, sy);
            break;
        case ResolutionPolicy::FIXED_HEIGHT:
            // Narrower than the design: keep its width and letterbox the height instead, or what
            // is placed for the design's width would be off screen.
            if (sx < sy) {
                sy = sx;
            } else {
                sx = sy;
                design.width = frame.width / sx;
            }
            break;
        case ResolutionPolicy::FIXED_WIDTH:
            sy = sx;
            design.height = frame.height / sy;
            break;
    }
    _designSize = design;
    _scaleX = sx;
    _scaleY = sy;
    const float w = design.width * sx, h = design.height * sy;
    _viewport = {(frame.width - w) / 2, (frame.height - h) / 2, w, h};
}

Size View::getVisibleSize() const {
    if (_policy == ResolutionPolicy::NO_BORDER)
        return {_frameSize.width / _scaleX, _frameSize.height / _scaleY};
    return _designSize;
}

Vec2 View::getVisibleOrigin() const {
    if (_policy == ResolutionPolicy::NO_BORDER) {
        const Size visible = getVisibleSize();
        return {(_designSize.width - visible.width) / 2, (_designSize.height - visible.height) / 2};
    }
    return Vec2::ZERO;
}

Vec2 View::frameToDesign(Vec2 p) const {
    // Flips y first, then removes the viewport offset, then the scale; designToFrame() undoes
    // these steps in reverse.
    return {(p.x - _viewport.origin.x) / _scaleX, (_frameSize.height - p.y - _viewport.origin.y) / _scaleY};
}

Vec2 View::designToFrame(Vec2 p) const {
    return {_viewport.origin.x + p.x * _scaleX, _frameSize.height - (_viewport.origin.y + p.y * _scaleY)};
}

}  // namespace platform

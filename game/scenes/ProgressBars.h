#pragma once

#include <string>

#include "platform/scene/Node.h"

namespace platform {
class ProgressBar;
}

namespace ZENTOVALE {

// The progress bars of the loading screens and the world summary: a picture that fills from the
// left, laid on its background's lower-left corner.
class ProgressBars {
public:
    ProgressBars() = delete;

    // Adds the bar to the background (as a child at that z-order and tag) at that percentage; null
    // when the picture is missing.
    static platform::ProgressBar* addFillingBar(platform::Node* background, const std::string& picture,
                                                float percent, int z = 0,
                                                int tag = platform::Node::INVALID_TAG);
    // The resource manager's request so far, in whole percent (current × 100 / total); 0 before
    // anything counts.
    static float resourcePercent();
};

}  // namespace ZENTOVALE

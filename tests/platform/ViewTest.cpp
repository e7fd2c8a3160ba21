#include "platform/core/View.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::ResolutionPolicy;
using platform::View;

TEST(View, ResolutionPolicies) {
    struct Case {
        ResolutionPolicy policy;
        float frameW, frameH;
        float visibleW, visibleH;
        float scaleX, scaleY;
        float viewportX, viewportY;
    };
    const std::vector<Case> cases = {
        // The game's: the height is always 480 points, the width follows the window.
        {ResolutionPolicy::FIXED_HEIGHT, 960, 540, 960.0f / 1.125f, 480, 1.125f, 1.125f, 0, 0},
        {ResolutionPolicy::FIXED_HEIGHT, 640, 480, 640, 480, 1, 1, 0, 0},
        {ResolutionPolicy::FIXED_HEIGHT, 1280, 960, 640, 480, 2, 2, 0, 0},
        // Narrower than 4:3: still 640 wide, the height letterboxed (a 600 x 600 window shows
        // 640 x 480 at 0.9375, 75 pixels of bar above and below).
        {ResolutionPolicy::FIXED_HEIGHT, 600, 600, 640, 480, 0.9375f, 0.9375f, 0, 75},
        {ResolutionPolicy::FIXED_HEIGHT, 480, 800, 640, 480, 0.75f, 0.75f, 0, 220},
        // Letterboxed left and right: 480 * 1.125 = 540 high, 720 wide in a 960 window.
        {ResolutionPolicy::SHOW_ALL, 960, 540, 640, 480, 1.125f, 1.125f, 120, 0},
        {ResolutionPolicy::EXACT_FIT, 960, 540, 640, 480, 1.5f, 1.125f, 0, 0},
        // Fills the frame: scale 1.5, the design's top and bottom cropped.
        {ResolutionPolicy::NO_BORDER, 960, 540, 640, 360, 1.5f, 1.5f, 0, -90},
    };
    for (const Case& c : cases) {
        View view;
        view.setFrameSize(c.frameW, c.frameH);
        view.setDesignResolutionSize(640, 480, c.policy);
        SCOPED_TRACE(static_cast<int>(c.policy));
        EXPECT_NEAR(view.getVisibleSize().width, c.visibleW, 1e-3);
        EXPECT_NEAR(view.getVisibleSize().height, c.visibleH, 1e-3);
        EXPECT_FLOAT_EQ(view.getScaleX(), c.scaleX);
        EXPECT_FLOAT_EQ(view.getScaleY(), c.scaleY);
        EXPECT_NEAR(view.getViewportRect().origin.x, c.viewportX, 1e-3);
        EXPECT_NEAR(view.getViewportRect().origin.y, c.viewportY, 1e-3);
    }
}

TEST(View, FixedHeightFollowsAResizedWindow) {
    View view;
    // The policy comes before the frame size here, so each setFrameSize must work out the fit
    // again: 1080 / 480 = 2.25 and 1920 / 2.25 = 853.333.
    view.setDesignResolutionSize(640, 480, ResolutionPolicy::FIXED_HEIGHT);
    view.setFrameSize(1920, 1080);
    EXPECT_NEAR(view.getVisibleSize().width, 853.333f, 1e-2);
    view.setFrameSize(800, 600);
    EXPECT_NEAR(view.getVisibleSize().width, 640, 1e-3);
    EXPECT_NEAR(view.getVisibleSize().height, 480, 1e-3);
}

TEST(View, FramePixelsAndDesignPointsConvertBothWays) {
    View view;
    view.setFrameSize(960, 540);
    view.setDesignResolutionSize(640, 480, ResolutionPolicy::SHOW_ALL);
    // The window's top left pixel of the picture is the design's top left corner.
    const platform::Vec2 topLeft = view.frameToDesign({120, 0});
    EXPECT_NEAR(topLeft.x, 0, 1e-4);
    EXPECT_NEAR(topLeft.y, 480, 1e-4);
    const platform::Vec2 back = view.designToFrame({320, 240});
    EXPECT_NEAR(back.x, 480, 1e-4);
    EXPECT_NEAR(back.y, 270, 1e-4);
}

}  // namespace

#pragma once

#include "platform/core/Application.h"
#include "platform/core/FrameLoop.h"

namespace platform::headless {

// Default length of a headless run that names no frame count.
constexpr long long DEFAULT_FRAMES = 600;

// Launches `app` without a window or audio device and runs fixed 1/60-s frames as fast as the
// machine allows. Every frame visits the scene and runs its custom drawing; only the last one is
// rasterised, and only when a screenshot is asked for. Returns the process exit code.
int run(Application& app, const RunOptions& options);

}  // namespace platform::headless

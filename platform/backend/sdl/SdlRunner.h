#pragma once

#include "platform/core/Application.h"
#include "platform/core/FrameLoop.h"

namespace platform::sdl {

// True when a window can be opened (a display is reachable).
bool isDisplayAvailable();

// Launches `app` in a resizable window and runs it at exactly 60 frames a second until the
// window closes or the game ends. Returns the process exit code.
int run(Application& app, const RunOptions& options);

}  // namespace platform::sdl

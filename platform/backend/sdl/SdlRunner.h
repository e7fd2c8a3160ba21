#pragma once

#include <string>

#include "platform/core/Application.h"
#include "platform/core/FrameLoop.h"

namespace platform::sdl {

// True when a window can be opened: a desktop session is named and SDL's video really starts
// with a display (a DISPLAY that is set but unreachable fails here). Otherwise false, with the
// reason in `why` if given, for the one line a caller prints before it falls back to headless.
bool isDisplayAvailable(std::string* why = nullptr);

// Launches `app` in a resizable window and runs it at exactly 60 frames a second until the
// window closes or the game ends. Returns the process exit code.
int run(Application& app, const RunOptions& options);

}  // namespace platform::sdl

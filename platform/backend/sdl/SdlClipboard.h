#pragma once

namespace platform::sdl {

// Gives the native bridge the system clipboard through SDL while the window's video subsystem
// runs; uninstallClipboard takes it away again before SDL shuts down.
void installClipboard();
void uninstallClipboard();

}  // namespace platform::sdl

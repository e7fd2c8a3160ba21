#include "platform/backend/sdl/SdlClipboard.h"

#include <SDL.h>

#include <string>

#include "platform/bridge/NativeBridge.h"

namespace platform::sdl {

void installClipboard() {
    // Without video there is no clipboard to reach: the bridge then has none.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    NativeBridge::setClipboardWriter(
        [](const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; });
}

void uninstallClipboard() {
    NativeBridge::setClipboardWriter(nullptr);
}

}  // namespace platform::sdl

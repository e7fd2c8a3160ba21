#include "platform/backend/sdl/GlContext.h"

#include <SDL.h>

#if defined(__linux__) && !defined(__ANDROID__)
#include <dlfcn.h>
#include <link.h>
#endif

namespace platform::sdl {

namespace {}  // namespace

// The GL driver (and what it loaded) stays loaded until the process exits. Closing the display
// would unload it with memory of its own still held, after which a leak checker can no longer say
// which library that memory came from; loading it again for the next context gains nothing.
void GlContext::keepDriverLoaded() {
#if defined(__linux__) && !defined(__ANDROID__)
    static bool done = false;
    if (done) return;
    done = true;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (info->dlpi_name && *info->dlpi_name)
                if (void* handle = dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE))
                    dlclose(handle);
            return 0;
        },
        nullptr);
#endif
}

namespace {

// Read when a context is made.
void requestApi(GlApi api) {
    switch (api) {
        case GlApi::DESKTOP_CORE:
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 2);
            break;
        case GlApi::ES2:
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
            break;
        case GlApi::DESKTOP_LEGACY:  // SDL's defaults: the driver's choice
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, 0);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
            break;
    }
}

}  // namespace

void GlContext::prepareWindow() {
    SDL_GL_ResetAttributes();
    // The device draws into a frame of its own: the window needs neither depth, stencil nor alpha.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

const char* glApiName(GlApi api) {
    switch (api) {
        case GlApi::DESKTOP_CORE:
            return "GL 3.2 core";
        case GlApi::ES2:
            return "GL ES 2.0";
        case GlApi::DESKTOP_LEGACY:
            return "GL compatibility";
    }
    return "GL";
}

std::unique_ptr<GlContext> GlContext::create(SDL_Window* window, GlApi api, std::string& why) {
    if (!window) {
        why = "no window";
        return nullptr;
    }
    requestApi(api);
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        why = std::string("cannot make a ") + glApiName(api) + " context: " + SDL_GetError();
        return nullptr;
    }
    keepDriverLoaded();
    std::unique_ptr<GlContext> result(new GlContext());
    result->_window = window;
    result->_context = context;
    result->_api = api;
    return result;
}

std::unique_ptr<GlContext> GlContext::createHidden(GlApi api, std::string& why) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        why = std::string("no display: ") + SDL_GetError();
        return nullptr;
    }
    prepareWindow();
    SDL_Window* window = SDL_CreateWindow("zentovale", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 64,
                                          64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window) {
        why = std::string("cannot open a GL window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    std::unique_ptr<GlContext> result = create(window, api, why);
    if (!result) {
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    result->_ownsWindow = true;
    return result;
}

GlContext::~GlContext() {
    SDL_GL_MakeCurrent(_window, nullptr);
    SDL_GL_DeleteContext(_context);
    if (_ownsWindow) {
        SDL_DestroyWindow(_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

void GlContext::getDrawableSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(_window, &width, &height);
}

bool GlContext::setVsync(bool on) {
    if (!on) return SDL_GL_SetSwapInterval(0) == 0;
    return SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
}

void GlContext::swap() {
    SDL_GL_SwapWindow(_window);
}

}  // namespace platform::sdl

#include "platform/backend/sdl/GlFunctions.h"

#include <SDL.h>

namespace platform::sdl {

bool GlFunctions::load(std::string& why) {
#define ZV_GL_LOAD(ret, name, args)                                                  \
    name = reinterpret_cast<ret(APIENTRY*) args>(SDL_GL_GetProcAddress("gl" #name)); \
    if (!name) {                                                                     \
        why = "the GL driver has no gl" #name;                                       \
        return false;                                                                \
    }
    ZV_GL_FUNCTIONS(ZV_GL_LOAD)
#undef ZV_GL_LOAD
#define ZV_GL_LOAD_OPTIONAL(ret, name, args) \
    name = reinterpret_cast<ret(APIENTRY*) args>(SDL_GL_GetProcAddress("gl" #name));
    ZV_GL_OPTIONAL_FUNCTIONS(ZV_GL_LOAD_OPTIONAL)
#undef ZV_GL_LOAD_OPTIONAL
    return true;
}

}  // namespace platform::sdl

/*
 * Decodes image data held in memory into tightly packed RGBA bytes and writes such images out as
 * PNG, both by way of temporary SDL surfaces. The functions stay private to this unit and reach
 * the rest of the program as pointers handed to setImageCodec.
 */
#include "platform/backend/sdl/SdlImageCodec.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "platform/render/ImageCodec.h"

namespace platform::sdl {

namespace {

bool decode(const unsigned char* data, size_t size, Image& out) {
    if (!data || size == 0 || size > 0x7fffffff) return false;
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (!rw) return false;
    // The 1 makes IMG_Load_RW close rw itself, also when loading fails.
    SDL_Surface* loaded = IMG_Load_RW(rw, 1);
    if (!loaded) return false;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return false;
    out.width = rgba->w;
    out.height = rgba->h;
    out.rgba.resize(size_t(rgba->w) * rgba->h * 4);
    SDL_LockSurface(rgba);
    // A surface row may end in padding, so rows are copied singly: a 3-pixel row takes 12 bytes in
    // out whatever the pitch.
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(&out.rgba[size_t(y) * rgba->w * 4],
                    static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch, size_t(rgba->w) * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return out.valid();
}

bool savePngFile(const Image& image, const std::string& path) {
    if (!image.valid()) return false;
    // The surface borrows the pixels of image, which must outlive it.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.rgba.data()), image.width, image.height,
                                           32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return false;
    bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace

// SDL keeps a per-thread error buffer that only its own threads free: the loader thread frees it.
void installImageCodec() {
    setImageCodec({&decode, &savePngFile, &SDL_TLSCleanup});
}

}  // namespace platform::sdl

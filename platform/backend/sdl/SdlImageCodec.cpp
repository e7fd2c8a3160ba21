#include "platform/backend/sdl/SdlImageCodec.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <vector>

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

// An SDL stream that appends what is written to a vector, so that the file is written by the
// engine, which checks every step of it.
size_t SDLCALL appendToVector(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    auto* out = static_cast<std::vector<unsigned char>*>(rw->hidden.unknown.data1);
    const auto* bytes = static_cast<const unsigned char*>(data);
    out->insert(out->end(), bytes, bytes + size * count);
    return count;
}

Sint64 SDLCALL vectorSize(SDL_RWops* rw) {
    return static_cast<Sint64>(static_cast<std::vector<unsigned char>*>(rw->hidden.unknown.data1)->size());
}

Sint64 SDLCALL vectorSeek(SDL_RWops* rw, Sint64 offset, int whence) {
    // Only asked where it stands (the end): writing is sequential.
    return offset == 0 && (whence == RW_SEEK_CUR || whence == RW_SEEK_END) ? vectorSize(rw) : -1;
}

int SDLCALL closeVectorStream(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}

bool encodePng(const Image& image, std::vector<unsigned char>& out) {
    if (!image.valid()) return false;
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.rgba.data()), image.width, image.height,
                                           32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return false;
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) {
        SDL_FreeSurface(surface);
        return false;
    }
    out.clear();
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &out;
    rw->write = appendToVector;
    rw->size = vectorSize;
    rw->seek = vectorSeek;
    rw->read = nullptr;
    rw->close = closeVectorStream;
    const bool ok = IMG_SavePNG_RW(surface, rw, 1) == 0 && !out.empty();
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace

// SDL keeps a per-thread error buffer that only its own threads free: the loader thread frees it.
void installImageCodec() {
    setImageCodec({&decode, &encodePng, &SDL_TLSCleanup});
}

}  // namespace platform::sdl

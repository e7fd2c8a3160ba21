#pragma once

#include <memory>
#include <string>

struct SDL_Window;

namespace platform::sdl {

// Which GL a context speaks; the render device runs on each. A desktop window tries a core
// profile, then whatever the driver gives; Android asks for ES 2.0.
enum class GlApi {
    DESKTOP_CORE,    // desktop GL 3.2 core profile
    ES2,             // OpenGL ES 2.0, as on Android
    DESKTOP_LEGACY,  // whatever the driver gives without asking (a compatibility profile)
};
const char* glApiName(GlApi api);

// An SDL GL context, current on the thread that made it. Either on a window of the caller's
// (made with SDL_WINDOW_OPENGL) or on a hidden window of its own (tests and benchmarks draw
// into the device's own frame and never show it).
class GlContext {
public:
    // Before SDL_CreateWindow of a window that will get a context: the pixel format it needs.
    static void prepareWindow();
    // Null, with the reason in `why`, when the driver cannot make such a context. Another kind
    // may be tried on the same window after a failure.
    static std::unique_ptr<GlContext> create(SDL_Window* window, GlApi api, std::string& why);
    // Initialises SDL's video for as long as the context lives.
    static std::unique_ptr<GlContext> createHidden(GlApi api, std::string& why);
    // Keeps the GL driver loaded once something (a context, SDL's own renderer) has loaded it.
    static void keepDriverLoaded();
    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    GlApi getApi() const { return _api; }
    SDL_Window* getWindow() const { return _window; }
    // The window's drawable size in pixels (differs from its size on high-density displays).
    void getDrawableSize(int& width, int& height) const;
    // Vsync where the driver offers it (adaptive first); false when it does not.
    bool setVsync(bool on);
    void swap();

private:
    GlContext() = default;
    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    GlApi _api = GlApi::DESKTOP_CORE;
    bool _ownsWindow = false;
};

}  // namespace platform::sdl

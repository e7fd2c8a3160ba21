#include "platform/backend/sdl/SdlRunner.h"

#include <SDL.h>
#include <SDL_image.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__linux__) && !defined(__ANDROID__)
#include <dlfcn.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include "platform/audio/AudioEngine.h"
#include "platform/backend/sdl/GlContext.h"
#include "platform/backend/sdl/GlRenderDevice.h"
#include "platform/backend/sdl/Screenshots.h"
#include "platform/backend/sdl/SdlAudio.h"
#include "platform/backend/sdl/SdlClipboard.h"
#include "platform/backend/sdl/SdlImageCodec.h"
#include "platform/base/FileUtils.h"
#include "platform/base/Log.h"
#include "platform/core/Director.h"
#include "platform/core/FramePacer.h"
#include "platform/render/ImageCodec.h"
#include "platform/render/SoftwareRasterizer.h"

namespace platform::sdl {

namespace {

// The window's size in points before the design scales it: below this the text stops reading.
constexpr int kMinimumWidth = 480, kMinimumHeight = 360;

// Window coordinates (mouse) to drawable pixels, which differ on high-density displays.
struct PixelScale {
    float x = 1, y = 1;
};

// What draws the window: the GPU device on a GL context, or the software rasteriser shown through
// an SDL texture when there is no usable GL (or it was asked for).
class WindowDevice {
public:
    explicit WindowDevice(SDL_Window* window) : _window(window) {}
    ~WindowDevice() {
        _gpu.reset();  // its GL objects go while their context is still current
        _context.reset();
        if (_texture) SDL_DestroyTexture(_texture);
        if (_renderer) SDL_DestroyRenderer(_renderer);
    }
    WindowDevice(const WindowDevice&) = delete;
    WindowDevice& operator=(const WindowDevice&) = delete;

    // A core profile, then whatever the driver gives (ES 2.0 on Android). False, with each
    // attempt's reason in `why`, when none draws.
    bool startGpu(std::string& why) {
#ifdef __ANDROID__
        const GlApi apis[] = {GlApi::ES2};
#else
        const GlApi apis[] = {GlApi::DESKTOP_CORE, GlApi::DESKTOP_LEGACY};
#endif
        for (GlApi api : apis) {
            std::string failed;
            _context = GlContext::create(_window, api, failed);
            if (_context) _gpu = GlRenderDevice::create(failed);
            if (_gpu) break;
            _context.reset();
            why += (why.empty() ? "" : "; ") + failed;
        }
        GlContext::keepDriverLoaded();  // a failed attempt loaded it too
        if (!_gpu) return false;
        _context->setVsync(true);
        log::info("", "drawing with " + _gpu->getDescription());
        return true;
    }

    // `glFailed`: GL was tried and is not usable, so SDL's GL renderers (and the GL ES one it
    // would put behind the window's own surface) would fail the same way, loading and dropping
    // the driver again: the frame goes to the window by SDL's plain copy.
    bool startSoftware(std::string& why, bool glFailed) {
        if (glFailed)
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        else
            _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!_renderer) _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
        if (!_renderer) {
            why = SDL_GetError();
            return false;
        }
        GlContext::keepDriverLoaded();  // SDL's renderer may draw with GL too
        _software = std::make_unique<SoftwareRasterizer>(1, 1);
        return true;
    }

    RenderDevice* device() {
        return _gpu ? static_cast<RenderDevice*>(_gpu.get()) : _software.get();
    }

    // Sizes the frame to the drawable and maps the view onto it; returns how window coordinates
    // scale to its pixels. Nothing changes while the window has no area (minimised).
    PixelScale fit(View& view) {
        int width = 0, height = 0, windowWidth = 0, windowHeight = 0;
        if (_gpu)
            _context->getDrawableSize(width, height);
        else
            SDL_GetRendererOutputSize(_renderer, &width, &height);
        SDL_GetWindowSize(_window, &windowWidth, &windowHeight);
        if (width <= 0 || height <= 0 || windowWidth <= 0 || windowHeight <= 0) return _scale;
        view.setFrameSize(static_cast<float>(width), static_cast<float>(height));
        if (_gpu)
            _gpu->resize(width, height);
        else
            _software->resize(width, height);
        project(view);
        _scale = {static_cast<float>(width) / windowWidth, static_cast<float>(height) / windowHeight};
        return _scale;
    }

    void project(const View& view) {
        const float x = view.getViewportRect().origin.x, y = view.getViewportRect().origin.y;
        if (_gpu)
            _gpu->setProjection(view.getScaleX(), view.getScaleY(), x, y);
        else
            _software->setProjection(view.getScaleX(), view.getScaleY(), x, y);
    }

    // Shows the last game frame (again, when no new one ran since).
    void present() {
        if (_gpu) {
            int width = 0, height = 0;
            _context->getDrawableSize(width, height);
            _gpu->present(width, height);
            _context->swap();
            return;
        }
        const Image& frame = _software->getImage();
        if (frame.width <= 0 || frame.height <= 0) return;
        if (!_texture || frame.width != _textureWidth || frame.height != _textureHeight) {
            if (_texture) SDL_DestroyTexture(_texture);
            _texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                                         frame.width, frame.height);
            _textureWidth = frame.width;
            _textureHeight = frame.height;
            if (!_texture) return;
        }
        SDL_UpdateTexture(_texture, nullptr, frame.rgba.data(), frame.width * 4);
        SDL_RenderClear(_renderer);
        SDL_RenderCopy(_renderer, _texture, nullptr, nullptr);
        SDL_RenderPresent(_renderer);
    }

    // The last frame, opaque, as a screenshot shows it.
    Image frame() {
        if (_gpu) return _gpu->readFrame();
        Image image = _software->getImage();
        for (size_t i = 3; i < image.rgba.size(); i += 4)
            image.rgba[i] = 255;
        return image;
    }

private:
    SDL_Window* _window;
    std::unique_ptr<GlContext> _context;
    std::unique_ptr<GlRenderDevice> _gpu;
    std::unique_ptr<SoftwareRasterizer> _software;
    SDL_Renderer* _renderer = nullptr;
    SDL_Texture* _texture = nullptr;
    int _textureWidth = 0, _textureHeight = 0;
    PixelScale _scale;
};

// Xlib's default handler ends the process on any X error, and a GL driver that cannot be loaded
// makes one while SDL looks GL over (its first context, without a handler of its own). While the
// window and its context are made, X errors are let pass instead: the context then fails, and the
// window draws in software.
class XErrorGuard {
public:
    XErrorGuard() {
#if defined(__linux__) && !defined(__ANDROID__)
        _x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
        if (_x11) _set = reinterpret_cast<SetHandler>(dlsym(_x11, "XSetErrorHandler"));
        if (_set) _previous = _set(&XErrorGuard::note);
#endif
    }
    ~XErrorGuard() {
#if defined(__linux__) && !defined(__ANDROID__)
        if (_set) _set(_previous);
        if (_x11) dlclose(_x11);
#endif
    }
    XErrorGuard(const XErrorGuard&) = delete;
    XErrorGuard& operator=(const XErrorGuard&) = delete;

private:
    using Handler = int (*)(void*, void*);  // int (*)(Display*, XErrorEvent*)
    using SetHandler = Handler (*)(Handler);
    static int note(void*, void*) {
        return 0;
    }
    void* _x11 = nullptr;
    SetHandler _set = nullptr;
    Handler _previous = nullptr;
};

bool toEvent(const SDL_Event& e, PixelScale scale, InputEvent& out) {
    const View& view = Director::getInstance()->getView();
    auto design = [&](int x, int y) {
        return view.frameToDesign({static_cast<float>(x) * scale.x, static_cast<float>(y) * scale.y});
    };
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // SDL mirrors every finger as a mouse event too; one finger is one touch.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
            out.kind =
                e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::TOUCH_DOWN : InputEvent::Kind::TOUCH_UP;
            out.position = design(e.button.x, e.button.y);
            return true;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !(e.motion.state & SDL_BUTTON_LMASK)) return false;
            out.kind = InputEvent::Kind::TOUCH_MOVE;
            out.position = design(e.motion.x, e.motion.y);
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const Size frame = view.getFrameSize();
            out.kind = e.type == SDL_FINGERDOWN     ? InputEvent::Kind::TOUCH_DOWN
                       : e.type == SDL_FINGERMOTION ? InputEvent::Kind::TOUCH_MOVE
                                                    : InputEvent::Kind::TOUCH_UP;
            out.position = view.frameToDesign({e.tfinger.x * frame.width, e.tfinger.y * frame.height});
            return true;
        }
        case SDL_KEYUP:
            if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) {
                out.kind = InputEvent::Kind::KEY;
                out.key = KeyCode::BACK;
                return true;
            }
            if (e.key.keysym.sym == SDLK_BACKSPACE) {
                out.kind = InputEvent::Kind::KEY;
                out.key = KeyCode::BACKSPACE;
                return true;
            }
            return false;
        case SDL_KEYDOWN:
            // At the press, so that a restart or the reeling switch answers at once; a held key
            // does not repeat it.
            if (e.key.repeat || (e.key.keysym.sym != SDLK_r && e.key.keysym.sym != SDLK_SPACE)) return false;
            out.kind = InputEvent::Kind::KEY;
            out.key = e.key.keysym.sym == SDLK_r ? KeyCode::RESTART : KeyCode::AUTO_REEL;
            return true;
        case SDL_MOUSEWHEEL: {
            // Sideways scrolling has no vertical notches; a flipped wheel counts the usual way.
            int notches = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
            if (notches == 0) return false;
            notches = std::clamp(notches, -InputEvent::MAX_WHEEL_NOTCHES, InputEvent::MAX_WHEEL_NOTCHES);
            out.kind = InputEvent::Kind::WHEEL;
            out.notches = notches;
            return true;
        }
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                out.kind = InputEvent::Kind::BACKGROUND;
                return true;
            }
            if (e.window.event == SDL_WINDOWEVENT_RESTORED) {
                out.kind = InputEvent::Kind::FOREGROUND;
                return true;
            }
            return false;
        default:
            return false;
    }
}

bool isScreenshotKey(const SDL_Event& e) {
    return e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.sym == SDLK_F12;
}

// F12: the frame on screen, into the player's pictures (else the save folder). The line is a
// warning so that it shows without --verbose: the player asked where it went.
void takeScreenshot(WindowDevice& device) {
    std::string why;
    const std::string file = saveScreenshot(device.frame(), FileUtils::getInstance().getWritablePath(), why);
    if (file.empty())
        log::error("", "cannot write the screenshot: " + why);
    else
        log::warning(file, "screenshot saved");
}

bool isFullscreenToggle(const SDL_Event& e) {
    if (e.type != SDL_KEYDOWN || e.key.repeat) return false;
    const SDL_Keycode key = e.key.keysym.sym;
    return key == SDLK_F11 || ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT));
}

// A window asked larger than the display it opens on would hang off it: fit it, and say so.
void clampToDisplay(int& width, int& height) {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
    if (width <= usable.w && height <= usable.h) return;
    const std::string asked = std::to_string(width) + "x" + std::to_string(height);
    width = std::min(width, usable.w);
    height = std::min(height, usable.h);
    log::warning("", "--window " + asked + " is larger than the display (" + std::to_string(usable.w) + "x" +
                         std::to_string(usable.h) + "): the window is " + std::to_string(width) + "x" +
                         std::to_string(height));
}

}  // namespace

namespace {

// What starting SDL's video said: whether it started, whether it found a screen, and its error.
struct VideoProbe {
    bool started = false;
    bool hasDisplay = false;
    char error[256] = {};
};

VideoProbe probeVideo() {
    VideoProbe probe;
    probe.started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (probe.started) {
        probe.hasDisplay = SDL_GetNumVideoDisplays() > 0;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    } else {
        std::snprintf(probe.error, sizeof probe.error, "%s", SDL_GetError());
    }
    SDL_ClearError();
    return probe;
}

#if defined(__linux__) && !defined(__ANDROID__)
// In a child process: what video start-up leaves behind (a D-Bus connection that libdbus never
// frees, an X library that gave up) stays out of the game's process.
bool probeVideoApart(VideoProbe& out) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    const pid_t child = fork();
    if (child < 0) {
        close(fds[0]);
        close(fds[1]);
        return false;
    }
    if (child == 0) {
        close(fds[0]);
        const VideoProbe probe = probeVideo();
        const ssize_t written = write(fds[1], &probe, sizeof probe);
        _exit(written == static_cast<ssize_t>(sizeof probe) ? 0 : 1);
    }
    close(fds[1]);
    const ssize_t got = read(fds[0], &out, sizeof out);
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (got != static_cast<ssize_t>(sizeof out)) out = VideoProbe{};  // it died: no video
    out.error[sizeof out.error - 1] = '\0';
    return true;
}
#endif

}  // namespace

bool isDisplayAvailable(std::string* why) {
    auto fail = [why](std::string reason) {
        if (why) *why = std::move(reason);
        return false;
    };
    VideoProbe probe;
#if defined(__linux__) && !defined(__ANDROID__)
    auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value;
    };
    // A window wants a desktop session. Without one SDL may still take over the console's
    // graphics device, which is not what someone running the game from a terminal expects.
    if (!set("SDL_VIDEODRIVER") && !set("DISPLAY") && !set("WAYLAND_DISPLAY"))
        return fail("no display (neither DISPLAY nor WAYLAND_DISPLAY is set)");
    // Only the session that is named counts: when it cannot be reached, SDL would go on to the
    // console's device and call that a display. The child takes the hint with it.
    std::string drivers;
    if (!set("SDL_VIDEODRIVER")) {
        if (set("WAYLAND_DISPLAY")) drivers = "wayland";
        if (set("DISPLAY")) drivers += drivers.empty() ? "x11" : ",x11";
    }
    const std::string previous = SDL_GetHint(SDL_HINT_VIDEODRIVER) ? SDL_GetHint(SDL_HINT_VIDEODRIVER) : "";
    if (!drivers.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    if (!probeVideoApart(probe)) probe = probeVideo();
    if (!drivers.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, previous.empty() ? nullptr : previous.c_str());
#else
    probe = probeVideo();
#endif
    if (!probe.started) {
        const char* display = std::getenv("DISPLAY");
        const std::string named = display && *display ? std::string(" \"") + display + "\"" : std::string();
        return fail("cannot reach the display" + named + ": " +
                    (probe.error[0] ? probe.error : "video does not start"));
    }
    if (!probe.hasDisplay) return fail("the display has no screen");
    return true;
}

namespace {

// Game frames at 60 a second of the clock, whatever the display refreshes at: a refresh with no
// frame due shows the last one again (or, with nothing to show anew, the loop sleeps), and a late
// one runs the frames it owes, drawing only the last of them.
int runFrames(Application& app, const RunOptions& options, SDL_Window* window, WindowDevice& device) {
    Director* director = Director::getInstance();
    director->getView().setViewName("Zentovale");
    PixelScale scale = device.fit(director->getView());

    FrameLoop loop(app, options);
    if (!loop.start()) return 1;
    if (!app.applicationDidFinishLaunching()) return 1;
    // A replayed resize asks the window for it; the window's answer lays the scene out.
    loop.setResizeHandler([window](int width, int height) {
        if (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) SDL_SetWindowFullscreen(window, 0);
        SDL_SetWindowSize(window, width, height);
    });
    auto reportSize = [&] {
        int width = 0, height = 0;
        SDL_GetWindowSize(window, &width, &height);
        loop.windowResized(width, height);
    };
    reportSize();  // fullscreen, or clamped to the display: not the size asked for
    // The game sets its design resolution at launch: map it onto the window now.
    scale = device.fit(director->getView());

    int exitCode = 0;
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    FramePacer pacer(director->getAnimationInterval());
    Uint64 last = SDL_GetPerformanceCounter();
    bool showAgain = true;  // the window needs the last frame shown (exposed, resized)
    // What the run cost, told with --verbose at the end.
    const Uint64 started = last;
    const double cpuAtStart = threadCpuSeconds();
    double presentCpu = 0;
    long long presents = 0;
    bool quit = false;
    while (!quit && !loop.isFinished()) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) {
                quit = true;
            } else if (isScreenshotKey(e)) {
                takeScreenshot(device);
            } else if (isFullscreenToggle(e)) {
                const bool fullscreen = !(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP);
                if (SDL_SetWindowFullscreen(window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
                    app.applicationDidChangeFullscreen(fullscreen);
            } else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                const Size before = director->getVisibleSize();
                scale = device.fit(director->getView());
                const Size after = director->getVisibleSize();
                if (after.width != before.width || after.height != before.height) app.applicationDidResize();
                reportSize();
                showAgain = true;
            } else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED) {
                showAgain = true;
            } else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                app.applicationDidLoseFocus();
            } else if (InputEvent event; toEvent(e, scale, event)) {
                loop.handleEvent(event);
            }
        }

        const Uint64 now = SDL_GetPerformanceCounter();
        pacer.setInterval(director->getAnimationInterval());
        const int due = pacer.advance(static_cast<double>(now - last) / frequency);
        last = now;
        const bool drawn = loop.runDueFrames(due, device.device());
        std::string why;
        if (drawn && loop.isFinished() && !options.screenshotPath.empty() &&
            !savePng(device.frame(), options.screenshotPath, &why)) {
            log::error(options.screenshotPath, "cannot write the screenshot: " + why);
            exitCode = 1;
        }
        if (drawn || showAgain) {
            const double before = threadCpuSeconds();
            device.present();  // waits for the display's refresh where vsync is on
            presentCpu += threadCpuSeconds() - before;
            ++presents;
            showAgain = false;
        } else if (!loop.isFinished()) {
            // Nothing to show before the next frame is due: sleep, never spin.
            const double seconds = pacer.untilNextFrame();
            SDL_Delay(static_cast<Uint32>(std::max(1.0, seconds * 1000)));
        }
    }
    if (!loop.finish()) exitCode = 1;
    const double seconds = static_cast<double>(SDL_GetPerformanceCounter() - started) / frequency;
    const double drawn = std::max<double>(1, static_cast<double>(loop.getDrawnFrames()));
    char line[256];
    std::snprintf(line, sizeof line,
                  "%llu game frames, %lld shown in %.2f s (%.1f a second); main thread: %.1f%% of a core, "
                  "%.2f ms drawing and %.2f ms presenting a shown frame",
                  loop.getIteration(), presents, seconds, seconds > 0 ? double(presents) / seconds : 0.0,
                  seconds > 0 ? 100 * (threadCpuSeconds() - cpuAtStart) / seconds : 0.0,
                  1000 * loop.getDrawCpuSeconds() / drawn,
                  1000 * presentCpu / std::max<double>(1, double(presents)));
    log::info("", line);
    return exitCode;
}

int runWindow(Application& app, const RunOptions& options) {
    using Device = RunOptions::Device;
    int width = options.windowWidth, height = options.windowHeight;
    clampToDisplay(width, height);
    const bool tryGpu = options.device != Device::SOFTWARE;
    if (tryGpu) GlContext::prepareWindow();
    auto guard = std::make_unique<XErrorGuard>();
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (tryGpu ? SDL_WINDOW_OPENGL : 0);
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* window =
        SDL_CreateWindow("Zentovale", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!window && tryGpu) {  // a display without GL visuals still opens a plain window
        flags &= ~static_cast<Uint32>(SDL_WINDOW_OPENGL);
        window = SDL_CreateWindow("Zentovale", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                  flags);
    }
    if (!window) {
        log::error("", std::string("cannot open a window: ") + SDL_GetError());
        return 1;
    }
    SDL_SetWindowMinimumSize(window, kMinimumWidth, kMinimumHeight);
    if (SDL_Surface* icon = options.iconPath.empty() ? nullptr : IMG_Load(options.iconPath.c_str())) {
        SDL_SetWindowIcon(window, icon);
        SDL_FreeSurface(icon);
    }

    int exitCode = 0;
    {
        WindowDevice device(window);
        std::string noGpu;
        const bool gpu = (flags & SDL_WINDOW_OPENGL) ? device.startGpu(noGpu) : false;
        if (!gpu && options.device == Device::GPU) {
            log::error("", "--renderer gpu: no usable GL (" + (noGpu.empty() ? SDL_GetError() : noGpu) + ")");
            exitCode = 1;
        } else if (std::string why; !gpu && !device.startSoftware(why, tryGpu)) {
            log::error("", "cannot draw in the window: " + why);
            exitCode = 1;
        } else if (!gpu && tryGpu) {
            log::warning("", "no usable GL (" + (noGpu.empty() ? std::string("no GL window") : noGpu) +
                                 "): drawing in software");
        }
        guard.reset();
        if (exitCode == 0) exitCode = runFrames(app, options, window, device);
    }
    SDL_DestroyWindow(window);
    return exitCode;
}

}  // namespace

int run(Application& app, const RunOptions& options) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0) {
        log::error("", std::string("cannot open a window: ") + SDL_GetError());
        return 1;
    }
    installImageCodec();
    installAudio();  // silent when there is no sound device
    installClipboard();
    int exitCode = runWindow(app, options);
    uninstallClipboard();
    AudioEngine::install(nullptr);
    SDL_Quit();
    return exitCode;
}

}  // namespace platform::sdl

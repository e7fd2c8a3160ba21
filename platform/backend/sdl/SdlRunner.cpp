/*
 * Opens a window, runs the game in it at a steady pace and shows the frames that the software
 * rasteriser draws. In each turn of the loop the waiting SDL events go to FrameLoop as
 * InputEvents, runIteration advances the game with the rasteriser as its target, and the resulting
 * image is uploaded to a texture and presented. The Director's View is the state they share: a
 * size change updates it, and both the projection and the conversion of pointer positions read it.
 */
#include "platform/backend/sdl/SdlRunner.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "platform/audio/AudioEngine.h"
#include "platform/backend/sdl/SdlAudio.h"
#include "platform/backend/sdl/SdlImageCodec.h"
#include "platform/core/Director.h"
#include "platform/render/ImageCodec.h"
#include "platform/render/SoftwareRasterizer.h"

namespace platform::sdl {

namespace {

// The window shows the rasteriser's frame through one streaming texture.
struct Window {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int textureWidth = 0, textureHeight = 0;

    // The texture belongs to the renderer and the renderer to the window, so they go in the
    // reverse order of their creation.
    ~Window() {
        if (texture) SDL_DestroyTexture(texture);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
    }

    // Keeps the texture while the size is unchanged and replaces it otherwise. The new size is
    // stored even when creation fails, but the null texture makes the next call try again.
    bool ensureTexture(int width, int height) {
        if (texture && width == textureWidth && height == textureHeight) return true;
        if (texture) SDL_DestroyTexture(texture);
        texture =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, width, height);
        textureWidth = width;
        textureHeight = height;
        return texture != nullptr;
    }
};

// Brings view, rasteriser and texture to the renderer's output size, which is in pixels and may
// exceed the window's size on a high-density display. The view is told first, because the scales
// and the viewport origin are read back from it. An empty size changes nothing, so the last usable
// one stays in force.
void applyFrameSize(Window& w, SoftwareRasterizer& rasterizer) {
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(w.renderer, &width, &height);
    if (width <= 0 || height <= 0) return;
    View& view = Director::getInstance()->getView();
    view.setFrameSize(static_cast<float>(width), static_cast<float>(height));
    rasterizer.resize(width, height);
    rasterizer.setProjection(view.getScaleX(), view.getScaleY(), view.getViewportRect().origin.x,
                             view.getViewportRect().origin.y);
    w.ensureTexture(width, height);
}

// Translates one SDL event. On false, `out` has not been touched and the event is to be dropped.
bool toEvent(const SDL_Event& e, InputEvent& out) {
    const View& view = Director::getInstance()->getView();
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // SDL mirrors every finger as a mouse event too; one finger is one touch.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
            out.kind =
                e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::TOUCH_DOWN : InputEvent::Kind::TOUCH_UP;
            out.position =
                view.frameToDesign({static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
            return true;
        case SDL_MOUSEMOTION:
            // Motion counts only while the left button is held, so a hovering mouse sends no
            // moves.
            if (e.motion.which == SDL_TOUCH_MOUSEID || !(e.motion.state & SDL_BUTTON_LMASK)) return false;
            out.kind = InputEvent::Kind::TOUCH_MOVE;
            out.position =
                view.frameToDesign({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const Size frame = view.getFrameSize();
            out.kind = e.type == SDL_FINGERDOWN     ? InputEvent::Kind::TOUCH_DOWN
                       : e.type == SDL_FINGERMOTION ? InputEvent::Kind::TOUCH_MOVE
                                                    : InputEvent::Kind::TOUCH_UP;
            // SDL gives finger positions as fractions of the window: 0.5 across a frame 1280 wide
            // becomes 640 before the conversion to design units.
            out.position = view.frameToDesign({e.tfinger.x * frame.width, e.tfinger.y * frame.height});
            return true;
        }
        // Keys act on release. A held key repeats as key-down events, so it still gives a single
        // InputEvent.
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

}  // namespace

bool isDisplayAvailable() {
#if defined(__linux__) && !defined(__ANDROID__)
    // A window wants a desktop session. Without one SDL may still take over the console's
    // graphics device, which is not what someone running the game from a terminal expects.
    auto set = [](const char* name) {
        const char* value = std::getenv(name);
        // A variable that is set but empty counts as unset.
        return value && *value;
    };
    if (!set("SDL_VIDEODRIVER") && !set("DISPLAY") && !set("WAYLAND_DISPLAY")) return false;
#endif
    // Video is started just long enough to count the displays, then shut again; run() does its own
    // start.
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
    const bool available = SDL_GetNumVideoDisplays() > 0;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return available;
}

// The result is 0 after a normal end or a closed window, and 1 when SDL, the window, the
// recording, the launch or the screenshot fails.
int run(Application& app, const RunOptions& options) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "zentovale: cannot open a window: %s\n", SDL_GetError());
        return 1;
    }
    installImageCodec();
    installAudio();  // silent when there is no sound device
    int exitCode = 0;
    {
        Window w;
        w.window =
            SDL_CreateWindow("Zentovale", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.windowWidth,
                             options.windowHeight, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        // Pacing is ours (exactly 60 a second), so no vsync.
        if (w.window) w.renderer = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_ACCELERATED);
        // The fallback serves machines without an accelerated driver. The renderer has little to
        // do, since the picture arrives finished as one texture.
        if (w.window && !w.renderer) w.renderer = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_SOFTWARE);
        if (!w.window || !w.renderer) {
            std::fprintf(stderr, "zentovale: cannot open a window: %s\n", SDL_GetError());
            SDL_Quit();
            return 1;
        }
        Director* director = Director::getInstance();
        director->getView().setViewName("Zentovale");
        // The requested size is only a first guess; applyFrameSize puts the real pixel size in its
        // place before the game launches.
        SoftwareRasterizer rasterizer(options.windowWidth, options.windowHeight);
        applyFrameSize(w, rasterizer);

        FrameLoop loop(app, options);
        // Started ahead of the application, so a recording that cannot be written ends the run
        // before the game does any work.
        if (!loop.start()) {
            std::fprintf(stderr, "zentovale: cannot write the recording %s\n", options.recordPath.c_str());
            exitCode = 1;
        } else if (!app.applicationDidFinishLaunching()) {
            exitCode = 1;
        } else {
            const Uint64 frequency = SDL_GetPerformanceFrequency();
            Uint64 nextFrame = SDL_GetPerformanceCounter();
            bool quit = false;
            while (!quit && !loop.isFinished()) {
                SDL_Event e;
                // The queue is emptied before the iteration, so the game sees all waiting input
                // first. A quit request does not cut the turn short: one last iteration still
                // runs.
                while (SDL_PollEvent(&e)) {
                    if (e.type == SDL_QUIT) {
                        quit = true;
                    } else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                        // Image and texture must change size together, as the upload below copies
                        // a whole frame into the whole texture.
                        applyFrameSize(w, rasterizer);
                    } else if (InputEvent event; toEvent(e, event)) {
                        loop.handleEvent(event);
                    }
                }
                // The layout may have changed with the view (a resize): keep the projection current.
                const View& view = director->getView();
                rasterizer.setProjection(view.getScaleX(), view.getScaleY(), view.getViewportRect().origin.x,
                                         view.getViewportRect().origin.y);
                // Read before the iteration, which may itself change the answer; the screenshot
                // and the upload then go by the same value.
                const bool drawing = director->isAnimating();
                loop.runIteration(&rasterizer);
                // The screenshot is taken after the iteration that finishes the loop. Closing the
                // window before that leaves none.
                if (drawing && loop.isFinished() && !options.screenshotPath.empty() &&
                    !savePng(rasterizer.getImage(), options.screenshotPath)) {
                    std::fprintf(stderr, "zentovale: cannot write the screenshot %s\n",
                                 options.screenshotPath.c_str());
                    exitCode = 1;
                }
                if (drawing && w.texture) {
                    const Image& frame = rasterizer.getImage();
                    SDL_UpdateTexture(w.texture, nullptr, frame.rgba.data(), frame.width * 4);
                    SDL_RenderClear(w.renderer);
                    SDL_RenderCopy(w.renderer, w.texture, nullptr, nullptr);
                    SDL_RenderPresent(w.renderer);
                }
                // Frames are the game's time: pace to the interval whatever the display does.
                const Uint64 interval = static_cast<Uint64>(director->getAnimationInterval() * frequency);
                // The deadline moves on from the previous deadline and not from the current time,
                // so a late wake-up in one frame does not delay all later ones.
                nextFrame += interval;
                const Uint64 now = SDL_GetPerformanceCounter();
                if (now < nextFrame) {
                    // SDL_Delay takes whole milliseconds: with 16.6 ms left it is asked for 16,
                    // and the empty loop waits out the rest precisely.
                    SDL_Delay(static_cast<Uint32>((nextFrame - now) * 1000 / frequency));
                    while (SDL_GetPerformanceCounter() < nextFrame) {
                    }
                } else if (now - nextFrame > frequency / 4) {
                    // A smaller lag stays in nextFrame, and the next frames run without waiting
                    // until it is made up.
                    nextFrame = now;  // far behind (a stall, a debugger): do not race to catch up
                }
            }
        }
    }
    AudioEngine::install(nullptr);
    SDL_Quit();
    return exitCode;
}

}  // namespace platform::sdl

#pragma once

namespace platform {

// The game's entry points that a backend calls. One instance per process.
class Application {
public:
    Application();
    virtual ~Application();
    static Application* getInstance();

    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}
    // The window's visible size changed (a resize, fullscreen): the running scene lays itself out
    // again.
    virtual void applicationDidResize() {}
    // The window lost the keyboard focus while it stays on screen (the player is elsewhere).
    virtual void applicationDidLoseFocus() {}
    // The player toggled fullscreen; what the game remembers for the next run.
    virtual void applicationDidChangeFullscreen(bool fullscreen) { (void)fullscreen; }
};

}  // namespace platform

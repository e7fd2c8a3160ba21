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
};

}  // namespace platform

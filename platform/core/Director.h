#pragma once

#include <functional>
#include <memory>

#include "platform/actions/ActionManager.h"
#include "platform/base/Ref.h"
#include "platform/core/EventDispatcher.h"
#include "platform/core/Scheduler.h"
#include "platform/core/View.h"
#include "platform/render/Renderer.h"

namespace platform {

class Scene;

// Owns the running scene and the engine services, and runs one frame at a time.
//
// Scene replacement requested during a frame takes effect at the end of that frame, so a
// call-back may replace the scene that is running it.
class Director {
public:
    static Director* getInstance();
    // Tears every service down and builds it again (tests start each case from a clean engine).
    static void reset();

    // Scenes.
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return _runningScene.get(); }
    Scene* getNextScene() const { return _nextScene.get(); }
    // Asks the backend to quit after this frame.
    void end() { _ended = true; }
    bool isEnded() const { return _ended; }

    // Pausing the director stops timers and actions (the frame loop and drawing go on).
    void pause();
    void resume();
    bool isPaused() const { return _paused; }
    // The frame loop itself (going to the background stops it).
    void stopAnimation() { _animating = false; }
    void startAnimation() { _animating = true; }
    bool isAnimating() const { return _animating; }

    // View geometry.
    View& getView() { return _view; }
    const View& getView() const { return _view; }
    Size getVisibleSize() const { return _view.getVisibleSize(); }
    Vec2 getVisibleOrigin() const { return _view.getVisibleOrigin(); }
    Size getWinSize() const { return _view.getDesignResolutionSize(); }
    void setContentScaleFactor(float scale) { _contentScaleFactor = scale; }
    float getContentScaleFactor() const { return _contentScaleFactor; }

    // Seconds between frames; every frame's delta is exactly this.
    void setAnimationInterval(double interval) { _animationInterval = interval; }
    double getAnimationInterval() const { return _animationInterval; }

    // One frame: updateFrame then drawFrame. The halves are apart so that a backend can decide
    // after the update (the run may have ended in it) whether this frame is rasterised.
    void mainLoop(RenderDevice* device);
    // Finished asynchronous loads, timers and actions, then the pending scene switch.
    void updateFrame();
    // Visit and render into `device` (null: visit and run custom commands, rasterise nothing),
    // then drain the autorelease pool.
    void drawFrame(RenderDevice* device);
    // Headless runs wait for the texture worker each frame, so loads finish on the next frame.
    void setWaitForAsyncLoads(bool wait) { _waitForAsyncLoads = wait; }
    unsigned long long getTotalFrames() const { return _totalFrames; }
    // The engine clock: time driven by frames, in milliseconds since start.
    double getClockMillis() const { return _clockSeconds * 1000.0; }

    Scheduler& getScheduler() { return *_scheduler; }
    ActionManager& getActionManager() { return *_actionManager; }
    EventDispatcher& getEventDispatcher() { return *_eventDispatcher; }
    Renderer& getRenderer() { return *_renderer; }

    // Drops fonts, sprite frames and textures nobody uses any more.
    void purgeUnusedTextures();
    // Clear colour of every frame.
    void setClearColor(Color4B color) { _clearColor = color; }

    ~Director();

private:
    Director();
    void setNextScene();

    std::unique_ptr<Scheduler> _scheduler;
    std::unique_ptr<ActionManager> _actionManager;
    std::unique_ptr<EventDispatcher> _eventDispatcher;
    std::unique_ptr<Renderer> _renderer;
    View _view;

    RefPtr<Scene> _runningScene;
    RefPtr<Scene> _nextScene;
    bool _paused = false;
    bool _animating = true;
    bool _ended = false;
    float _contentScaleFactor = 1.0f;
    double _animationInterval = 1.0 / 60;
    double _clockSeconds = 0;
    unsigned long long _totalFrames = 0;
    Color4B _clearColor{0, 0, 0, 255};
    bool _waitForAsyncLoads = false;
};

}  // namespace platform

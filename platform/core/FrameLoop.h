#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Application.h"
#include "platform/formats/InputScript.h"
#include "platform/render/Renderer.h"

namespace platform {

// What a run is asked to do, whichever backend runs it.
struct RunOptions {
    long long frames = -1;  // loop iterations before quitting; -1: until the game ends
    int windowWidth = 960;
    int windowHeight = 540;
    std::string screenshotPath;     // the last frame, as PNG
    std::vector<InputEvent> input;  // replayed at their frames
    std::string recordPath;         // live and replayed events are written here
    unsigned seed = 0;              // written at the head of a recording
    // A window's: how it starts, and which device draws it (GPU, falling back to software when
    // the machine has no usable GL, unless one is asked for).
    bool fullscreen = false;
    enum class Device { AUTO, SOFTWARE, GPU } device = Device::AUTO;
    std::string iconPath;  // the window's icon, a PNG; empty: none
};

// CPU seconds the calling thread has used (0 where the system cannot tell).
double threadCpuSeconds();

// The part of a frame loop both backends share: scripted and live input at the right
// iteration, the director's frame while the loop is running, recording, and when to stop.
// One iteration is one frame of the loop; while the game is in the background iterations still
// pass (input keeps arriving) but the director runs no frame.
class FrameLoop {
public:
    FrameLoop(Application& app, const RunOptions& options);

    // Opens the recording, if any; false (and an error naming the file) when it cannot be written.
    bool start();
    // Closes the recording; false (and an error naming the file and the system's reason) when any
    // of it could not be written.
    bool finish();
    // A live event from the window, dispatched now and recorded at the current iteration.
    void handleEvent(InputEvent event);
    // The window now has this size (window pixels): recorded at the current iteration when it
    // differs from the last size recorded or replayed.
    void windowResized(int width, int height);
    // What a replayed window size does: the backend resizes its window or its frame.
    void setResizeHandler(std::function<void(int width, int height)> handler) {
        _resize = std::move(handler);
    }
    // Scripted events due now, then a director frame when animating. `device` gets every frame;
    // `lastFrameDevice` only the run's last frame (the headless screenshot). An iteration without a
    // frame (the game in the background) still drains the autorelease pool: the touches it
    // dispatched would otherwise wait there, and leak when the run ends before the next frame.
    void runIteration(RenderDevice* device, RenderDevice* lastFrameDevice = nullptr);
    // The game frames a window's pacer says are due: each runs in full (timers, the scene walk,
    // every custom command: game logic lives in some), and only the last draws on `device`, as
    // does the run's last frame. True when `device` got a frame, which is then new to show.
    bool runDueFrames(int due, RenderDevice* device);
    bool isFinished() const;
    unsigned long long getIteration() const { return _iteration; }
    // The calling thread's CPU seconds spent drawing frames onto a device (the scene walk, the
    // renderer, the device's calls), and how many frames that was.
    double getDrawCpuSeconds() const { return _drawCpu; }
    unsigned long long getDrawnFrames() const { return _drawn; }

private:
    void dispatch(const InputEvent& event);

    Application& _app;
    const RunOptions& _options;
    InputRecorder _recorder;
    size_t _nextScripted = 0;
    unsigned long long _iteration = 0;
    bool _touchDown = false;
    int _windowWidth, _windowHeight;
    double _drawCpu = 0;
    unsigned long long _drawn = 0;
    std::function<void(int, int)> _resize;
};

}  // namespace platform

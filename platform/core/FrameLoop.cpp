#include "platform/core/FrameLoop.h"

#include <time.h>

#include "platform/base/Log.h"
#include "platform/base/Ref.h"
#include "platform/core/Director.h"

namespace platform {

namespace {
constexpr int kTouchId = 0;  // the desktop has one finger: the mouse
}  // namespace

double threadCpuSeconds() {
#ifdef CLOCK_THREAD_CPUTIME_ID
    timespec t{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t) == 0) return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
#endif
    return 0;
}

FrameLoop::FrameLoop(Application& app, const RunOptions& options)
    : _app(app), _options(options), _windowWidth(options.windowWidth), _windowHeight(options.windowHeight) {}

bool FrameLoop::start() {
    if (_options.recordPath.empty()) return true;
    if (_recorder.open(_options.recordPath, _options.seed, _options.windowWidth, _options.windowHeight))
        return true;
    log::error(_options.recordPath, "cannot write the recording: " + _recorder.why());
    return false;
}

bool FrameLoop::finish() {
    if (_options.recordPath.empty() || _recorder.close()) return true;
    log::error(_options.recordPath, "cannot write the recording: " + _recorder.why());
    return false;
}

void FrameLoop::handleEvent(InputEvent event) {
    // After five iterations the stamp is 5, and a replay dispatches the event as the sixth begins,
    // before its director frame.
    event.frame = _iteration;
    dispatch(event);
}

void FrameLoop::windowResized(int width, int height) {
    if (width <= 0 || height <= 0 || (width == _windowWidth && height == _windowHeight)) return;
    _windowWidth = width;
    _windowHeight = height;
    InputEvent event;
    event.kind = InputEvent::Kind::WINDOW;
    event.frame = _iteration;
    event.width = width;
    event.height = height;
    _recorder.record(event);
}

void FrameLoop::dispatch(const InputEvent& event) {
    EventDispatcher& events = Director::getInstance()->getEventDispatcher();
    switch (event.kind) {
        case InputEvent::Kind::TOUCH_DOWN:
            if (_touchDown) return;
            _touchDown = true;
            events.dispatchTouch(TouchPhase::BEGAN, kTouchId, event.position);
            break;
        case InputEvent::Kind::TOUCH_MOVE:
            if (!_touchDown) return;
            events.dispatchTouch(TouchPhase::MOVED, kTouchId, event.position);
            break;
        case InputEvent::Kind::TOUCH_UP:
            if (!_touchDown) return;
            _touchDown = false;
            events.dispatchTouch(TouchPhase::ENDED, kTouchId, event.position);
            break;
        case InputEvent::Kind::KEY:
            events.dispatchKey(event.key, true);
            events.dispatchKey(event.key, false);
            break;
        case InputEvent::Kind::WHEEL:
            events.dispatchWheel(event.notches);
            break;
        case InputEvent::Kind::BACKGROUND:
            _app.applicationDidEnterBackground();
            break;
        case InputEvent::Kind::FOREGROUND:
            _app.applicationWillEnterForeground();
            break;
        case InputEvent::Kind::WINDOW:
            // Known now, so that the window's own report of the new size is not recorded again.
            _windowWidth = event.width;
            _windowHeight = event.height;
            if (_resize) _resize(event.width, event.height);
            break;
    }
    _recorder.record(event);
}

void FrameLoop::runIteration(RenderDevice* device, RenderDevice* lastFrameDevice) {
    const auto& script = _options.input;
    while (_nextScripted < script.size() && script[_nextScripted].frame <= _iteration) {
        dispatch(script[_nextScripted++]);
    }
    Director* director = Director::getInstance();
    ++_iteration;
    if (director->isAnimating()) {
        director->updateFrame();
        RenderDevice* target = isFinished() && lastFrameDevice ? lastFrameDevice : device;
        const double before = target ? threadCpuSeconds() : 0;
        director->drawFrame(target);
        if (target) {
            _drawCpu += threadCpuSeconds() - before;
            ++_drawn;
        }
    } else {
        AutoreleasePool::getInstance().clear();
    }
}

bool FrameLoop::runDueFrames(int due, RenderDevice* device) {
    bool lastDrew = false;
    for (int i = 0; i < due && !isFinished(); ++i) {
        const unsigned long long before = _drawn;
        runIteration(i + 1 == due ? device : nullptr, device);
        lastDrew = _drawn != before;
    }
    return lastDrew;
}

bool FrameLoop::isFinished() const {
    if (Director::getInstance()->isEnded()) return true;
    return _options.frames >= 0 && static_cast<long long>(_iteration) >= _options.frames;
}

}  // namespace platform

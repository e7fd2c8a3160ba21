#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Types.h"
#include "platform/core/EventDispatcher.h"

namespace platform {

// One input event at a frame: a touch in design points of the visible area (origin lower
// left), a key, notches of the mouse wheel, the application going to the background or coming
// back, or the window taking a new size (in window pixels, as --window counts them).
struct InputEvent {
    enum class Kind { TOUCH_DOWN, TOUCH_MOVE, TOUCH_UP, KEY, BACKGROUND, FOREGROUND, WINDOW, WHEEL };
    // The most notches one wheel line may carry, either way.
    static constexpr int MAX_WHEEL_NOTCHES = 100;
    unsigned long long frame = 0;
    Kind kind = Kind::TOUCH_DOWN;
    Vec2 position;
    KeyCode key = KeyCode::NONE;
    int width = 0, height = 0;  // WINDOW
    int notches = 0;            // WHEEL: never 0; positive away from the user, as SDL counts
};

// The text format of --input and --record: one event a line,
//   FRAME down|move|up X Y      FRAME key back|backspace|restart|autoreel
//   FRAME wheel N               FRAME app background|foreground      FRAME window WxH
// optionally headed by "seed N" and "window WxH" lines; '#' starts a comment.
struct InputScript {
    static constexpr size_t MAX_FILE_BYTES = 64u * 1024 * 1024;

    std::optional<unsigned> seed;
    std::optional<std::pair<int, int>> window;
    std::vector<InputEvent> events;  // in frame order

    // On a malformed line (a number out of range included) returns false with
    // "FILE:LINE: what is wrong" in `error`.
    bool parse(const std::string& text, const std::string& fileName, std::string& error);
    // Refuses (false, "FILE: why") a file that is missing, a folder, or larger than MAX_FILE_BYTES
    // (a device is read until it passes that).
    bool load(const std::string& path, std::string& error);
};

// Writes events in the same format as they happen. A write that fails (a full disk) is kept:
// failed() tells, and why() says what the system said.
class InputRecorder {
public:
    InputRecorder() = default;
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    bool open(const std::string& path, unsigned seed, int windowWidth, int windowHeight);
    void record(const InputEvent& event);
    // Flushes and closes; false when this or any earlier write failed.
    bool close();
    bool isOpen() const { return _out != nullptr; }
    bool failed() const { return !_why.empty(); }
    const std::string& why() const { return _why; }

private:
    void write(const std::string& text);

    std::FILE* _out = nullptr;
    std::string _why;
};

std::string formatInputEvent(const InputEvent& event);

}  // namespace platform

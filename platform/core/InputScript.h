#pragma once

#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Types.h"
#include "platform/core/EventDispatcher.h"

namespace platform {

// One input event at a frame: a touch in design points of the visible area (origin lower
// left), a key, or the application going to the background or coming back.
struct InputEvent {
    enum class Kind { TOUCH_DOWN, TOUCH_MOVE, TOUCH_UP, KEY, BACKGROUND, FOREGROUND };
    unsigned long long frame = 0;
    Kind kind = Kind::TOUCH_DOWN;
    Vec2 position;
    KeyCode key = KeyCode::NONE;
};

// The text format of --input and --record: one event a line,
//   FRAME down|move|up X Y      FRAME key back|backspace      FRAME app background|foreground
// optionally headed by "seed N" and "window WxH" lines; '#' starts a comment.
struct InputScript {
    std::optional<unsigned> seed;
    std::optional<std::pair<int, int>> window;
    std::vector<InputEvent> events;  // in frame order

    // On a malformed line returns false with "FILE:LINE: what is wrong" in `error`.
    bool parse(const std::string& text, const std::string& fileName, std::string& error);
    bool load(const std::string& path, std::string& error);
};

// Writes events in the same format as they happen.
class InputRecorder {
public:
    bool open(const std::string& path, unsigned seed, int windowWidth, int windowHeight);
    void record(const InputEvent& event);
    bool isOpen() const { return _out.is_open(); }

private:
    std::ofstream _out;
};

std::string formatInputEvent(const InputEvent& event);

}  // namespace platform

// Feeds arbitrary bytes to the input-file reader (--input, --record).
//
// A failure names the file and a line; a success keeps events in frame order with finite
// positions, and writing them out and reading them back gives the same events.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/formats/InputScript.h"
#include "tools/fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    platform::InputScript script;
    std::string error;
    if (!script.parse(text, "fuzz.txt", error)) {
        require(error.rfind("fuzz.txt:", 0) == 0 && error.size() > 10);
        return 0;
    }
    require(error.empty());
    std::string written;
    for (size_t i = 0; i < script.events.size(); ++i) {
        const platform::InputEvent& e = script.events[i];
        require(i == 0 || script.events[i - 1].frame <= e.frame);
        require(std::isfinite(e.position.x) && std::isfinite(e.position.y));
        written += platform::formatInputEvent(e) + "\n";
    }
    if (script.window) require(script.window->first > 0 && script.window->second > 0);

    platform::InputScript again;
    require(again.parse(written, "again.txt", error));
    require(again.events.size() == script.events.size());
    for (size_t i = 0; i < script.events.size(); ++i) {
        const platform::InputEvent& a = script.events[i];
        const platform::InputEvent& b = again.events[i];
        require(a.frame == b.frame && a.kind == b.kind && a.key == b.key);
        require(a.position.x == b.position.x && a.position.y == b.position.y);
    }
    return 0;
}

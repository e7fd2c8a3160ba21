#include "platform/formats/InputScript.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "platform/base/FileUtils.h"

namespace platform {

namespace {

enum class Number { OK, NOT_A_NUMBER, OUT_OF_RANGE };

// A coordinate: the whole word a number, finite and within any screen's reach.
Number parseCoordinate(const std::string& word, double& out) {
    if (word.empty()) return Number::NOT_A_NUMBER;
    char* end = nullptr;
    errno = 0;
    out = std::strtod(word.c_str(), &end);
    if (!end || *end != '\0' || end == word.c_str()) return Number::NOT_A_NUMBER;
    if (errno == ERANGE || !std::isfinite(out) || std::fabs(out) > 1e9) return Number::OUT_OF_RANGE;
    return Number::OK;
}

enum class Digits { OK, NOT_DIGITS, TOO_LARGE };

// Decimal digits only (no sign, no spaces), at most `max`.
Digits parseUnsigned(const std::string& word, unsigned long long max, unsigned long long& out) {
    if (word.empty()) return Digits::NOT_DIGITS;
    unsigned long long value = 0;
    for (char c : word) {
        if (c < '0' || c > '9') return Digits::NOT_DIGITS;
        const auto digit = static_cast<unsigned long long>(c - '0');
        if (value > (max - digit) / 10) return Digits::TOO_LARGE;
        value = value * 10 + digit;
    }
    out = value;
    return Digits::OK;
}

// "WxH", each 1 to 65535: empty when it is, else what is wrong.
std::string parseSize(const std::vector<std::string>& words, size_t at, const std::string& expected,
                      int& width, int& height) {
    const size_t x = words.size() == at + 1 ? words[at].find('x') : std::string::npos;
    unsigned long long w = 0, h = 0;
    const Digits gotW =
        x == std::string::npos ? Digits::NOT_DIGITS : parseUnsigned(words[at].substr(0, x), 65535, w);
    const Digits gotH =
        x == std::string::npos ? Digits::NOT_DIGITS : parseUnsigned(words[at].substr(x + 1), 65535, h);
    if (gotW == Digits::TOO_LARGE || gotH == Digits::TOO_LARGE)
        return "window " + words[at] + " is out of range (at most 65535x65535)";
    if (gotW != Digits::OK || gotH != Digits::OK || w == 0 || h == 0) return "expected '" + expected + "'";
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return "";
}

struct KeyName {
    KeyCode key;
    const char* name;
};
constexpr KeyName kKeyNames[] = {{KeyCode::BACK, "back"},
                                 {KeyCode::BACKSPACE, "backspace"},
                                 {KeyCode::RESTART, "restart"},
                                 {KeyCode::AUTO_REEL, "autoreel"}};

// A whole number of notches, sign allowed, neither 0 nor beyond the limit either way.
Number parseNotches(const std::string& word, int& out) {
    const bool negative = !word.empty() && (word[0] == '-' || word[0] == '+');
    unsigned long long magnitude = 0;
    const Digits got = parseUnsigned(negative ? word.substr(1) : word, ~0ULL, magnitude);
    if (got == Digits::NOT_DIGITS) return Number::NOT_A_NUMBER;
    if (got == Digits::TOO_LARGE || magnitude == 0 ||
        magnitude > static_cast<unsigned long long>(InputEvent::MAX_WHEEL_NOTCHES))
        return Number::OUT_OF_RANGE;
    out = word[0] == '-' ? -static_cast<int>(magnitude) : static_cast<int>(magnitude);
    return Number::OK;
}

}  // namespace

bool InputScript::parse(const std::string& text, const std::string& fileName, std::string& error) {
    std::istringstream lines(text);
    std::string line;
    int lineNumber = 0;
    auto fail = [&](const std::string& what) {
        error = fileName + ":" + std::to_string(lineNumber) + ": " + what;
        return false;
    };
    while (std::getline(lines, line)) {
        ++lineNumber;
        line = line.substr(0, line.find('#'));
        std::istringstream in(line);
        std::vector<std::string> words;
        for (std::string w; in >> w;)
            words.push_back(w);
        if (words.empty()) continue;

        if (words[0] == "seed") {
            unsigned long long seedValue = 0;
            if (words.size() != 2) return fail("expected 'seed N'");
            const Digits got = parseUnsigned(words[1], 0xffffffffULL, seedValue);
            if (got == Digits::TOO_LARGE)
                return fail("seed " + words[1] + " is out of range (0 to 4294967295)");
            if (got != Digits::OK) return fail("expected 'seed N'");
            seed = static_cast<unsigned>(seedValue);
            continue;
        }
        if (words[0] == "window") {
            int w = 0, h = 0;
            if (const std::string wrong = parseSize(words, 1, "window WxH", w, h); !wrong.empty())
                return fail(wrong);
            window = std::make_pair(w, h);
            continue;
        }

        InputEvent event;
        const Digits gotFrame = parseUnsigned(words[0], ~0ULL, event.frame);
        if (gotFrame == Digits::TOO_LARGE) return fail("frame " + words[0] + " is out of range");
        if (gotFrame != Digits::OK) return fail("expected a frame number, got '" + words[0] + "'");
        if (!events.empty() && event.frame < events.back().frame) return fail("frames must not go backwards");
        if (words.size() < 2) return fail("expected an event after the frame number");
        const std::string& kind = words[1];
        if (kind == "down" || kind == "move" || kind == "up") {
            double x = 0, y = 0;
            if (words.size() != 4) return fail("expected '" + kind + " X Y'");
            for (size_t i : {2, 3}) {
                const Number got = parseCoordinate(words[i], i == 2 ? x : y);
                if (got == Number::OUT_OF_RANGE) return fail("coordinate " + words[i] + " is out of range");
                if (got != Number::OK) return fail("expected '" + kind + " X Y'");
            }
            event.kind = kind == "down"   ? InputEvent::Kind::TOUCH_DOWN
                         : kind == "move" ? InputEvent::Kind::TOUCH_MOVE
                                          : InputEvent::Kind::TOUCH_UP;
            event.position = {static_cast<float>(x), static_cast<float>(y)};
        } else if (kind == "key") {
            event.kind = InputEvent::Kind::KEY;
            for (const KeyName& k : kKeyNames) {
                if (words.size() == 3 && words[2] == k.name) event.key = k.key;
            }
            if (event.key == KeyCode::NONE) return fail("expected 'key back|backspace|restart|autoreel'");
        } else if (kind == "wheel") {
            if (words.size() != 3) return fail("expected 'wheel N'");
            const Number got = parseNotches(words[2], event.notches);
            if (got == Number::OUT_OF_RANGE)
                return fail("wheel " + words[2] + " is out of range (1 to " +
                            std::to_string(InputEvent::MAX_WHEEL_NOTCHES) + " notches either way)");
            if (got != Number::OK) return fail("expected 'wheel N'");
            event.kind = InputEvent::Kind::WHEEL;
        } else if (kind == "app") {
            if (words.size() != 3 || (words[2] != "background" && words[2] != "foreground"))
                return fail("expected 'app background' or 'app foreground'");
            event.kind =
                words[2] == "background" ? InputEvent::Kind::BACKGROUND : InputEvent::Kind::FOREGROUND;
        } else if (kind == "window") {
            if (const std::string wrong = parseSize(words, 2, "window WxH", event.width, event.height);
                !wrong.empty())
                return fail(wrong);
            event.kind = InputEvent::Kind::WINDOW;
        } else {
            return fail("unknown event '" + kind + "'");
        }
        events.push_back(event);
    }
    return true;
}

bool InputScript::load(const std::string& path, std::string& error) {
    std::string text, why;
    if (!FileUtils::readFileBounded(path, MAX_FILE_BYTES, text, why)) {
        error = path + ": " + why;
        return false;
    }
    return parse(text, path, error);
}

std::string formatInputEvent(const InputEvent& event) {
    char buffer[128];
    const auto frame = static_cast<unsigned long long>(event.frame);
    switch (event.kind) {
        case InputEvent::Kind::TOUCH_DOWN:
        case InputEvent::Kind::TOUCH_MOVE:
        case InputEvent::Kind::TOUCH_UP: {
            const char* name = event.kind == InputEvent::Kind::TOUCH_DOWN   ? "down"
                               : event.kind == InputEvent::Kind::TOUCH_MOVE ? "move"
                                                                            : "up";
            // Enough digits that a replay lands on the same float.
            std::snprintf(buffer, sizeof buffer, "%llu %s %.9g %.9g", frame, name, event.position.x,
                          event.position.y);
            break;
        }
        case InputEvent::Kind::KEY: {
            const char* name = "back";
            for (const KeyName& k : kKeyNames) {
                if (k.key == event.key) name = k.name;
            }
            std::snprintf(buffer, sizeof buffer, "%llu key %s", frame, name);
            break;
        }
        case InputEvent::Kind::WHEEL:
            std::snprintf(buffer, sizeof buffer, "%llu wheel %d", frame, event.notches);
            break;
        case InputEvent::Kind::BACKGROUND:
            std::snprintf(buffer, sizeof buffer, "%llu app background", frame);
            break;
        case InputEvent::Kind::FOREGROUND:
            std::snprintf(buffer, sizeof buffer, "%llu app foreground", frame);
            break;
        case InputEvent::Kind::WINDOW:
            std::snprintf(buffer, sizeof buffer, "%llu window %dx%d", frame, event.width, event.height);
            break;
    }
    return buffer;
}

InputRecorder::~InputRecorder() {
    close();
}

bool InputRecorder::open(const std::string& path, unsigned seed, int windowWidth, int windowHeight) {
    close();
    _why.clear();
    _out = std::fopen(path.c_str(), "w");
    if (!_out) {
        _why = std::strerror(errno);
        return false;
    }
    write("# zentovale input recording\nseed " + std::to_string(seed) + "\nwindow " +
          std::to_string(windowWidth) + "x" + std::to_string(windowHeight) + "\n");
    return !failed();
}

void InputRecorder::record(const InputEvent& event) {
    if (_out) write(formatInputEvent(event) + "\n");
}

// Flushed a line at a time, so that a recording cut short by a crash keeps what came before.
void InputRecorder::write(const std::string& text) {
    if (failed()) return;
    if (std::fwrite(text.data(), 1, text.size(), _out) != text.size() || std::fflush(_out) != 0)
        _why = std::strerror(errno);
}

bool InputRecorder::close() {
    if (!_out) return !failed();
    if (std::fclose(_out) != 0 && !failed()) _why = std::strerror(errno);
    _out = nullptr;
    return !failed();
}

}  // namespace platform

/*
 * Converts input events to and from a line-based text format. load reads a whole file and hands it
 * to parse, which turns each line into a seed, a window size or an event and stops at the first
 * bad one. In the other direction InputRecorder writes a header and then one formatInputEvent line
 * per event, in a form that parse reads back.
 */
#include "platform/core/InputScript.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace platform {

namespace {

bool parseNumber(const std::string& word, double& out) {
    // Without this check an empty word would pass as 0, because strtod would stop at once on the
    // terminator.
    if (word.empty()) return false;
    char* end = nullptr;
    out = std::strtod(word.c_str(), &end);
    // The whole word must be consumed, so "1.5" passes and "1.5x" does not.
    return end && *end == '\0';
}

bool parseFrame(const std::string& word, unsigned long long& out) {
    // Digits only: stoull alone would also take a sign and turn "-1" into a huge frame number.
    if (word.empty() || !std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    out = std::stoull(word);
    return true;
}

}  // namespace

// Events are appended to whatever the script already holds, and those read before a bad line stay
// in place when this returns false.
bool InputScript::parse(const std::string& text, const std::string& fileName, std::string& error) {
    std::istringstream lines(text);
    std::string line;
    int lineNumber = 0;
    // Captures lineNumber by reference, so the message names the line being read; returning false
    // lets callers write return fail(...).
    auto fail = [&](const std::string& what) {
        error = fileName + ":" + std::to_string(lineNumber) + ": " + what;
        return false;
    };
    while (std::getline(lines, line)) {
        ++lineNumber;
        // With no '#', find gives npos and substr keeps the whole line.
        line = line.substr(0, line.find('#'));
        // Splitting on whitespace also drops the '\r' of files with CRLF line ends, which load's
        // binary mode leaves in.
        std::istringstream in(line);
        std::vector<std::string> words;
        for (std::string w; in >> w;)
            words.push_back(w);
        if (words.empty()) continue;

        if (words[0] == "seed") {
            unsigned long long seedValue = 0;
            // The seed must fit 32 bits: 4294967295 is accepted and 4294967296 is refused. If
            // several seed lines appear, the last one wins.
            if (words.size() != 2 || !parseFrame(words[1], seedValue) || seedValue > 0xffffffffULL)
                return fail("expected 'seed N'");
            seed = static_cast<unsigned>(seedValue);
            continue;
        }
        if (words[0] == "window") {
            int w = 0, h = 0;
            char x = 0, extra = 0;
            // The fourth conversion is there to catch trailing characters: "960x540" converts
            // three items, "960x540p" four and "960x" two, so only exactly three is valid.
            if (words.size() != 2 || std::sscanf(words[1].c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 ||
                x != 'x' || w <= 0 || h <= 0)
                return fail("expected 'window WxH'");
            window = std::make_pair(w, h);
            continue;
        }

        InputEvent event;
        if (!parseFrame(words[0], event.frame))
            return fail("expected a frame number, got '" + words[0] + "'");
        // Equal frames are fine and keep their file order. The frame loop stops at the first event
        // that is not yet due, so a 5 placed after a 7 would be held back until frame 7.
        if (!events.empty() && event.frame < events.back().frame) return fail("frames must not go backwards");
        if (words.size() < 2) return fail("expected an event after the frame number");
        const std::string& kind = words[1];
        if (kind == "down" || kind == "move" || kind == "up") {
            double x = 0, y = 0;
            if (words.size() != 4 || !parseNumber(words[2], x) || !parseNumber(words[3], y))
                return fail("expected '" + kind + " X Y'");
            event.kind = kind == "down"   ? InputEvent::Kind::TOUCH_DOWN
                         : kind == "move" ? InputEvent::Kind::TOUCH_MOVE
                                          : InputEvent::Kind::TOUCH_UP;
            event.position = {static_cast<float>(x), static_cast<float>(y)};
        } else if (kind == "key") {
            if (words.size() != 3 || (words[2] != "back" && words[2] != "backspace"))
                return fail("expected 'key back' or 'key backspace'");
            event.kind = InputEvent::Kind::KEY;
            event.key = words[2] == "back" ? KeyCode::BACK : KeyCode::BACKSPACE;
        } else if (kind == "app") {
            if (words.size() != 3 || (words[2] != "background" && words[2] != "foreground"))
                return fail("expected 'app background' or 'app foreground'");
            event.kind =
                words[2] == "background" ? InputEvent::Kind::BACKGROUND : InputEvent::Kind::FOREGROUND;
        } else {
            return fail("unknown event '" + kind + "'");
        }
        events.push_back(event);
    }
    return true;
}

bool InputScript::load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    std::stringstream text;
    // An empty file inserts nothing and leaves text empty, which parse accepts as a script without
    // events.
    text << in.rdbuf();
    return parse(text.str(), path, error);
}

std::string formatInputEvent(const InputEvent& event) {
    // The longest line is a touch: 20 digits of frame, a 4-letter name, two numbers of up to 15
    // characters such as -1.23456789e-38, and three spaces, 57 characters in all.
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
        case InputEvent::Kind::KEY:
            std::snprintf(buffer, sizeof buffer, "%llu key %s", frame,
                          event.key == KeyCode::BACK ? "back" : "backspace");
            break;
        case InputEvent::Kind::BACKGROUND:
            std::snprintf(buffer, sizeof buffer, "%llu app background", frame);
            break;
        case InputEvent::Kind::FOREGROUND:
            std::snprintf(buffer, sizeof buffer, "%llu app foreground", frame);
            break;
    }
    return buffer;
}

bool InputRecorder::open(const std::string& path, unsigned seed, int windowWidth, int windowHeight) {
    // An existing recording at this path is overwritten.
    _out.open(path, std::ios::trunc);
    if (!_out) return false;
    // The first line is a comment to parse; the other two restore the seed and window size when
    // the recording is loaded as a script.
    _out << "# zentovale input recording\n"
         << "seed " << seed << "\n"
         << "window " << windowWidth << "x" << windowHeight << "\n";
    _out.flush();
    return true;
}

void InputRecorder::record(const InputEvent& event) {
    // Nothing clears the stream's error state, so after one failed write all later events are
    // dropped.
    if (!_out) return;
    _out << formatInputEvent(event) << "\n";
    // Flushed per event, so that a crash of the game still leaves the input that led up to it in
    // the file.
    _out.flush();
}

}  // namespace platform

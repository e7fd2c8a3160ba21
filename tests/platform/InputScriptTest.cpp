/*
 * Checks the text format that replays input: a script is parsed into a seed, an optional window
 * size and a list of events tagged with frame numbers. One test reads a well-formed script, one
 * feeds malformed ones and compares the exact message, and one writes events with InputRecorder
 * and loads them back. The script and the recorder share the format, so a change to what one side
 * writes or accepts can show up in the last test.
 */
#include "platform/core/InputScript.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <vector>

namespace {

using platform::InputEvent;
using platform::InputScript;
using Kind = platform::InputEvent::Kind;

TEST(InputScript, ReadsEveryKindOfEventWithHeaderAndComments) {
    const std::string text =
        "# a session\n"
        "seed 42\n"
        "window 640x480\n"
        "3 down 10.5 20   # finger on the hook\n"
        "4 move 11 21\n"
        "5 up 12 22\n"
        "\n"
        "9 key back\n"
        "9 key backspace\n"
        "10 app background\n"
        "70 app foreground\n";
    InputScript script;
    std::string error;
    ASSERT_TRUE(script.parse(text, "s.txt", error)) << error;
    EXPECT_EQ(script.seed, 42u);
    ASSERT_TRUE(script.window.has_value());
    EXPECT_EQ(script.window->first, 640);
    // Eleven lines give seven events: the comment, the two headers and the blank line add none.
    ASSERT_EQ(script.events.size(), 7u);
    EXPECT_EQ(script.events[0].kind, Kind::TOUCH_DOWN);
    EXPECT_EQ(script.events[0].frame, 3u);
    EXPECT_FLOAT_EQ(script.events[0].position.x, 10.5f);
    EXPECT_EQ(script.events[3].key, platform::KeyCode::BACK);
    EXPECT_EQ(script.events[4].key, platform::KeyCode::BACKSPACE);
    EXPECT_EQ(script.events[5].kind, Kind::BACKGROUND);
    EXPECT_EQ(script.events[6].kind, Kind::FOREGROUND);
}

TEST(InputScript, BadLinesNameTheFileAndLine) {
    struct Case {
        std::string text;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"1 down 1 2\nx down 1 2\n", "s.txt:2: expected a frame number, got 'x'"},
        {"1 tap 1 2\n", "s.txt:1: unknown event 'tap'"},
        {"1 down 1\n", "s.txt:1: expected 'down X Y'"},
        {"1 move a b\n", "s.txt:1: expected 'move X Y'"},
        {"1 key home\n", "s.txt:1: expected 'key back' or 'key backspace'"},
        {"1 app sleep\n", "s.txt:1: expected 'app background' or 'app foreground'"},
        {"5 up 1 1\n2 down 1 1\n", "s.txt:2: frames must not go backwards"},
        {"window 640\n", "s.txt:1: expected 'window WxH'"},
        {"seed -3\n", "s.txt:1: expected 'seed N'"},
        {"7\n", "s.txt:1: expected an event after the frame number"},
    };
    for (const Case& c : cases) {
        InputScript script;
        std::string error;
        EXPECT_FALSE(script.parse(c.text, "s.txt", error)) << c.text;
        EXPECT_EQ(error, c.error);
    }
}

TEST(InputScript, ARecordingReadsBackAsTheSameEvents) {
    const auto path =
        std::filesystem::temp_directory_path() / ("zv-record-" + std::to_string(::getpid()) + ".txt");
    // 1/3 has no finite decimal form, so the recorder must write enough digits to restore the same
    // float. The two events on frame 13 must also keep their order.
    std::vector<InputEvent> events = {
        {12, Kind::TOUCH_DOWN, {123.456789f, 0.1f}, platform::KeyCode::NONE},
        {13, Kind::TOUCH_MOVE, {1.0f / 3, 479.99f}, platform::KeyCode::NONE},
        {13, Kind::TOUCH_UP, {-5, 2}, platform::KeyCode::NONE},
        {20, Kind::KEY, {}, platform::KeyCode::BACK},
        {30, Kind::BACKGROUND, {}, platform::KeyCode::NONE},
    };
    {
        // The inner scope ends the recorder's life before the file is read; nothing here closes or
        // flushes it by hand.
        platform::InputRecorder recorder;
        ASSERT_TRUE(recorder.open(path.string(), 77, 1280, 720));
        for (const auto& e : events)
            recorder.record(e);
    }
    InputScript script;
    std::string error;
    ASSERT_TRUE(script.load(path.string(), error)) << error;
    EXPECT_EQ(script.seed, 77u);
    EXPECT_EQ(script.window, std::make_pair(1280, 720));
    ASSERT_EQ(script.events.size(), events.size());
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(script.events[i].frame, events[i].frame);
        EXPECT_EQ(script.events[i].kind, events[i].kind);
        EXPECT_EQ(script.events[i].position, events[i].position);  // exact: replays land on the same floats
        EXPECT_EQ(script.events[i].key, events[i].key);
    }
    std::filesystem::remove(path);
}

}  // namespace

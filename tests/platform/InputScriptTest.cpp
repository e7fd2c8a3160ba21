#include "platform/formats/InputScript.h"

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
        "9 key restart\n"
        "9 key autoreel\n"
        "9 wheel 3\n"
        "9 wheel -1\n"
        "10 app background\n"
        "70 app foreground\n"
        "71 window 1920x1080\n";
    InputScript script;
    std::string error;
    ASSERT_TRUE(script.parse(text, "s.txt", error)) << error;
    EXPECT_EQ(script.seed, 42u);
    ASSERT_TRUE(script.window.has_value());
    EXPECT_EQ(script.window->first, 640);
    ASSERT_EQ(script.events.size(), 12u);
    EXPECT_EQ(script.events[0].kind, Kind::TOUCH_DOWN);
    EXPECT_EQ(script.events[0].frame, 3u);
    EXPECT_FLOAT_EQ(script.events[0].position.x, 10.5f);
    EXPECT_EQ(script.events[3].key, platform::KeyCode::BACK);
    EXPECT_EQ(script.events[4].key, platform::KeyCode::BACKSPACE);
    EXPECT_EQ(script.events[5].key, platform::KeyCode::RESTART);
    EXPECT_EQ(script.events[6].key, platform::KeyCode::AUTO_REEL);
    EXPECT_EQ(script.events[7].kind, Kind::WHEEL);
    EXPECT_EQ(script.events[7].notches, 3);
    EXPECT_EQ(script.events[8].notches, -1);
    EXPECT_EQ(script.events[9].kind, Kind::BACKGROUND);
    EXPECT_EQ(script.events[10].kind, Kind::FOREGROUND);
    EXPECT_EQ(script.events[11].kind, Kind::WINDOW);
    EXPECT_EQ(script.events[11].width, 1920);
    EXPECT_EQ(script.events[11].height, 1080);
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
        {"1 key home\n", "s.txt:1: expected 'key back|backspace|restart|autoreel'"},
        {"1 key restart now\n", "s.txt:1: expected 'key back|backspace|restart|autoreel'"},
        {"1 key\n", "s.txt:1: expected 'key back|backspace|restart|autoreel'"},
        {"1 wheel\n", "s.txt:1: expected 'wheel N'"},
        {"1 wheel 2 3\n", "s.txt:1: expected 'wheel N'"},
        {"1 wheel up\n", "s.txt:1: expected 'wheel N'"},
        {"1 wheel 1.5\n", "s.txt:1: expected 'wheel N'"},
        {"1 wheel -\n", "s.txt:1: expected 'wheel N'"},
        {"1 wheel 0\n", "s.txt:1: wheel 0 is out of range (1 to 100 notches either way)"},
        {"1 wheel -101\n", "s.txt:1: wheel -101 is out of range (1 to 100 notches either way)"},
        {"1 wheel 99999999999999999999\n",
         "s.txt:1: wheel 99999999999999999999 is out of range (1 to 100 notches either way)"},
        {"1 app sleep\n", "s.txt:1: expected 'app background' or 'app foreground'"},
        {"5 up 1 1\n2 down 1 1\n", "s.txt:2: frames must not go backwards"},
        {"window 640\n", "s.txt:1: expected 'window WxH'"},
        {"seed -3\n", "s.txt:1: expected 'seed N'"},
        {"7\n", "s.txt:1: expected an event after the frame number"},
        // Numbers past what they may hold are line errors, never an exception.
        {"18446744073709551616 down 1 2\n", "s.txt:1: frame 18446744073709551616 is out of range"},
        {"seed 18446744073709551616\n",
         "s.txt:1: seed 18446744073709551616 is out of range (0 to 4294967295)"},
        {"seed 4294967296\n", "s.txt:1: seed 4294967296 is out of range (0 to 4294967295)"},
        {"window 99999999999x480\n", "s.txt:1: window 99999999999x480 is out of range (at most 65535x65535)"},
        {"window 640x0\n", "s.txt:1: expected 'window WxH'"},
        {"3 window 800\n", "s.txt:1: expected 'window WxH'"},
        {"3 window 800x600 2\n", "s.txt:1: expected 'window WxH'"},
        {"3 window 0x600\n", "s.txt:1: expected 'window WxH'"},
        {"3 window -800x600\n", "s.txt:1: expected 'window WxH'"},
        {"3 window 65536x600\n", "s.txt:1: window 65536x600 is out of range (at most 65535x65535)"},
        {"1 down 1e999 2\n", "s.txt:1: coordinate 1e999 is out of range"},
        {"1 up 1 nan\n", "s.txt:1: coordinate nan is out of range"},
    };
    for (const Case& c : cases) {
        InputScript script;
        std::string error;
        EXPECT_FALSE(script.parse(c.text, "s.txt", error)) << c.text;
        EXPECT_EQ(error, c.error);
    }
}

// A folder, a device that never ends and a missing file are refused by name; the device is read
// only up to the cap.
TEST(InputScript, FilesThatAreNotScriptsAreRefused) {
    const std::string folder = std::filesystem::temp_directory_path().string();
    struct Case {
        std::string path;
        std::string error;
    } cases[] = {
        {folder, folder + ": is a folder, not a file"},
        {"/dev/zero", "/dev/zero: larger than 64 MiB"},
        {folder + "/zv-no-such-input.txt", folder + "/zv-no-such-input.txt: no such file"},
    };
    for (const Case& c : cases) {
        InputScript script;
        std::string error;
        EXPECT_FALSE(script.load(c.path, error)) << c.path;
        EXPECT_EQ(error, c.error);
        EXPECT_TRUE(script.events.empty());
    }
}

// A recording to a full disk says so when it closes, with the system's reason.
TEST(InputScript, ARecordingThatCannotBeWrittenSaysWhy) {
    platform::InputRecorder recorder;
    ASSERT_TRUE(!recorder.open("/nonexistent-folder/rec.txt", 1, 2, 3));
    EXPECT_EQ(recorder.why(), "No such file or directory");
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    platform::InputRecorder full;
    full.open("/dev/full", 1, 640, 480);
    full.record({1, Kind::TOUCH_DOWN, {1, 2}, platform::KeyCode::NONE});
    EXPECT_FALSE(full.close());
    EXPECT_EQ(full.why(), "No space left on device");
}

TEST(InputScript, ARecordingReadsBackAsTheSameEvents) {
    const auto path =
        std::filesystem::temp_directory_path() / ("zv-record-" + std::to_string(::getpid()) + ".txt");
    std::vector<InputEvent> events = {
        {12, Kind::TOUCH_DOWN, {123.456789f, 0.1f}, platform::KeyCode::NONE},
        {13, Kind::TOUCH_MOVE, {1.0f / 3, 479.99f}, platform::KeyCode::NONE},
        {13, Kind::TOUCH_UP, {-5, 2}, platform::KeyCode::NONE},
        {20, Kind::KEY, {}, platform::KeyCode::BACK},
        {21, Kind::KEY, {}, platform::KeyCode::RESTART},
        {21, Kind::KEY, {}, platform::KeyCode::AUTO_REEL},
        {22, Kind::WHEEL, {}, platform::KeyCode::NONE, 0, 0, -100},
        {22, Kind::WHEEL, {}, platform::KeyCode::NONE, 0, 0, 7},
        {30, Kind::BACKGROUND, {}, platform::KeyCode::NONE},
        {31, Kind::WINDOW, {}, platform::KeyCode::NONE, 800, 600},
    };
    {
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
        EXPECT_EQ(script.events[i].width, events[i].width);
        EXPECT_EQ(script.events[i].height, events[i].height);
        EXPECT_EQ(script.events[i].notches, events[i].notches);
    }
    std::filesystem::remove(path);
}

}  // namespace

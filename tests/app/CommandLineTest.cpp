#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace {

namespace fs = std::filesystem;

struct Result {
    int exitCode = -1;
    std::string out;  // standard output and error together
};

// Runs the real program, as scripts and the README do.
Result runProgram(const std::string& arguments) {
    const std::string command = std::string(ZV_BINARY_DIR) + "/zentovale " + arguments + " 2>&1";
    Result result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    std::array<char, 4096> buffer{};
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        result.out.append(buffer.data(), n);
    const int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("zv-cli-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string common() const { return "--headless --save-dir " + (dir / "save").string(); }
    fs::path dir;
};

TEST(CommandLine, ParsesOptionsAndRejectsBadValues) {
    ZENTOVALE::CommandLine ok;
    std::string error;
    const char* args[] = {"zentovale", "--headless", "--frames", "30", "--window", "640x480", "--seed", "7"};
    ASSERT_TRUE(ok.parse(8, args, error)) << error;
    EXPECT_TRUE(ok.headless);
    EXPECT_EQ(ok.frames, 30);
    EXPECT_EQ(ok.window, std::make_pair(640, 480));
    EXPECT_EQ(ok.seed, 7u);
    EXPECT_FALSE(ok.debugDraw) << "a normal run leaves the debug switches off";
    EXPECT_FALSE(ok.debugDrag);

    // The two debug switches, each on its own and together.
    const struct {
        std::vector<const char*> argv;
        bool draw, drag;
    } switches[] = {
        {{"zentovale", "--debug-draw"}, true, false},
        {{"zentovale", "--debug-drag"}, false, true},
        {{"zentovale", "--debug-drag", "--headless", "--debug-draw"}, true, true},
    };
    for (const auto& c : switches) {
        ZENTOVALE::CommandLine options;
        ASSERT_TRUE(options.parse(static_cast<int>(c.argv.size()), c.argv.data(), error)) << error;
        EXPECT_EQ(options.debugDraw, c.draw) << c.argv.size();
        EXPECT_EQ(options.debugDrag, c.drag) << c.argv.size();
    }

    const std::vector<std::vector<const char*>> bad = {
        {"zentovale", "--frames", "-1"},  {"zentovale", "--frames", "ten"},
        {"zentovale", "--window", "640"}, {"zentovale", "--window", "10x10"},
        {"zentovale", "--seed"},          {"zentovale", "--fly"},
        {"zentovale", "--debug-draws"},
    };
    for (const auto& argv : bad) {
        ZENTOVALE::CommandLine options;
        EXPECT_FALSE(options.parse(static_cast<int>(argv.size()), argv.data(), error)) << argv[1];
        EXPECT_FALSE(error.empty());
    }
}

TEST_F(ProgramTest, HeadlessRunPrintsItsOutcomeAndWritesTheScreenshot) {
    const fs::path shot = dir / "logo.png";
    Result r = runProgram(common() + " --frames 30 --screenshot " + shot.string());
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_NE(r.out.find("{\"frames\":30,\"scene\":\"LogoScene\",\"missing_pictures\":0}"), std::string::npos)
        << r.out;
    EXPECT_TRUE(fs::exists(shot));
    EXPECT_GT(fs::file_size(shot), 1000u);
}

TEST_F(ProgramTest, UnknownOptionPrintsUsageAndExits2) {
    Result r = runProgram("--warp-drive");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.out.find("unknown option '--warp-drive'"), std::string::npos);
    EXPECT_NE(r.out.find("usage: zentovale"), std::string::npos);
}

TEST_F(ProgramTest, BadInputLineStopsTheRunNamingFileAndLine) {
    const fs::path input = dir / "bad.txt";
    std::ofstream(input) << "1 down 10 10\n2 fling 10 10\n";
    Result r = runProgram(common() + " --input " + input.string());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.out.find(input.string() + ":2: unknown event 'fling'"), std::string::npos) << r.out;
}

TEST_F(ProgramTest, ARecordingReplaysWithItsSeedAndWindow) {
    const fs::path input = dir / "in.txt";
    const fs::path record = dir / "rec.txt";
    std::ofstream(input) << "5 down 100 100\n6 move 110 100\n7 up 120 100\n9 key back\n";
    Result first = runProgram(common() + " --frames 20 --seed 99 --window 800x600 --input " + input.string() +
                              " --record " + record.string());
    ASSERT_EQ(first.exitCode, 0) << first.out;
    std::ifstream in(record);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("seed 99\n"), std::string::npos);
    EXPECT_NE(text.find("window 800x600\n"), std::string::npos);
    EXPECT_NE(text.find("5 down 100 100\n6 move 110 100\n7 up 120 100\n9 key back\n"), std::string::npos)
        << text;
    Result replay = runProgram(common() + " --frames 20 --input " + record.string());
    EXPECT_EQ(replay.exitCode, 0) << replay.out;
}

TEST_F(ProgramTest, BackgroundStopsTheFrameLoopUntilForeground) {
    const fs::path input = dir / "away.txt";
    std::ofstream(input) << "10 app background\n40 app foreground\n";
    Result r = runProgram(common() + " --frames 60 --input " + input.string());
    EXPECT_EQ(r.exitCode, 0) << r.out;
    // 60 iterations of the loop, 30 of them spent in the background without a frame.
    EXPECT_NE(r.out.find("{\"frames\":30,"), std::string::npos) << r.out;
}

TEST_F(ProgramTest, TheSaveFolderIsCreatedWhenMissing) {
    const fs::path save = dir / "deep" / "er" / "save";
    Result r = runProgram("--headless --frames 1 --save-dir " + save.string());
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_TRUE(fs::is_directory(save));
}

}  // namespace

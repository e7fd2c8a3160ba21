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

    // The first and the last level of the catalogue; none is the logo.
    for (const auto& [text, level] : {std::pair{"1", 1}, std::pair{"48", 48}, std::pair{"012", 12}}) {
        ZENTOVALE::CommandLine options;
        const char* argv[] = {"zentovale", "--level", text};
        ASSERT_TRUE(options.parse(3, argv, error)) << error;
        EXPECT_EQ(options.level, level) << text;
    }
    EXPECT_EQ(ok.level, 0);

    const std::vector<std::vector<const char*>> bad = {
        {"zentovale", "--frames", "-1"},
        {"zentovale", "--frames", "ten"},
        {"zentovale", "--window", "640"},
        {"zentovale", "--window", "10x10"},
        {"zentovale", "--seed"},
        {"zentovale", "--fly"},
        {"zentovale", "--debug-draws"},
        {"zentovale", "--level", "0"},
        {"zentovale", "--level", "49"},
        {"zentovale", "--level", "-3"},
        {"zentovale", "--level", "1.5"},
        {"zentovale", "--level"},
        {"zentovale", "--level", "2", "--map", "demo.tmx"},
    };
    for (const auto& argv : bad) {
        ZENTOVALE::CommandLine options;
        EXPECT_FALSE(options.parse(static_cast<int>(argv.size()), argv.data(), error)) << argv[1];
        EXPECT_FALSE(error.empty());
    }
}

TEST(CommandLine, TheSceneOptionNamesAFrontEndSceneAndItsArguments) {
    using ZENTOVALE::FrontScene;
    const struct {
        const char* text;
        FrontScene scene;
        std::vector<int> args;
    } good[] = {
        {"story", FrontScene::STORY, {}},
        {"menu", FrontScene::MENU, {}},
        {"worlds", FrontScene::WORLDS, {}},
        {"worlds:3", FrontScene::WORLDS, {3}},
        {"levels:0", FrontScene::LEVELS, {0}},
        {"levels:03", FrontScene::LEVELS, {3}},
        {"loader:0", FrontScene::LOADER, {0}},
        {"loader:47", FrontScene::LOADER, {47}},
        {"summary:3", FrontScene::SUMMARY, {3}},
        {"summary:0:1", FrontScene::SUMMARY, {0, 1}},
        {"flight:3:0", FrontScene::FLIGHT, {3, 0}},
        {"settings", FrontScene::SETTINGS, {}},
        {"credits", FrontScene::CREDITS, {}},
        {"ending", FrontScene::ENDING, {}},
        {"loading", FrontScene::LOADING, {}},
        {"gameover", FrontScene::GAME_OVER, {}},
        {"gameover:13", FrontScene::GAME_OVER, {13}},
    };
    std::string error;
    for (const auto& c : good) {
        ZENTOVALE::CommandLine options;
        const char* argv[] = {"zentovale", "--headless", "--scene", c.text};
        ASSERT_TRUE(options.parse(4, argv, error)) << c.text << ": " << error;
        EXPECT_EQ(options.scene.scene, c.scene) << c.text;
        EXPECT_EQ(options.scene.args, c.args) << c.text;
        EXPECT_EQ(options.level, 0) << c.text;
    }
    ZENTOVALE::CommandLine none;
    const char* plain[] = {"zentovale", "--headless"};
    ASSERT_TRUE(none.parse(2, plain, error));
    EXPECT_EQ(none.scene.scene, FrontScene::NONE) << "without the option the game starts at the logo";

    // Each error names what is wrong.
    const struct {
        std::vector<const char*> argv;
        const char* message;
    } bad[] = {
        {{"zentovale", "--scene", "Menu"},
         "--scene: unknown scene 'Menu' (one of story, menu, worlds[:WORLD]"},
        {{"zentovale", "--scene", ""}, "unknown scene ''"},
        {{"zentovale", "--scene", "game"}, "unknown scene 'game'"},
        {{"zentovale", "--scene"}, "option --scene needs a value"},
        {{"zentovale", "--scene", "levels"}, "--scene levels is written levels:WORLD, not 'levels'"},
        {{"zentovale", "--scene", "levels:1:2"}, "--scene levels is written levels:WORLD, not 'levels:1:2'"},
        {{"zentovale", "--scene", "flight:1"}, "--scene flight is written flight:FROM:TO, not 'flight:1'"},
        {{"zentovale", "--scene", "summary:0:1:2"}, "summary:FROM[:TO]"},
        {{"zentovale", "--scene", "menu:1"}, "--scene menu takes no argument, not 'menu:1'"},
        {{"zentovale", "--scene", "levels:4"}, "--scene levels: a world is a number from 0 to 3, not '4'"},
        {{"zentovale", "--scene", "levels:-1"}, "a world is a number from 0 to 3, not '-1'"},
        {{"zentovale", "--scene", "levels:"}, "a world is a number from 0 to 3, not ''"},
        {{"zentovale", "--scene", "flight:0:x"}, "a world is a number from 0 to 3, not 'x'"},
        {{"zentovale", "--scene", "loader:48"}, "--scene loader: a level is a number from 0 to 47, not '48'"},
        {{"zentovale", "--scene", "gameover:1.5"}, "a level is a number from 0 to 47, not '1.5'"},
        {{"zentovale", "--scene", "menu", "--level", "3"},
         "--scene and --level each choose where the game starts"},
        {{"zentovale", "--map", "a.tmx", "--scene", "menu"},
         "--scene and --map each choose where the game starts"},
        {{"zentovale", "--level", "2", "--map", "a.tmx"},
         "--level and --map each choose where the game starts"},
    };
    for (const auto& c : bad) {
        ZENTOVALE::CommandLine options;
        error.clear();
        EXPECT_FALSE(options.parse(static_cast<int>(c.argv.size()), c.argv.data(), error)) << c.message;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST_F(ProgramTest, HeadlessRunPrintsItsOutcomeAndWritesTheScreenshot) {
    const fs::path shot = dir / "logo.png";
    Result r = runProgram(common() + " --frames 30 --screenshot " + shot.string());
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_NE(r.out.find("{\"frames\":30,\"scene\":\"LogoScene\",\"missing_pictures\":0,\"saved_results\":0,"
                         "\"battery_points\":0}"),
              std::string::npos)
        << r.out;
    EXPECT_TRUE(fs::exists(shot));
    EXPECT_GT(fs::file_size(shot), 1000u);
}

TEST_F(ProgramTest, UnknownOptionPrintsUsageAndExits2) {
    Result r = runProgram("--warp-drive");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.out.find("unknown option '--warp-drive'"), std::string::npos);
    EXPECT_NE(r.out.find("usage: zentovale"), std::string::npos);

    Result level = runProgram("--headless --level 49");
    EXPECT_EQ(level.exitCode, 2);
    EXPECT_NE(level.out.find("--level takes a level number from 1 to 48, not '49'"), std::string::npos)
        << level.out;
    EXPECT_NE(level.out.find("usage: zentovale"), std::string::npos);

    Result help = runProgram("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("--level N"), std::string::npos) << help.out;
}

TEST_F(ProgramTest, ABadSceneIsAUsageErrorAndHelpListsTheScenes) {
    Result r = runProgram(common() + " --scene levels:9");
    EXPECT_EQ(r.exitCode, 2) << r.out;
    EXPECT_NE(r.out.find("zentovale: --scene levels: a world is a number from 0 to 3, not '9'"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("usage: zentovale"), std::string::npos);
    EXPECT_EQ(r.out.find("{\"frames\""), std::string::npos) << "nothing runs";

    Result help = runProgram("--help");
    EXPECT_EQ(help.exitCode, 0);
    for (const char* form : {"--scene NAME[:ARG...]", "levels:WORLD", "loader:LEVEL", "summary:FROM[:TO]",
                             "flight:FROM:TO", "gameover[:LEVEL]"})
        EXPECT_NE(help.out.find(form), std::string::npos) << form;
}

// A level the data cannot play stops the launch and says why, rather than opening an empty field
// (which would count as cleared at once).
TEST_F(ProgramTest, ALevelWithoutItsMapStopsTheRunNamingTheMap) {
    const fs::path data = dir / "data";
    fs::create_directories(data / "resources" / "meta");
    std::ofstream(data / "resources" / "meta" / "levels.xml")
        << "<zentovale><worlds><world name=\"Earth\" gold=\"0\"><levels>"
           "<level id=\"1\"><file>nowhere.tmx</file></level>"
           "</levels></world></worlds></zentovale>\n";
    const struct {
        const char* level;
        const char* message;
    } cases[] = {
        {"1", "level 1 has no map: nowhere.tmx is not in the data"},
        {"2", "level 2 has no map in the catalogue"},
    };
    for (const auto& c : cases) {
        Result r = runProgram(common() + " --frames 5 --data " + data.string() + " --level " + c.level);
        EXPECT_EQ(r.exitCode, 1) << r.out;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
    }
}

// The outcome line tells what the save file holds; a launch keeps an existing save file.
TEST_F(ProgramTest, TheOutcomeReportsTheSavedProgress) {
    fs::create_directories(dir / "save");
    std::ofstream(dir / "save" / "save.xml")
        << "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<zentovale><version value=\"1.0\"/><levels>"
           "<level id=\"1\"><score>1</score><time>12</time></level>"
           "<level id=\"2\"><score>2</score><time>50</time></level>"
           "</levels></zentovale>\n";
    Result r = runProgram(common() + " --frames 2");
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_NE(r.out.find("\"saved_results\":2,\"battery_points\":5"), std::string::npos) << r.out;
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
    EXPECT_TRUE(fs::exists(save / "save.xml")) << "the launch starts an empty save file";
}

}  // namespace

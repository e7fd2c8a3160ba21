#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "support/ProgramRun.h"

namespace {

namespace fs = std::filesystem;

using zvtest::ProgramRun;

// Runs the real program, as scripts and the README do, its errors in its output.
class ProgramTest : public zvtest::ProgramTest {
protected:
    // Errors are merged into the output, which is why the tests below search `out` for error
    // messages too.
    static ProgramRun run(const std::string& arguments, int expectedExit) {
        return zvtest::runProgram(arguments, expectedExit, zvtest::Errors::IN_OUTPUT);
    }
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
    EXPECT_FALSE(ok.verbose) << "info lines only when asked for";
    const char* verbose[] = {"zentovale", "--verbose"};
    ZENTOVALE::CommandLine chatty;
    ASSERT_TRUE(chatty.parse(2, verbose, error)) << error;
    EXPECT_TRUE(chatty.verbose);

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
        {"zentovale", "--frames", "0"},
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
    using ZENTOVALE::SceneIdentifier;
    const struct {
        const char* text;
        SceneIdentifier scene;
        std::vector<int> args;
    } good[] = {
        {"story", SceneIdentifier::NARRATIVE_SCENE, {}},
        {"menu", SceneIdentifier::MENU_SCENE, {}},
        {"worlds", SceneIdentifier::SELECT_WORLD_SCENE, {}},
        {"worlds:3", SceneIdentifier::SELECT_WORLD_SCENE, {3}},
        {"levels:0", SceneIdentifier::SELECT_LEVEL_SCENE, {0}},
        {"levels:03", SceneIdentifier::SELECT_LEVEL_SCENE, {3}},
        {"loader:0", SceneIdentifier::GAME_LOADER_SCENE, {0}},
        {"loader:47", SceneIdentifier::GAME_LOADER_SCENE, {47}},
        {"summary:3", SceneIdentifier::NEXT_PACKAGE_SCENE, {3}},
        {"summary:0:1", SceneIdentifier::NEXT_PACKAGE_SCENE, {0, 1}},
        {"flight:3:0", SceneIdentifier::TRANSITION_PACKAGE_SCENE, {3, 0}},
        {"settings", SceneIdentifier::VOLUME_CONTROL_SCENE, {}},
        {"credits", SceneIdentifier::ABOUT_SCENE, {}},
        {"ending", SceneIdentifier::END_SCENE, {}},
        {"loading", SceneIdentifier::LOADING_SCENE, {}},
        {"gameover", SceneIdentifier::GAME_OVER_SCENE, {}},
        {"gameover:13", SceneIdentifier::GAME_OVER_SCENE, {13}},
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
    EXPECT_FALSE(none.scene.scene.has_value()) << "without the option the game starts at the logo";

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
    const ProgramRun r = run(headless() + " --frames 30 --screenshot " + shot.string(), 0);
    EXPECT_NE(r.out.find("{\"frames\":30,\"scene\":\"LogoScene\",\"missing_pictures\":0,\"warnings\":0,"
                         "\"save_failed\":false,\"saved_results\":0,\"battery_points\":0}"),
              std::string::npos)
        << r.out;
    EXPECT_TRUE(fs::exists(shot));
    EXPECT_GT(fs::file_size(shot), 1000u);
}

// The usage is for --help; an error is one line (see StartupFailureTest for the table).
TEST_F(ProgramTest, ABadSceneIsOneLineAndHelpListsTheOptions) {
    const ProgramRun r = run(headless() + " --scene levels:9", 2);
    EXPECT_EQ(r.out,
              "zentovale: error: --scene levels: a world is a number from 0 to 3, not '9'; try 'zentovale "
              "--help'\n");

    const ProgramRun help = run("--help", 0);
    for (const char* form : {"--level N", "--verbose", "--scene NAME[:ARG...]", "levels:WORLD",
                             "loader:LEVEL", "summary:FROM[:TO]", "flight:FROM:TO", "gameover[:LEVEL]"})
        EXPECT_NE(help.out.find(form), std::string::npos) << form;
}

// A level the data cannot play stops the launch and says why, rather than opening an empty field
// (which would count as cleared at once).
TEST_F(ProgramTest, ALevelWithoutItsMapStopsTheRunNamingTheMap) {
    // The catalogue lists level 1 with a map file that does not exist and has no level 2 at all,
    // giving two different failures. Both numbers are valid for `--level`, so the exit code is 1
    // and not the 2 of a usage error.
    const fs::path data = catalogueOnlyData(
        "<zentovale><worlds><world name=\"Earth\" gold=\"0\"><levels>"
        "<level id=\"1\"><file>nowhere.tmx</file></level>"
        "</levels></world></worlds></zentovale>\n");
    const struct {
        const char* level;
        const char* message;
    } cases[] = {
        {"1", "level 1 has no map: nowhere.tmx is not in the data"},
        {"2", "level 2 has no map in the catalogue"},
    };
    for (const auto& c : cases) {
        const ProgramRun r =
            run(headless() + " --frames 5 --data " + data.string() + " --level " + c.level, 1);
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
    const ProgramRun r = run(headless() + " --frames 2", 0);
    EXPECT_TRUE(zvtest::outcomeHas(r.outcome, {{"saved_results", "2"}, {"battery_points", "5"}}));
}

TEST_F(ProgramTest, BadInputLineStopsTheRunNamingFileAndLine) {
    const fs::path input = dir / "bad.txt";
    // The first line is valid, so the reported 2 shows that lines are really counted, starting
    // from 1.
    std::ofstream(input) << "1 down 10 10\n2 fling 10 10\n";
    const ProgramRun r = run(headless() + " --input " + input.string(), 1);
    EXPECT_NE(r.out.find(input.string() + ":2: unknown event 'fling'"), std::string::npos) << r.out;
}

// Makes a recording from a scripted run, checks what it holds, then feeds it back through
// `--input`, so a recording has to be in the same format as a handwritten input file.
TEST_F(ProgramTest, ARecordingReplaysWithItsSeedAndWindow) {
    const fs::path input = dir / "in.txt";
    const fs::path record = dir / "rec.txt";
    std::ofstream(input) << "5 down 100 100\n6 move 110 100\n7 up 120 100\n9 key back\n";
    const ProgramRun first = run(headless() + " --frames 20 --seed 99 --window 800x600 --input " +
                                     input.string() + " --record " + record.string(),
                                 0);
    ASSERT_EQ(first.exitCode, 0) << first.out;
    std::ifstream in(record);
    // The extra parentheses around the first iterator are needed: without them this line would
    // declare a function instead of a string.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("seed 99\n"), std::string::npos);
    EXPECT_NE(text.find("window 800x600\n"), std::string::npos);
    // Searched for as one block, so the events must keep their frames, their order and their
    // coordinates with nothing written between them.
    EXPECT_NE(text.find("5 down 100 100\n6 move 110 100\n7 up 120 100\n9 key back\n"), std::string::npos)
        << text;
    // Passes neither `--seed` nor `--window`, because the recording carries both.
    const ProgramRun replay = run(headless() + " --frames 20 --input " + record.string(), 0);
}

TEST_F(ProgramTest, BackgroundStopsTheFrameLoopUntilForeground) {
    const fs::path input = dir / "away.txt";
    std::ofstream(input) << "10 app background\n40 app foreground\n";
    const ProgramRun r = run(headless() + " --frames 60 --input " + input.string(), 0);
    // 60 iterations of the loop, 30 of them spent in the background without a frame.
    EXPECT_TRUE(zvtest::outcomeHas(r.outcome, {{"frames", "30"}}));
}

// Spells out its options instead of using headless(), so that it can name a save folder of its
// own, three levels deep with none of them created beforehand.
TEST_F(ProgramTest, TheSaveFolderIsCreatedWhenMissing) {
    const fs::path save = dir / "deep" / "er" / "save";
    const ProgramRun r = run("--headless --frames 1 --save-dir " + save.string(), 0);
    EXPECT_TRUE(fs::is_directory(save));
    EXPECT_TRUE(fs::exists(save / "save.xml")) << "the launch starts an empty save file";
}

}  // namespace

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include <tinyxml2.h>

#include "support/ProgramRun.h"

namespace {

namespace fs = std::filesystem;

// Runs the real program headless and hands back its outcome line.
class MapRunTest : public zvtest::ProgramTest {
protected:
    std::string run(const std::string& arguments) const {
        return zvtest::runProgram(headless() + " " + arguments).outcome;
    }
    static std::string testMap(const char* name) { return std::string(ZV_TEST_DATA_DIR) + "/game/" + name; }
    // An input file in this test's folder: `lines` after the start prompt's tap.
    std::string inputFile(const std::string& name, const std::string& lines) const {
        const fs::path path = dir / name;
        std::ofstream(path) << "5 down 426 440\n6 up 426 440\n" << lines;
        return path.string();
    }
};

// rescue.tmx's shot of rescue_rubbing.txt: by frame 130 the rope has paid out to its limit.
const char* const kShot = "10 down 218 260\n11 move 150 260\n12 move 90 260\n13 up 90 260\n";

std::string everyFrame(int from, int to, const std::function<std::string(int)>& line) {
    std::string lines;
    for (int frame = from; frame <= to; ++frame)
        lines += std::to_string(frame) + " " + line(frame) + "\n";
    return lines;
}

// Beside the finger: a wheel notch a frame reels the rope in as a finger rubbing one step a frame
// does, in either direction; Space switches automatic reeling on as a double tap does, and off.
TEST_F(MapRunTest, TheWheelAndSpaceReelAsTheFingerDoes) {
    const std::string level = "--seed 3 --map " + testMap("rescue.tmx") + " --input ";
    auto segments = [&](const std::string& input, int frames) {
        const std::string outcome = run(level + input + " --frames " + std::to_string(frames));
        std::map<std::string, std::string> fields = zvtest::outcomeFields(outcome);
        return fields["rope_segments"] + (fields["hook_docked"] == "true" ? " docked" : "");
    };
    const std::string rubbing =
        inputFile("rub.txt", kShot + std::string("129 down 600 100\n") + everyFrame(130, 200, [](int f) {
                                 return "move 600 " + std::to_string(f % 2 ? 140 : 100);
                             }));
    const std::string wheel = inputFile(
        "wheel.txt", kShot + everyFrame(130, 200, [](int f) { return f % 3 ? "wheel 1" : "wheel -1"; }));
    const std::string still = inputFile("still.txt", kShot);
    ASSERT_EQ(segments(still, 201), "61") << "the rope paid out in full";
    EXPECT_EQ(segments(wheel, 201), segments(rubbing, 201));
    EXPECT_EQ(segments(wheel, 201), "51");

    const std::string on = inputFile("space.txt", kShot + std::string("130 key autoreel\n"));
    const std::string onOff =
        inputFile("space2.txt", kShot + std::string("130 key autoreel\n140 key autoreel\n"));
    EXPECT_EQ(segments(on, 400), "1 docked");
    EXPECT_EQ(segments(onOff, 400), "61");
    EXPECT_EQ(segments(still, 400), "61");
}

// R brings the level back at once, at its start prompt with nothing played yet: from play, from
// the pause menu, and from the game-over screen (once its fade-in is over).
TEST_F(MapRunTest, RRestartsTheLevelWithinAFrame) {
    const struct {
        const char* name;
        const char* map;
        std::string lines;
        int key;  // the frame of the key
    } cases[] = {
        {"playing", "rescue.tmx", kShot, 40},
        {"paused", "rescue.tmx", "20 key back\n", 80},
        {"game over", "loss_air.tmx", "", 300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string input = inputFile("r.txt", c.lines + std::to_string(c.key) + " key restart\n");
        const std::string session = "--seed 3 --map " + testMap(c.map) + " --input " + input + " --frames ";
        const std::string before = run(session + std::to_string(c.key));
        EXPECT_TRUE(zvtest::outcomeHas(before, {{"scene", "GameOverScene"}}) || number(before, "steps") > 0)
            << before;
        const std::string after = run(session + std::to_string(c.key + 1));
        EXPECT_TRUE(
            zvtest::outcomeHas(after, {{"scene", "GameScene"}, {"status", "STATUS_PAUSED"}, {"steps", "0"}}));
    }
}

// Fire at the astronaut, rub the screen until it is aboard: the level is complete, and the same
// map, seed and input give the same outcome, as does the recording of that session.
TEST_F(MapRunTest, RubbingClearsTheLevelTheSameWayEveryTime) {
    const std::string session =
        "--map " + testMap("rescue.tmx") + " --frames 700 --seed 3 --input " + testMap("rescue_rubbing.txt");
    const std::string recording = (dir / "session.txt").string();
    const std::string first = run(session + " --record " + recording);
    EXPECT_TRUE(zvtest::outcomeHas(first, {{"scene", "GameScene"},
                                           {"status", "STATUS_LEVEL_COMPLETE"},
                                           {"level", "0"},
                                           {"astronauts_left", "0"},
                                           {"astronauts_saved", "1"},
                                           {"battery", "FULL"},
                                           {"hook_docked", "true"},
                                           {"rope_segments", "1"},
                                           {"missing_pictures", "0"}}));
    EXPECT_LT(number(first, "steps"), 700) << "play stopped with the level";

    EXPECT_EQ(run(session), first);
    EXPECT_EQ(run("--map " + testMap("rescue.tmx") + " --frames 700 --input " + recording), first);
}

TEST_F(MapRunTest, TheDemoMapOpensByNameAndOnlyAGameSceneReportsPlay) {
    const std::string demo = run("--map demo.tmx --frames 95 --input " + testMap("start_tap.txt"));
    EXPECT_TRUE(zvtest::outcomeHas(demo, {{"status", "STATUS_PLAYING"},
                                          {"astronauts_left", "2"},
                                          {"astronauts_saved", "0"},
                                          {"clock", "1"},
                                          {"hook_docked", "true"},
                                          {"missing_pictures", "0"}}));

    // And it can be cleared: the near astronaut by rubbing, the one above by automatic reeling.
    const std::string cleared =
        run("--map demo.tmx --frames 1400 --seed 3 --input " + testMap("demo_clear.txt"));
    EXPECT_TRUE(
        zvtest::outcomeHas(cleared, {{"status", "STATUS_LEVEL_COMPLETE"}, {"astronauts_saved", "2"}}));

    const std::string logo = run("--frames 5");
    EXPECT_TRUE(zvtest::outcomeHas(logo, {{"scene", "LogoScene"}}));
    const std::map<std::string, std::string> logoFields = zvtest::outcomeFields(logo);
    for (const char* name : {"status", "level", "clock", "battery", "astronauts_left", "rope_segments"})
        EXPECT_EQ(logoFields.count(name), 0u) << name << " in " << logo;
}

// The first catalogue level from the command line: the start prompt tapped, the astronaut
// brought aboard, the end-of-level overlay up and the result in the save file.
TEST_F(MapRunTest, LevelOneIsClearedAndItsResultSaved) {
    const std::string shot = (dir / "level1_end.png").string();
    const std::string outcome = run("--level 1 --seed 3 --input " + testMap("level1_clear.txt") +
                                    " --frames 700 --screenshot " + shot);
    // A quick clear earns the full battery.
    EXPECT_TRUE(zvtest::outcomeHas(outcome, {{"scene", "GameScene"},
                                             {"level", "1"},
                                             {"status", "STATUS_LEVEL_COMPLETE"},
                                             {"astronauts_left", "0"},
                                             {"astronauts_saved", "1"},
                                             {"missing_pictures", "0"},
                                             {"saved_results", "1"},
                                             {"battery_points", "3"}}));
    EXPECT_TRUE(fs::exists(shot));

    tinyxml2::XMLDocument save;
    ASSERT_EQ(save.LoadFile((dir / "save" / "save.xml").string().c_str()), tinyxml2::XML_SUCCESS);
    const tinyxml2::XMLElement* levels =
        save.RootElement() ? save.RootElement()->FirstChildElement("levels") : nullptr;
    ASSERT_NE(levels, nullptr);
    const tinyxml2::XMLElement* result = levels->FirstChildElement("level");
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->IntAttribute("id"), 1);
    const tinyxml2::XMLElement* score = result->FirstChildElement("score");
    const tinyxml2::XMLElement* time = result->FirstChildElement("time");
    ASSERT_TRUE(score && score->GetText() && time && time->GetText());
    EXPECT_STREQ(score->GetText(), "1") << "FULL";
    EXPECT_EQ(time->GetText(), zvtest::outcomeFields(outcome)["clock"])
        << "the level clock, in whole seconds";
    EXPECT_EQ(result->NextSiblingElement("level"), nullptr) << "one result per cleared level";
}

// A level is played from its start prompt on: until it is tapped nothing moves.
TEST_F(MapRunTest, ALevelWaitsForTheStartPrompt) {
    const std::string waiting = run("--level 1 --frames 120");
    EXPECT_TRUE(zvtest::outcomeHas(
        waiting, {{"status", "STATUS_PAUSED"}, {"steps", "0"}, {"clock", "0"}, {"saved_results", "0"}}));
}

// Each way of losing, played from an input file, ends on the game-over screen with its own line;
// the same screen reached without a loss has none.
TEST_F(MapRunTest, EachWayOfLosingIsNamedOnTheGameOverScreen) {
    const struct {
        const char* map;
        const char* input;
        int frames;
        const char* line;
    } cases[] = {
        {"game/rescue.tmx", "game/loss_drift.txt", 900, "An astronaut drifted away"},
        {"game/loss_snap.tmx", "game/loss_snap.txt", 400, "The rope snapped"},
        {"game/loss_air.tmx", "game/start_tap.txt", 400, "An astronaut ran out of air"},
        {"game/hazards/laser_burn.tmx", "game/start_tap.txt", 400, "An astronaut was hit by a laser"},
    };
    const std::string data = ZV_TEST_DATA_DIR;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.map);
        const std::string outcome = run("--seed 3 --map " + data + "/" + c.map + " --input " + data + "/" +
                                        c.input + " --frames " + std::to_string(c.frames));
        EXPECT_TRUE(zvtest::outcomeHas(outcome, {{"scene", "GameOverScene"}, {"loss", c.line}}));
    }
    EXPECT_TRUE(zvtest::outcomeHas(run("--scene gameover --frames 5"), {{"loss", ""}}));
}

}  // namespace

// zv-bot as a designer runs it: a small map solved within a person's limits and won again by the
// real program, and broken maps refused with the reason.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/formats/InputScript.h"
#include "support/ProgramRun.h"

namespace {

using platform::InputEvent;

struct BotRun {
    int exitCode = -1;
    std::string out, errors;
};

BotRun runBot(const std::string& arguments, const zvtest::ScratchDir& dir) {
    BotRun run;
    const std::string errorFile = (dir / "bot-stderr.txt").string();
    const std::string command = std::string(ZV_BINARY_DIR) + "/zv-bot " + arguments + " 2>" + errorFile;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
            run.out.append(buffer, n);
        const int status = pclose(pipe);
        run.exitCode = status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::ifstream in(errorFile);
    std::stringstream text;
    text << in.rdbuf();
    run.errors = text.str();
    return run;
}

std::string level(const std::string& name) {
    return std::string(ZV_GAME_DATA_DIR) + "/resources/levels/" + name;
}

TEST(Bot, SolvesASmallMapWithinAPersonsLimitsAndTheGameWinsItAgain) {
    zvtest::ScratchDir dir;
    const BotRun bot = runBot("--window 640x480 --out " + dir.string() + " " + level("level1.tmx"), dir);
    ASSERT_EQ(bot.exitCode, 0) << bot.out << bot.errors;
    const std::string line = zvtest::outcomeLine(bot.out);
    EXPECT_TRUE(zvtest::outcomeHas(line, {{"window", "640x480"}}));
    const double best = std::atof(zvtest::outcomeField(line, "best_seconds").c_str());
    const int gold = std::atoi(zvtest::outcomeField(line, "gold").c_str());
    const int silver = std::atoi(zvtest::outcomeField(line, "silver").c_str());
    EXPECT_GT(best, 0.0);
    EXPECT_GT(gold, best);
    EXPECT_LT(gold, silver);

    const std::string solution = (dir / "level1.640x480.txt").string();
    platform::InputScript script;
    std::string error;
    ASSERT_TRUE(script.load(solution, error)) << error;
    EXPECT_EQ(script.seed, 1u);
    ASSERT_TRUE(script.window);
    EXPECT_EQ(*script.window, std::make_pair(640, 480));

    // One finger: never faster than 25 points a frame, never back on the glass within 12 frames.
    bool down = false;
    platform::Vec2 finger;
    unsigned long long lastFrame = 0, lastUp = 0;
    bool released = false;
    for (const InputEvent& e : script.events) {
        switch (e.kind) {
            case InputEvent::Kind::TOUCH_DOWN:
                EXPECT_FALSE(down) << "frame " << e.frame;
                if (released) {
                    EXPECT_GE(e.frame, lastUp + 12) << "frame " << e.frame;
                }
                down = true;
                break;
            case InputEvent::Kind::TOUCH_MOVE:
            case InputEvent::Kind::TOUCH_UP:
                ASSERT_TRUE(down) << "frame " << e.frame;
                EXPECT_LE((e.position - finger).length(),
                          25.0f * static_cast<float>(e.frame - lastFrame) + 1e-3f)
                    << "frame " << e.frame;
                if (e.kind == InputEvent::Kind::TOUCH_UP) {
                    down = false;
                    released = true;
                    lastUp = e.frame;
                }
                break;
            default:
                ADD_FAILURE() << "unexpected event at frame " << e.frame;
        }
        finger = e.position;
        lastFrame = e.frame;
    }
    EXPECT_FALSE(down);

    std::ifstream in(solution);
    std::string header, framesLine;
    std::getline(in, header);
    std::getline(in, framesLine);
    ASSERT_EQ(framesLine.rfind("# frames ", 0), 0u) << framesLine;
    const zvtest::ProgramRun game =
        zvtest::runProgram("--headless --save-dir " + (dir / "save").string() + " --input " + solution +
                           " --map " + level("level1.tmx") + " --frames " + framesLine.substr(9));
    EXPECT_TRUE(zvtest::outcomeHas(game.outcome, {{"status", "STATUS_LEVEL_COMPLETE"}}));
}

TEST(Bot, RefusesABrokenMapWithTheReason) {
    struct Case {
        const char* map;
        const char* reason;
    };
    const std::string data = std::string(ZV_TEST_DATA_DIR) + "/../bot/data/";
    const Case cases[] = {
        {"nosuch.tmx", "not a readable map file"},
        {"no_astronauts.tmx", "no astronaut to rescue"},
        // Whatever the map reader says of it, the bot stops there.
        {"not_a_map.tmx", "not_a_map.tmx: "},
    };
    for (const Case& c : cases) {
        zvtest::ScratchDir dir;
        const BotRun bot = runBot("--window 640x480 --out " + dir.string() + " " + data + c.map, dir);
        EXPECT_EQ(bot.exitCode, 1) << c.map << "\n" << bot.errors;
        EXPECT_NE(bot.errors.find(std::string("zv-bot: ")), std::string::npos) << c.map << "\n" << bot.errors;
        EXPECT_NE(bot.errors.find(c.reason), std::string::npos) << c.map << "\n" << bot.errors;
        EXPECT_FALSE(std::filesystem::exists(dir / (std::string(c.map) + ".640x480.txt"))) << c.map;
    }
}

}  // namespace

#include <gtest/gtest.h>

#include <string>

#include "support/ProgramRun.h"

namespace {

// The real program, headless, from the title menu into the tutorial by its button and through it
// with a recorded finger; each run stops at a frame and hands back its outcome line.
class TutorialRunTest : public zvtest::ProgramTest {
protected:
    std::string runUntil(const char* script, int frames) const {
        return run("--scene menu --input " + std::string(ZV_TEST_DATA_DIR) + "/game/" + script +
                   " --frames " + std::to_string(frames));
    }
    std::string run(const std::string& arguments, int expectedCode = 0) const {
        return zvtest::runProgram(headless() + " --seed 3 " + arguments, expectedCode).outcome;
    }
};

// Fire, grip, reel in: the end board holds the game with the astronaut aboard, and its next
// button leads back to the title menu.
TEST_F(TutorialRunTest, TheGuidedRescueEndsAtTheTitleMenu) {
    const std::string atEndBoard = runUntil("tutorial_rescue.txt", 590);
    // The tutorial is not a level of the catalogue: nothing is saved.
    EXPECT_TRUE(zvtest::outcomeHas(atEndBoard, {{"scene", "GameScene"},
                                                {"status", "STATUS_PAUSED"},
                                                {"level", "0"},
                                                {"astronauts_left", "0"},
                                                {"astronauts_saved", "1"},
                                                {"hook_docked", "true"},
                                                {"saved_results", "0"}}));

    const std::string after = runUntil("tutorial_rescue.txt", 900);
    EXPECT_TRUE(zvtest::outcomeHas(after, {{"scene", "MenuScene"}, {"missing_pictures", "0"}}));
}

// Left alone, the astronaut runs out of air: the game-over board holds the game, and its next
// button starts the tutorial again on a fresh map.
TEST_F(TutorialRunTest, ALostAstronautShowsTheGameOverBoardAndRestartsTheTutorial) {
    const std::string atBoard = runUntil("tutorial_game_over.txt", 5910);
    EXPECT_TRUE(zvtest::outcomeHas(atBoard, {{"scene", "GameScene"},
                                             {"status", "STATUS_PAUSED"},
                                             {"astronauts_left", "1"},
                                             {"astronauts_saved", "0"}}));
    EXPECT_GE(number(atBoard, "steps"), 90 * 60) << "ninety seconds of air were played out";

    const std::string restarted = runUntil("tutorial_game_over.txt", 6000);
    EXPECT_TRUE(zvtest::outcomeHas(restarted, {{"scene", "GameScene"},
                                               {"status", "STATUS_PLAYING"},
                                               {"astronauts_left", "1"},
                                               {"hook_docked", "true"},
                                               {"missing_pictures", "0"}}));
    EXPECT_LT(number(restarted, "steps"), 120) << "a new run, before its first boards";
}

// --tutorial opens it straight away: playing at once, its first boards two seconds in.
TEST_F(TutorialRunTest, TheTutorialOptionOpensTheTutorialDirectly) {
    const std::string playing = run("--tutorial --frames 60");
    // No start prompt in the tutorial.
    EXPECT_TRUE(zvtest::outcomeHas(
        playing,
        {{"scene", "GameScene"}, {"status", "STATUS_PLAYING"}, {"level", "0"}, {"missing_pictures", "0"}}));

    const std::string boards = run("--tutorial --frames 200");
    EXPECT_TRUE(zvtest::outcomeHas(boards, {{"status", "STATUS_PAUSED"}}));
    EXPECT_EQ(number(boards, "steps"), number(run("--tutorial --frames 300"), "steps"))
        << "held by the boards";

    // It chooses where the game starts, as --map and --level do.
    run("--tutorial --level 1", 2);
}

}  // namespace

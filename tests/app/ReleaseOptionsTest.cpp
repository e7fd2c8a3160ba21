// What a player's shell sees: the version, the keys in the help, and a program in its build tree
// that finds the game's data whatever folder it is started from.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "support/ProgramRun.h"

namespace {

using zvtest::ProgramRun;

class ReleaseOptionsTest : public zvtest::ProgramTest {};

TEST_F(ReleaseOptionsTest, VersionIsOneLineAndHelpListsTheKeys) {
    const ProgramRun version = zvtest::runProgram("--version", 0, zvtest::Errors::IN_OUTPUT);
    // The number itself is checked against the package's and the metadata's by Dist tests.
    EXPECT_TRUE(std::regex_match(version.out, std::regex("zentovale [0-9]+\\.[0-9]+\\.[0-9]+\n")))
        << version.out;

    const ProgramRun help = zvtest::runProgram("--help", 0);
    for (const char* line : {"--version", "Escape                back", "F11                   fullscreen",
                             "F12                   screenshot"})
        EXPECT_NE(help.out.find(line), std::string::npos) << line << "\n" << help.out;
}

TEST_F(ReleaseOptionsTest, FromAnyFolderTheBuildTreesProgramTakesTheSourceData) {
    const ProgramRun run = zvtest::runProgram(headless() + " --frames 10 --scene menu", 0,
                                              zvtest::Errors::APART, "-C " + dir.string());
    EXPECT_TRUE(zvtest::outcomeHas(run.outcome, {{"scene", "MenuScene"}, {"missing_pictures", "0"}}))
        << run.out;
    EXPECT_EQ(run.errors, "");
}

}  // namespace

// What the program says when a launch goes wrong: one line on standard error, the exit code that
// tells a command-line error (2) from a run that could not happen (1), and never a silent empty
// level or a crash.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/ProgramRun.h"

namespace {

namespace fs = std::filesystem;

using zvtest::ProgramRun;

// The folder the repository's README.md and data/ are in.
const std::string kRepo = fs::path(ZV_TEST_DATA_DIR).parent_path().parent_path().string();

// A display number no X server listens on here (X servers leave a socket in /tmp/.X11-unix).
std::string unusedDisplay() {
    int n = 99;
    while (fs::exists("/tmp/.X11-unix/X" + std::to_string(n)))
        ++n;
    return ":" + std::to_string(n);
}

// Replaces every "{NAME}" in `text`.
std::string expand(std::string text, const std::string& name, const std::string& value) {
    const std::string key = "{" + name + "}";
    for (size_t at; (at = text.find(key)) != std::string::npos;)
        text.replace(at, key.size(), value);
    return text;
}

size_t lineCount(const std::string& text) {
    size_t lines = 0;
    for (char c : text)
        lines += c == '\n';
    return lines;
}

class StartupFailureTest : public zvtest::ProgramTest {
protected:
    // {dir} is the test's scratch folder, {save} its save folder (no trailing slash), {repo} the
    // repository and {display} a display nobody answers.
    std::string expanded(const std::string& text) const {
        std::string out = expand(text, "dir", dir.string());
        out = expand(out, "save", (dir / "save").string());
        out = expand(out, "repo", kRepo);
        return expand(out, "display", unusedDisplay());
    }
    ProgramRun run(const std::string& environment, const std::string& arguments, int expectedExit) const {
        return zvtest::runProgram(expanded(arguments), expectedExit, zvtest::Errors::APART,
                                  expanded(environment));
    }
};

// Each failure prints exactly one line, which says what is wrong, and exits with its code.
TEST_F(StartupFailureTest, EachFailurePrintsOneLineAndItsExitCode) {
    fs::create_directories(dir / "folder.tmx");
    std::ofstream(dir / "not_a_map.tmx") << "<?xml version=\"1.0\"?>\n<tileset name=\"rocks\"/>\n";
    std::ofstream(dir / "huge_frame.txt") << "1 down 10 10\n18446744073709551616 up 10 10\n";

    const std::string headless = "--headless --frames 5 --save-dir {save} ";
    const struct {
        const char* environment;
        std::string arguments;
        int exit;
        const char* line;  // the line, or its start where the rest is the system's words
    } cases[] = {
        {"", "--warp-drive", 2, "zentovale: error: unknown option '--warp-drive'; try 'zentovale --help'"},
        {"", "--headless --frames 0", 2,
         "zentovale: error: --frames takes a whole number from 1, not '0'; try 'zentovale --help'"},
        {"", "--headless --level 49", 2,
         "zentovale: error: --level takes a level number from 1 to 48, not '49'; try 'zentovale --help'"},
        {"", "--map", 2, "zentovale: error: option --map needs a value; try 'zentovale --help'"},
        {"", headless + "--map nosuch.tmx", 1,
         "zentovale: error: --map nosuch.tmx: no such file, here or in the data's levels"},
        // The map reader's reason, at the file's line (README.md's first stray '<' or '&').
        {"-C {repo}", headless + "--map README.md", 1, "zentovale: error: --map {repo}/README.md:"},
        {"", headless + "--map {dir}/not_a_map.tmx", 1,
         "zentovale: error: --map {dir}/not_a_map.tmx:2: root element is <tileset>, not <map>"},
        {"", headless + "--map /dev/zero", 1, "zentovale: error: --map /dev/zero: not a regular file"},
        {"", headless + "--map {dir}/folder.tmx", 1,
         "zentovale: error: --map {dir}/folder.tmx: a folder, not a map"},
        {"", headless + "--data /tmp", 1,
         "zentovale: error: /tmp: not a data folder of the game: it has no resources/meta/levels.xml"},
        {"", headless + "--input {dir}/huge_frame.txt", 1, "zentovale: error: {dir}/huge_frame.txt:2: "},
        {"", headless + "--input /dev/zero", 1, "zentovale: error: /dev/zero: "},
        {"", headless + "--input {dir}", 1, "zentovale: error: {dir}: "},
        {"", headless + "--screenshot /dev/full", 1, "zentovale: error: /dev/full: "},
        {"", headless + "--record {dir}/no/such/folder/rec.txt", 1,
         "zentovale: error: {dir}/no/such/folder/rec.txt: "},
    };
    for (const auto& c : cases) {
        const std::string line = expanded(c.line);
        SCOPED_TRACE(line);
        const ProgramRun r = run(c.environment, c.arguments, c.exit);
        EXPECT_EQ(lineCount(r.errors), 1u) << r.errors;
        EXPECT_EQ(r.errors.substr(0, line.size()), line) << r.errors;
        EXPECT_EQ(r.errors.find("screenshot written"), std::string::npos);
        if (c.exit == 2) {
            EXPECT_EQ(r.out, "") << "a command-line error runs nothing";
        }
    }
}

// A launch that cannot show its first scene prints no outcome: there was no run to describe.
TEST_F(StartupFailureTest, ARefusedMapRunsNothing) {
    const ProgramRun r = run("", "--headless --frames 5 --save-dir {save} --map /dev/zero", 1);
    EXPECT_EQ(r.outcome, "") << r.out;
}

// Runs that need no help: nothing on standard error, and an outcome that counts no warning.
TEST_F(StartupFailureTest, CleanRunsAreQuiet) {
    std::vector<std::string> runs = {
        "--headless --frames 60 --save-dir {save}",
        // A relative data folder: every reader, the catalogues' included, finds its files.
        "--headless --frames 5 --save-dir {save} --data data --level 1",
        "--headless --frames 5 --save-dir {save} --data ./data/../data --scene levels:0",
    };
    // Each shipped map, by its bare name through the search paths.
    for (const auto& entry : fs::directory_iterator(fs::path(ZV_GAME_DATA_DIR) / "resources" / "levels")) {
        if (entry.path().extension() == ".tmx")
            runs.push_back("--headless --frames 5 --save-dir {save} --map " +
                           entry.path().filename().string());
    }
    for (const std::string& arguments : runs) {
        SCOPED_TRACE(arguments);
        const ProgramRun r = run("-C {repo}", arguments, 0);
        EXPECT_EQ(r.errors, "");
        EXPECT_TRUE(zvtest::outcomeHas(
            r.outcome, {{"warnings", "0"}, {"missing_pictures", "0"}, {"save_failed", "false"}}));
    }
    const ProgramRun plain = run("-C {repo}", "--headless --frames 60 --save-dir {save}", 0);
    EXPECT_TRUE(zvtest::outcomeHas(plain.outcome,
                                   {{"missing_pictures", "0"}, {"warnings", "0"}, {"save_failed", "false"}}));
}

// --verbose adds the info lines: where the data and the progress are, and the screenshot.
TEST_F(StartupFailureTest, VerboseShowsWhereThingsAre) {
    const std::string shot = (dir / "shot.png").string();
    const ProgramRun r = run(
        "-C {repo}", "--verbose --headless --frames 5 --save-dir {save} --data data --screenshot " + shot, 0);
    EXPECT_NE(r.errors.find("zentovale: info: " + kRepo + "/data: the game's data\n"), std::string::npos)
        << r.errors;
    EXPECT_NE(r.errors.find("zentovale: info: " + (dir / "save").string() + "/: progress is saved here\n"),
              std::string::npos)
        << r.errors;
    EXPECT_NE(r.errors.find("zentovale: info: " + shot + ": screenshot written\n"), std::string::npos)
        << r.errors;
    EXPECT_TRUE(zvtest::outcomeHas(r.outcome, {{"warnings", "0"}})) << "info lines are not warnings";
}

// Without HOME the progress stays beside the caller, and one warning says where.
TEST_F(StartupFailureTest, WithoutHomeTheProgressStaysHereAndTheLineSaysWhere) {
    const ProgramRun homeless = run("-C {dir} -u HOME -u XDG_DATA_HOME", "--headless --frames 5", 0);
    EXPECT_EQ(homeless.errors,
              "zentovale: warning: HOME and XDG_DATA_HOME are not set: progress is saved in " +
                  (dir / "zentovale-save").string() + "/\n");
    EXPECT_TRUE(fs::exists(dir / "zentovale-save" / "save.xml"));
    EXPECT_TRUE(zvtest::outcomeHas(homeless.outcome, {{"warnings", "1"}}));
}

// No display, or one nobody answers: headless, its last frame in the save folder even when that
// is written without a trailing slash.
TEST_F(StartupFailureTest, WithoutAReachableDisplayTheRunGoesHeadless) {
    const std::string noWindow = "-u WAYLAND_DISPLAY -u SDL_VIDEODRIVER";
    for (const std::string& display : {std::string("-u DISPLAY"), std::string("DISPLAY={display}")}) {
        SCOPED_TRACE(display);
        fs::remove_all(dir / "save");
        const ProgramRun r = run(noWindow + " " + display, "--frames 5 --save-dir {save}", 0);
        const std::string shot = (dir / "save" / "screenshot.png").string();
        EXPECT_EQ(lineCount(r.errors), 1u) << r.errors;
        EXPECT_EQ(r.errors.find("zentovale: warning: "), 0u) << r.errors;
        EXPECT_NE(r.errors.find("display"), std::string::npos) << "it says why: " << r.errors;
        EXPECT_NE(r.errors.find("; running headless, the last frame goes to " + shot + "\n"),
                  std::string::npos)
            << r.errors;
        EXPECT_TRUE(fs::exists(shot));
        EXPECT_TRUE(zvtest::outcomeHas(r.outcome, {{"frames", "5"}})) << r.out;
    }
}

}  // namespace

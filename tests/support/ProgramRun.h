#pragma once

// Runs the real zentovale binary as scripts do, and reads the JSON outcome line a headless run
// prints at exit. Each test gets a scratch folder of its own for save files, recordings and
// screenshots.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <map>
#include <regex>
#include <string>
#include <system_error>
#include <utility>

namespace zvtest {

// A folder named after the running test (and the process, as ctest runs tests side by side),
// created empty and removed with everything in it when this goes.
class ScratchDir {
public:
    ScratchDir()
        : path_(std::filesystem::temp_directory_path() /
                ("zv-" + testName() + "-" + std::to_string(::getpid()))) {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);  // left over by a crashed run
        std::filesystem::create_directories(path_, ignored);
    }
    ~ScratchDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }
    std::string string() const { return path_.string(); }

private:
    // Suite and test; a parameterised test's slashes would make subfolders.
    static std::string testName() {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "outside";
        for (char& c : name) {
            if (c == '/') c = '_';
        }
        return name;
    }

    std::filesystem::path path_;
};

// The outcome line's value for `name` as written: strings keep their quotes; "absent" when the
// line has no such field.
inline std::string outcomeField(const std::string& outcome, const std::string& name) {
    std::smatch match;
    const std::regex pattern("\"" + name + "\":(\"[^\"]*\"|[^,}]*)");
    return std::regex_search(outcome, match, pattern) ? match[1].str() : std::string("absent");
}

// The outcome line's fields by name, strings without their quotes ("" for an empty string); a field
// the line does not hold is not in the map.
inline std::map<std::string, std::string> outcomeFields(const std::string& outcome) {
    std::map<std::string, std::string> fields;
    const std::regex pattern("\"([A-Za-z0-9_]+)\":(\"[^\"]*\"|[^,}]*)");
    for (std::sregex_iterator it(outcome.begin(), outcome.end(), pattern), end; it != end; ++it) {
        std::string value = (*it)[2].str();
        if (value.size() >= 2 && value.front() == '"') value = value.substr(1, value.size() - 2);
        fields.emplace((*it)[1].str(), value);
    }
    return fields;
}

// Whether the outcome line holds each field with its value (strings written without quotes); a
// failure names every field that differs and shows the line.
inline ::testing::AssertionResult outcomeHas(
    const std::string& outcome, std::initializer_list<std::pair<const char*, std::string>> expected) {
    const std::map<std::string, std::string> fields = outcomeFields(outcome);
    std::string wrong;
    for (const auto& [name, value] : expected) {
        const auto it = fields.find(name);
        if (it == fields.end())
            wrong += std::string("\n  ") + name + ": absent, expected " + value;
        else if (it->second != value)
            wrong += std::string("\n  ") + name + ": " + it->second + ", expected " + value;
    }
    if (wrong.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the outcome line differs:" << wrong << "\nline: " << outcome;
}

// The last line of the output that is a JSON object, or "" when the run printed none.
inline std::string outcomeLine(const std::string& out) {
    for (size_t end = out.size(); end > 0;) {
        const size_t newline = out.rfind('\n', end - 1);
        const size_t start = newline == std::string::npos ? 0 : newline + 1;
        if (start < end && out[start] == '{') return out.substr(start, end - start);
        if (newline == std::string::npos) break;
        end = newline;
    }
    return "";
}

struct ProgramRun {
    std::string command;  // as the shell ran it
    int exitCode = -1;    // -1 when the program could not start or did not exit by itself
    std::string out;      // standard output, and standard error when asked for
    std::string errors;   // standard error, when asked for apart
    std::string outcome;  // the JSON outcome line, "" without one
};

// Where the program's standard error goes: dropped, mixed into `out`, or kept in `errors`.
enum class Errors { DISCARD, IN_OUTPUT, APART };

// Runs the program with these arguments; a run that does not end with `expectedExit` fails the
// calling test, naming the command and showing what the program wrote. `environment` is given to
// env(1) before the program, as in "-u HOME DISPLAY=:99" or "-C /some/folder".
inline ProgramRun runProgram(const std::string& arguments, int expectedExit = 0,
                             Errors errors = Errors::DISCARD, const std::string& environment = "") {
    ProgramRun run;
    const std::filesystem::path errorFile =
        std::filesystem::temp_directory_path() / ("zv-stderr-" + std::to_string(::getpid()) + ".txt");
    const std::string redirect = errors == Errors::IN_OUTPUT ? " 2>&1"
                                 : errors == Errors::APART   ? " 2>" + errorFile.string()
                                                             : " 2>/dev/null";
    run.command = (environment.empty() ? std::string() : "env " + environment + " ") +
                  std::string(ZV_BINARY_DIR) + "/zentovale " + arguments + redirect;
    if (FILE* pipe = popen(run.command.c_str(), "r")) {
        std::array<char, 4096> buffer{};
        size_t n;
        while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
            run.out.append(buffer.data(), n);
        const int status = pclose(pipe);
        run.exitCode = status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    if (errors == Errors::APART) {
        std::ifstream in(errorFile, std::ios::binary);
        run.errors.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        std::error_code ignored;
        std::filesystem::remove(errorFile, ignored);
    }
    run.outcome = outcomeLine(run.out);
    EXPECT_EQ(run.exitCode, expectedExit) << run.command << "\n" << run.out << run.errors;
    return run;
}

// A save file in `dir` with the first `levels` levels cleared, each with this battery grade.
inline void writeSave(const std::filesystem::path& dir, int levels, int battery) {
    std::filesystem::create_directories(dir);
    std::ofstream out(dir / "save.xml");
    out << "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<zentovale><version value=\"1.0\"/><levels>";
    for (int id = 1; id <= levels; ++id)
        out << "<level id=\"" << id << "\"><score>" << battery << "</score><time>20</time></level>";
    out << "</levels></zentovale>\n";
}

// A test that runs the program headless with its save file in its own scratch folder.
class ProgramTest : public ::testing::Test {
protected:
    // The options every run of the test starts with.
    std::string headless() const { return "--headless --save-dir " + (dir / "save").string(); }
    // A folder for --data that holds nothing but this world catalogue.
    std::filesystem::path catalogueOnlyData(const std::string& levelsXml) const {
        const std::filesystem::path data = dir / "data";
        std::filesystem::create_directories(data / "resources" / "meta");
        std::ofstream(data / "resources" / "meta" / "levels.xml") << levelsXml;
        return data;
    }
    static std::string field(const std::string& outcome, const std::string& name) {
        return outcomeField(outcome, name);
    }
    static long number(const std::string& outcome, const std::string& name) {
        return std::strtol(outcomeField(outcome, name).c_str(), nullptr, 10);
    }

    ScratchDir dir;
};

}  // namespace zvtest

#include "platform/backend/sdl/Screenshots.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using platform::sdl::picturesFolderFromUserDirs;

TEST(Screenshots, ThePicturesFolderOfAUserDirsFile) {
    struct Case {
        const char* text;
        const char* folder;
    } cases[] = {
        {"XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "/home/ana/Bilder"},
        {"# comment\n  XDG_PICTURES_DIR=\"/data/pictures\"  \n", "/data/pictures"},
        {"XDG_PICTURES_DIR=\"$HOME/a\"\nXDG_PICTURES_DIR=\"$HOME/b\"\n", "/home/ana/b"},  // the last wins
        {"XDG_PICTURES_DIR=\"$HOME/\"\n", ""},  // the home folder itself: none set
        {"XDG_PICTURES_DIR=\"$HOME\"\n", ""},
        {"XDG_PICTURES_DIR=\"relative/path\"\n", ""},
        {"XDG_PICTURES_DIR=$HOME/unquoted\n", ""},
        {"XDG_PICTURES_DIR=\"$HOMEWARD/x\"\n", ""},
        {"XDG_MUSIC_DIR=\"$HOME/Music\"\n", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(picturesFolderFromUserDirs(c.text, "/home/ana"), c.folder) << c.text;
}

class ScreenshotsSave : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("zv-shots-" + std::to_string(::getpid()));
        fs::create_directories(root / "config");
        fs::create_directories(root / "save");
        keep("HOME", (root / "home").string());
        keep("XDG_CONFIG_HOME", (root / "config").string());
        frame.width = 4;
        frame.height = 2;
        frame.rgba.assign(4 * 2 * 4, 200);
    }
    void TearDown() override {
        for (const auto& [name, value] : saved) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        fs::remove_all(root);
    }
    void keep(const std::string& name, const std::string& value) {
        const char* old = std::getenv(name.c_str());
        saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        setenv(name.c_str(), value.c_str(), 1);
    }
    void userDirs(const std::string& text) { std::ofstream(root / "config" / "user-dirs.dirs") << text; }

    fs::path root;
    platform::Image frame;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

// Into pictures/zentovale/, a second one in the same second beside the first; with no pictures
// folder, or one that cannot be made, into the save folder.
TEST_F(ScreenshotsSave, GoesToThePicturesFolderElseTheSaveFolder) {
    userDirs("XDG_PICTURES_DIR=\"$HOME/Pictures\"\n");
    std::string why;
    const std::string first = platform::sdl::saveScreenshot(frame, (root / "save").string(), why);
    const std::string second = platform::sdl::saveScreenshot(frame, (root / "save").string(), why);
    EXPECT_EQ(fs::path(first).parent_path(), root / "home" / "Pictures" / "zentovale") << why;
    EXPECT_EQ(fs::path(second).parent_path(), root / "home" / "Pictures" / "zentovale");
    EXPECT_NE(first, second);
    EXPECT_TRUE(fs::is_regular_file(first));
    EXPECT_TRUE(fs::is_regular_file(second));
    EXPECT_EQ(fs::path(first).extension(), ".png");

    fs::remove(root / "config" / "user-dirs.dirs");
    const std::string none = platform::sdl::saveScreenshot(frame, (root / "save").string(), why);
    EXPECT_EQ(fs::path(none).parent_path(), root / "save") << why;

    // A file where the pictures folder should be.
    userDirs("XDG_PICTURES_DIR=\"$HOME/blocked\"\n");
    fs::create_directories(root / "home");
    std::ofstream(root / "home" / "blocked") << "not a folder";
    const std::string blocked = platform::sdl::saveScreenshot(frame, (root / "save").string(), why);
    EXPECT_EQ(fs::path(blocked).parent_path(), root / "save") << why;

    EXPECT_EQ(platform::sdl::saveScreenshot(frame, "", why), "");
    EXPECT_NE(why.find("blocked"), std::string::npos) << why;
}

TEST(Screenshots, NamesCarryTheLocalTime) {
    const std::string name = platform::sdl::screenshotName(0);
    EXPECT_EQ(name.size(), std::string("zentovale-19700101-000000.png").size());
    EXPECT_EQ(name.rfind("zentovale-19", 0), 0u) << name;
}

}  // namespace

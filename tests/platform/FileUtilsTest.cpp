#include "platform/base/FileUtils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using platform::FileUtils;

class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("zv-files-" + std::to_string(::getpid()));
        fs::remove_all(root);
        write("data/resources/images-sd/both.png", "images");
        write("data/resources/levels/both.png", "levels");
        write("data/resources/levels/level.tmx", "map");
        write("save/both.png", "writable");
        write("save/save.xml", "saved");
        saved = files().getSearchPaths();
        savedRoot = files().getDataRoot();
        files().setDataRoot((root / "data").string());
        files().setWritablePath((root / "save").string());
        // The root and the writable path are set first, because getWritablePath() is read here for
        // the last entry.
        files().setSearchPaths(
            {"resources/images-sd", "resources/missing", "resources/levels", files().getWritablePath()});
    }
    void TearDown() override {
        files().setSearchPaths(saved);
        files().setDataRoot(savedRoot);
        fs::remove_all(root);
    }
    void write(const std::string& relative, const std::string& text) {
        fs::create_directories((root / relative).parent_path());
        // The temporary stream closes at the end of the statement, so the text is written out
        // before a lookup reads it.
        std::ofstream(root / relative) << text;
    }
    static FileUtils& files() { return FileUtils::getInstance(); }

    fs::path root;
    std::vector<std::string> saved;
    std::string savedRoot;
};

TEST_F(FileUtilsTest, FirstMatchWinsAndTheWritablePathComesLast) {
    EXPECT_EQ(files().getStringFromFile("both.png"), "images");
    EXPECT_EQ(files().getStringFromFile("level.tmx"), "map");  // past a folder that does not exist
    EXPECT_EQ(files().getStringFromFile("save.xml"), "saved");
    EXPECT_EQ(files().fullPathForFilename("save.xml"), files().getWritablePath() + "save.xml");
}

TEST_F(FileUtilsTest, MissingFilesGiveEmptyResults) {
    EXPECT_EQ(files().fullPathForFilename("nowhere.png"), "");
    EXPECT_FALSE(files().isFileExist("nowhere.png"));
    EXPECT_TRUE(files().getDataFromFile("nowhere.png").empty());
    EXPECT_EQ(files().getStringFromFile(""), "");
}

TEST_F(FileUtilsTest, WritablePathIsCreatedWithATrailingSlash) {
    // Neither level exists yet, so the call has to create the parent folder as well.
    const fs::path fresh = root / "new" / "nested";
    files().setWritablePath(fresh.string());
    EXPECT_TRUE(fs::is_directory(fresh));
    EXPECT_EQ(files().getWritablePath(), fresh.string() + "/");
}

}  // namespace

namespace {

TEST(FileUtilsConfinement, NamesThroughTheSearchPathsStayInTheirFolders) {
    struct Case {
        const char* written;
        bool allowed;
    } cases[] = {
        {"astronaut_body.xml", true}, {"bodies/a/../b.xml", true}, {"../meta/levels.xml", false},
        {"a/../../b.xml", false},     {"/etc/passwd", false},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_EQ(platform::FileUtils::isConfinedName(c.written, why), c.allowed) << c.written;
        EXPECT_EQ(why.empty(), c.allowed) << c.written;
    }
}

TEST_F(FileUtilsTest, WrittenPathsStayInsideTheDataRootOrTheGivenRoots) {
    const std::string levels = (root / "data/resources/levels").string();
    const std::string elsewhere = (root / "maps").string();
    struct Case {
        std::string from;
        std::string written;
        std::vector<std::string> extra;
        bool allowed;
    } cases[] = {
        {levels, "tiles.png", {}, true},
        {levels, "../images-sd/both.png", {}, true},
        {levels, "../../../save/../elsewhere.png", {}, false},
        {levels, "/etc/passwd", {}, false},
        {levels, (root / "data/resources/images-sd/both.png").string(), {}, true},
        {elsewhere + "/tilesets", "../tiles.png", {elsewhere}, true},
        {elsewhere + "/tilesets", "../../tiles.png", {elsewhere}, false},
        {elsewhere, "tiles.png", {}, false},
    };
    for (const Case& c : cases) {
        std::string why;
        const std::string path = files().confinedPath(c.from, c.written, c.extra, why);
        EXPECT_EQ(!path.empty(), c.allowed) << c.from << " + " << c.written;
        if (!c.allowed) {
            EXPECT_NE(why.find("leaves the data folder"), std::string::npos) << why;
        }
    }
}

}  // namespace

/*
 * Checks how file names resolve against an ordered list of search folders that ends in a writable
 * one. The fixture builds a small tree under the system's temporary directory for each test, with
 * one name present in three folders, so the text read back tells which folder won. Lookups go
 * through one shared FileUtils object, so its data root and search paths are saved before each
 * test changes them and put back afterwards.
 */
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

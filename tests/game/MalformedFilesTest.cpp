// Malformed world catalogues, save files and level maps (tests/data/malformed/): each loads what it
// can, and says in one log line which file is wrong and why.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "game/levels/Alien.h"
#include "game/levels/Asteroid.h"
#include "game/levels/Decoration.h"
#include "game/levels/LaserEmitter.h"
#include "game/levels/LevelData.h"
#include "game/levels/Satellite.h"
#include "game/play/Astronaut.h"
#include "game/play/Battery.h"
#include "game/progress/GameData.h"
#include "game/progress/WorldData.h"
#include "game/progress/WorldDataManager.h"
#include "game/scenes/SelectLevelScene.h"
#include "platform/base/Log.h"
#include "tests/support/SandboxTest.h"

namespace {

namespace fs = std::filesystem;
using namespace ZENTOVALE;
using platform::log::Capture;

fs::path malformed(const std::string& kind) {
    return fs::path(ZV_TEST_DATA_DIR) / "malformed" / kind;
}

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The game's data, with a scratch folder of the test's own searched first and used as the
// writable path.
class MalformedFilesTest : public zvtest::SandboxTest {
protected:
    void SetUp() override {
        SandboxTest::SetUp();
        folder = scratch();
        platform::FileUtils& files = platform::FileUtils::getInstance();
        std::vector<std::string> paths{folder.string()};
        paths.insert(paths.end(), std::begin(files::SEARCH_PATHS), std::end(files::SEARCH_PATHS));
        files.setSearchPaths(paths);
        WorldDataManager::reset();
    }
    void TearDown() override {
        // A test may have left the save folder read-only; the sandbox removes it with the rest.
        std::error_code ec;
        fs::permissions(folder / "writable", fs::perms::owner_all, ec);
        SandboxTest::TearDown();
    }

    // The catalogue read again from this fixture; none at all for "".
    void useCatalogue(const std::string& fixture) {
        fs::remove(folder / "levels.xml");
        platform::FileUtils& files = platform::FileUtils::getInstance();
        std::vector<std::string> paths{folder.string()};
        if (!fixture.empty()) {
            fs::copy_file(malformed("levels") / fixture, folder / "levels.xml");
            paths.insert(paths.end(), std::begin(files::SEARCH_PATHS), std::end(files::SEARCH_PATHS));
        }
        files.setSearchPaths(paths);
        WorldDataManager::reset();
    }
    fs::path saveFile() const { return folder / "writable" / "save.xml"; }

    static void save(int id, int seconds) {
        SaveData result(id);
        result.setBattery(static_cast<int>(BatteryType::FULL));
        result.setTime(seconds);
        GameData::saveGame(&result);
    }

    fs::path folder;
};

// One logged line holding every piece (the file and the reason).
::testing::AssertionResult logged(const Capture& capture, const std::vector<std::string_view>& pieces) {
    for (const platform::log::Entry& entry : capture.entries()) {
        const std::string line = platform::log::format(entry);
        bool all = true;
        for (std::string_view piece : pieces)
            all = all && line.find(piece) != std::string::npos;
        if (all) return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "not in the log:\n" << capture.text();
}

TEST_F(MalformedFilesTest, CataloguesSayWhatIsWrongAndKeepWhatReads) {
    const struct {
        const char* fixture;
        std::vector<std::string_view> reason;
        size_t worlds;
    } cases[] = {
        {"", {"levels.xml", "not found on the search paths"}, 0},
        {"not_xml.xml", {"levels.xml:5: not well-formed XML", "no worlds to play"}, 0},
        {"no_worlds.xml", {"levels.xml:1: no <worlds>"}, 0},
        {"empty_worlds.xml", {"levels.xml:2: no <world> in <worlds>"}, 0},
        {"world_without_levels.xml", {"levels.xml:8: world \"moon\" has no levels"}, 2},
        {"ids_out_of_order.xml", {"levels.xml:6: level 3 where 2 is due"}, 1},
        {"id_duplicated.xml", {"levels.xml:7: level 2 is listed twice"}, 1},
        {"id_largest.xml", {"levels.xml:5: level 2147483647 where 1 is due"}, 1},
        {"id_not_number.xml", {"levels.xml:5:", "id \"many\" is not a whole number, read as 0"}, 1},
        {"no_file.xml", {"levels.xml:6: level 2 names no map (no <file>)"}, 1},
        {"file_absolute.xml", {"levels.xml:5:", "absolute path \"/etc/passwd\"", "read as no map"}, 1},
        {"file_climbs.xml", {"levels.xml:5:", "\"../../../secret.tmx\" leaves the data folder"}, 1},
        {"gold_not_number.xml", {"levels.xml:3: world \"earth\": gold \"lots\" is not a whole number"}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        useCatalogue(c.fixture);
        Capture capture;
        const std::vector<WorldData*> worlds = WorldDataManager::getManager()->getWorlds();
        EXPECT_EQ(worlds.size(), c.worlds);
        EXPECT_TRUE(logged(capture, c.reason));
        EXPECT_EQ(capture.entries().size(), 1u) << capture.text();
    }
    // A map refused as written is no map: nothing outside the data folder is opened.
    useCatalogue("file_absolute.xml");
    Capture capture;
    EXPECT_EQ(WorldDataManager::getManager()->getLevelByIndex(0)->getFile(), "");
}

// The largest id a catalogue can hold: the level selection counts past it without overflowing.
TEST_F(MalformedFilesTest, TheLargestLevelIdShowsLockedInTheLevelSelection) {
    useCatalogue("id_largest.xml");
    Capture capture;
    SelectLevelScene* scene = SelectLevelScene::scene();
    ASSERT_NE(scene, nullptr);
    scene->createSelectLevelButtons(WorldDataManager::getManager()->getWorldByIndex(0));
    ASSERT_NE(scene->getLevelButton(0), nullptr);
    EXPECT_EQ(scene->getLevelButton(0)->getTag(), -1) << "a locked button opens nothing";
}

TEST_F(MalformedFilesTest, SaveFilesThatReadAreKeptAndTheirFaultsNamed) {
    const struct {
        const char* fixture;
        std::vector<std::string_view> reason;
        size_t results;
    } cases[] = {
        {"no_levels.xml", {"save.xml:1: has no <levels>: no results read"}, 0},
        {"wrong_position.xml", {"save.xml:3: result 1 names level 5", "read by position"}, 1},
        {"score_not_number.xml", {"save.xml:3: result 1: <score> \"full\" is not a whole number"}, 1},
        {"time_not_number.xml", {"save.xml:3: result 1: <time> \"soon\" is not a whole number"}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        fs::copy_file(malformed("save") / c.fixture, saveFile(), fs::copy_options::overwrite_existing);
        GameData::clearCache();
        Capture capture;
        EXPECT_EQ(GameData::loadGame().size(), c.results);
        EXPECT_TRUE(logged(capture, c.reason));
        EXPECT_EQ(readText(saveFile()), readText(malformed("save") / c.fixture)) << "left as it is";
    }
}

TEST_F(MalformedFilesTest, ASaveFileThatDoesNotParseIsKeptAsideByName) {
    fs::copy_file(malformed("save") / "not_xml.xml", saveFile());
    Capture capture;
    EXPECT_TRUE(GameData::loadGame().empty());
    EXPECT_TRUE(logged(capture, {"save.xml: does not parse (line 1", "kept as ", "save.xml.broken",
                                 "progress starts afresh"}));
    EXPECT_EQ(readText(folder / "writable" / "save.xml.broken"), readText(malformed("save") / "not_xml.xml"));
    save(1, 20);
    EXPECT_EQ(GameData::loadGame().size(), 1u);
    EXPECT_FALSE(GameData::saveFailed());
}

// Anything but a parse error: the file is left where it is, said so, and play goes on without
// saving (the results it may hold are not written over).
TEST_F(MalformedFilesTest, ASaveFileThatCannotBeReadIsLeftAloneAndNothingIsSaved) {
    const struct {
        const char* what;
        std::vector<std::string_view> reason;
        void (*make)(const fs::path& save);
        bool needsPermissions;
    } cases[] = {
        {"a folder",
         {"save.xml: cannot be read (it is a folder)", "not saved in this run"},
         [](const fs::path& save) { fs::create_directories(save / "inside"); },
         false},
        {"a device",
         {"save.xml: cannot be read (it is not a regular file)"},
         [](const fs::path& save) { fs::create_symlink("/dev/zero", save); },
         false},
        {"a dangling link",
         {"save.xml: cannot be read (No such file or directory)"},
         [](const fs::path& save) { fs::create_symlink(save.string() + ".nowhere", save); },
         false},
        {"no permission",
         {"save.xml: cannot be read (Permission denied)"},
         [](const fs::path& save) {
             std::ofstream(save) << "<zentovale><levels/></zentovale>";
             fs::permissions(save, fs::perms::none);
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsPermissions && ::geteuid() == 0) continue;  // root reads anything
        fs::remove_all(saveFile());
        GameData::clearCache();
        GameData::forgetSaveFailure();
        c.make(saveFile());
        Capture capture;
        GameData::createSaveFile();
        EXPECT_TRUE(GameData::loadGame().empty());
        EXPECT_TRUE(logged(capture, c.reason));
        save(1, 20);
        EXPECT_TRUE(logged(capture, {"save.xml: the result of level 1 is not saved"}));
        EXPECT_TRUE(GameData::saveFailed());
        EXPECT_FALSE(fs::exists(folder / "writable" / "save.xml.broken")) << "never moved aside";
        EXPECT_TRUE(fs::is_symlink(saveFile()) || fs::exists(saveFile())) << "left where it is";
    }
    if (::geteuid() == 0) GTEST_SKIP() << "the permission row needs a user that permissions bind";
}

// A save folder that cannot be written: the result is lost, said so, and the query tells.
TEST_F(MalformedFilesTest, ASaveThatCannotBeWrittenIsReported) {
    // A file where the folder should be: nothing can be created in it, whoever runs the test.
    fs::remove_all(folder / "writable");
    std::ofstream(folder / "writable") << "not a folder";
    platform::FileUtils::getInstance().setWritablePath((folder / "writable").string());
    Capture capture;
    save(1, 20);
    EXPECT_TRUE(logged(
        capture, {"save.xml: cannot be written (Not a directory)", "the result of level 1 is not saved"}));
    EXPECT_TRUE(GameData::saveFailed());
}

// The read-only folder itself, as a player's would be.
TEST_F(MalformedFilesTest, AReadOnlySaveFolderIsReported) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into a read-only folder";
    fs::permissions(folder / "writable", fs::perms::owner_read | fs::perms::owner_exec);
    Capture capture;
    save(1, 20);
    EXPECT_TRUE(logged(capture, {"save.xml: cannot be written (Permission denied)"}));
    EXPECT_TRUE(GameData::saveFailed());
}

// Level maps: every object left out names the map, the layer and the object, and says why.
TEST_F(MalformedFilesTest, LevelMapsNameEveryObjectTheyLeaveOut) {
    const struct {
        const char* map;
        std::vector<std::string_view> reason;
    } cases[] = {
        {"asteroid_no_phdef.tmx",
         {"asteroid_no_phdef.tmx: layer \"Asteroids\", object \"rock\" (id 5): it has no \"phDef\"; left "
          "out"}},
        {"satellite_missing_phdef.tmx",
         {"layer \"Satellites\", object (id 5): its \"phDef\" \"nosuch.xml\" did not load; left out"}},
        {"laser_absolute_phdef.tmx",
         {"layer \"Lasers\", object \"post\" (id 5): its \"phDef\" \"/etc/passwd\" did not load"}},
        {"asteroid_climbing_phdef.tmx",
         {"layer \"Asteroids\", object \"rock\" (id 5): its \"phDef\" \"../meta/asteroid_big.xml\" did not "
          "load"}},
        {"decoration_no_image.tmx",
         {"layer \"Decorations\", object \"star\" (id 5): it has no \"image\"; left out"}},
        {"decoration_climbing_image.tmx",
         {"layer \"Decorations\", object \"star\" (id 5): its \"image\" \"../../../secret.png\" leaves the "
          "data folder; left out"}},
        {"decoration_missing_picture.tmx",
         {"layer \"Decorations\", object \"star\" (id 5): its \"image\" \"nosuch.png\" was not found; left "
          "out"}},
        {"laser_target_nothing.tmx",
         {"layer \"Lasers\", object \"post\" (id 5): beam 1 aims at \"ghost\", which names nothing"}},
        {"alien_path_nothing.tmx",
         {"layer \"Aliens\", object \"ghost\" (id 5): its path \"ghost\" names nothing in layer "
          "\"AliensMove\""}},
        {"alien_path_one_cell.tmx",
         {"layer \"AliensMove\", object \"saucer\" (id 6): fewer than two points in different whole-metre "
          "cells"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.map);
        Capture capture;
        open(std::string("../malformed/level/") + c.map);
        ASSERT_NE(level(), nullptr);
        EXPECT_TRUE(logged(capture, c.reason));
        // What was left out is not there, and the rest plays.
        EXPECT_TRUE(level()->getAsteroids().empty());
        EXPECT_TRUE(level()->getSatellites().empty());
        EXPECT_TRUE(level()->getDecorations().empty());
        for (LaserEmitter* post : level()->getLasers())
            EXPECT_TRUE(post->getTargets().empty());
        for (Alien* alien : level()->getAliens())
            EXPECT_TRUE(alien->getPositions().empty());
        EXPECT_EQ(level()->astronauts.size(), 1u);
        frames(10);
        EXPECT_EQ(GameScene::status, GameStatus::STATUS_PLAYING);
        close();
    }
}

// "oxygen" below 0 is none (no limit), above a day a day: neither runs out at the first step, and
// neither clears the level with nobody rescued.
TEST_F(MalformedFilesTest, OxygenOutOfRangeIsReadAsNoneOrADay) {
    const struct {
        const char* map;
        std::string_view reason;
        int fullSteps;
    } cases[] = {
        {"oxygen_negative.tmx", "layer \"Astronauts\", object (id 2): \"oxygen\" -5 is below 0 s; read as 0",
         0},
        {"oxygen_huge.tmx",
         "layer \"Astronauts\", object (id 2): \"oxygen\" 40000000 is above 86400 s; read as 86400",
         Astronaut::MAX_OXYGEN_SECONDS * Astronaut::STEPS_PER_SECOND},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.map);
        Capture capture;
        open(std::string("../malformed/level/") + c.map);
        EXPECT_TRUE(logged(capture, {c.map, c.reason}));
        ASSERT_EQ(level()->astronauts.size(), 1u);
        Astronaut* astronaut = level()->astronauts.front();
        EXPECT_EQ(astronaut->getFullOxygen(), c.fullSteps);
        EXPECT_EQ(astronaut->isOxygenEnabled(), c.fullSteps > 0);
        frames(120);
        EXPECT_FALSE(astronaut->isDead());
        EXPECT_EQ(GameScene::status, GameStatus::STATUS_PLAYING) << "no free win, no game over";
        close();
    }
}

// An astronaut lost at the loading step, before play starts, is a death all the same: the game
// over comes with the first step of play, never a cleared level, and save.xml keeps nothing.
TEST_F(MalformedFilesTest, ADeathAtTheFirstStepIsTheGameOverNeverAWin) {
    // Level 1 of a catalogue of its own, so that a win would be saved.
    std::ofstream(folder / "levels.xml") << "<zentovale><worlds><world name=\"earth\"><levels>"
                                            "<level id=\"1\"><file>lost.tmx</file></level>"
                                            "</levels></world></worlds></zentovale>";
    fs::copy_file(malformed("level") / "astronaut_lost_at_once.tmx", folder / "lost.tmx");
    fs::copy_file(malformed("level") / "tiles.png", folder / "tiles.png");
    WorldDataManager::reset();
    GameData::createSaveFile();
    const std::string before = readText(saveFile());

    LevelManager::setCurrentLevel(0);
    const platform::RefPtr<GameScene> scene(GameScene::scene());
    scene->getLevelManager()->loadCurrentLevel();
    platform::Director::getInstance()->runWithScene(scene.get());
    Level* played = scene->getCurrentLevel();
    ASSERT_NE(played, nullptr);
    ASSERT_EQ(played->getFileName(), "lost.tmx");
    ASSERT_EQ(played->getAstronautCount(), 1);
    EXPECT_TRUE(played->astronauts.empty()) << "gone at the loading step";
    frames(1);
    tapStartPrompt();
    for (int i = 0; i < 120; ++i) {
        frames(1);
        ASSERT_NE(GameScene::status, GameStatus::STATUS_LEVEL_COMPLETE) << "frame " << i;
    }
    EXPECT_EQ(GameScene::status, GameStatus::STATUS_GAME_OVER);
    GameData::clearCache();
    EXPECT_TRUE(GameData::loadGame().empty());
    EXPECT_EQ(readText(saveFile()), before);
}

}  // namespace

/*
 * Reads small fixture catalogues, then the game's own, and checks what the manager makes of them:
 * worlds and levels in file order, lookups, and progress in percent. The file search is redirected
 * to a fixture folder and the manager reset, so the next call to manager() works on the new
 * catalogue. Battery points come from a save file written by writeSave, whereas level progress is
 * passed in as a list of results. A change of folder needs a reset of the manager, and a new save
 * needs the GameData cache cleared, or old data could still answer.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/GameFiles.h"
#include "game/levels/LevelData.h"
#include "game/play/Battery.h"
#include "game/progress/GameData.h"
#include "game/progress/WorldData.h"
#include "game/progress/WorldDataManager.h"
#include "platform/base/FileUtils.h"

namespace {

namespace fs = std::filesystem;
using namespace ZENTOVALE;

// The catalogue read from a fixture folder of tests/data, with a save file of its own in a
// temporary writable folder.
class WorldCatalogueTest : public ::testing::Test {
protected:
    // FileUtils is one shared object, so its three paths are noted before they are changed and
    // TearDown can hand them back to later tests.
    void SetUp() override {
        platform::FileUtils& files = platform::FileUtils::getInstance();
        savedRoot = files.getDataRoot();
        savedPaths = files.getSearchPaths();
        savedWritable = files.getWritablePath();
        // Process id and test name together keep two test runs, or two tests, from writing into
        // the same folder.
        folder =
            fs::temp_directory_path() / ("zv_catalogue_" + std::to_string(::getpid()) + "_" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        files.setWritablePath(folder.string());
        useCatalogue(ZV_TEST_DATA_DIR, "progress/catalogue");
    }
    // Manager and cache outlive a test, so both are dropped here; otherwise the next test could
    // meet worlds or results of this one.
    void TearDown() override {
        WorldDataManager::reset();
        GameData::clearCache();
        platform::FileUtils& files = platform::FileUtils::getInstance();
        files.setDataRoot(savedRoot);
        files.setSearchPaths(savedPaths);
        files.setWritablePath(savedWritable);
        fs::remove_all(folder);
    }

    // The paths come first and the reset last, so that the catalogue is looked up under the new
    // root. Fetch worlds again after this call instead of keeping earlier pointers.
    static void useCatalogue(const std::string& root, const std::string& path) {
        platform::FileUtils::getInstance().setDataRoot(root);
        platform::FileUtils::getInstance().setSearchPaths({path});
        WorldDataManager::reset();
    }
    static WorldDataManager* manager() { return WorldDataManager::getManager(); }

    // One result per grade, for levels 1, 2, 3 ... in order.
    void writeSave(const std::vector<BatteryType>& grades) {
        // The score is the number behind the BatteryType, and the place in the list decides the
        // level: grades[0] is level 1, grades[12] is level 13, the first of the second world. An
        // empty list gives a save without results.
        std::ofstream out(folder / "save.xml");
        out << "<zentovale><version value=\"1.0\"/><levels>";
        for (size_t i = 0; i < grades.size(); ++i)
            out << "<level id=\"" << i + 1 << "\"><score>" << static_cast<int>(grades[i])
                << "</score><time>10</time></level>";
        out << "</levels></zentovale>";
        out.close();
        GameData::clearCache();
    }

    fs::path folder;

private:
    std::string savedRoot;
    std::vector<std::string> savedPaths;
    std::string savedWritable;
};

// Runs are written out in order: {{6, FULL}, {1, MIDDLE}} becomes seven entries, for levels 1 to 7
// once writeSave numbers them.
std::vector<BatteryType> grades(std::initializer_list<std::pair<int, BatteryType>> runs) {
    std::vector<BatteryType> list;
    for (const auto& [count, grade] : runs)
        list.insert(list.end(), static_cast<size_t>(count), grade);
    return list;
}

// Both ends are included, so results(1, 6) holds six results. The list owns them and has to
// outlive what pointers() returns.
std::vector<std::unique_ptr<SaveData>> results(int first, int last) {
    std::vector<std::unique_ptr<SaveData>> list;
    for (int id = first; id <= last; ++id)
        list.push_back(std::make_unique<SaveData>(id));
    return list;
}

std::vector<SaveData*> pointers(const std::vector<std::unique_ptr<SaveData>>& list) {
    std::vector<SaveData*> out;
    for (const auto& r : list)
        out.push_back(r.get());
    return out;
}

TEST_F(WorldCatalogueTest, ReadsTheFirstWorldListInFileOrder) {
    const std::vector<WorldData*> worlds = manager()->getWorlds();
    ASSERT_EQ(worlds.size(), 4u) << "only the first \"worlds\" element counts";

    WorldData* earth = worlds[0];
    EXPECT_EQ(earth->getIndex(), 0);
    EXPECT_EQ(earth->getName(), "earth");
    EXPECT_EQ(earth->getImgFile(), "earth_open.png");
    EXPECT_EQ(earth->getTransitionImgFile(), "transition_earth.png");
    EXPECT_EQ(earth->getBackgroundPath(), "background_earth_1.png");
    EXPECT_EQ(earth->getBatteryPoints(), 0);
    ASSERT_EQ(earth->getLevels().size(), 12u);
    EXPECT_EQ(earth->getLevels()[0]->getId(), 1);
    EXPECT_EQ(earth->getLevels()[11]->getId(), 12);
    EXPECT_EQ(earth->getLevels()[11]->getFile(), "level12.tmx");
    EXPECT_EQ(worlds[1]->getIndex(), 1);
    EXPECT_EQ(worlds[1]->getBatteryPoints(), 30);
    EXPECT_EQ(worlds[1]->getLevels()[0]->getId(), 13);

    // Missing attributes: empty texts and 0; a level without an id or a map, and a non-numeric id.
    WorldData* bare = worlds[3];
    // The index is the position in the file, so it is right even for a world that states nothing.
    EXPECT_EQ(bare->getIndex(), 3);
    EXPECT_EQ(bare->getName(), "");
    EXPECT_EQ(bare->getImgFile(), "");
    EXPECT_EQ(bare->getTransitionImgFile(), "");
    EXPECT_EQ(bare->getBackgroundPath(), "");
    EXPECT_EQ(bare->getBatteryPoints(), 0);
    ASSERT_EQ(bare->getLevels().size(), 2u);
    EXPECT_EQ(bare->getLevels()[0]->getId(), 0);
    EXPECT_EQ(bare->getLevels()[0]->getFile(), "");
    EXPECT_EQ(bare->getLevels()[1]->getId(), 0);
    EXPECT_EQ(bare->getLevels()[1]->getFile(), "level38.tmx");
    EXPECT_EQ(worlds[2]->getImgFile(), "") << "mars names no pictures";
}

TEST_F(WorldCatalogueTest, UnreadableOrMalformedCatalogueIsEmpty) {
    const struct {
        const char* folder;
        const char* what;
    } cases[] = {
        {"progress/nowhere", "no levels.xml"},
        {"progress/broken_catalogue", "cut off in the middle"},
        {"progress/no_worlds", "no worlds element"},
    };
    for (const auto& c : cases) {
        useCatalogue(ZV_TEST_DATA_DIR, c.folder);
        EXPECT_TRUE(manager()->getWorlds().empty()) << c.what;
        EXPECT_EQ(manager()->getWorldByIndex(0), nullptr) << c.what;
        // Zero because there is no world 0 at all; an existing last world gives 100 instead.
        EXPECT_EQ(manager()->getPercentageToNextWorld(0), 0.0f) << c.what;
        EXPECT_EQ(GameData::getTotalBatteryPoints(), 0) << c.what;
    }
}

TEST_F(WorldCatalogueTest, WorldsByPositionAndByName) {
    EXPECT_EQ(manager()->getWorldByIndex(-1), nullptr);
    EXPECT_EQ(manager()->getWorldByIndex(4), nullptr);
    EXPECT_EQ(manager()->getWorldByIndex(3), manager()->getWorlds()[3]);

    // By name, not by identity: a separate world of the same name is found.
    WorldData moon(7, "moon", "", "", 0, "");
    WorldData pluto(0, "pluto", "", "", 0, "");
    // The indexes given to the constructor, 7 and 0, differ from the answers 1 and -1, which shows
    // that the stored index plays no part in the search.
    EXPECT_EQ(manager()->getWorldIndex(&moon), 1);
    EXPECT_EQ(manager()->getWorldIndex(&pluto), -1);
    EXPECT_EQ(manager()->getWorldIndex(nullptr), -1);
}

TEST_F(WorldCatalogueTest, PercentageToNextWorldCountsTheWorldsOwnPoints) {
    // FULL gives 3 points, MIDDLE 2 and LOW 1. Six FULL and one MIDDLE are 20 points, and 2000 /
    // 30 = 66.67 is cut to 66; twelve LOW are 12 points, 1200 / 30 = 40.
    const struct {
        std::vector<BatteryType> saved;
        float earth;  // towards moon, which asks 30 more points
    } cases[] = {
        {{}, 0},
        {grades({{6, BatteryType::FULL}, {1, BatteryType::MIDDLE}}), 66},  // 20 points: 2000 / 30
        {grades({{10, BatteryType::FULL}}), 100},                          // exactly the difference
        {grades({{12, BatteryType::FULL}}), 100},                          // 36 points: capped
        // Earth's 12 points only; moon's own 36 do not count towards it.
        {grades({{12, BatteryType::LOW}, {12, BatteryType::FULL}}), 40},
    };
    for (const auto& c : cases) {
        writeSave(c.saved);
        EXPECT_EQ(manager()->getPercentageToNextWorld(0), c.earth) << c.saved.size() << " results";
    }
    // Moon and mars ask the same, mars asks more than the world after it, and the last world has
    // no next one: nothing to divide by, the way is open.
    writeSave({});
    EXPECT_EQ(manager()->getPercentageToNextWorld(1), 100.0f);
    EXPECT_EQ(manager()->getPercentageToNextWorld(2), 100.0f);
    EXPECT_EQ(manager()->getPercentageToNextWorld(3), 100.0f);
    EXPECT_EQ(manager()->getPercentageToNextWorld(4), 0.0f) << "no such world";
}

TEST_F(WorldCatalogueTest, PercentageToEndOfWorldFollowsTheLastResult) {
    const auto six = results(1, 6);
    // The last level reached is set against the world's own twelve: (6 - 0) / 12 is 50 for earth,
    // (6 - 12) / 12 is -50 for moon, which lies ahead, and 13 / 12 is cut to 108.
    EXPECT_EQ(manager()->getPercentageToEndActualWorld(0, pointers(six)), 50.0f);
    EXPECT_EQ(manager()->getPercentageToEndActualWorld(1, pointers(six)), -50.0f);
    EXPECT_EQ(manager()->getPercentageToEndActualWorld(0, {}), 0.0f);
    const auto thirteen = results(1, 13);
    EXPECT_EQ(manager()->getPercentageToEndActualWorld(0, pointers(thirteen)), 108.0f)
        << "not limited once a later world has results";

    // Half of each: 20 points of 30 (66) and 7 levels of 12 (58).
    writeSave(grades({{6, BatteryType::FULL}, {1, BatteryType::MIDDLE}}));
    const auto seven = results(1, 7);
    // The points come from the save and the levels from the list, so both have to describe the
    // same seven results: 66 / 2 + 58 / 2 = 62.
    EXPECT_EQ(manager()->getPercentageByWorld(0, pointers(seven)), 62.0f);
}

TEST_F(WorldCatalogueTest, ShippedCatalogueKeepsTheRules) {
    useCatalogue(ZV_GAME_DATA_DIR, "resources/meta");
    const std::vector<WorldData*> worlds = manager()->getWorlds();
    ASSERT_EQ(static_cast<int>(worlds.size()), files::WORLD_COUNT);
    // Counts on through the worlds without starting again, so a gap or a repeated id between two
    // worlds fails as well as one inside a world.
    int id = 1;
    for (int w = 0; w < files::WORLD_COUNT; ++w) {
        WorldData* world = worlds[static_cast<size_t>(w)];
        SCOPED_TRACE(world->getName());
        EXPECT_EQ(world->getName(), files::WORLD_NAMES[w]);
        if (w == 0) {
            EXPECT_EQ(world->getBatteryPoints(), 0);
        } else {
            // Strictly more than the world before, so the difference that getPercentageToNextWorld
            // divides by is positive.
            EXPECT_GT(world->getBatteryPoints(), worlds[static_cast<size_t>(w - 1)]->getBatteryPoints());
        }
        EXPECT_LE(world->getBatteryPoints(), w * WorldDataManager::WORLD_BATTERY_POINTS)
            << "more than the worlds before it can give";
        // The names the scenes load for this world.
        EXPECT_EQ(world->getImgFile(), files::worldOpenPicture(world->getName()));
        EXPECT_EQ(world->getTransitionImgFile(), "transition_" + world->getName() + ".png");
        EXPECT_EQ(world->getBackgroundPath(), files::inGameBackground(w, false));

        const std::vector<LevelData*> levels = world->getLevels();
        ASSERT_EQ(static_cast<int>(levels.size()), WorldDataManager::LEVELS_PER_WORLD);
        for (LevelData* level : levels) {
            EXPECT_EQ(level->getId(), id);
            EXPECT_EQ(level->getFile(), files::levelMap(id));
            ++id;
        }
    }
}

}  // namespace

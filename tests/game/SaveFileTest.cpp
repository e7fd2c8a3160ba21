/*
 * Checks how level results are saved, reloaded and counted, using a real save.xml in a temporary
 * folder, up to processes killed in the middle of a write. Most tests store results with save()
 * and compare them as lists of Stored: stored() parses the file directly, while loaded() empties
 * the cache and goes through GameData. GameData keeps what it has read, so the cache must be empty
 * before a file written by hand is queried. Paths, catalogue, cache and write hook are global, so
 * the fixture resets them around each test. Failing and killed writes run in a forked child, and
 * the parent examines the file left behind.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <tinyxml2.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "game/play/Battery.h"
#include "game/progress/GameData.h"
#include "game/progress/WorldData.h"
#include "game/progress/WorldDataManager.h"
#include "platform/base/FileUtils.h"
#include "support/EngineTest.h"

namespace {

namespace fs = std::filesystem;
using namespace ZENTOVALE;

// One result as plain values, so a list from the file and one from the cache can be compared
// directly. The score is the battery grade as a number: 1 for FULL, 2 for MIDDLE, 3 for LOW.
struct Stored {
    int id, score, time;
    bool operator==(const Stored& o) const { return id == o.id && score == o.score && time == o.time; }
};
// Lets GoogleTest print readable values when two lists differ.
std::ostream& operator<<(std::ostream& out, const Stored& s) {
    return out << "{" << s.id << ", " << s.score << ", " << s.time << "}";
}

// Binary mode keeps the bytes as they are. A file that cannot be opened reads as an empty string,
// so a test that cares whether it exists must ask separately.
std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces any earlier content. The temporary stream is closed at the end of the statement, so the
// text can be read back at once. The folder must exist, as ofstream does not create it.
void writeText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Runs body in a child process and returns how the child ended (waitpid's status).
int inChild(const std::function<void()>& body) {
    // The child works on a copy of the parent's memory: hooks, limits and cache changes made in
    // body stay there, and only the files are shared.
    const pid_t child = ::fork();
    if (child == 0) {
        // Ending with _exit keeps the child from returning into the test and from flushing output
        // buffers copied from the parent. The exit code is 0 whenever body returns, so an EXPECT
        // failing inside it goes unnoticed by the parent.
        body();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
}

// The game's own catalogue (48 levels), level maps from tests/data/progress/maps, and save.xml in
// a temporary writable folder of the test's own.
class SaveFileTest : public platform::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        platform::FileUtils& files = platform::FileUtils::getInstance();
        // Remember the process-wide settings before changing them, for TearDown to put back.
        savedRoot = files.getDataRoot();
        savedPaths = files.getSearchPaths();
        savedWritable = files.getWritablePath();
        // Process id and test name keep test processes running side by side out of each other's
        // folders.
        folder =
            fs::temp_directory_path() / ("zv_save_" + std::to_string(::getpid()) + "_" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        files.setDataRoot(ZV_GAME_DATA_DIR);
        files.setSearchPaths({"resources/meta", std::string(ZV_TEST_DATA_DIR) + "/progress/maps"});
        files.setWritablePath((folder / "writable").string());
        // Dropped after the paths are set, so catalogue and results are next read from the new
        // places.
        WorldDataManager::reset();
        GameData::clearCache();
    }
    void TearDown() override {
        // Hook, cache and catalogue are static and would otherwise carry over into the next test.
        GameData::writeStepHook = nullptr;
        GameData::clearCache();
        WorldDataManager::reset();
        platform::FileUtils& files = platform::FileUtils::getInstance();
        files.setDataRoot(savedRoot);
        files.setSearchPaths(savedPaths);
        files.setWritablePath(savedWritable);
        fs::remove_all(folder);
        EngineTest::TearDown();
    }

    fs::path saveFile() const { return folder / "writable" / "save.xml"; }
    fs::path besideSave(const std::string& suffix) const {
        return folder / "writable" / ("save.xml" + suffix);
    }

    static void save(int id, BatteryType grade, int seconds) {
        SaveData result(id);
        result.setBattery(static_cast<int>(grade));
        result.setTime(seconds);
        GameData::saveGame(&result);
    }
    // Results for levels 1 to n, one grade each.
    void writeResults(const std::vector<BatteryType>& grades, int seconds = 10) const {
        // Goes straight to the file without saveGame, so 48 results take one write and the rules
        // on order do not apply. Ids follow the position, from 1. The cache is cleared at the end,
        // or queries could still answer from results read before.
        std::string text = "<zentovale><version value=\"1.0\"/><levels>";
        for (size_t i = 0; i < grades.size(); ++i)
            text += "<level id=\"" + std::to_string(i + 1) + "\"><score>" +
                    std::to_string(static_cast<int>(grades[i])) + "</score><time>" + std::to_string(seconds) +
                    "</time></level>";
        writeText(saveFile(), text + "</levels></zentovale>");
        GameData::clearCache();
    }

    // The "level" elements of save.xml as they stand in the file; ASSERTs that it parses.
    std::vector<Stored> stored() const {
        // An absent id, score or time becomes -1, which differs from a stored 0 and so shows up in
        // a comparison.
        std::vector<Stored> list;
        tinyxml2::XMLDocument doc;
        const std::string text = readText(saveFile());
        EXPECT_EQ(doc.Parse(text.data(), text.size()), tinyxml2::XML_SUCCESS) << text;
        const tinyxml2::XMLElement* root = doc.RootElement();
        // A document without a root or a "levels" element gives an empty list.
        const tinyxml2::XMLElement* levels = root ? root->FirstChildElement("levels") : nullptr;
        for (auto* l = levels ? levels->FirstChildElement("level") : nullptr; l;
             l = l->NextSiblingElement("level")) {
            const auto* score = l->FirstChildElement("score");
            const auto* time = l->FirstChildElement("time");
            list.push_back(
                {l->IntAttribute("id", -1), score ? score->IntText(-1) : -1, time ? time->IntText(-1) : -1});
        }
        return list;
    }
    // What the cache holds after reading the file again.
    static std::vector<Stored> loaded() {
        // Without this the list could come from memory and would prove nothing about the file.
        GameData::clearCache();
        std::vector<Stored> list;
        for (SaveData* r : GameData::loadGame())
            list.push_back({r->getId(), r->getBattery(), r->getTime()});
        return list;
    }
    // Expected results for levels 1 to n, in order. With n = 0 the list is empty, matching a file
    // just created.
    static std::vector<Stored> firstLevels(int n, BatteryType grade, int seconds) {
        std::vector<Stored> list;
        for (int id = 1; id <= n; ++id)
            list.push_back({id, static_cast<int>(grade), seconds});
        return list;
    }

    // Root of all the test's files. The save file lives in "writable" below it, so other folders,
    // such as a stray search path, can sit beside that.
    fs::path folder;

private:
    std::string savedRoot;
    std::vector<std::string> savedPaths;
    std::string savedWritable;
};

TEST_F(SaveFileTest, CreateSaveFileWritesAnEmptyIndentedDocumentOnce) {
    EXPECT_FALSE(GameData::saveFileExist());
    // Without a file the version reads as 0, which sets it apart from the 1.0 of a new file.
    EXPECT_EQ(GameData::getSaveFileVersion(), 0.0f);
    GameData::createSaveFile();
    ASSERT_TRUE(GameData::saveFileExist());
    const std::string text = readText(saveFile());
    // Searching backwards from position 0 can only match at the very start, so this tests the
    // beginning of the text, indentation included.
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<zentovale>\n    <version", 0), 0u)
        << text;
    tinyxml2::XMLDocument doc;
    ASSERT_EQ(doc.Parse(text.c_str()), tinyxml2::XML_SUCCESS);
    const tinyxml2::XMLElement* root = doc.RootElement();
    EXPECT_STREQ(root->Name(), "zentovale");
    EXPECT_STREQ(root->FirstChildElement("version")->Attribute("value"), "1.0");
    ASSERT_NE(root->FirstChildElement("levels"), nullptr);
    EXPECT_TRUE(root->FirstChildElement("levels")->NoChildren());
    EXPECT_EQ(GameData::getSaveFileVersion(), 1.0f);
    EXPECT_TRUE(GameData::loadGame().empty());

    // At the next launch the player's file stays as it is.
    save(1, BatteryType::FULL, 20);
    // Holds a result by now, so a second createSaveFile that started over would show as a
    // difference.
    const std::string withResult = readText(saveFile());
    GameData::createSaveFile();
    EXPECT_EQ(readText(saveFile()), withResult);
}

TEST_F(SaveFileTest, ResultsAreAppendedInPlayOrder) {
    // No file yet: the first result starts one.
    save(1, BatteryType::FULL, 30);
    save(2, BatteryType::LOW, 95);
    save(3, BatteryType::MIDDLE, 41);
    // Grades appear as numbers: level 2 was saved as LOW in 95 seconds and is stored as {2, 3,
    // 95}.
    const std::vector<Stored> expected = {{1, 1, 30}, {2, 3, 95}, {3, 2, 41}};
    EXPECT_EQ(stored(), expected);
    EXPECT_EQ(loaded(), expected);
    EXPECT_NE(readText(saveFile()).find("<level id=\"2\">"), std::string::npos);
    EXPECT_EQ(GameData::getSaveFileVersion(), 1.0f);
}

TEST_F(SaveFileTest, ReplayKeepsTheOldResultUnlessFaster) {
    const struct {
        int seconds;
        Stored second;
    } cases[] = {
        {50, {2, 2, 50}},  // as fast: the old result, battery included
        {51, {2, 2, 50}},
        {49, {2, 1, 49}},  // one second faster: replaced
    };
    for (const auto& c : cases) {
        // Each case needs both steps: with the file gone but the cache kept, results of the
        // previous case could still count as played.
        fs::remove(saveFile());
        GameData::clearCache();
        save(1, BatteryType::MIDDLE, 40);
        save(2, BatteryType::MIDDLE, 50);
        save(3, BatteryType::MIDDLE, 60);
        // The replay has the better battery in all three cases, so time alone decides. At 51
        // seconds FULL is dropped and {2, 2, 50} stays; at 49 both values are replaced.
        save(2, BatteryType::FULL, c.seconds);
        const std::vector<Stored> expected = {{1, 2, 40}, c.second, {3, 2, 60}};
        EXPECT_EQ(stored(), expected) << "replay in " << c.seconds << " s: in place, the order kept";
        EXPECT_EQ(loaded(), expected);
    }
}

TEST_F(SaveFileTest, LevelTimeIsSavedInWholeSeconds) {
    // As the end-of-level overlay builds it from the level clock.
    const float clock = 35.9f;
    SaveData result(1);
    result.setBattery(static_cast<int>(BatteryType::FULL));
    // The cast cuts the fraction off instead of rounding, so 35.9 is stored as 35.
    result.setTime(static_cast<int>(clock));
    GameData::saveGame(&result);
    EXPECT_NE(readText(saveFile()).find("<time>35</time>"), std::string::npos) << readText(saveFile());
    ASSERT_EQ(GameData::loadGame().size(), 1u);
    EXPECT_EQ(GameData::loadGame()[0]->getTime(), 35);
}

TEST_F(SaveFileTest, ResultsOutOfOrderOrOutsideTheCatalogueAreIgnored) {
    save(1, BatteryType::FULL, 30);
    const std::string one = readText(saveFile());
    // With one result stored, only level 1 as a replay or level 2 as the next one would count. 0
    // and -1 lie below the range, 3 skips a level and 1000 is far beyond it.
    for (int id : {0, -1, 3, 1000}) {
        save(id, BatteryType::FULL, 5);
        EXPECT_EQ(readText(saveFile()), one) << "level " << id;
    }
    EXPECT_EQ(loaded(), (std::vector<Stored>{{1, 1, 30}}));

    writeResults(std::vector<BatteryType>(48, BatteryType::LOW));
    const std::string all = readText(saveFile());
    // 49 would be next in order after 48 results, so only the end of the catalogue can turn it
    // down.
    save(49, BatteryType::FULL, 5);
    EXPECT_EQ(readText(saveFile()), all) << "the catalogue has 48 levels";
    EXPECT_EQ(GameData::loadGame().size(), 48u);
    // A null result is ignored and leaves the file as it was.
    GameData::saveGame(nullptr);
    EXPECT_EQ(readText(saveFile()), all);
}

TEST_F(SaveFileTest, ProgressQueriesLookResultsUpByPosition) {
    // The stored ids are wrong on purpose: the n-th element is level n's result all the same.
    std::string text = "<zentovale><levels>";
    // The first 12 scores belong to earth: eight 1s, two 2s, one 3 and one 0. The 13th, a 3, is
    // the first level of moon.
    const int scores[] = {1, 1, 2, 3, 0, 1, 1, 1, 1, 1, 1, 2, 3};
    for (int score : scores)
        text += "<level id=\"7\"><score>" + std::to_string(score) + "</score><time>20</time></level>";
    writeText(saveFile(), text + "</levels></zentovale>");

    WorldDataManager* catalogue = WorldDataManager::getManager();
    WorldData* earth = catalogue->getWorldByIndex(0);
    WorldData* moon = catalogue->getWorldByIndex(1);
    EXPECT_EQ(GameData::getNumBatteries(earth, BatteryType::FULL), 8);
    EXPECT_EQ(GameData::getNumBatteries(earth, BatteryType::MIDDLE), 2);
    EXPECT_EQ(GameData::getNumBatteries(earth, BatteryType::LOW), 1);
    // A FULL battery is worth 3 points, MIDDLE 2 and LOW 1; the score of 0 adds nothing. Earth has
    // 24 + 4 + 1 = 29, and moon's 1 makes the total 30.
    EXPECT_EQ(GameData::getTotalWorldBatteryPoints(earth), 8 * 3 + 2 * 2 + 1);
    EXPECT_EQ(GameData::getTotalWorldBatteryPoints(moon), 1);
    EXPECT_EQ(GameData::getTotalBatteryPoints(), 30);
    EXPECT_EQ(GameData::getTotalBatteries(catalogue->getWorlds(), BatteryType::LOW), 2);
    // The level with score 0 still counts with its time, hence 12 levels and not 11.
    EXPECT_EQ(GameData::getTotalTime(earth), 12 * 20);
    EXPECT_EQ(GameData::getTotalTime(moon), 20);
    // Complete means that each level has a result, whatever its score: the 0 in fifth place does
    // not prevent it.
    EXPECT_TRUE(GameData::worldIsComplete(earth));
    EXPECT_FALSE(GameData::worldIsComplete(moon));

    writeResults(std::vector<BatteryType>(11, BatteryType::FULL));
    EXPECT_FALSE(GameData::worldIsComplete(earth)) << "only the last level lacks a result";
    // A world without levels lacks no result, so it counts as complete.
    WorldData empty(5, "void", "", "", 0, "");
    EXPECT_TRUE(GameData::worldIsComplete(&empty));
}

TEST_F(SaveFileTest, EndGameLevelByTotalPoints) {
    // The steps lie at 133 and 144 points. Values on both sides of each step are tried, and 144 is
    // the most that 48 levels can give.
    const struct { int points, level; } cases[] = {{132, 0}, {133, 1}, {143, 1}, {144, 2}};
    for (const auto& c : cases) {
        // 48 full batteries are 144 points; each middle one takes one away.
        std::vector<BatteryType> grades(48, BatteryType::FULL);
        // For 133 points, 144 - 133 = 11 levels become MIDDLE. For 144 the count is 0 and all stay
        // FULL.
        std::fill_n(grades.begin(), 144 - c.points, BatteryType::MIDDLE);
        writeResults(grades);
        // Confirms the set-up first, so a wrong end-game level cannot come from wrong points.
        ASSERT_EQ(GameData::getTotalBatteryPoints(), c.points);
        EXPECT_EQ(GameData::getEndGameLevel(), c.level) << c.points << " points";
    }
}

TEST_F(SaveFileTest, StraySaveFileOnASearchPathIsNotRead) {
    const fs::path stray = folder / "stray";
    fs::create_directories(stray);
    const std::string strayText =
        "<zentovale><version value=\"9\"/><levels><level id=\"1\"><score>1</score><time>3</time></level>"
        "</levels></zentovale>";
    writeText(stray / "save.xml", strayText);
    // From here a lookup through the search paths would find this save.xml. The checks below hold
    // only if GameData looks in the writable folder alone.
    platform::FileUtils::getInstance().addSearchPath(stray.string());

    EXPECT_FALSE(GameData::saveFileExist());
    EXPECT_TRUE(GameData::loadGame().empty());
    EXPECT_EQ(GameData::getSaveFileVersion(), 0.0f);
    GameData::createSaveFile();
    EXPECT_TRUE(fs::exists(saveFile()));
    save(1, BatteryType::LOW, 70);
    // Had the stray result of 3 seconds been read, these 70 seconds would be a slower replay and
    // would not be stored.
    EXPECT_EQ(loaded(), (std::vector<Stored>{{1, 3, 70}}));
    EXPECT_EQ(readText(stray / "save.xml"), strayText);
}

TEST_F(SaveFileTest, BrokenFileIsKeptAsideOnceAndAFreshOneStarted) {
    // Each entry point that may be the first to meet a broken file, with the results expected in
    // the fresh one. Only saveGame adds a result of its own.
    const struct {
        const char* where;
        std::function<void()> call;
        std::vector<Stored> after;
    } cases[] = {
        {"loadGame", [] { GameData::loadGame(); }, {}},
        {"saveGame", [] { save(1, BatteryType::FULL, 12); }, {{1, 1, 12}}},
        {"createSaveFile", [] { GameData::createSaveFile(); }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        // Clears the files kept aside by the previous case too, as their names would change the
        // numbering checked here.
        fs::remove_all(folder / "writable");
        fs::create_directories(folder / "writable");
        GameData::clearCache();
        // Cut off inside a closing tag, as a write that stopped halfway would leave it.
        const std::string first = "<zentovale><levels><level id=\"1\"><score>1</sc";
        writeText(saveFile(), first);
        c.call();
        EXPECT_EQ(readText(besideSave(".broken")), first);
        EXPECT_EQ(stored(), c.after);
        EXPECT_EQ(loaded(), c.after);
        // Repeating the call finds a valid file. For saveGame it is a replay in the same 12
        // seconds, so the stored result stays too.
        c.call();
        EXPECT_FALSE(fs::exists(besideSave(".broken.1"))) << "the fresh file is not broken";

        // A second broken file finds the first one's name taken.
        const std::string second = "";
        writeText(saveFile(), second);
        // Makes the call read the file again instead of going by the results in memory.
        GameData::clearCache();
        c.call();
        // The first copy must survive: the second file gets a numbered name instead of overwriting
        // it.
        EXPECT_EQ(readText(besideSave(".broken")), first);
        // Checked by itself, because readText does not tell a missing file from an empty one.
        EXPECT_TRUE(fs::exists(besideSave(".broken.1")));
        EXPECT_EQ(readText(besideSave(".broken.1")), second);
        EXPECT_EQ(stored(), c.after);
    }
}

TEST_F(SaveFileTest, MissingPartsReadAsZeroAndAreAddedWhenSaving) {
    // Valid XML, though not all a save file has: nothing is kept aside.
    writeText(saveFile(), "<zentovale><version value=\"1.0\"/></zentovale>");
    EXPECT_TRUE(GameData::loadGame().empty());
    save(1, BatteryType::MIDDLE, 33);
    EXPECT_FALSE(fs::exists(besideSave(".broken")));
    EXPECT_EQ(stored(), (std::vector<Stored>{{1, 2, 33}}));
    EXPECT_EQ(GameData::getSaveFileVersion(), 1.0f);

    // A result without score or time reads as 0 and any replay beats the missing time.
    writeText(saveFile(), "<other><levels><level/><level id=\"2\"><score>1</score></level></levels></other>");
    // The root's name does not matter, and a "level" element without an id reads as id 0 and still
    // keeps its place in the list.
    EXPECT_EQ(loaded(), (std::vector<Stored>{{0, 0, 0}, {2, 1, 0}}));
    save(2, BatteryType::LOW, 90);
    // Level 2 is replaced at the second position, and the bare element before it stays untouched.
    EXPECT_EQ(loaded(), (std::vector<Stored>{{0, 0, 0}, {2, 3, 90}}));
    EXPECT_FALSE(fs::exists(besideSave(".broken")));
}

TEST_F(SaveFileTest, FailedWriteKeepsTheOldFileAndLeavesNoTemporaryOne) {
    save(1, BatteryType::FULL, 30);
    const std::string before = readText(saveFile());
    // A full disk, as a file size limit below the document's size.
    const int status = inChild([] {
        ::signal(SIGXFSZ, SIG_IGN);
        // 64 bytes are fewer than even the XML declaration and the first tags need, so the write
        // fails partway. Ignoring SIGXFSZ turns this into an error from the write, where the
        // signal would by default end the process. The limit applies to the child only.
        const rlimit limit{64, 64};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        save(2, BatteryType::FULL, 30);
    });
    // Exit code 0 shows that saveGame came back normally although nothing could be stored.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the failure is not the caller's problem";
    EXPECT_EQ(readText(saveFile()), before);
    EXPECT_FALSE(fs::exists(besideSave(".tmp")));
}

// Where a write is stopped by a kill, and on which save of the run.
GameData::WriteStep killStep = GameData::WriteStep::TEMP_WRITTEN;
// Counts from 1. With 0 the hook never kills, since the counter is raised before it is compared.
int killAtWrite = 0;
// Counts calls for the chosen step only. The child raises its own copy, so the parent's stays at
// 0.
int writesSeen = 0;

// Called by GameData at each step of a write. SIGKILL cannot be caught, so no destructor runs and
// no buffer is flushed, just as when the system ends the process.
void killAtStep(GameData::WriteStep step) {
    if (step == killStep && ++writesSeen == killAtWrite) ::raise(SIGKILL);
}

TEST_F(SaveFileTest, KillDuringAWriteLeavesTheOldOrTheNewFile) {
    GameData::createSaveFile();
    // The new text goes to a temporary file, which is synced and then renamed over save.xml. A
    // kill before the rename must leave the old results, and one after it the new ones. The counts
    // vary so that both empty and filled files are hit.
    const struct {
        GameData::WriteStep step;
        int before;  // results in the file before the write that is stopped
        bool kept;   // whether that write's result is in the file
    } cases[] = {
        {GameData::WriteStep::TEMP_WRITTEN, 0, false}, {GameData::WriteStep::TEMP_SYNCED, 0, false},
        {GameData::WriteStep::RENAMED, 0, true},       {GameData::WriteStep::TEMP_WRITTEN, 4, false},
        {GameData::WriteStep::TEMP_SYNCED, 7, false},  {GameData::WriteStep::RENAMED, 9, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.step)) + " after " + std::to_string(c.before));
        fs::remove(saveFile());
        GameData::createSaveFile();
        GameData::clearCache();
        // Set before the fork, because the child gets its values from the copy of the parent's
        // memory.
        killStep = c.step;
        killAtWrite = 1;
        writesSeen = 0;
        const int status = inChild([&] {
            for (int id = 1; id <= c.before; ++id)
                save(id, BatteryType::MIDDLE, 60);
            // Installed only after the earlier saves, so the first matching step belongs to the
            // last save, however many came before.
            GameData::writeStepHook = killAtStep;
            save(c.before + 1, BatteryType::FULL, 20);
        });
        // Makes sure the kill took place: had the hook not fired, the child would have exited
        // normally and the checks below would say nothing about an interrupted write.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        // For RENAMED after 9 results, this is levels 1 to 9 as MIDDLE in 60 seconds, then {10, 1,
        // 20}.
        std::vector<Stored> expected = firstLevels(c.before, BatteryType::MIDDLE, 60);
        if (c.kept) expected.push_back({c.before + 1, 1, 20});
        EXPECT_EQ(stored(), expected);
        EXPECT_EQ(loaded(), expected);
        // The next run carries on, and its write clears what the killed one left.
        save(static_cast<int>(expected.size()) + 1, BatteryType::LOW, 99);
        EXPECT_EQ(stored().size(), expected.size() + 1);
        // The temporary file of the killed write must not linger once a later write has succeeded.
        EXPECT_FALSE(fs::exists(besideSave(".tmp")));
        EXPECT_FALSE(fs::exists(besideSave(".broken")));
    }
}

TEST_F(SaveFileTest, KillAtAnyMomentKeepsEveryCompletedResult) {
    // 1, 9 and 30 stop the child during its first pass over the 48 levels; 60 stops it 12 saves
    // into the replays.
    for (int completed : {1, 9, 30, 60}) {
        SCOPED_TRACE(std::to_string(completed) + " saves completed");
        fs::remove(saveFile());
        GameData::clearCache();
        // Carries the id of each finished save from child to parent.
        int report[2];
        ASSERT_EQ(::pipe(report), 0);
        // Forked here and not through inChild, which waits for the child to end: this child never
        // stops by itself and has to be killed while it works.
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(report[0]);
            // All levels, then replays of them, each faster than the last: never done.
            for (int round = 0;; ++round) {
                for (int id = 1; id <= 48; ++id) {
                    // The time drops by one second each round, since a replay that is not faster
                    // would not be stored.
                    save(id, BatteryType::FULL, 1000 - round);
                    // Sent only after saveGame has returned, so an id in the pipe stands for a
                    // completed save. The child does not wait for the parent and may already be
                    // further on.
                    if (::write(report[1], &id, sizeof id) != sizeof id) ::_exit(1);
                }
            }
        }
        ::close(report[1]);
        // The parent has closed its own writing end, so if the child dies early, read returns 0
        // and the assertion fails instead of waiting for ever.
        int id = 0;
        for (int n = 0; n < completed; ++n)
            ASSERT_EQ(::read(report[0], &id, sizeof id), static_cast<ssize_t>(sizeof id));
        ::kill(child, SIGKILL);
        // After the wait the child is gone, so the file cannot change while it is examined.
        int status = 0;
        ::waitpid(child, &status, 0);
        ::close(report[0]);

        const std::vector<Stored> results = stored();
        // A lower bound only, because the child may have finished more saves before the kill. For
        // 60 completed saves it is 48, as replays add no elements.
        ASSERT_GE(results.size(), static_cast<size_t>(std::min(completed, 48)));
        // Whatever the moment of the kill, the results must run from level 1 without a gap, each
        // with the FULL grade.
        for (size_t i = 0; i < results.size(); ++i) {
            EXPECT_EQ(results[i].id, static_cast<int>(i) + 1);
            EXPECT_EQ(results[i].score, 1);
        }
        // For 60 saves the index is 59 mod 48 = 11, which is level 12, saved in round 1 with 1000
        // - 1 = 999 seconds.
        if (completed > 48) {
            // The last completed save was a replay of level ((completed - 1) mod 48) + 1.
            EXPECT_EQ(results[static_cast<size_t>((completed - 1) % 48)].time, 999) << "its replay is in";
        }
    }
}

TEST_F(SaveFileTest, LevelInfoRetrieverReadsTheMapLimitsAndTheBestTime) {
    // Saved in level order, since a result that skips a level is ignored.
    save(1, BatteryType::FULL, 15);
    save(2, BatteryType::FULL, 28);
    save(3, BatteryType::MIDDLE, 44);
    const struct {
        // Counts from 0: index 2 stands for level 3, whose best time is the 44 saved above.
        // Missing limits, a missing map and a missing result all read as 0.
        int index;
        int full, middle, best;
        const char* what;
    } cases[] = {
        {2, 25, 40, 44, "level3.tmx with both limits"},
        {1, 0, 0, 28, "level2.tmx without limits"},
        {4, 0, 0, 0, "no map and no result"},
    };
    for (const auto& c : cases) {
        const LevelInfoRetriever info(c.index);
        EXPECT_EQ(info.getFullBatteryTime(), c.full) << c.what;
        EXPECT_EQ(info.getMiddleBatteryTime(), c.middle) << c.what;
        EXPECT_EQ(info.getBestTime(), c.best) << c.what;
    }
}

}  // namespace

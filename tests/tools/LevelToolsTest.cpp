// The level tools: the checker against small maps that each break one rule, every map of the game's
// data, and the fuzz corpora; the Tiled project against the schema it is written from; maps
// re-saved by Tiled against the originals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "game/GameFiles.h"
#include "platform/base/FileUtils.h"
#include "platform/base/Value.h"
#include "platform/formats/TMXMapInfo.h"
#include "platform/scene/TMXObjectGroup.h"
#include "tools/datacheck/DataCheck.h"
#include "tools/datacheck/SchemaFiles.h"

namespace {

namespace fs = std::filesystem;
using platform::Value;
using platform::ValueMap;

const std::string kLevels = std::string(ZV_TEST_DATA_DIR) + "/levels";
const std::string kGameLevels = std::string(ZV_GAME_DATA_DIR) + "/resources/levels";

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<std::string> mapsIn(const std::string& folder) {
    std::vector<std::string> maps;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() == ".tmx") maps.push_back(entry.path().string());
    }
    std::sort(maps.begin(), maps.end());
    return maps;
}

bool mentions(const std::vector<std::string>& lines, const std::string& text) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

// Each broken map says in a comment what the checker must answer: "<!-- expect: TEXT -->", and
// "<!-- as a catalogue level -->" when the rule is one of the catalogue's.
TEST(LevelChecker, EachBrokenMapShowsItsRule) {
    struct Case {
        std::string map, expected;
    };
    std::vector<Case> cases[2];  // [as a catalogue level]
    for (const std::string& map : mapsIn(kLevels + "/broken")) {
        const std::string text = readFile(map);
        const size_t at = text.find("<!-- expect: ");
        ASSERT_NE(at, std::string::npos) << map << " says nothing of what it breaks";
        const size_t from = at + std::string("<!-- expect: ").size();
        const bool catalogue = text.find("<!-- as a catalogue level -->") != std::string::npos;
        cases[catalogue].push_back({map, text.substr(from, text.find(" -->", from) - from)});
    }
    ASSERT_GE(cases[0].size() + cases[1].size(), 20u);
    for (const bool catalogue : {false, true}) {
        std::vector<std::string> maps;
        for (const Case& c : cases[catalogue])
            maps.push_back(c.map);
        const zvtools::DataReport report = zvtools::checkMaps(ZV_GAME_DATA_DIR, maps, catalogue);
        for (const Case& c : cases[catalogue]) {
            std::vector<std::string> own;
            for (const std::string& line : report.errors) {
                if (line.rfind(c.map + ": ", 0) == 0) own.push_back(line);
            }
            EXPECT_TRUE(mentions(own, c.expected))
                << fs::path(c.map).filename() << ": no \"" << c.expected << "\" in\n"
                << zvtools::formatReport(report);
        }
    }
}

// The broken maps' base, with one object of each kind: every rule kept, nothing to say.
TEST(LevelChecker, ACleanMapHasNoFinding) {
    const zvtools::DataReport report = zvtools::checkMaps(ZV_GAME_DATA_DIR, {kLevels + "/clean.tmx"}, true);
    EXPECT_TRUE(report.ok()) << zvtools::formatReport(report);
    EXPECT_TRUE(report.warnings.empty()) << zvtools::formatReport(report);
}

TEST(LevelChecker, TwoLevelsWithOneIdea) {
    const zvtools::DataReport report = zvtools::checkMaps(ZV_GAME_DATA_DIR, mapsIn(kLevels + "/same_idea"));
    ASSERT_EQ(report.errors.size(), 1u) << zvtools::formatReport(report);
    EXPECT_TRUE(mentions(report.errors, "b.tmx: its \"idea\" \"one shot, straight up\" is also the idea of"))
        << zvtools::formatReport(report);
}

// Every map the game ships, the starting map of the guide included; the catalogue's levels are
// checked as such (they need an idea of their own).
TEST(LevelChecker, EveryMapInTheDataHasNoFinding) {
    std::vector<std::string> maps = mapsIn(kGameLevels);
    maps.push_back(kGameLevels + "/templates/new_level.tmx");
    const zvtools::DataReport report = zvtools::checkMaps(ZV_GAME_DATA_DIR, maps);
    EXPECT_TRUE(report.ok()) << zvtools::formatReport(report);
    EXPECT_TRUE(report.warnings.empty()) << zvtools::formatReport(report);
}

// The map reader's and the level builder's fuzz corpora: hostile files are reported, never a crash
// (the sanitizers of the dev build watch the run).
TEST(LevelChecker, FuzzCorporaAreReportedNotCrashed) {
    for (const char* corpus : {"tmx", "level"}) {
        std::vector<std::string> files;
        for (const auto& entry : fs::directory_iterator(std::string(ZV_TEST_DATA_DIR) + "/fuzz/" + corpus))
            files.push_back(entry.path().string());
        std::sort(files.begin(), files.end());
        ASSERT_GT(files.size(), 100u) << corpus;
        const zvtools::DataReport report = zvtools::checkMaps(ZV_GAME_DATA_DIR, files);
        EXPECT_FALSE(report.errors.empty()) << corpus;
        EXPECT_TRUE(mentions(report.notes, std::to_string(files.size()) + " maps")) << corpus;
    }
}

// What the schema writes now is what is committed: the project, object types, templates, tileset,
// starting map and the guide's reference never drift from the table.
TEST(TiledProject, CommittedFilesAreWhatTheSchemaWrites) {
    for (const auto& [name, contents] : zvtools::tiledProjectFiles()) {
        const fs::path path = fs::path(kGameLevels) / name;
        ASSERT_TRUE(fs::exists(path))
            << path << " is missing: run zv-datacheck --write-tiled-project " << kGameLevels;
        EXPECT_EQ(readFile(path), contents)
            << path << " is stale: run zv-datacheck --write-tiled-project " << kGameLevels;
    }
    const std::string guide = readFile(fs::path(kGameLevels) / "README.md");
    EXPECT_EQ(zvtools::withCurrentReference(guide), guide)
        << "the guide's reference is stale: run zv-datacheck --write-tiled-project " << kGameLevels;
}

// ---- maps re-saved by Tiled 1.8.2 ----

std::string shown(const Value& value) {
    switch (value.getType()) {
        case Value::Type::NONE:
            return "null";
        case Value::Type::BOOLEAN:
            return value.asBool() ? "true" : "false";
        case Value::Type::INTEGER:
        case Value::Type::FLOAT:
        case Value::Type::DOUBLE: {
            char buffer[32];
            std::snprintf(buffer, sizeof buffer, "%g", value.asDouble());
            return buffer;
        }
        case Value::Type::STRING:
            return "\"" + value.asString() + "\"";
        case Value::Type::VECTOR: {
            std::string out = "[";
            for (const Value& v : value.asValueVector())
                out += shown(v) + " ";
            return out + "]";
        }
        case Value::Type::MAP: {
            std::vector<std::string> entries;
            for (const auto& [k, v] : value.asValueMap())
                entries.push_back(k + "=" + shown(v));
            std::sort(entries.begin(), entries.end());
            std::string out = "{";
            for (const std::string& e : entries)
                out += e + " ";
            return out + "}";
        }
    }
    return "";
}

// What the game reads of a map, one line per thing: properties, tiles, and each object by layer.
std::string whatTheGameReads(const std::string& path) {
    platform::TMXMapInfo info;
    if (!info.initWithTMXFile(path)) return "not read: " + info.getError();
    std::ostringstream out;
    out << "properties " << shown(Value(info.getProperties())) << "\n";
    for (const platform::TMXLayerInfo& layer : info.getLayers()) {
        out << "layer " << layer.name << ":";
        for (uint32_t gid : layer.tiles)
            out << " " << gid;
        out << "\n";
    }
    for (const platform::TMXTilesetInfo& tileset : info.getTilesets())
        out << "tileset " << tileset.firstGid << " " << fs::path(tileset.imagePath).filename().string()
            << "\n";
    for (const auto& group : info.getObjectGroups()) {
        for (const Value& object : group->getObjects())
            out << group->getGroupName() << " " << shown(object) << "\n";
    }
    return out.str();
}

class TiledResave : public ::testing::Test {
protected:
    void SetUp() override {
        platform::FileUtils& files = platform::FileUtils::getInstance();
        savedRoot = files.getDataRoot();
        savedPaths = files.getSearchPaths();
        files.setDataRoot(ZV_GAME_DATA_DIR);
        files.setSearchPaths(std::vector<std::string>(std::begin(ZENTOVALE::files::SEARCH_PATHS),
                                                      std::end(ZENTOVALE::files::SEARCH_PATHS)));
    }
    void TearDown() override {
        platform::FileUtils& files = platform::FileUtils::getInstance();
        files.setSearchPaths(savedPaths);
        files.setDataRoot(savedRoot);
    }
    std::string savedRoot;
    std::vector<std::string> savedPaths;
};

// tests/data/levels/tiled/ holds the maps as `tiled --export-map tmx` (1.8.2) writes them: they
// load to the same objects and properties as the originals, the defaults Tiled leaves out
// included. The starting map comes from the templates.
TEST_F(TiledResave, ResavedMapsLoadToTheSameObjects) {
    const std::vector<std::string> resaved = mapsIn(kLevels + "/tiled");
    ASSERT_GE(resaved.size(), 6u);
    for (const std::string& copy : resaved) {
        const std::string name = fs::path(copy).filename().string();
        const std::string original =
            name == "new_level.tmx" ? kGameLevels + "/templates/" + name : kGameLevels + "/" + name;
        const std::string want = whatTheGameReads(original);
        EXPECT_EQ(whatTheGameReads(copy), want) << name;
        EXPECT_NE(want.find("tileset 1 level_tiles.png"), std::string::npos) << name << ":\n" << want;
    }
}

// The starting map's objects take their kind and size from the templates, written as Tiled 1.8.2
// writes them ("type") and as 1.9 and later do ("class").
TEST_F(TiledResave, TemplatesGiveTheKindInEitherSpelling) {
    for (const std::string& map :
         {kGameLevels + "/templates/new_level.tmx", kLevels + "/class_spelling/new_level.tmx"}) {
        platform::TMXMapInfo info;
        ASSERT_TRUE(info.initWithTMXFile(map)) << info.getError();
        for (const auto& group : info.getObjectGroups()) {
            for (const Value& entry : group->getObjects()) {
                const ValueMap& object = entry.asValueMap();
                const std::string type = platform::valueAt(object, "type").asString();
                if (group->getGroupName() == "Objects") {
                    EXPECT_EQ(type, "Spaceship") << map;
                    EXPECT_EQ(platform::valueAt(object, "name").asString(), "spaceship") << map;
                } else {
                    EXPECT_EQ(type, "Astronaut") << map;
                }
                EXPECT_EQ(platform::valueAt(object, "width").asFloat(), 32.0f) << map;
            }
        }
        const zvtools::DataReport report = zvtools::checkMaps(ZV_GAME_DATA_DIR, {map});
        EXPECT_TRUE(report.ok()) << zvtools::formatReport(report);
    }
}

}  // namespace

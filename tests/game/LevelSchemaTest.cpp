// The level schema's reading and its range rule, on objects made in the test: the limits are part
// of the range, a clamping property is read as the nearest limit, and a numbered series starts
// without leading zeros.
#include "game/levels/LevelSchema.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/Value.h"
#include "platform/scene/TMXObjectGroup.h"

namespace {

using namespace ZENTOVALE;
using platform::Value;
using platform::ValueMap;

const LevelSchema::ObjectKind& astronauts() {
    return *LevelSchema::kindOfLayer("Astronauts");
}

// The findings that quote `about`, for a map of these properties holding one astronaut with this
// "oxygen", every file found.
std::vector<std::string> findings(const std::string& about, const Value& oxygen, ValueMap properties = {}) {
    ValueMap object{{"id", Value(2)},      {"name", Value("")}, {"type", Value("Astronaut")},
                    {"x", Value(320)},     {"y", Value(240)},   {"width", Value(32)},
                    {"height", Value(32)}, {"oxygen", oxygen}};
    platform::TMXObjectGroup group;
    group.setGroupName("Astronauts");
    group.getObjects().push_back(Value(object));
    LevelSchema::MapContent map;
    map.file = "test.tmx";
    map.properties = &properties;
    map.groups = {&group};
    map.heightPixels = 480;
    map.hasTilesLayer = true;
    map.hasMarkerTile = true;
    const LevelSchema::Files files{[](const std::string&) { return std::string(); },
                                   [](const std::string&) { return std::string(); }};
    std::vector<std::string> found;
    for (const LevelSchema::Finding& f : LevelSchema::check(map, files))
        if (f.rule.find("\"" + about + "\"") != std::string::npos) found.push_back(f.rule);
    return found;
}
std::vector<std::string> oxygenFindings(const Value& oxygen) {
    return findings("oxygen", oxygen);
}

TEST(LevelSchemaTest, TheRangeHoldsItsLimitsAndReportsWhatLiesPast) {
    const struct {
        Value oxygen;
        const char* rule;  // "" for none
    } cases[] = {
        {Value(0), ""},
        {Value(86400), ""},
        {Value("86400"), ""},
        {Value(-1), "\"oxygen\" -1 is below 0 s; read as 0"},
        {Value(86401), "\"oxygen\" 86401 is above 86400 s; read as 86400"},
        {Value("12 s"), "\"oxygen\" 12 s is not a whole number; read as 12"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.oxygen.asString());
        const std::vector<std::string> found = oxygenFindings(c.oxygen);
        if (*c.rule)
            EXPECT_EQ(found, std::vector<std::string>{c.rule});
        else
            EXPECT_TRUE(found.empty()) << found.front();
    }
}

// The full battery's limit must lie below the middle one's: equal limits are a mistake too.
TEST(LevelSchemaTest, GoldMustBeBelowSilver) {
    const struct {
        int gold, silver;
        bool reported;
    } cases[] = {{10, 20, false}, {20, 20, true}, {30, 20, true}};
    for (const auto& c : cases) {
        const std::vector<std::string> found =
            findings("gold", Value(0), ValueMap{{"gold", Value(c.gold)}, {"silver", Value(c.silver)}});
        EXPECT_EQ(found.size(), c.reported ? 1u : 0u) << c.gold << " against " << c.silver;
    }
}

TEST(LevelSchemaTest, AClampingPropertyIsReadAsTheNearestLimit) {
    const LevelSchema::Property* oxygen = LevelSchema::propertyOf(astronauts(), "oxygen");
    ASSERT_NE(oxygen, nullptr);
    ASSERT_EQ(oxygen->outOfRange, LevelSchema::OutOfRange::CLAMP);
    const struct {
        Value written;
        int read;
    } cases[] = {
        {Value(-5), 0},        {Value(40000000), 86400}, {Value("90000"), 86400},
        {Value(86400), 86400}, {Value(12), 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written.asString());
        const Value v = LevelSchema::read(astronauts(), ValueMap{{"oxygen", c.written}}, "oxygen");
        EXPECT_EQ(v.getType(), Value::Type::INTEGER);
        EXPECT_EQ(v.asInt(), c.read);
    }
    EXPECT_EQ(LevelSchema::read(astronauts(), ValueMap{}, "oxygen").asInt(), 0) << "absent: the default";
}

TEST(LevelSchemaTest, ANumberedSeriesCountsFromOneWithoutLeadingZeros) {
    const LevelSchema::ObjectKind* lasers = LevelSchema::kindOfLayer("Lasers");
    ASSERT_NE(lasers, nullptr);
    const struct {
        const char* name;
        bool read;
    } cases[] = {
        {"target1", true},  {"target12", true}, {"target02", false},
        {"target0", false}, {"target", false},  {"target2b", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LevelSchema::propertyOf(*lasers, c.name) != nullptr, c.read) << c.name;
}

}  // namespace

#include "framework/services/TiledMap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/FileUtils.h"
#include "platform/base/Log.h"
#include "support/EngineTest.h"

namespace {

using KORVELAB3::TiledMap;
using platform::FileUtils;
using platform::valueAt;
using platform::Vec2;

class TiledMapTest : public platform::testing::EngineTest {
protected:
    // Maps are named without a folder, so the search path must be set before a test calls
    // initMap(). The assertion keeps test bodies from running on a null map.
    void SetUp() override {
        EngineTest::SetUp();
        savedPaths = FileUtils::getInstance().getSearchPaths();
        FileUtils::getInstance().setSearchPaths({ZV_TEST_DATA_DIR "/services"});
        map = TiledMap::create();
        ASSERT_NE(map, nullptr);
    }
    void TearDown() override {
        FileUtils::getInstance().setSearchPaths(savedPaths);
        EngineTest::TearDown();
    }

    // Turns the points into pairs, which compare exactly and print readably when a check fails.
    static std::vector<std::pair<float, float>> xy(const std::vector<Vec2>& points) {
        std::vector<std::pair<float, float>> out;
        for (Vec2 p : points)
            out.emplace_back(p.x, p.y);
        return out;
    }

    std::vector<std::string> savedPaths;
    TiledMap* map = nullptr;
};

TEST_F(TiledMapTest, InvertYFlipsAgainstTheMapHeight) {
    ASSERT_TRUE(map->initMap("level_map.tmx"));
    // The map is 480 high and the result is 480 - y: 96 gives 384. Values outside the map are not
    // clamped, so -20 gives 500 and 600 gives -120.
    const std::pair<int, int> cases[] = {{0, 480}, {480, 0}, {96, 384}, {-20, 500}, {600, -120}};
    for (const auto& [y, inverted] : cases)
        EXPECT_EQ(map->invertY(y), inverted) << y;
}

TEST_F(TiledMapTest, ObjectLookUps) {
    ASSERT_TRUE(map->initMap("level_map.tmx"));
    // The first of two objects of the same name; positions are already y up.
    platform::ValueMap ship = map->getObject("Objects", "ship");
    EXPECT_EQ(valueAt(ship, "x").asInt(), 64);
    // The file has the ship 96 below the top and 32 high; 480 - 96 - 32 = 352 is its lower edge,
    // measured from the bottom.
    EXPECT_EQ(valueAt(ship, "y").asInt(), 480 - 96 - 32);
    EXPECT_FLOAT_EQ(valueAt(map->getObject("Objects", "path"), "speed").asFloat(), 2.5f);

    EXPECT_TRUE(map->getObject("Objects", "nobody").empty());
    EXPECT_TRUE(map->getObject("Missing", "ship").empty());

    const platform::ValueVector objects = map->getObjectsLayer("Objects");
    std::vector<std::string> names;
    for (const platform::Value& object : objects)
        names.push_back(valueAt(object.asValueMap(), "name").asString());
    // The layer keeps file order and both ships, whereas getObject() stops at the first match.
    EXPECT_EQ(names, (std::vector<std::string>{"path", "ship", "ship", "corner"}));
    EXPECT_TRUE(map->getObjectsLayer("Empty").empty());
    EXPECT_TRUE(map->getObjectsLayer("Missing").empty());
}

TEST_F(TiledMapTest, PolygonPointsAreFlippedButNotMoved) {
    ASSERT_TRUE(map->initMap("level_map.tmx"));
    using Points = std::vector<std::pair<float, float>>;
    // "path" sits at (100, 50): its own position is not added.
    EXPECT_EQ(xy(map->loadPolygon(map->getObject("Objects", "path"))),
              (Points{{0, 480}, {64, 480}, {64, 448}}));
    // The second point lies 64 down in the file: 480 - 64 = 416. The flip uses the map height, not
    // the object's position.
    EXPECT_EQ(xy(map->loadPolygon(map->getObject("Objects", "corner"))), (Points{{0, 480}, {32, 416}}));
    // An object without a polygon, or no object at all, gives no points, so the result of a failed
    // getObject() can be passed straight on.
    EXPECT_TRUE(map->loadPolygon(map->getObject("Objects", "ship")).empty());
    EXPECT_TRUE(map->loadPolygon(platform::ValueMap()).empty());
}

TEST_F(TiledMapTest, UnreadableMapsLeaveAnEmptyMapAndSayWhy) {
    for (const char* file : {"malformed_map.tmx", "no_such_map.tmx", "catalogue.xml"}) {
        SCOPED_TRACE(file);
        platform::log::Capture capture;
        EXPECT_FALSE(map->initMap(file));
        ASSERT_EQ(capture.entries().size(), 1u) << capture.text();
        EXPECT_TRUE(capture.has({file})) << capture.text();
        EXPECT_TRUE(map->getObjectsLayer("Objects").empty());
        EXPECT_TRUE(map->getObject("Objects", "ship").empty());
        EXPECT_EQ(map->invertY(10), -10);
    }
}

// Points the map holds as floats, beyond what an int vertex can take, are left out with a word
// (truncating them would be undefined behaviour).
TEST_F(TiledMapTest, PolygonPointsOutOfRangeAreLeftOut) {
    ASSERT_TRUE(map->initMap("level_map.tmx"));
    auto point = [](platform::Value x, platform::Value y) {
        platform::ValueMap xy;
        xy["x"] = std::move(x);
        xy["y"] = std::move(y);
        return platform::Value(std::move(xy));
    };
    platform::ValueMap object;
    object["name"] = platform::Value("wild");
    object["points"] = platform::Value(platform::ValueVector{
        point(platform::Value(0), platform::Value(0)), point(platform::Value(3e9f), platform::Value(0)),
        point(platform::Value(1), platform::Value(-1e20f)), point(platform::Value(64), platform::Value(32)),
        platform::Value("not a point")});
    platform::log::Capture capture;
    using Points = std::vector<std::pair<float, float>>;
    EXPECT_EQ(xy(map->loadPolygon(object)), (Points{{0, 480}, {64, 448}}));
    for (const char* n : {"point 2 ", "point 3 ", "point 5 "})
        EXPECT_TRUE(capture.has({"level_map.tmx", "object \"wild\"", n, "left out"})) << capture.text();
    EXPECT_EQ(capture.entries().size(), 3u) << capture.text();
}

}  // namespace

// --map FILE --watch: the files a map names are watched by their times, and a change plays the
// level again from its start prompt; a map broken by the edit leaves the level playing.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "AppLaunchFixture.h"
#include "app/MapWatcher.h"
#include "game/scenes/StartGameLayer.h"
#include "platform/base/Log.h"

namespace {

namespace fs = std::filesystem;
using ZENTOVALE::GameScene;
using ZENTOVALE::MapWatcher;

void write(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Edits land within the file system's time resolution of each other: move the time on by hand.
void touchLater(const fs::path& path, int seconds = 2) {
    fs::last_write_time(path, fs::last_write_time(path) + std::chrono::seconds(seconds));
}

// Empty but for the marker tile at column 0, row 14.
std::string tiles() {
    std::string csv;
    for (int i = 0; i < 300; ++i)
        csv += std::string(i ? "," : "") + (i == 14 * 20 ? "1" : "0");
    return csv;
}

// A map of one ship and one astronaut (`astronautX` in map points), its tileset the game's own.
std::string mapText(int astronautX, const std::string& extraObject = "") {
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.8" orientation="orthogonal" renderorder="right-down" width="20" height="15" tilewidth="32" tileheight="32" infinite="0">
 <properties><property name="gold" type="int" value="30"/><property name="silver" type="int" value="60"/></properties>
 <tileset firstgid="1" source="level_tiles.tsx"/>
 <layer id="1" name="Tiles" width="20" height="15"><data encoding="csv">)" +
           tiles() + R"(</data></layer>
 <objectgroup id="2" name="Objects"><object id="1" name="spaceship" x="64" y="384" width="32" height="32"/></objectgroup>
 <objectgroup id="3" name="Astronauts"><object id="2" x=")" +
           std::to_string(astronautX) + R"(" y="160" width="32" height="32"/>)" + extraObject +
           R"(</objectgroup>
</map>
)";
}

TEST(MapWatcher, SeesEachFileTheMapNamesChangeOnce) {
    zvtest::ScratchDir dir;
    const fs::path map = fs::path(dir.string()) / "level.tmx";
    write(fs::path(dir.string()) / "level_tiles.tsx",
          "<tileset name=\"t\" tilewidth=\"32\" tileheight=\"32\"/>");
    write(fs::path(dir.string()) / "guard.tx", "<template><object type=\"Astronaut\"/></template>");
    write(map, mapText(288));

    MapWatcher watcher(map.string());
    EXPECT_EQ(watcher.files().front(), map.string());
    EXPECT_EQ(watcher.files().size(), 2u) << "the map and its tileset";
    EXPECT_FALSE(watcher.changed());

    // A template named by the edit is watched from then on.
    write(map, mapText(288, R"(<object id="3" template="guard.tx" x="0" y="0"/>)"));
    touchLater(map);
    ASSERT_TRUE(watcher.changed());
    EXPECT_EQ(watcher.changedFiles(), std::vector<std::string>{map.string()});
    EXPECT_FALSE(watcher.changed()) << "a change is told once";
    EXPECT_EQ(watcher.files().size(), 3u);

    for (const char* name : {"level_tiles.tsx", "guard.tx"}) {
        const fs::path file = fs::path(dir.string()) / name;
        touchLater(file, 4);
        ASSERT_TRUE(watcher.changed()) << name;
        EXPECT_EQ(watcher.changedFiles(), std::vector<std::string>{file.string()});
    }
    // Gone is a change too.
    fs::remove(fs::path(dir.string()) / "guard.tx");
    EXPECT_TRUE(watcher.changed());
}

class MapReloadTest : public zvtest::AppLaunchTest {
protected:
    void TearDown() override {
        ZENTOVALE::stopWatchingMap();
        AppLaunchTest::TearDown();
    }
    static float astronautX() { return onScreen(level()->astronauts.at(0)->getAstronautBody()->getBody()).x; }
    // Beside the save file: one scratch folder per test.
    fs::path folder() const {
        fs::create_directories(saveDir / "maps");
        return saveDir / "maps";
    }
};

// Four looks a second: an edit plays the level again, at its start prompt, within a second; a
// broken edit is said and the level plays on.
TEST_F(MapReloadTest, AnEditRestartsTheLevelAndABrokenOneKeepsIt) {
    const fs::path map = folder() / "watched.tmx";
    write(map, mapText(288));
    ASSERT_TRUE(launchApp([&](ZENTOVALE::AppDelegate& a) {
        a.setFirstMap(map.string());
        a.setWatchFirstMap(true);
    }));
    frames(2);
    tap(harmlessPoint());  // past the start prompt: playing
    GameScene* first = GameScene::gameScene;
    ASSERT_NE(first, nullptr);
    const float before = astronautX();

    write(map, mapText(352));
    touchLater(map);
    frames(60);
    GameScene* second = GameScene::gameScene;
    ASSERT_NE(second, first) << "no reload within a second";
    ASSERT_NE(level(), nullptr);
    EXPECT_NEAR(astronautX() - before, 64.0f, 0.5f);
    ASSERT_NE(second->getStartGameLayer(), nullptr);
    EXPECT_TRUE(second->getStartGameLayer()->isVisible()) << "the level starts at its prompt";

    platform::log::Capture log;
    write(map, "<map><objectgroup");
    touchLater(map, 4);
    frames(60);
    EXPECT_EQ(GameScene::gameScene, second) << "a broken map replaced the level";
    EXPECT_TRUE(log.has({"watched.tmx", "not reloaded", "the previous level plays on"})) << log.text();

    // Mended, it plays again.
    write(map, mapText(288));
    touchLater(map, 6);
    frames(60);
    EXPECT_NE(GameScene::gameScene, second);
    EXPECT_NEAR(astronautX(), before, 0.5f);
}

}  // namespace

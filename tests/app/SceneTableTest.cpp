#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "game/GameFiles.h"
#include "game/scenes/SceneTable.h"

namespace {

namespace files = ZENTOVALE::files;
using ZENTOVALE::SceneArgKind;
using ZENTOVALE::SceneArgs;
using ZENTOVALE::SceneRow;

// A new row is reachable by the name it gives, and what it loads is what the data check verifies:
// a name shadowed by an earlier row, a package id the check never sees, or a scene whose loading
// screen leaves out a package the check counts on for its pictures fails here, before a player
// meets a scene that opens another or shows holes.
TEST(SceneTable, EveryNameReachesItsRowAndLoadsWhatTheDataCheckCountsOn) {
    const std::vector<std::string> known = files::loadedPackageIds();
    std::set<std::string> names;
    for (const SceneRow& row : ZENTOVALE::sceneTable()) {
        const int id = static_cast<int>(row.id);
        SCOPED_TRACE(row.name ? row.name : std::to_string(id));
        EXPECT_EQ(ZENTOVALE::sceneRow(row.id), &row) << "one row per scene";
        if (row.name) {
            EXPECT_TRUE(names.insert(row.name).second);
            std::string text = row.name;
            for (int i = 0; i < row.minArgs; ++i)
                text += ":0";
            ZENTOVALE::CommandLine options;
            std::string error;
            const char* argv[] = {"zentovale", "--scene", text.c_str()};
            ASSERT_TRUE(options.parse(3, argv, error)) << error;
            ASSERT_TRUE(options.scene.scene.has_value());
            EXPECT_EQ(static_cast<int>(*options.scene.scene), id);
        }
        // Every argument the command line allows, each world or level.
        const int count = row.argKind == SceneArgKind::WORLD   ? files::WORLD_COUNT
                          : row.argKind == SceneArgKind::LEVEL ? files::LEVEL_COUNT
                                                               : 1;
        for (int first = 0; first < count; ++first) {
            const int p1 = row.argKind == SceneArgKind::NONE ? -1 : first;
            for (const SceneArgs args : {SceneArgs{p1, -1}, SceneArgs{p1, 0}}) {
                const auto packages = row.packages(args);
                if (!packages) continue;  // the targetless loading screen
                for (const std::string& package : *packages)
                    EXPECT_NE(std::find(known.begin(), known.end(), package), known.end())
                        << "'" << package << "' for " << args.param1 << ", " << args.param2;
            }
            // Loaded through a loading screen, the scene has what the data check takes for
            // loaded when its pictures show.
            const auto loaded = row.packages({p1, -1});
            if (!loaded || loaded->empty()) continue;  // shown straight after another scene
            const int world = row.argKind == SceneArgKind::WORLD   ? p1
                              : row.argKind == SceneArgKind::LEVEL ? p1 / files::LEVELS_PER_WORLD
                                                                   : files::ANY_WORLD;
            bool covered = false;
            for (const files::LoadedSet& set : files::loadedWhenShowing(row.pictures, world)) {
                covered |= set.sheets.empty() &&
                           std::all_of(set.packages.begin(), set.packages.end(), [&](const std::string& id) {
                               return std::find(loaded->begin(), loaded->end(), id) != loaded->end();
                           });
            }
            EXPECT_TRUE(covered) << "for " << p1;
        }
    }
}

}  // namespace

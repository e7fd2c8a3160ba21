// A data folder with pieces missing: every screen builds with what is there and the game goes on.
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>

#include "support/ProgramRun.h"

namespace {

namespace fs = std::filesystem;

class MissingDataTest : public zvtest::ProgramTest {
protected:
    // A copy of the game's data (links, so it is cheap) without the named entries.
    fs::path dataWithout(std::initializer_list<const char*> gone) {
        const fs::path data = dir / "data";
        for (const auto& entry : fs::recursive_directory_iterator(ZV_GAME_DATA_DIR)) {
            const fs::path relative = fs::relative(entry.path(), ZV_GAME_DATA_DIR);
            const fs::path target = data / relative;
            if (entry.is_directory()) {
                fs::create_directories(target);
            } else {
                fs::create_symlink(entry.path(), target);
            }
        }
        for (const char* name : gone)
            fs::remove_all(data / name);
        return data;
    }
};

TEST_F(MissingDataTest, ScenesBuildWithoutTheirFontsOrAPicture) {
    const fs::path data = dataWithout({"resources/fonts-hd", "resources/images-sd/title_screen.png"});
    for (const char* scene : {"menu", "levels:0", "loader:0", "summary:0:1", "credits", "worlds"}) {
        SCOPED_TRACE(scene);
        const zvtest::ProgramRun run =
            zvtest::runProgram(headless() + " --data " + data.string() + " --frames 120 --scene " + scene);
        EXPECT_NE(zvtest::outcomeFields(run.outcome)["scene"], "") << run.outcome;
        EXPECT_GT(number(run.outcome, "missing_pictures"), 0) << "the missing font pages are counted";
    }
}

TEST_F(MissingDataTest, WithEmptyCataloguesTheGameStartsAndNoLoadingScreenWaits) {
    // A resource catalogue and a world catalogue that hold nothing: every package is unknown and
    // completes at once. (Without a levels.xml at all the folder is not taken for the game's data.)
    const fs::path data = dataWithout({"resources/meta/resources.xml", "resources/meta/levels.xml"});
    std::ofstream(data / "resources" / "meta" / "resources.xml");
    std::ofstream(data / "resources" / "meta" / "levels.xml");
    const zvtest::ProgramRun run =
        zvtest::runProgram(headless() + " --data " + data.string() + " --frames 600");
    // The logo's loading screen handed over.
    EXPECT_TRUE(zvtest::outcomeHas(run.outcome, {{"scene", "NarrativeScene"}, {"saved_results", "0"}}));
}

}  // namespace

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "game/GameFiles.h"
#include "tools/datacheck/DataCheck.h"

namespace {

namespace files = ZENTOVALE::files;
using files::ExpectedFile;
using files::Kind;
using files::SizeRule;

const std::string kFixtures = std::string(ZV_TEST_DATA_DIR) + "/datacheck";

// Matches a substring of a single line, so an expected text may leave out the rest of the message
// but cannot span two lines. An empty list mentions nothing.
bool mentions(const std::vector<std::string>& lines, const std::string& text) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

// The whole game's data against the game's own names: what the game loads is there.
TEST(DataCheck, GameDataHoldsEveryFileTheGameLoads) {
    // The inventory comes from the game's own code, so a file name added there without its data
    // fails here. Only errors count; warnings about the game's data do not fail this test.
    const zvtools::DataReport report = zvtools::checkData(ZV_GAME_DATA_DIR, zvtools::gameInventory());
    EXPECT_TRUE(report.ok()) << zvtools::formatReport(report);
}

TEST(DataCheck, CleanFixturePassesWithoutWarnings) {
    zvtools::DataInventory inventory;
    // Entries that stop after the kind or the scene leave the remaining fields at their defaults.
    // Where a size is given, EXACT wants the picture to be just that size, while AT_LEAST accepts
    // a larger one: frame_b.png may be bigger than 10 x 10.
    inventory.files = {
        {files::RESOURCES_XML, Kind::CATALOGUE},
        {"pic.png", Kind::FILE_PICTURE, files::BOOT, files::ANY_WORLD, 16, 16, SizeRule::EXACT},
        {"frame_a.png", Kind::FRAME_PICTURE, files::VOLUME},
        {"frame_b.png", Kind::ANY_PICTURE, files::VOLUME, files::ANY_WORLD, 10, 10, SizeRule::AT_LEAST},
        {"font.fnt", Kind::FONT},
        {"box_body.xml", Kind::BODY, files::VOLUME},
    };
    inventory.sounds = {{"beep.ogg", false}};
    // The frames and the body above are declared for the VOLUME scene, and this is the package
    // that scene loads, so their sheet has to be reachable through it.
    inventory.packages = {"volumeControlScene"};

    const zvtools::DataReport report = zvtools::checkData(kFixtures + "/clean", inventory);
    EXPECT_TRUE(report.ok()) << zvtools::formatReport(report);
    // Warnings are kept in a list apart from the errors, so a clean result needs this second
    // check.
    EXPECT_TRUE(report.warnings.empty()) << zvtools::formatReport(report);
}

// One fixture with one fault of each kind; each must be reported, naming the file.
TEST(DataCheck, BrokenFixtureReportsEachFault) {
    zvtools::DataInventory inventory;
    inventory.files = {
        {files::RESOURCES_XML, Kind::CATALOGUE},
        {files::LEVELS_XML, Kind::CATALOGUE},
        {"absent.png", Kind::ANY_PICTURE, files::VOLUME},
        {"frame_a.png", Kind::FILE_PICTURE, files::VOLUME},
        {"pic.png", Kind::FRAME_PICTURE, files::VOLUME},
        {"rock.png", Kind::ANY_PICTURE, files::VOLUME, files::ANY_WORLD, 155, 155, SizeRule::EXACT},
        {"pic.png", Kind::ANY_PICTURE, files::VOLUME, files::ANY_WORLD, 854, 480, SizeRule::AT_LEAST},
        {"orphan.png", Kind::FRAME_PICTURE, files::VOLUME},
        {"cut.png", Kind::ANY_PICTURE, files::BOOT},
        {"gappy.fnt", Kind::FONT},
        {"pageless.fnt", Kind::FONT},
        {"bad_body.xml", Kind::BODY, files::GAME},
        {"blind_body.xml", Kind::BODY, files::GAME},
        {"rock_body.xml", Kind::BODY, files::GAME},
        {"missing_body.xml", Kind::BODY, files::GAME},
    };
    inventory.asteroidDefinitions = {"rock_body.xml"};
    inventory.sounds = {{"noise.ogg", false}, {"silent.ogg", false}, {"short_loop.ogg", true}};
    inventory.packages = {"volumeControlScene", "absentPackage"};
    zvtools::DataCheckOptions options;
    options.maxDataBytes = 1024;

    const zvtools::DataReport report = zvtools::checkData(kFixtures + "/broken", inventory, options);
    const std::string text = zvtools::formatReport(report);

    const std::vector<std::string> errors = {
        // pictures
        "absent.png: missing",
        "frame_a.png: is only a frame of sheet sheet; the code loads it as a picture file",
        "pic.png: is a picture file, but the code loads it as a sprite-sheet frame",
        "rock.png: 24 x 24, the code cuts it at 155 x 155",
        "pic.png: 16 x 16, it must cover at least 854 x 480",
        "orphan.png: is a frame of sheet unloaded, which is not among what is loaded for the volume "
        "settings: "
        "volumeControlScene",
        "cut.png: is a frame of sheet sheet, but the start-up and loading screen shows it before any package",
        // sheets
        "sheet.plist: frame stray_frame.png (60, 2, 16 x 16) lies outside its 64 x 32 picture",
        "sheet.plist: frame turned.png is rotated",
        "sheet.plist: frame cut.png is trimmed",
        // catalogue
        "resources.xml: package empty holds nothing",
        "resources.xml: package dangling references package 'nowhere', which is not declared",
        "resources.xml: package volumeControlScene references nested, which is declared later",
        "resources.xml: package gaps: picture gone.png is not on the search paths",
        "resources.xml: package gaps: sheet nosheet has no nosheet.png",
        "resources.xml: package gaps: item pic.png has type 5",
        "resources.xml: the game loads package absentPackage, which is not declared",
        // fonts, bodies, sounds
        "gappy.fnt: lacks the printable ASCII glyphs \"Q\"",
        "pageless.fnt: a page picture (nowhere_0.png) is missing",
        "bad_body.xml: does not load as a physics definition",
        "unseen.png: missing: neither a picture file on the search paths nor a sheet frame (named by "
        "blind_body.xml)",
        "missing_body.xml: missing",
        "rock_s.png: missing: neither a picture file on the search paths nor a sheet frame (named by "
        "rock_body.xml, "
        "kinematic)",
        "noise.ogg: does not decode",
        "silent.ogg: missing",
        // the world catalogue and a map it names
        "levels.xml: world 1 is named 'venus'",
        "levels.xml:6: level 3 where 2 is due",
        "levels.xml: world venus has 2 levels instead of 12",
        "levels.xml: 1 worlds instead of 4",
        "deco.tmx: layer \"Asteroids\", object (id 0): it has no \"phDef\"; left out",
        "tileset image \"../images-sd/no_tiles.png\" not found",
        "nothere.png: missing: neither a picture file on the search paths nor a sheet frame (named by "
        "deco.tmx)",
        // size
        "more than the 1.0 KB allowed",
    };
    for (const std::string& e : errors)
        EXPECT_TRUE(mentions(report.errors, e)) << "no error \"" << e << "\" in\n" << text;

    const std::vector<std::string> warnings = {
        "absent_map.tmx: missing level map (named by levels.xml)",
        "short_loop.ogg: loops after 0.5 s",
        "resources/images-sd/stray.png: nothing names this picture",
        "unloaded.plist: frame frame_a.png is also a frame of sheet sheet",
        "unloaded.plist: no package loads this sheet",
    };
    for (const std::string& w : warnings)
        EXPECT_TRUE(mentions(report.warnings, w)) << "no warning \"" << w << "\" in\n" << text;
}

TEST(DataCheck, MissingDataFolderIsOneError) {
    const zvtools::DataReport report =
        zvtools::checkData(kFixtures + "/no_such_folder", zvtools::gameInventory());
    // The full game inventory is passed, yet exactly one error is wanted: without a resources
    // folder the check must stop there instead of listing each file as missing. The assertion is
    // fatal, so the text is searched only when the count is right.
    ASSERT_EQ(report.errors.size(), 1u);
    EXPECT_TRUE(mentions(report.errors, "no resources folder here"));
}

// The registry the check walks: every name once, the families expanded from the code's formats.
TEST(GameFiles, RegistryExpandsTheFamiliesOnce) {
    const std::vector<ExpectedFile> expected = files::expectedFiles();
    // A multiset keeps repeated names, which a set would silently merge, so count() below can
    // reveal a duplicate.
    std::multiset<std::string> names;
    for (const ExpectedFile& f : expected)
        names.insert(f.name);
    for (const std::string& name : names)
        EXPECT_EQ(names.count(name), 1u) << name << " is listed twice";

    // Samples from both ends of the numbered families: narrative pictures run to 8, and
    // level48.tmx is the last map of 4 worlds with 12 levels each.
    for (const char* name : {"earth_open.png", "jupiter_locked.png", "narrative_1.png", "narrative_8.png",
                             "background_moon_2.png", "select_level_background_mars_1.png", "level48.tmx",
                             "spaceship.xml", "resources.xml", "obelixprob_cyr_2.fnt"})
        EXPECT_EQ(names.count(name), 1u) << name;
    // One past the last narrative picture and one before the first level, since level maps are
    // numbered from 1.
    EXPECT_EQ(names.count("narrative_9.png"), 0u);
    EXPECT_EQ(names.count("level0.tmx"), 0u);
}

TEST(GameFiles, FormattedNames) {
    // The name is cut at its first dot before _s.png is added, so rock.big.png gives rock_s.png
    // and not rock.big_s.png. A name without a dot is used whole.
    EXPECT_EQ(files::kinematicPicture("rock.png"), "rock_s.png");
    EXPECT_EQ(files::kinematicPicture("rock.big.png"), "rock_s.png");
    EXPECT_EQ(files::kinematicPicture("rock"), "rock_s.png");
    EXPECT_EQ(files::worldResourcesPackage(1), "moonResources");
    EXPECT_EQ(files::selectLevelBackgroundPackage(3), "selectLevelBackgroundJupiter");
    // Worlds are indexed from 0 to 3, so 4 is just past the end and must give an empty name.
    EXPECT_EQ(files::worldResourcesPackage(4), "");
    // The flag picks the picture's number: false gives _1 here, and true gives _2 for the level
    // selection below.
    EXPECT_EQ(files::inGameBackground(0, false), "background_earth_1.png");
    EXPECT_EQ(files::selectLevelBackground(2, true), "select_level_background_mars_2.png");
    EXPECT_EQ(files::levelMap(13), "level13.tmx");

    const std::vector<std::string> ids = files::loadedPackageIds();
    // Each of these ids must occur exactly once; an id that is returned but not listed here goes
    // unnoticed.
    for (const char* id :
         {"menuScene", "selectWorldScene", "googleButton", "selectLevelScene", "gameLoaderScene",
          "selectLevelBackgroundEarth", "selectLevelBackgroundMoon", "selectLevelBackgroundMars",
          "selectLevelBackgroundJupiter", "transitionPackageScene", "aboutScene", "volumeControlScene",
          "nextPackageScene", "earthResources", "moonResources", "marsResources", "jupiterResources",
          "tutorial", "narrative"})
        EXPECT_EQ(std::count(ids.begin(), ids.end(), id), 1) << id;
}

// A frame must be in what is loaded on every way into its scene.
TEST(GameFiles, ScenesAndTheirPackages) {
    EXPECT_EQ(files::loadedWhenShowing(files::BOOT).size(), 1u);
    EXPECT_TRUE(files::loadedWhenShowing(files::BOOT)[0].packages.empty());
    // Without a world the answer holds one set for each world; naming a world, as below, narrows
    // it to one.
    EXPECT_EQ(files::loadedWhenShowing(files::GAME).size(), size_t(files::WORLD_COUNT));
    const std::vector<files::LoadedSet> moon = files::loadedWhenShowing(files::GAME, 1);
    ASSERT_EQ(moon.size(), 1u);
    EXPECT_EQ(moon[0].packages, std::vector<std::string>{"moonResources"});
    const std::vector<files::LoadedSet> levels = files::loadedWhenShowing(files::SELECT_LEVEL, 2);
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels[0].packages,
              (std::vector<std::string>{"selectLevelScene", "gameLoaderScene", "selectLevelBackgroundMars"}));
    const std::vector<files::LoadedSet> about = files::loadedWhenShowing(files::ABOUT);
    // The size is asserted first because the next line indexes the second set, the one that holds
    // a loose sheet.
    ASSERT_EQ(about.size(), 2u);
    EXPECT_EQ(about[1].sheets, std::vector<std::string>{"background_earth_ss"});
}

}  // namespace

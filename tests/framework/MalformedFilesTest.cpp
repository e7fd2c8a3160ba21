// Malformed body definitions and resource catalogues: each gives the lenient result its format
// promises and says why on the log channel, naming the file, the line and the rule.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/physics/PhElement.h"
#include "framework/physics/PhElementDefManager.h"
#include "framework/physics/PhWorld.h"
#include "framework/services/ResourceLoader.h"
#include "framework/services/ResourceManager.h"
#include "framework/services/ResourcePackage.h"
#include "platform/base/FileUtils.h"
#include "platform/base/Log.h"
#include "platform/render/SpriteFrameCache.h"
#include "platform/scene/Layer.h"
#include "support/EngineTest.h"

namespace {

using KORVELAB3::PhElementDef;
using KORVELAB3::PhElementDefManager;
using platform::FileUtils;

const std::string kData = ZV_TEST_DATA_DIR;

// One line the file must log: every piece appears in it.
using Line = std::vector<std::string>;

std::string describe(const platform::log::Capture& capture) {
    return "logged:\n" + capture.text();
}

bool logged(const platform::log::Capture& capture, const Line& pieces) {
    for (const platform::log::Entry& entry : capture.entries()) {
        const std::string text = platform::log::format(entry);
        bool all = true;
        for (const std::string& piece : pieces)
            all = all && text.find(piece) != std::string::npos;
        if (all) return true;
    }
    return false;
}

class MalformedFilesTest : public platform::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        savedPaths = FileUtils::getInstance().getSearchPaths();
        FileUtils::getInstance().setSearchPaths({kData + "/physics", kData + "/malformed/body",
                                                 kData + "/malformed/resources", kData + "/services",
                                                 kData + "/render"});
    }
    void TearDown() override {
        FileUtils::getInstance().setSearchPaths(savedPaths);
        EngineTest::TearDown();
    }
    std::vector<std::string> savedPaths;
};

TEST_F(MalformedFilesTest, BodyDefinitionsSayWhichFixtureBrokeWhichRule) {
    const struct {
        const char* file;
        bool loads;  // the lenient result: a definition, or none
        std::vector<Line> lines;
    } cases[] = {
        {"missing.xml", false, {{"missing.xml", "file not found"}}},
        {"not_xml.xml", false, {{"not_xml.xml:1", "not well-formed XML (XML_ERROR_PARSING_ATTRIBUTE)"}}},
        {"mismatched.xml",
         false,
         {{"mismatched.xml:4", "not well-formed XML (XML_ERROR_MISMATCHED_ELEMENT)"}}},
        {"empty.xml", false, {{"empty.xml", "empty file"}}},
        {"no_phbody.xml", false, {{"no_phbody.xml:2", "no <phbody> element"}}},
        {"no_fixtures.xml", false, {{"no_fixtures.xml:3", "<phbody> has no <fixtures> element"}}},
        {"no_fixture.xml", false, {{"no_fixture.xml:4", "<fixtures> has no <fixture> element"}}},
        {"polygon_two_points.xml",
         false,
         {{"polygon_two_points.xml:5", "fixture 1: polygon has 2 points (3 to 8"}}},
        {"polygon_nine_points.xml",
         false,
         {{"polygon_nine_points.xml:5", "fixture 1: polygon has 9 points"}}},
        {"polygon_unscaled.xml", false, {{"polygon_unscaled.xml:5", "fixture 1", "only 1 distinct point "}}},
        {"polygon_collinear.xml", false, {{"polygon_collinear.xml:5", "fixture 1", "lie on one line"}}},
        {"polygon_tiny_area.xml", false, {{"polygon_tiny_area.xml:5", "fixture 1", "area is near zero"}}},
        {"polygon_no_points.xml",
         false,
         {{"polygon_no_points.xml:5", "fixture 1: polygon without a <points>"}}},
        {"polygon_second_bad.xml",
         false,
         {{"polygon_second_bad.xml:6", "fixture 2", "only 1 distinct point"}}},
        // Every broken fixture is named, not only the first.
        {"polygons_two_bad.xml",
         false,
         {{"polygons_two_bad.xml:6", "fixture 2: polygon has 9 points"},
          {"polygons_two_bad.xml:7", "fixture 3", "lie on one line"}}},
        {"polygon_hull_open.xml",
         false,
         {{"polygon_hull_open.xml:7", "fixture 1", "Box2D cannot wrap these points"}}},
        {"point_too_far.xml",
         false,
         {{"point_too_far.xml:5", "fixture 1", "a point 1e+06 is beyond 1000 m"}}},
        {"box_zero.xml", false, {{"box_zero.xml:5", "fixture 1: box of 0 x 0.25 m half extents"}}},
        {"box_negative.xml", false, {{"box_negative.xml:5", "box of -0.5 x 0.25 m half extents"}}},
        {"box_missing.xml",
         false,
         {{"box_missing.xml:5", "fixture 1: box shape (shapetype 4) without a <box>"}}},
        // Box2D would assert on this dynamic body's inertia: lost to float cancellation 300 m out.
        {"far_small_box.xml", false, {{"far_small_box.xml:5", "too small for their distance"}}},
        {"circle_negative.xml", false, {{"circle_negative.xml:5", "fixture 1: circle radius is negative"}}},
        {"nan_value.xml", false, {{"nan_value.xml:4", "scalex=\"nan\" is not a finite number"}}},
        {"restitution_infinite.xml",
         false,
         {{"restitution_infinite.xml:3", "restitution=\"1e39\" is not a finite"}}},
        {"negative_density.xml", false, {{"negative_density.xml:3", "density -1 is negative"}}},
        {"bad_bodytype.xml",
         false,
         {{"bad_bodytype.xml:3", "bodytype 3 is not 0 (static), 1 (kinematic) or 2"}}},
        {"filtergroup_range.xml",
         false,
         {{"filtergroup_range.xml:3", "filtergroup 40000 is outside -32768"}}},
        {"imageshape_no_image.xml", false, {{"imageshape_no_image.xml:4", "imageshape needs the picture"}}},
        {"imageshape_missing.xml",
         false,
         {{"imageshape_missing.xml:5", "imageshape: picture \"no_such_picture.png\" not found"}}},
        {"imageshape_frame_only.xml",
         false,
         {{"imageshape_frame_only.xml:5", "\"turned.png\" not found (a sprite-sheet frame does not count)"}}},
        {"imageshape_absolute.xml",
         false,
         {{"imageshape_absolute.xml:3", "absolute path \"/usr/share/pixmaps/debian-logo.png\""},
          {"imageshape_absolute.xml:5", "imageshape needs the picture"}}},
        // Lenient: these load, and still say what they skipped.
        {"image_outside.xml",
         true,
         {{"image_outside.xml:4", "<image>", "\"../physics/crate.png\" leaves the data folder"}}},
        {"density_words.xml",
         true,
         {{"density_words.xml:4", "density=\"heavy\" is not a number; read as 0"},
          {"density_words.xml:4", "bodytype=\"two\" is not a whole number; read as 0"}}},
        {"unknown_shapetype.xml",
         true,
         {{"unknown_shapetype.xml:5", "shapetype 1 is not 0 (circle)", "no shapes"}}},
        {"../physics/circle.xml", false, {{"../physics/circle.xml", "leaves the data folder"}}},
        {"/etc/hostname", false, {{"/etc/hostname", "absolute path"}}},
    };
    // The sheet is loaded, so turned.png exists, but only as a frame.
    ASSERT_TRUE(platform::SpriteFrameCache::getInstance().addSpriteFramesWithFile("frames_format2.plist"));
    PhElementDefManager* manager = PhElementDefManager::getManager();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Cached for the run, perhaps by an earlier test: kept aside, the file is then read afresh.
        PhElementDef* cached = nullptr;
        {
            platform::log::Capture first;
            cached = manager->getPhElementDef(c.file);
        }
        platform::log::Capture capture;
        manager->loadPhElementDef(c.file);
        std::unique_ptr<PhElementDef> fresh(manager->getPhElementDef(c.file));
        EXPECT_EQ(fresh != nullptr, c.loads);
        if (fresh.get() == cached) fresh.release();
        manager->addPhElementDef(c.file, cached);  // definitions in use are never freed
        for (const Line& line : c.lines)
            EXPECT_TRUE(logged(capture, line)) << describe(capture);
        EXPECT_EQ(capture.entries().size(), c.lines.size()) << "each problem once\n" << describe(capture);
    }
    platform::SpriteFrameCache::getInstance().removeSpriteFrames();
}

// Problems are found when the file is read, once; bodies built from the definition add no lines.
TEST_F(MalformedFilesTest, ADefinitionUsedByManyBodiesReportsOnce) {
    platform::log::Capture capture;
    PhElementDefManager* manager = PhElementDefManager::getManager();
    EXPECT_EQ(manager->getPhElementDef("polygon_nine_points.xml"), nullptr);
    PhElementDef* def = manager->getPhElementDef("image_outside.xml");
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->getImageFile(), "") << "a refused name is no picture";
    const size_t lines = capture.entries().size();
    platform::Layer* layer = platform::Layer::create();
    KORVELAB3::PhWorld world(b2Vec2(0, 0), layer);
    for (int i = 0; i < 40; ++i) {
        EXPECT_EQ(manager->getPhElementDef("polygon_nine_points.xml"), nullptr);
        auto* element = new KORVELAB3::PhElement(manager->getPhElementDef("image_outside.xml"));
        world.addPhElement(element);
        world.update();
        world.removePhElement(element);
        element->release();
    }
    EXPECT_EQ(capture.entries().size(), lines) << describe(capture);
}

TEST_F(MalformedFilesTest, CataloguesNameThePackageAndTheEntry) {
    using Items = std::vector<std::string>;
    const struct {
        const char* file;
        std::vector<Line> lines;
        const char* package;  // one package it registers anyway, with these items
        Items items;
    } cases[] = {
        {"no_such_catalogue.xml", {{"no_such_catalogue.xml", "file not found"}}, nullptr, {}},
        {"not_closed.xml", {{"not_closed.xml:3", "not well-formed XML"}}, nullptr, {}},
        {"empty_catalogue.xml", {{"empty_catalogue.xml", "empty file"}}, nullptr, {}},
        {"rootless_catalogue.xml", {{"rootless_catalogue.xml", "no root element"}}, nullptr, {}},
        {"unknown_elements.xml",
         {{"unknown_elements.xml:3", "unknown element <pack> is skipped"},
          {"unknown_elements.xml:5", "package \"m_unknown\": unknown element <image> is skipped"}},
         "m_unknown",
         {"pictures/green.png"}},
        {"missing_attributes.xml",
         {{"missing_attributes.xml:3", "<package> without an id"},
          {"missing_attributes.xml:7", "package \"m_nameless\": <resource> without a name"},
          {"missing_attributes.xml:8", "package \"m_nameless\": <packageRef> without a name"}},
         "m_nameless",
         {""}},
        {"missing_files.xml",
         {{"missing_files.xml:4", "package \"m_missing\": picture \"pictures/purple.png\" not found"},
          {"missing_files.xml:5", "sprite sheet \"sheets.d/nothing\": sheets.d/nothing.png not found"},
          {"missing_files.xml:5", "sprite sheet \"sheets.d/nothing\": sheets.d/nothing.plist not found"},
          {"missing_files.xml:6", "sprite sheet \"pictures/red\": pictures/red.plist not found"}},
         "m_missing",
         {"pictures/purple.png", "sheets.d/nothing", "pictures/red", "sheets.d/ui.v2"}},
        {"duplicate_id.xml",
         {{"duplicate_id.xml:6", "package \"m_twice\": declared again (first at line 3)"}},
         "m_twice",
         {"pictures/green.png"}},
        {"bad_types.xml",
         {{"bad_types.xml:4", "resource \"pictures/red.png\": type \"sheet\" is not a number; read as 0"},
          {"bad_types.xml:5", "resource \"pictures/green.png\": type 5 is neither 0 (picture) nor 1"}},
         "m_types",
         {"pictures/red.png", "pictures/green.png"}},
        // Refused and treated as missing: the entries are not in the package.
        {"outside_paths.xml",
         {{"outside_paths.xml:4", "package \"m_outside\"",
           "\"../services/pictures/red.png\" leaves the data folder"},
          {"outside_paths.xml:5", "package \"m_outside\"", "absolute path \"/etc/hostname\""}},
         "m_outside",
         {"pictures/blue.png"}},
        {"bad_references.xml",
         {{"bad_references.xml:4", "package \"m_refs\": packageRef \"m_nowhere\" names no package"},
          {"bad_references.xml:5", "packageRef \"m_refs\" names its own package"},
          {"bad_references.xml:6", "packageRef \"m_later\" is declared further down", "declare it first"}},
         "m_later",
         {"pictures/red.png", "pictures/green.png"}},
    };
    KORVELAB3::ResourceManager::getManager();  // its own catalogue read first, outside the captures
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        platform::log::Capture capture;
        KORVELAB3::ResourceLoader().loadResources(c.file);
        for (const Line& line : c.lines)
            EXPECT_TRUE(logged(capture, line)) << describe(capture);
        EXPECT_EQ(capture.entries().size(), c.lines.size()) << "each problem once\n" << describe(capture);
        KORVELAB3::ResourcePackage* package =
            c.package ? KORVELAB3::ResourceManager::getManager()->getResourcePackage(c.package) : nullptr;
        if (!c.package || c.items.empty()) continue;
        ASSERT_NE(package, nullptr);
        Items items;
        for (KORVELAB3::ResourceItem* item : package->getResources())
            items.push_back(item->getName());
        EXPECT_EQ(items, c.items);
    }
    EXPECT_EQ(KORVELAB3::ResourceManager::getManager()->getResourcePackage("m_unclosed"), nullptr)
        << "a catalogue that does not parse registers nothing";
}

}  // namespace

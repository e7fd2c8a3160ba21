#include "framework/physics/PhElementDefManager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framework/physics/PhElement.h"
#include "framework/physics/PhWorld.h"
#include "platform/base/FileUtils.h"
#include "platform/base/Log.h"
#include "platform/render/SpriteFrameCache.h"
#include "platform/scene/Layer.h"
#include "support/EngineTest.h"

using namespace KORVELAB3;

namespace {

const std::string kPhysicsData = std::string(ZV_TEST_DATA_DIR) + "/physics";
const std::string kRenderData = std::string(ZV_TEST_DATA_DIR) + "/render";

class PhElementDefTest : public platform::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Saved before the paths are replaced, since TearDown puts this list back.
        savedPaths = files().getSearchPaths();
        // The process id keeps test processes running side by side from deleting each other's
        // files.
        scratch = std::string(ZV_BINARY_DIR) + "/test-output/phdefs-" + std::to_string(getpid()) + "/";
        ASSERT_TRUE(platform::FileUtils::createDirectories(scratch));
        files().setSearchPaths({kPhysicsData, kRenderData, scratch});
    }
    void TearDown() override {
        // The search paths are global, so they are put back before the folder they name
        // disappears.
        files().setSearchPaths(savedPaths);
        std::filesystem::remove_all(scratch);
        EngineTest::TearDown();
    }
    static platform::FileUtils& files() { return platform::FileUtils::getInstance(); }
    // Returns the manager's cached pointer, the same one for each request of a name, or null when
    // the file gave no definition.
    static PhElementDef* get(const std::string& name) {
        return PhElementDefManager::getManager()->getPhElementDef(name);
    }
    // A file in the scratch folder, named uniquely: the manager caches by name for the whole run.
    std::string write(const std::string& stem, const std::string& text) {
        // Static, so the number keeps rising across tests; a counter in the fixture would restart
        // and hand out a name that is already cached.
        static int counter = 0;  // also unique across --gtest_repeat
        const std::string name =
            stem + "_" + std::to_string(getpid()) + "_" + std::to_string(++counter) + ".xml";
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the name is returned.
        std::ofstream(scratch + name) << text;
        return name;
    }
    // The shape must be a polygon: the cast does not check its type.
    static b2Vec2 vertex(b2Shape* shape, int i) { return static_cast<b2PolygonShape*>(shape)->m_vertices[i]; }
    // The polygon's vertex bounds (a shape's AABB would add Box2D's skin).
    static b2AABB bounds(b2Shape* shape) {
        auto* polygon = static_cast<b2PolygonShape*>(shape);
        // Starts from the first vertex instead of zero; a box starting at the origin would be too
        // large for a polygon lying away from it.
        b2AABB box{polygon->m_vertices[0], polygon->m_vertices[0]};
        for (int i = 1; i < polygon->m_count; ++i) {
            box.lowerBound = b2Min(box.lowerBound, polygon->m_vertices[i]);
            box.upperBound = b2Max(box.upperBound, polygon->m_vertices[i]);
        }
        return box;
    }

    std::vector<std::string> savedPaths;
    std::string scratch;
    platform::log::Capture log;  // the reasons are MalformedFilesTest's to check
};

TEST_F(PhElementDefTest, EveryBodyAttributeIsRead) {
    PhElementDef* def = get("circle.xml");
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->getImageFile(), "crate.png");
    EXPECT_FLOAT_EQ(def->getRestitution(), 0.25f);
    EXPECT_FLOAT_EQ(def->getDensity(), 2.0f);
    EXPECT_TRUE(def->getFixRotation());
    EXPECT_FLOAT_EQ(def->getFriction(), 1.0f);
    EXPECT_EQ(def->getFilterGroup(), -2);
    EXPECT_EQ(def->getBodyType(), b2_dynamicBody);
    ASSERT_EQ(def->getShapes().size(), 1u);
    ASSERT_EQ(def->getShapes()[0]->GetType(), b2Shape::e_circle);
    // 2 * 16 = 32 points, which is 1 m at 32 points to the metre.
    EXPECT_FLOAT_EQ(def->getShapes()[0]->m_radius, 1.0f) << "scalex 2 x 16 points";
    EXPECT_EQ(static_cast<b2CircleShape*>(def->getShapes()[0])->m_p, b2Vec2(0, 0));

    // With the attributes left out, the definition is still accepted and falls back to zeros, no
    // image and a static body.
    PhElementDef* bare = get("circle_noscale.xml");
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->getImageFile(), "");
    EXPECT_EQ(bare->getRestitution(), 0.0f);
    EXPECT_EQ(bare->getDensity(), 0.0f);
    EXPECT_FALSE(bare->getFixRotation());
    EXPECT_EQ(bare->getFriction(), 0.0f);
    EXPECT_EQ(bare->getFilterGroup(), 0);
    EXPECT_EQ(bare->getBodyType(), b2_staticBody);
    ASSERT_EQ(bare->getShapes().size(), 1u);
    EXPECT_EQ(bare->getShapes()[0]->m_radius, 0.0f) << "no scalex: radius 0";
}

TEST_F(PhElementDefTest, FrictionIsReadAsABoolean) {
    const struct {
        const char* attribute;
        float friction;
    } cases[] = {{R"(friction="1")", 1},
                 {R"(friction="true")", 1},
                 {R"(friction="0.8")", 0},
                 {R"(friction="0.5")", 0},
                 {R"(friction="0")", 0},
                 {R"(friction="false")", 0},
                 {"", 0}};
    for (const auto& c : cases) {
        const std::string name = write("friction", std::string("<d><phbody ") + c.attribute +
                                                       R"(><fixtures scalex="1"><fixture><radius value="8"/>)"
                                                       "</fixture></fixtures></phbody></d>");
        PhElementDef* def = get(name);
        ASSERT_NE(def, nullptr) << c.attribute;
        EXPECT_EQ(def->getFriction(), c.friction) << c.attribute;
    }
    // Read as the format says, but a number where a yes/no belongs is likely a mistake.
    EXPECT_TRUE(log.has({"friction=\"0.8\" is not true or false; read as false"})) << log.text();
    EXPECT_FALSE(log.has({"friction=\"1\""})) << log.text();
}

TEST_F(PhElementDefTest, BoxAttributesAreHalfExtentsInPoints) {
    PhElementDef* def = get("box.xml");
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->getBodyType(), b2_kinematicBody);
    ASSERT_EQ(def->getShapes().size(), 1u);
    b2AABB box = bounds(def->getShapes()[0]);
    // width 16, height 8: 32 x 16 points, that is 1 m x 0.5 m, centred on (32, -16) points.
    EXPECT_NEAR(box.upperBound.x - box.lowerBound.x, 1.0f, 1e-5);
    // With the centre checked below, the box spans x 0.5 to 1.5 and y -0.75 to -0.25.
    EXPECT_NEAR(box.upperBound.y - box.lowerBound.y, 0.5f, 1e-5);
    EXPECT_NEAR(box.GetCenter().x, 1.0f, 1e-5);
    EXPECT_NEAR(box.GetCenter().y, -0.5f, 1e-5);

    // The picture gives the box its size: half of 20 x 12 is 10 x 6 points around the origin,
    // divided by 32 for metres.
    PhElementDef* image = get("imageshape.xml");  // crate.png is 20 x 12 px
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->getShapes().size(), 1u);
    box = bounds(image->getShapes()[0]);
    EXPECT_NEAR(box.upperBound.x, 10.0f / 32, 1e-5);
    EXPECT_NEAR(box.lowerBound.y, -6.0f / 32, 1e-5);
}

TEST_F(PhElementDefTest, PolygonPointsAreScaledAndOffsetWithoutDividingBy32) {
    PhElementDef* def = get("polygon_two.xml");
    ASSERT_NE(def, nullptr);
    ASSERT_EQ(def->getShapes().size(), 2u);
    auto* first = static_cast<b2PolygonShape*>(def->getShapes()[0]);
    auto* second = static_cast<b2PolygonShape*>(def->getShapes()[1]);
    ASSERT_EQ(first->m_count, 3);
    EXPECT_EQ(second->m_count, 4);
    // (0.5 x + 1, 0.25 y + 2) metres: (0,0) (2,0) (2,4) become (1,2) (2,2) (2,3).
    std::vector<b2Vec2> expected = {{1, 2}, {2, 2}, {2, 3}};
    // Box2D rebuilds the polygon as a convex hull and may start at another vertex, so each point
    // is looked for at any index.
    for (const b2Vec2& want : expected) {
        bool found = false;
        for (int i = 0; i < first->m_count; ++i)
            found = found || (b2Distance(vertex(first, i), want) < 1e-5f);
        EXPECT_TRUE(found) << want.x << ", " << want.y;
    }

    // An element from it copies the material into two fixtures.
    platform::Layer* layer = platform::Layer::create();
    PhWorld world(b2Vec2(0, 0), layer);
    auto* element = new PhElement(def);
    EXPECT_EQ(element->getImageFile(), "crate.png");
    EXPECT_TRUE(element->spriteLoaded());
    world.addPhElement(element);
    int fixtures = 0;
    // The comma in the loop step counts the fixtures while walking Box2D's linked list.
    for (b2Fixture* f = element->getBody()->GetFixtureList(); f; f = f->GetNext(), ++fixtures) {
        EXPECT_FLOAT_EQ(f->GetDensity(), 3.0f);
        EXPECT_FLOAT_EQ(f->GetRestitution(), 0.5f);
        EXPECT_FLOAT_EQ(f->GetFriction(), 1.0f);
        EXPECT_EQ(f->GetFilterData().groupIndex, 4);
    }
    EXPECT_EQ(fixtures, 2);
    EXPECT_EQ(element->getBody()->GetType(), b2_dynamicBody);
    // Taken out of the world first, while both still exist; release() then gives up the reference
    // that new created.
    world.removePhElement(element);
    element->release();

    // The cast picks the constructor that takes a definition, since a bare nullptr would also
    // convert to the image name's string type. A null definition gives an element without
    // fixtures.
    auto* fromNothing = new PhElement(static_cast<PhElementDef*>(nullptr));
    EXPECT_TRUE(fromNothing->getFixtures().empty());
    fromNothing->release();
}

// Unlike the malformed files below, an unknown shape type does not void the definition; it just
// adds no shape.
TEST_F(PhElementDefTest, AnUnknownShapeTypeGivesADefinitionWithoutShapes) {
    PhElementDef* def = get("unknown_shapetype.xml");
    ASSERT_NE(def, nullptr);
    EXPECT_TRUE(def->getShapes().empty());
}

TEST_F(PhElementDefTest, MalformedFilesGiveNoDefinition) {
    // The sheet is loaded, so turned.png exists, but only as a frame.
    ASSERT_TRUE(platform::SpriteFrameCache::getInstance().addSpriteFramesWithFile("frames_format2.plist"));
    const char* files[] = {
        "missing.xml",
        "not_xml.xml",
        "empty.xml",
        "no_phbody.xml",
        "no_fixtures.xml",
        "no_fixture.xml",
        "polygon_two_points.xml",
        "polygon_nine_points.xml",
        "polygon_unscaled.xml",
        "polygon_collinear.xml",
        "polygon_tiny_area.xml",
        "polygon_no_points.xml",
        "polygon_second_bad.xml",
        "box_zero.xml",
        "box_negative.xml",
        "box_missing.xml",
        "circle_negative.xml",
        "imageshape_frame_only.xml",
        "imageshape_no_image.xml",
        "bad_bodytype.xml",
        "negative_density.xml",
        "nan_value.xml",
    };
    for (const char* name : files) {
        EXPECT_EQ(get(name), nullptr) << name;
        // The second request is answered from the remembered failure and must be null as well.
        EXPECT_EQ(get(name), nullptr) << name << " asked again";
    }
    // The frame cache is shared by the process, so the sheet loaded above is dropped again.
    platform::SpriteFrameCache::getInstance().removeSpriteFrames();
}

TEST_F(PhElementDefTest, EachFileIsReadOnceEvenWhenItFailed) {
    const std::string good =
        write("cached", R"(<d><phbody density="1"><fixtures scalex="1">)"
                        R"(<fixture><radius value="8"/></fixture></fixtures></phbody></d>)");
    PhElementDef* def = get(good);
    ASSERT_NE(def, nullptr);
    std::ofstream(scratch + good) << "<d/>";  // changing the file changes nothing now
    EXPECT_EQ(get(good), def);

    // Written only to get an unused name, then deleted, so that the first request finds no file.
    const std::string late = write("late", "");
    std::remove((scratch + late).c_str());
    EXPECT_EQ(get(late), nullptr);
    std::ofstream(scratch + late) << R"(<d><phbody><fixtures scalex="1"><fixture/></fixtures></phbody></d>)";
    EXPECT_EQ(get(late), nullptr) << "the failure is remembered";

    auto* replacement = new PhElementDef();
    // Registering by hand overrides even a remembered failure, and later requests return this very
    // pointer.
    PhElementDefManager::getManager()->addPhElementDef(late, replacement);
    EXPECT_EQ(get(late), replacement);
    std::remove((scratch + good).c_str());
    std::remove((scratch + late).c_str());
}

}  // namespace

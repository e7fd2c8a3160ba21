// Tiled maps: the fixtures in tests/data/maps are written by the Tiled editor itself
// (tests/data/maps/tiled/make_fixtures.sh), and render_tiled.png is its own picture of render.tmx.
#include <gtest/gtest.h>
#include <zlib.h>
#include <zstd.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/base/Base64.h"
#include "platform/base/FileUtils.h"
#include "platform/base/Log.h"
#include "platform/base/Ref.h"
#include "platform/core/Director.h"
#include "platform/render/ImageCodec.h"
#include "platform/render/Renderer.h"
#include "platform/render/SoftwareRasterizer.h"
#include "platform/render/Texture2D.h"
#include "platform/render/TextureCache.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/TMXTiledMap.h"

namespace {

using namespace platform;
namespace fs = std::filesystem;

// Loads maps through TMXTiledMap, or parses them through TMXMapInfo alone, and checks layers, flip
// flags, objects, properties, tilesets and drawing. Maps come from fixture files or from XML
// written in the test, with a base directory for the files they name. Tiled counts rows and y
// downwards while the scene's y runs upwards, so many expected values are written as the map's
// height minus the file's value. Drawing goes from visit(), which fills a Renderer, to a software
// rasterizer whose pixels are compared. The tests share global search paths and an autorelease
// pool, which TearDown restores and clears.
const std::string kMaps = std::string(ZV_TEST_DATA_DIR) + "/maps/";
// The flip bits share a 32-bit cell with the tile id and are joined to it with or: H | 2 is tile 2
// mirrored left to right.
constexpr uint32_t H = TMXGid::FLIPPED_HORIZONTALLY, V = TMXGid::FLIPPED_VERTICALLY,
                   D = TMXGid::FLIPPED_DIAGONALLY;

// Common ground for the map tests. FileUtils is a process-wide instance, so the old search paths
// are kept and put back; otherwise later tests would look for files in the fixture directories.
class TMXTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedPaths = FileUtils::getInstance().getSearchPaths();
        FileUtils::getInstance().setSearchPaths({kMaps + "searchpath", kMaps});
    }
    void TearDown() override {
        FileUtils::getInstance().setSearchPaths(savedPaths);
        // Runs after the test body, so map pointers from create() must not be kept beyond the
        // test.
        AutoreleasePool::getInstance().clear();
    }

    // Reports a failed load without stopping, because a fatal assertion cannot be used in a
    // function that returns a value. Callers therefore need their own ASSERT_NE before they use
    // the pointer.
    static TMXTiledMap* load(const std::string& name) {
        TMXTiledMap* map = TMXTiledMap::create(name);
        EXPECT_NE(map, nullptr) << name;
        return map;
    }

    std::vector<std::string> savedPaths;
};

// ---- tile data ----

const std::vector<uint32_t> kGround = {1,     2,
                                       3,     4,
                                       5,     6,  //
                                       7,     8,
                                       9,     0,
                                       H | 2, V | 3,  //
                                       D | 4, D | H | V | 5,
                                       0,     0,
                                       0,     8,  //
                                       9,     9,
                                       0,     1,
                                       2,     3};
// Cells run row by row from the top, six to a row, so column c of row r is at r * 6 + c: the 5
// here is at index 13, column 1 of row 2. kGround has the same layout.
const std::vector<uint32_t> kTop = {0, 0, 0, 0, 0, 0,  //
                                    0, 0, 0, 0, 0, 0,  //
                                    0, 5, 0, 0, 0, 0,  //
                                    0, 0, 0, 0, 0, D | H | 9};

// WithParamInterface is used instead of TestWithParam because TMXTest already derives from
// testing::Test, and a second copy of that base would not work.
class TMXEncodingTest : public TMXTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(TMXEncodingTest, EveryEncodingGivesTheSameGids) {
    TMXTiledMap* map = load(std::string("enc_") + GetParam() + ".tmx");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getMapSize(), Size(6, 4));
    EXPECT_EQ(map->getTileSize(), Size(8, 8));
    ASSERT_EQ(map->getLayers().size(), 2u);
    TMXLayer* ground = map->getLayer("ground");
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground->getLayerSize(), Size(6, 4));
    EXPECT_EQ(ground->getTiles(), kGround);
    EXPECT_EQ(map->getLayer("top")->getTiles(), kTop);

    uint32_t flags = 0;
    // getTileGIDAt splits a cell: column 4 of row 1 is index 10, H | 2, which comes back as gid 2
    // with H in flags.
    EXPECT_EQ(ground->getTileGIDAt({4, 1}, &flags), 2u);
    EXPECT_EQ(flags, H);
    EXPECT_EQ(ground->getTileGIDAt({1, 2}, &flags), 5u);
    EXPECT_EQ(flags, D | H | V);
    // Column 6 is one past the row's end. Without a check by column, index 6 would give the first
    // cell of the next row, gid 7.
    EXPECT_EQ(ground->getTileGIDAt({6, 0}), 0u);  // outside
    EXPECT_EQ(ground->getTileGIDAt({0, -1}), 0u);
}

INSTANTIATE_TEST_SUITE_P(Tiled, TMXEncodingTest,
                         ::testing::Values("xml", "csv", "base64", "zlib", "gzip", "zstd"));

// ---- what the map looks like, against Tiled's own picture ----

class TMXRenderTest : public TMXTest {
protected:
    // Fatal assertions here keep the test body from running, so the render tests use map without a
    // null check. The base SetUp has to come first, since render.tmx is found through the search
    // paths it sets.
    void SetUp() override {
        TMXTest::SetUp();
        const std::vector<unsigned char> png =
            FileUtils::getInstance().getDataFromFile(kMaps + "render_tiled.png");
        ASSERT_TRUE(decodeImage(png.data(), png.size(), tiled));
        map = load("render.tmx");
        ASSERT_NE(map, nullptr);
    }

    // Tiled's picture spans the map and its shifted layer: 2 pixels more below the map.
    void render() {
        device.resize(tiled.width, tiled.height);
        // The picture is taller than the map by the part of the shifted layer that hangs below it.
        // The last argument raises the map by that difference, 2 pixels, so both pictures line up
        // from the top.
        device.setProjection(1, 1, 0, static_cast<float>(tiled.height) - map->getContentSize().height);
        Renderer renderer;
        // visit only queues the draw work; pixels appear once render runs on the device. The clear
        // colour is fully transparent, so a pixel that nothing touched has alpha 0, which the
        // tests below count on.
        map->visit(renderer, Transform::identity(), 0);
        renderer.render(&device, {0, 0, 0, 0});
    }

    Color4B tiledAt(int x, int y) const {
        const uint8_t* p = &tiled.rgba[(size_t(y) * tiled.width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }

    // Pixels that differ from Tiled's picture (by more than rounding), outside `skip`.
    int differences(const Rect& skip = Rect()) const {
        int count = 0;
        for (int y = 0; y < tiled.height; ++y) {
            for (int x = 0; x < tiled.width; ++x) {
                // The test is made at the pixel's centre, which never falls on a whole-numbered
                // edge of skip: Rect(16, 8, 16, 8) leaves out columns 16 to 31 and rows 8 to 15.
                if (skip.containsPoint(Vec2(x + 0.5f, y + 0.5f))) continue;
                const Color4B a = device.pixelAt(x, y), b = tiledAt(x, y);
                const bool same = std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 &&
                                  std::abs(a.b - b.b) <= 2 && std::abs(a.a - b.a) <= 2;
                // Every differing pixel is counted, but only the first five are described, so a
                // badly wrong picture does not flood the log.
                if (!same && ++count <= 5) {
                    ADD_FAILURE() << "pixel " << x << "," << y << ": ours " << int(a.r) << "," << int(a.g)
                                  << "," << int(a.b) << "," << int(a.a) << " Tiled's " << int(b.r) << ","
                                  << int(b.g) << "," << int(b.b) << "," << int(b.a);
                }
            }
        }
        return count;
    }

    Image tiled;
    // Not owned here; set anew by SetUp for each test.
    TMXTiledMap* map = nullptr;
    SoftwareRasterizer device{1, 1};
};

TEST_F(TMXRenderTest, LayerDrawingMatchesTiled) {
    // Flips, margin and spacing, a big tile with its offset, a shifted layer, a hidden one.
    render();
    EXPECT_EQ(differences(), 0);
}

TEST_F(TMXRenderTest, TileSpritesMatchTiledAndCanFade) {
    TMXLayer* flips = map->getLayer("flips");
    TMXLayer* shifted = map->getLayer("shifted");
    int sprites = 0;
    for (TMXLayer* layer : {flips, shifted}) {
        for (int row = 0; row < 5; ++row) {
            for (int column = 0; column < 8; ++column) {
                // getTileAt makes a sprite for a cell on first request, and empty cells must give
                // null. Going through all 80 cells of the two layers turns each of their tiles
                // into a sprite.
                Sprite* sprite = layer->getTileAt(Vec2(column, row));
                EXPECT_EQ(sprite != nullptr, layer->getTileGIDAt(Vec2(column, row)) != 0)
                    << column << "," << row;
                if (sprite) {
                    ++sprites;
                    EXPECT_EQ(layer->getTileAt(Vec2(column, row)), sprite);  // made once
                }
            }
        }
    }
    EXPECT_EQ(sprites, 19);
    EXPECT_EQ(flips->getTileAt({0, 1})->getPosition(), Vec2(0, 24));  // row 1 of 5, 8 pixels a row
    EXPECT_EQ(flips->getTileAt({0, 1})->getAnchorPoint(), Vec2::ANCHOR_BOTTOM_LEFT);
    // With sprites in place of the layer's own tiles the picture must not change; a tile left out
    // or misplaced would show here.
    render();
    EXPECT_EQ(differences(), 0);

    // A faded tile sprite shows the layer beneath; a removed tile is gone.
    flips->getTileAt({2, 1})->setOpacity(0);
    flips->removeTileAt({3, 1});
    EXPECT_EQ(flips->getTileGIDAt({3, 1}), 0u);
    EXPECT_EQ(flips->getTileAt({3, 1}), nullptr);
    render();
    for (int column : {2, 3}) {
        // x is 21 and 29, y is 13, a point inside each of the two tiles. Alpha 0 shows that
        // neither tile, nor anything beneath, was drawn there.
        EXPECT_EQ(device.pixelAt(column * 8 + 5, 8 + 5).a, 0) << column;
    }
    EXPECT_EQ(differences(Rect(16, 8, 16, 8)), 0);
}

TEST_F(TMXRenderTest, DrawsOnlyWhatIsInView) {
    // A map far larger than the view, at an awkward place: every pixel of the view is covered,
    // for a fraction of the map's quads.
    struct ResetDirector {
        // Runs on each way out of the test, a failed ASSERT included, so the view size set below
        // does not reach later tests.
        ~ResetDirector() { Director::reset(); }
    } resetAfter;
    Director::getInstance()->getView().setFrameSize(320, 240);
    // Frame and design size are equal, so one map unit is one pixel and the counts below can be
    // worked out from the tile size.
    Director::getInstance()->getView().setDesignResolutionSize(320, 240, ResolutionPolicy::EXACT_FIT);
    std::string csv;
    for (int i = 0; i < 200 * 150; ++i)
        csv += (i ? ",1" : "1");
    const std::string xml =
        R"(<map orientation="orthogonal" width="200" height="150" tilewidth="8" tileheight="8">)"
        R"(<tileset firstgid="1" name="t" tilewidth="8" tileheight="8" spacing="1" margin="1" columns="4">)"
        R"(<image source="tiles.png" width="37" height="19"/></tileset>)"
        R"(<layer name="all" width="200" height="150"><data encoding="csv">)" +
        csv + "</data></layer></map>";
    TMXTiledMap* big = TMXTiledMap::createWithXML(xml, kMaps);
    ASSERT_NE(big, nullptr);
    // Neither offset is a multiple of 8 (333 = 41 * 8 + 5, 517 = 64 * 8 + 5), so tiles are cut at
    // all four edges of the view, while the 1600 x 1200 map still covers it.
    big->setPosition(-333, -517);

    struct Counting : SoftwareRasterizer {
        using SoftwareRasterizer::SoftwareRasterizer;
        // Counts on the way through and still draws, since the same run checks coverage. Three
        // indices make one triangle.
        void drawTriangles(const Texture2D* t, BlendFunc b, const Vertex* v, size_t n, const uint16_t* i,
                           size_t count) override {
            triangles += count / 3;
            SoftwareRasterizer::drawTriangles(t, b, v, n, i, count);
        }
        size_t triangles = 0;
    } view(320, 240);
    Renderer renderer;
    big->visit(renderer, Transform::identity(), 0);
    renderer.render(&view, {0, 0, 0, 0});
    int uncovered = 0;
    for (int y = 0; y < 240; ++y) {
        for (int x = 0; x < 320; ++x)
            uncovered += view.pixelAt(x, y).a != 255;
    }
    EXPECT_EQ(uncovered, 0);
    // The view holds 40 x 30 whole tiles, two triangles each, so fewer than 2400 could not cover
    // it. The upper limit of 6000 leaves room for cut tiles and a margin, against 60000 for the
    // whole map.
    EXPECT_GE(view.triangles, 2u * 40 * 30);
    EXPECT_LT(view.triangles, 2u * 60 * 50);  // the view and a margin, not 200 x 150
}

// ---- objects and properties ----

struct ObjectCase {
    const char* name;
    float x, y, width, height;  // y up from the map's bottom edge (48 pixels)
    const char* marker;         // "" for rectangles and tile objects
};

// Object y is turned to run upwards and to name the bottom edge. A rectangle is written by its
// top, so its height is taken off as well: box gives 48 - 8 - 16 = 24. A tile object is written by
// its bottom, so rock gives 48 - 40 = 8.
TEST_F(TMXTest, ObjectsAreInYUpSpaceByKind) {
    TMXTiledMap* map = load("objects.tmx");
    ASSERT_NE(map, nullptr);
    TMXObjectGroup* things = map->getObjectGroup("things");
    ASSERT_NE(things, nullptr);
    // One more than the table below: the tenth takes its name from a property and is checked in
    // PropertiesKeepTheirTypes.
    EXPECT_EQ(things->getObjects().size(), 10u);

    const ObjectCase cases[] = {
        {"box", 16, 48 - 8 - 16, 32, 16, ""},         // rectangle: by its top left corner
        {"hole", 40, 48 - 30 - 6, 10, 6, "ellipse"},  // likewise
        {"spot", 5, 48 - 7, 0, 0, "point"},
        {"rock", 24, 48 - 40, 8, 8, ""},  // tile object: written at its bottom edge
        {"flippedRock", 32, 48 - 40, 8, 8, ""},
        {"hill", 50, 48 - 10, 0, 0, "polygon"},
        {"wire", 2, 48 - 3, 0, 0, "polyline"},
        {"tilted", 10, 48 - 20 - 2, 4, 2, ""},
        {"sign", 0, 48 - 0 - 10, 40, 10, ""},  // text box
    };
    for (const ObjectCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ValueMap object = things->getObject(c.name);
        ASSERT_FALSE(object.empty());
        EXPECT_FLOAT_EQ(valueAt(object, "x").asFloat(), c.x);
        EXPECT_FLOAT_EQ(valueAt(object, "y").asFloat(), c.y);
        EXPECT_FLOAT_EQ(valueAt(object, "width").asFloat(), c.width);
        EXPECT_FLOAT_EQ(valueAt(object, "height").asFloat(), c.height);
        for (const char* marker : {"ellipse", "point", "polygon", "polyline"}) {
            // Asking for all four markers also proves that an object carries no other kind's
            // marker; an absent one reads as false.
            EXPECT_EQ(valueAt(object, marker).asBool(), std::string(marker) == c.marker) << marker;
        }
    }

    const ValueMap rock = things->getObject("rock");
    EXPECT_EQ(valueAt(rock, "gid").getType(), Value::Type::INTEGER);
    EXPECT_EQ(valueAt(rock, "gid").asInt(), 2);
    // The key is missing, not false, when the object is not flipped.
    EXPECT_TRUE(valueAt(rock, "flippedHorizontally").isNull());
    const ValueMap flipped = things->getObject("flippedRock");
    EXPECT_EQ(valueAt(flipped, "gid").asInt(), 2);  // the bits are not part of the id
    EXPECT_TRUE(valueAt(flipped, "flippedHorizontally").asBool());
    EXPECT_TRUE(valueAt(things->getObject("box"), "gid").isNull());

    const ValueMap tilted = things->getObject("tilted");
    EXPECT_FLOAT_EQ(valueAt(tilted, "rotation").asFloat(), 30);
    EXPECT_EQ(valueAt(tilted, "visible").getType(), Value::Type::BOOLEAN);
    EXPECT_FALSE(valueAt(tilted, "visible").asBool());
    EXPECT_TRUE(valueAt(things->getObject("box"), "visible").asBool());
    EXPECT_EQ(valueAt(things->getObject("box"), "type").asString(), "crate");
    EXPECT_EQ(valueAt(things->getObject("box"), "id").asInt(), 1);
    EXPECT_EQ(valueAt(things->getObject("sign"), "text").asString(), "Hello");
    EXPECT_TRUE(things->getObject("nobody").empty());
}

// Points are relative to the object and keep Tiled's downward y, unlike the object's own position.
// For hill at (50, 38) the point (10, 5) lies at (60, 33) in the map's upward space.
TEST_F(TMXTest, PolygonPointsStayAsWritten) {
    TMXTiledMap* map = load("objects.tmx");
    ASSERT_NE(map, nullptr);
    TMXObjectGroup* things = map->getObjectGroup("things");
    auto pointsOf = [&](const char* name) {
        std::vector<Vec2> out;
        const ValueMap object = things->getObject(name);
        for (const Value& p : valueAt(object, "points").asValueVector()) {
            out.emplace_back(valueAt(p.asValueMap(), "x").asFloat(), valueAt(p.asValueMap(), "y").asFloat());
        }
        return out;
    };
    // The parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(pointsOf("hill"), (std::vector<Vec2>{{0, 0}, {10, 5}, {-3, 8}}));
    EXPECT_EQ(pointsOf("wire"), (std::vector<Vec2>{{0, 0}, {4, -2.5f}, {7, 9}}));
}

TEST_F(TMXTest, PropertiesKeepTheirTypes) {
    TMXTiledMap* map = load("objects.tmx");
    ASSERT_NE(map, nullptr);
    struct Expect {
        const char* name;
        Value::Type type;
        std::string text;
    };
    // Compares type and text, so a number that was kept as a string fails even though it reads the
    // same.
    auto check = [](const ValueMap& properties, const std::vector<Expect>& expected) {
        for (const Expect& e : expected) {
            SCOPED_TRACE(e.name);
            const Value& v = valueAt(properties, e.name);
            EXPECT_EQ(v.getType(), e.type);
            EXPECT_EQ(v.asString(), e.text);
        }
    };
    // Expected texts for floats and booleans go through Value itself, so the test does not fix how
    // those are spelled. The values that look like a colour and a file path are expected as plain
    // strings.
    check(map->getProperties(), {{"astronauts", Value::Type::INTEGER, "3"},
                                 {"gravity", Value::Type::FLOAT, Value(-9.5f).asString()},
                                 {"night", Value::Type::BOOLEAN, Value(true).asString()},
                                 {"title", Value::Type::STRING, "Crater"},
                                 {"sky", Value::Type::STRING, "#ff102030"},
                                 {"music", Value::Type::STRING, "sounds/music/crater.ogg"},
                                 {"note", Value::Type::STRING, "first line\nsecond line"}});
    EXPECT_EQ(map->getProperty("astronauts").asInt(), 3);
    EXPECT_FLOAT_EQ(map->getProperty("gravity").asFloat(), -9.5f);
    EXPECT_TRUE(map->getProperty("absent").isNull());

    const ValueMap box = map->getObjectGroup("things")->getObject("box");
    check(box, {{"count", Value::Type::INTEGER, "7"},
                {"fragile", Value::Type::BOOLEAN, Value(false).asString()},
                {"mass", Value::Type::FLOAT, Value(2.5f).asString()},
                {"label", Value::Type::STRING, "hello"}});
    EXPECT_EQ(valueAt(box, "x").getType(), Value::Type::FLOAT);  // the object's x, not its property "x"
    EXPECT_FLOAT_EQ(valueAt(box, "x").asFloat(), 16);
    // An object without a name may take one from a property.
    TMXObjectGroup* things = map->getObjectGroup("things");
    EXPECT_FLOAT_EQ(valueAt(things->getObject("fromProperty"), "y").asFloat(), 48 - 2 - 4);

    TMXLayer* ground = map->getLayer("ground");
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground->getProperty("depth").getType(), Value::Type::INTEGER);
    EXPECT_EQ(ground->getProperty("depth").asInt(), -2);
    EXPECT_EQ(ground->getProperty("kind").asString(), "rock");
    EXPECT_TRUE(map->getObjectGroup("things")->getProperty("spawn").getType() == Value::Type::BOOLEAN);

    // Tile properties, by gid of either tileset, flip bits or not.
    EXPECT_TRUE(valueAt(map->getPropertiesForGID(2), "solid").asBool());
    // Flip bits must be masked off before the lookup, or a mirrored tile would lose its
    // properties.
    EXPECT_TRUE(valueAt(map->getPropertiesForGID(2 | H | V), "solid").asBool());
    // The second tileset begins at gid 9, so this is its tile with id 3.
    EXPECT_TRUE(valueAt(map->getPropertiesForGID(9 + 3), "door").asBool());
    EXPECT_TRUE(map->getPropertiesForGID(3).empty());
    EXPECT_TRUE(map->getPropertiesForGID(0).empty());
}

TEST_F(TMXTest, LayerAndGroupSettings) {
    TMXTiledMap* map = load("objects.tmx");
    ASSERT_NE(map, nullptr);
    TMXLayer* ground = map->getLayer("ground");
    EXPECT_EQ(ground->getOpacity(), 128);
    EXPECT_EQ(ground->getColor(), Color3B(0x80, 0xff, 0x00));
    EXPECT_EQ(ground->getPosition(), Vec2(4, 2));  // offsetx 4, offsety -2 (down is positive)
    EXPECT_EQ(map->getContentSize(), Size(80, 48));
    // The sign of y is turned here as for layers. Object positions do not include this offset: box
    // is expected at x 16, not 17, so whoever places an object has to add the offset.
    EXPECT_EQ(map->getObjectGroup("things")->getPositionOffset(), Vec2(1, -2));

    // A group's offset adds to its layers'.
    TMXObjectGroup* inner = map->getObjectGroup("inner");
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->getPositionOffset(), Vec2(6, -6));
    EXPECT_FLOAT_EQ(valueAt(inner->getObject("deep"), "y").asFloat(), 48 - 1 - 2);
    EXPECT_EQ(map->getObjectGroups().size(), 3u);
}

TEST_F(TMXTest, TemplateInstancesTakeTheTemplatesAttributes) {
    TMXTiledMap* map = load("objects.tmx");
    ASSERT_NE(map, nullptr);
    const ValueVector& objects = map->getObjectGroup("templated")->getObjects();
    ASSERT_EQ(objects.size(), 2u);
    const ValueMap& crate = objects[0].asValueMap();
    EXPECT_EQ(valueAt(crate, "name").asString(), "crate");
    EXPECT_EQ(valueAt(crate, "type").asString(), "box");
    EXPECT_FLOAT_EQ(valueAt(crate, "mass").asFloat(), 1.5f);
    // The template counts gids in its own tileset (first gid 1); the map has it at 9.
    EXPECT_EQ(valueAt(crate, "gid").asInt(), 10);
    EXPECT_FLOAT_EQ(valueAt(crate, "width").asFloat(), 8);
    EXPECT_FLOAT_EQ(valueAt(crate, "y").asFloat(), 48 - 40);
    // What an instance states itself wins over the template.
    EXPECT_EQ(valueAt(objects[1].asValueMap(), "name").asString(), "renamed");
    EXPECT_FLOAT_EQ(valueAt(objects[1].asValueMap(), "x").asFloat(), 16);
}

TEST_F(TMXTest, ClassAttributeIsTheType) {
    // Tiled 1.9 and later write "class" where older versions wrote "type".
    const std::string xml =
        R"(<map orientation="orthogonal" width="2" height="2" tilewidth="8" tileheight="8">
        <objectgroup name="g"><object id="1" name="a" class="door" x="0" y="0" width="1" height="1"/>
        <object id="2" name="b" x="0" y="0"><properties><property name="type" value="fromProperty"/></properties></object>
        <object id="3" x="0" y="0"><properties><property name="name" type="int" value="7"/></properties></object>
        </objectgroup></map>)";
    TMXTiledMap* map = TMXTiledMap::createWithXML(xml, "");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(valueAt(map->getObjectGroup("g")->getObject("a"), "type").asString(), "door");
    // Object b has no class, so a property named type fills the gap.
    EXPECT_EQ(valueAt(map->getObjectGroup("g")->getObject("b"), "type").asString(), "fromProperty");
    // The property is an integer, yet the object is found by the text 7, because a name is turned
    // into a string whatever the property's type.
    const ValueMap numbered = map->getObjectGroup("g")->getObject("7");
    EXPECT_EQ(valueAt(numbered, "name").getType(), Value::Type::STRING);  // a name is text
    // The type is present as a string even where the object gives none.
    EXPECT_EQ(valueAt(numbered, "type").getType(), Value::Type::STRING);
    EXPECT_TRUE(map->getLayers().empty());
}

// ---- tilesets ----

TEST_F(TMXTest, MissingTilesetPictureCostsOnlyItsTiles) {
    TMXTiledMap* map = load("missing_image.tmx");
    ASSERT_NE(map, nullptr);
    TMXLayer* ground = map->getLayer("ground");
    ASSERT_NE(ground, nullptr);
    // The gid stays readable although its picture is lost, so code that asks only for gids is not
    // affected.
    EXPECT_EQ(ground->getTileGIDAt({0, 0}), 1u);
    EXPECT_EQ(ground->getTileAt({0, 0}), nullptr);
    EXPECT_EQ(ground->getTileAt({0, 2}), nullptr);
    // Tiled saved the lost tileset with no tiles and moved the next one down to gid 6.
    Sprite* big = ground->getTileAt({2, 2});
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->getContentSize(), Size(16, 16));
    EXPECT_EQ(map->getProperty("title").asString(), "Dark");
    EXPECT_FLOAT_EQ(valueAt(map->getObjectGroup("spawns")->getObject("start"), "y").asFloat(), 24 - 4 - 8);
    // At least one, not exactly one: the cache is shared by the whole process, so other tests may
    // have added to the count.
    EXPECT_GE(TextureCache::getInstance().getMissingCount(), 1u);  // counted for the run's outcome
    Renderer renderer;
    map->visit(renderer, Transform::identity(), 0);  // draws what it has
    renderer.render(nullptr);
}

TEST_F(TMXTest, ExternalTilesetsAreFoundBesideTheMapOrByName) {
    log::Capture capture;
    TMXTiledMap* map = load("external.tmx");
    ASSERT_NE(map, nullptr);
    const auto& tilesets = map->getTilesets();
    ASSERT_EQ(tilesets.size(), 5u);
    EXPECT_EQ(tilesets[0]->name, "ext");
    EXPECT_TRUE(tilesets[0]->loaded);
    EXPECT_EQ(tilesets[0]->columns, 2);
    EXPECT_EQ(tilesets[1]->name, "bare");  // lost/bare.tsx is not there; bare.tsx is on the search path
    EXPECT_EQ(tilesets[2]->spacing, 1);
    EXPECT_EQ(tilesets[2]->margin, 1);
    EXPECT_FALSE(tilesets[3]->loaded);  // broken.tsx is cut short
    EXPECT_FALSE(tilesets[4]->loaded);  // missing.tsx does not exist

    TMXLayer* ground = map->getLayer("ground");
    struct Tile {
        Vec2 cell;
        const char* picture;  // file the texture came from; null: no sprite
        Rect rect;
    } tiles[] = {
        {{0, 0}, "tilesets/ext.png", {0, 0, 8, 8}},
        {{1, 0}, "tilesets/ext.png", {8, 8, 8, 8}},
        {{2, 0}, "searchpath/bare.png", {0, 0, 8, 8}},
        {{3, 0}, "searchpath/bare.png", {8, 8, 8, 8}},
        {{0, 1}, nullptr, {}},  // ../../nowhere/tiles.png leaves the map's folder: refused
        {{1, 1}, nullptr, {}},
        {{2, 1}, nullptr, {}},
        {{3, 1}, "tilesets/ext.png", {8, 0, 8, 8}},
    };
    for (const Tile& t : tiles) {
        SCOPED_TRACE(std::to_string(t.cell.x) + "," + std::to_string(t.cell.y));
        Sprite* sprite = ground->getTileAt(t.cell);
        ASSERT_EQ(sprite != nullptr, t.picture != nullptr);
        if (!sprite) continue;
        EXPECT_EQ(fs::path(sprite->getTexture()->getPath()).lexically_normal(),
                  fs::path(kMaps + t.picture).lexically_normal());
        EXPECT_EQ(sprite->getTextureRect(), t.rect);
    }
    EXPECT_EQ(ground->getTileGIDAt({1, 1}), 17u);
    EXPECT_TRUE(capture.has({"farimage.tsx:", "path \"../../nowhere/tiles.png\" leaves the data folder"}))
        << capture.text();
    EXPECT_FALSE(capture.has({"bare.tsx"})) << capture.text();  // found by its bare name: no fault
    EXPECT_TRUE(capture.has({"external.tmx:7: tileset \"tilesets/missing.tsx\" not found"}))
        << capture.text();
    EXPECT_TRUE(capture.has({"broken.tsx:", "its tiles are lost"})) << capture.text();
}

TEST_F(TMXTest, ABrokenTsxFromMemoryLosesOnlyItsTiles) {
    TMXMapInfo info;
    info.setFileReader([](const std::string& path, std::string& contents) {
        if (path.find("bad.tsx") == std::string::npos) return false;
        contents = R"(<tileset name="bad" tilewidth="eight" tileheight="8"/>)";
        return true;
    });
    ASSERT_TRUE(
        info.initWithXML(R"(<map orientation="orthogonal" width="1" height="1" tilewidth="8" tileheight="8">
        <tileset firstgid="1" source="bad.tsx"/><layer name="l"><data encoding="csv">1</data></layer>
        <objectgroup name="g"><object id="1" name="o" x="1" y="2"/></objectgroup></map>)",
                         "/nowhere"));
    ASSERT_EQ(info.getTilesets().size(), 1u);
    EXPECT_FALSE(info.getTilesets()[0].loaded);
    EXPECT_EQ(info.getLayers()[0].tiles, std::vector<uint32_t>{1});
    EXPECT_EQ(info.getObjectGroups().size(), 1u);
}

// Here a gid leads to an id and each id has its own picture: with first gid 1, gid 4 is id 3 and
// gid 2 is id 1, which does not exist. Two tiles with a highest id of 3 show that tilecount cannot
// serve as the upper bound for ids.
TEST_F(TMXTest, ImageCollectionTilesetsHaveAPicturePerTile) {
    // Tile ids may have gaps (deleted tiles); a tile object without a size takes its picture's.
    const std::string xml =
        R"(<map orientation="orthogonal" width="3" height="1" tilewidth="8" tileheight="8">
        <tileset firstgid="1" name="pictures" tilewidth="37" tileheight="19" tilecount="2" columns="0">
         <tile id="0"><image source="big.png" width="16" height="16"/></tile>
         <tile id="3"><image source="tiles.png" width="37" height="19"/></tile>
        </tileset>
        <layer name="l"><data encoding="csv">1,4,2</data></layer>
        <objectgroup name="g"><object id="1" name="o" gid="4" x="0" y="20"/></objectgroup></map>)";
    TMXTiledMap* map = TMXTiledMap::createWithXML(xml, kMaps);
    ASSERT_NE(map, nullptr);
    TMXLayer* layer = map->getLayer("l");
    ASSERT_NE(layer->getTileAt({0, 0}), nullptr);
    EXPECT_EQ(layer->getTileAt({0, 0})->getTextureRect(), Rect(0, 0, 16, 16));
    ASSERT_NE(layer->getTileAt({1, 0}), nullptr);
    EXPECT_EQ(layer->getTileAt({1, 0})->getTextureRect(), Rect(0, 0, 37, 19));
    EXPECT_EQ(layer->getTileAt({2, 0}), nullptr);
    const ValueMap object = map->getObjectGroup("g")->getObject("o");
    EXPECT_FLOAT_EQ(valueAt(object, "width").asFloat(), 37);
    EXPECT_FLOAT_EQ(valueAt(object, "height").asFloat(), 19);
    // The result is -12: an object may lie below the map and is not moved inside.
    EXPECT_FLOAT_EQ(valueAt(object, "y").asFloat(), 8 - 20);
}

// ---- bad input ----

std::vector<uint8_t> gidBytes(size_t count) {
    // Tile data is four bytes a cell, lowest byte first, so each group here is gid 1.
    std::vector<uint8_t> out;
    for (size_t i = 0; i < count; ++i)
        out.insert(out.end(), {1, 0, 0, 0});
    return out;
}

// compress reads size as the room available and overwrites it with the length used, so the buffer
// has to be shrunk before it is encoded, or stray zeros would follow the stream.
std::string zlibText(const std::vector<uint8_t>& data) {
    uLongf size = compressBound(data.size());
    std::vector<uint8_t> out(size);
    compress(out.data(), &size, data.data(), data.size());
    out.resize(size);
    return base64Encode(out);
}

std::string zstdText(const std::vector<uint8_t>& data) {
    std::vector<uint8_t> out(ZSTD_compressBound(data.size()));
    out.resize(ZSTD_compress(out.data(), out.size(), data.data(), data.size(), 1));
    return base64Encode(out);
}

// A 2 x 2 map around one layer's <data> element.
std::string withData(const std::string& data, const std::string& mapAttributes = "") {
    // The attributes are added inside the map's opening tag. The layer is 2 x 2, so good data
    // holds exactly four gids, or 16 bytes once unpacked.
    return R"(<?xml version="1.0"?><map version="1.8" orientation="orthogonal" width="2" height="2" )"
           R"(tilewidth="8" tileheight="8" )" +
           mapAttributes +
           R"(><tileset firstgid="1" name="t" tilewidth="8" tileheight="8" columns="4">)"
           R"(<image source="tiles.png" width="37" height="19"/></tileset><layer name="l" width="2" height="2">)" +
           data + "</layer></map>";
}

TEST_F(TMXTest, MalformedMapsDoNotLoad) {
    struct Case {
        const char* why;
        std::string xml;
    };
    // The controls come first: if withData or zlibText built a broken map, the refusals below
    // would pass for the wrong reason.
    const std::string good = withData(R"(<data encoding="csv">1,2,3,4</data>)");
    ASSERT_NE(TMXTiledMap::createWithXML(good, kMaps), nullptr);
    ASSERT_NE(TMXTiledMap::createWithXML(withData("<data encoding=\"base64\" compression=\"zlib\">" +
                                                  zlibText(gidBytes(4)) + "</data>"),
                                         kMaps),
              nullptr);

    // The size cases sit close to the four gids wanted: three give 12 bytes, five give 20, and 15
    // bytes are not whole gids. 4294967296 is 2 to the power 32, the first number a 32-bit cell
    // cannot hold, and 5000 x 5000 asks for 25 million tiles.
    const Case cases[] = {
        {"empty", ""},
        {"not xml", "this is not a map"},
        {"another root", "<tileset name=\"x\" tilewidth=\"8\" tileheight=\"8\"/>"},
        {"isometric", withData(R"(<data encoding="csv">1,2,3,4</data>)", R"(orientation="isometric")")},
        {"infinite", withData(R"(<data encoding="csv">1,2,3,4</data>)", R"(infinite="1")")},
        {"chunks",
         withData(R"(<data encoding="csv"><chunk x="0" y="0" width="2" height="2">1,2,3,4</chunk></data>)")},
        {"no size", R"(<map orientation="orthogonal" tilewidth="8" tileheight="8"/>)"},
        {"zero width",
         R"(<map orientation="orthogonal" width="0" height="2" tilewidth="8" tileheight="8"/>)"},
        {"zero tile size",
         R"(<map orientation="orthogonal" width="2" height="2" tilewidth="0" tileheight="8"/>)"},
        {"word for a number",
         R"(<map orientation="orthogonal" width="two" height="2" tilewidth="8" tileheight="8"/>)"},
        {"number and junk",
         R"(<map orientation="orthogonal" width="2x" height="2" tilewidth="8" tileheight="8"/>)"},
        {"too many tiles",
         R"(<map orientation="orthogonal" width="5000" height="5000" tilewidth="8" tileheight="8"/>)"},
        {"width overflows",
         R"(<map orientation="orthogonal" width="99999999999" height="1" tilewidth="8" tileheight="8"/>)"},
        {"no data", withData("")},
        {"unknown encoding", withData(R"(<data encoding="base32">AAAA</data>)")},
        {"unknown compression", withData(R"(<data encoding="base64" compression="lzma">AAAA</data>)")},
        {"compressed csv", withData(R"(<data encoding="csv" compression="zlib">1,2,3,4</data>)")},
        {"csv one short", withData(R"(<data encoding="csv">1,2,3</data>)")},
        {"csv one more", withData(R"(<data encoding="csv">1,2,3,4,5</data>)")},
        {"csv junk", withData(R"(<data encoding="csv">1,2,x,4</data>)")},
        {"csv negative", withData(R"(<data encoding="csv">1,2,-3,4</data>)")},
        {"gid beyond 32 bits", withData(R"(<data encoding="csv">1,2,4294967296,4</data>)")},
        {"xml tiles short", withData(R"(<data><tile gid="1"/><tile/><tile/></data>)")},
        {"xml tiles long", withData(R"(<data><tile/><tile/><tile/><tile/><tile/></data>)")},
        {"xml gid junk", withData(R"(<data><tile gid="one"/><tile/><tile/><tile/></data>)")},
        {"base64 junk", withData(R"(<data encoding="base64">AQAA*AAAAAAAAAAAAAAAAAA=</data>)")},
        {"base64 short", withData("<data encoding=\"base64\">" + base64Encode(gidBytes(3)) + "</data>")},
        {"base64 long", withData("<data encoding=\"base64\">" + base64Encode(gidBytes(5)) + "</data>")},
        {"base64 odd bytes",
         withData("<data encoding=\"base64\">" + base64Encode(std::vector<uint8_t>(15, 0)) + "</data>")},
        {"not zlib",
         withData("<data encoding=\"base64\" compression=\"zlib\">" + base64Encode(gidBytes(4)) + "</data>")},
        {"zlib long",
         withData("<data encoding=\"base64\" compression=\"zlib\">" + zlibText(gidBytes(5)) + "</data>")},
        {"zlib bomb", withData("<data encoding=\"base64\" compression=\"gzip\">" +
                               zlibText(gidBytes(1 << 20)) + "</data>")},
        {"zstd short",
         withData("<data encoding=\"base64\" compression=\"zstd\">" + zstdText(gidBytes(3)) + "</data>")},
        {"empty zlib", withData(R"(<data encoding="base64" compression="zlib"></data>)")},
        {"tileset without firstgid",
         R"(<map orientation="orthogonal" width="1" height="1" tilewidth="8" tileheight="8">
            <tileset name="t" tilewidth="8" tileheight="8"/></map>)"},
        {"tileset firstgid 0",
         R"(<map orientation="orthogonal" width="1" height="1" tilewidth="8" tileheight="8">
            <tileset firstgid="0" name="t" tilewidth="8" tileheight="8"/></map>)"},
        {"embedded tileset junk",
         R"(<map orientation="orthogonal" width="1" height="1" tilewidth="8" tileheight="8">
            <tileset firstgid="1" name="t" tilewidth="8" tileheight="8" spacing="-1"/></map>)"},
        {"int property junk",
         R"(<map orientation="orthogonal" width="1" height="1" tilewidth="8" tileheight="8">
            <properties><property name="n" type="int" value="three"/></properties></map>)"},
        {"bool property junk",
         R"(<map orientation="orthogonal" width="1" height="1" tilewidth="8" tileheight="8">
            <properties><property name="n" type="bool" value="yes"/></properties></map>)"},
        {"nameless property",
         R"(<map orientation="orthogonal" width="1" height="1" tilewidth="8" tileheight="8">
            <properties><property value="x"/></properties></map>)"},
        {"polygon junk", R"(<map orientation="orthogonal" width="1" height="1" tilewidth="8" tileheight="8">
            <objectgroup><object id="1" x="0" y="0"><polygon points="0,0 1,x"/></object></objectgroup></map>)"},
        {"object x not finite",
         R"(<map orientation="orthogonal" width="1" height="1" tilewidth="8" tileheight="8">
            <objectgroup><object id="1" x="nan" y="0"/></objectgroup></map>)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TMXTiledMap::createWithXML(c.xml, kMaps), nullptr) << c.why;
        // The factory only shows null, so the same text also goes through a map object, which must
        // hold no layers or groups after the failure.
        TMXTiledMap map;
        EXPECT_FALSE(map.initWithXML(c.xml, kMaps)) << c.why;
        EXPECT_TRUE(map.getLayers().empty() && map.getObjectGroups().empty()) << c.why;
    }
    EXPECT_EQ(TMXTiledMap::create("no_such_map.tmx"), nullptr);
}

TEST_F(TMXTest, EveryTruncationOfAMapFails) {
    for (const char* name : {"enc_zlib.tmx", "objects.tmx", "enc_xml.tmx"}) {
        const std::string xml = FileUtils::getInstance().getStringFromFile(kMaps + name);
        const size_t end = xml.rfind("</map>");
        ASSERT_NE(end, std::string::npos);
        // The closing tag is six characters, so the longest cut stops just before its last one.
        // Text after the tag does not count, since a map cut there is still complete.
        for (size_t length = 0; length < end + 6; ++length) {
            TMXMapInfo info;
            // A fatal assertion stops at the first cut that loads, and the fresh info for each
            // length keeps one attempt from affecting the next.
            ASSERT_FALSE(info.initWithXML(xml.substr(0, length), kMaps)) << name << " cut at " << length;
        }
    }
}

TEST_F(TMXTest, GidsWithoutATileLoadButDrawNothing) {
    // The largest id, one past the tileset's tiles, and one before the first tileset.
    const std::string xml =
        R"(<map orientation="orthogonal" width="3" height="1" tilewidth="8" tileheight="8">
        <tileset firstgid="5" name="t" tilewidth="8" tileheight="8" spacing="1" margin="1" tilecount="8" columns="4">
        <image source="tiles.png" width="37" height="19"/></tileset>
        <layer name="l"><data encoding="csv">268435455,13,4</data></layer></map>)";
    TMXTiledMap* map = TMXTiledMap::createWithXML(xml, kMaps);
    // The tileset covers gids 5 to 12, so 13 and 4 fall just outside it, and 268435455 is 2 to the
    // power 28, less 1. Such cells are kept, not refused.
    ASSERT_NE(map, nullptr);
    TMXLayer* layer = map->getLayer("l");
    EXPECT_EQ(layer->getTileGIDAt({0, 0}), 268435455u);
    for (float column : {0.f, 1.f, 2.f})
        EXPECT_EQ(layer->getTileAt({column, 0}), nullptr) << column;
    // NaN compares false with everything, so a test of the form x < 0 lets it through, and turning
    // it into an int is undefined. The lookup has to refuse it before that.
    EXPECT_EQ(layer->getTileAt({NAN, 0}), nullptr);
    Renderer renderer;
    map->visit(renderer, Transform::identity(), 0);
    SoftwareRasterizer device(24, 8);
    renderer.render(&device, {0, 0, 0, 0});
    for (int x = 0; x < 24; ++x)
        EXPECT_EQ(device.pixelAt(x, 4).a, 0) << x;
}

TEST_F(TMXTest, ReloadingReplacesTheMap) {
    TMXTiledMap* map = load("objects.tmx");
    ASSERT_NE(map, nullptr);
    // Runs on a map that already holds objects.tmx: its layers and groups must go, leaving only
    // the two layers of the new file.
    ASSERT_TRUE(map->initMap("enc_csv.tmx"));
    EXPECT_EQ(map->getChildrenCount(), 2u);
    EXPECT_EQ(map->getObjectGroup("things"), nullptr);
    // A failed load leaves the map empty rather than with the old contents, so callers cannot fall
    // back on what was there.
    EXPECT_FALSE(map->initMap("no_such_map.tmx"));
    EXPECT_EQ(map->getChildrenCount(), 0u);
    EXPECT_EQ(map->getLayer("ground"), nullptr);
}

// ---- the editor's own example maps, where the package installed them ----

TEST_F(TMXTest, TiledExampleMapsLoadWhenOrthogonal) {
    const std::string examples = "/usr/share/doc/tiled/examples/";
    if (!fs::is_directory(examples)) GTEST_SKIP() << "Tiled's examples are not installed";
    struct Example {
        const char* file;
        bool orthogonal;
    } cases[] = {
        {"desert.tmx", true},
        {"sewers.tmx", true},
        {"perspective_walls.tmx", true},
        {"rpg/island.tmx", true},
        {"orthogonal-outside.tmx.gz", true},
        {"sewer_automap/sewers.tmx", true},
        {"isometric_grass_and_water.tmx", false},
        {"hexagonal-mini.tmx", false},
        {"test_hexagonal_tile_60x60x30.tmx", false},
        {"isometric_staggered_grass_and_water.tmx.gz", false},
    };
    for (const Example& e : cases) {
        SCOPED_TRACE(e.file);
        if (!fs::exists(examples + e.file)) continue;
        TMXTiledMap* map = TMXTiledMap::create(examples + e.file);
        ASSERT_EQ(map != nullptr, e.orthogonal);
        if (!map) continue;
        // Every tile has its picture, inside the tileset's picture.
        int tiles = 0, lost = 0;
        for (TMXLayer* layer : map->getLayers()) {
            const Size size = layer->getLayerSize();
            for (int row = 0; row < size.height; ++row) {
                for (int column = 0; column < size.width; ++column) {
                    if (layer->getTileGIDAt(Vec2(column, row)) == 0) continue;
                    ++tiles;
                    lost += layer->getTileAt(Vec2(column, row)) == nullptr;
                }
            }
        }
        // Without this a map read as all empty cells would count no losses and pass.
        EXPECT_GT(tiles, 0);
        EXPECT_EQ(lost, 0);
    }

    // sewers.tmx keys out magenta (trans="ff00ff").
    TMXTiledMap* sewers = TMXTiledMap::create(examples + "sewers.tmx");
    if (!sewers) return;
    const Texture2D* texture = sewers->getTilesets()[0]->texture.get();
    ASSERT_NE(texture, nullptr);
    int keyed = 0, opaqueMagenta = 0;
    for (int y = 0; y < texture->getPixelsHigh(); ++y) {
        for (int x = 0; x < texture->getPixelsWide(); ++x) {
            const Color4B c = texture->pixelAt(x, y);
            // A keyed pixel keeps its magenta and loses only its alpha, which is how the two
            // counters can tell it apart; clearing the colour too would leave keyed at 0.
            if (c.r == 255 && c.g == 0 && c.b == 255) (c.a == 0 ? keyed : opaqueMagenta)++;
        }
    }
    EXPECT_GT(keyed, 0);
    EXPECT_EQ(opaqueMagenta, 0);
}

}  // namespace

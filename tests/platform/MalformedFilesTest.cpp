// One small file per kind of fault in tests/data/malformed/{tmx,tsx,tx,fnt,plist,png,input}: each
// is loaded as the game would load it, and the line it logs must name the file (and the XML line
// where the reader knows it) and say what is wrong.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/base/FileUtils.h"
#include "platform/base/Log.h"
#include "platform/base/Ref.h"
#include "platform/formats/InputScript.h"
#include "platform/render/SpriteFrameCache.h"
#include "platform/render/TextureCache.h"
#include "platform/scene/BMFont.h"
#include "platform/scene/TMXTiledMap.h"

namespace {

using namespace platform;

const std::string kMalformed = std::string(ZV_TEST_DATA_DIR) + "/malformed/";

struct Case {
    const char* file;               // in the kind's folder
    bool loads;                     // the lenient result: the file still gives something
    std::vector<std::string> said;  // pieces of one logged line
};

// The kind's folder is the data root's only search path, so that ".." out of it is refused.
class MalformedFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedRoot = FileUtils::getInstance().getDataRoot();
        savedPaths = FileUtils::getInstance().getSearchPaths();
        FileUtils::getInstance().setDataRoot(kMalformed);
    }
    void TearDown() override {
        SpriteFrameCache::getInstance().removeSpriteFrames();
        BMFont::purgeCache();
        AutoreleasePool::getInstance().clear();
        TextureCache::getInstance().removeAllTextures();
        FileUtils::getInstance().setDataRoot(savedRoot);
        FileUtils::getInstance().setSearchPaths(savedPaths);
    }

    void check(const char* kind, const std::vector<Case>& cases,
               const std::function<bool(const std::string&)>& load) {
        FileUtils::getInstance().setSearchPaths({kind});
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(kind) + "/" + c.file);
            log::Capture capture;
            EXPECT_EQ(load(c.file), c.loads);
            std::vector<std::string_view> pieces(c.said.begin(), c.said.end());
            bool found = false;
            for (const log::Entry& entry : capture.entries()) {
                const std::string line = log::format(entry);
                bool all = true;
                for (std::string_view piece : pieces)
                    all = all && line.find(piece) != std::string::npos;
                found = found || all;
            }
            EXPECT_TRUE(found) << "said:\n" << capture.text();
            AutoreleasePool::getInstance().clear();
        }
    }

    static bool loadMap(const std::string& file) {
        TMXTiledMap* map = TMXTiledMap::create(file);
        return map != nullptr;
    }

    std::string savedRoot;
    std::vector<std::string> savedPaths;
};

TEST_F(MalformedFilesTest, Maps) {
    check(
        "tmx",
        {
            {"not_xml.tmx", false, {"warning: ", "tmx/not_xml.tmx:1: not well-formed XML"}},
            {"unclosed.tmx",
             false,
             {"tmx/unclosed.tmx:3: not well-formed XML (XML_ERROR_MISMATCHED_ELEMENT)"}},
            {"wrong_root.tmx", false, {"tmx/wrong_root.tmx:2: root element is <tileset>, not <map>"}},
            {"isometric.tmx",
             false,
             {"isometric.tmx:2: orientation \"isometric\" is not supported, only orthogonal"}},
            {"infinite.tmx",
             false,
             {"infinite.tmx:2: infinite maps are not supported: save it as a fixed-size map"}},
            {"word_for_width.tmx",
             false,
             {"word_for_width.tmx:2: <map> width=\"two\" is not a whole number from 1 to"}},
            {"unknown_encoding.tmx",
             false,
             {"unknown_encoding.tmx:4: layer \"ground\" (2 x 2): unknown encoding \"base32\" (csv, base64 or "
              "none)"}},
            {"unknown_compression.tmx",
             false,
             {"unknown_compression.tmx:4: layer \"ground\" (2 x 2): unknown compression \"lzma\""}},
            {"short_data.tmx",
             false,
             {"short_data.tmx:4: layer \"ground\" (2 x 2): tile data has 3 gids, the layer needs 4"}},
            {"long_base64.tmx",
             false,
             {"long_base64.tmx:4: ", "tile data has 20 bytes, the layer needs 16 (4 per gid)"}},
            {"bad_zlib.tmx", false, {"bad_zlib.tmx:4: ", "tile data does not decompress as zlib to 4 gids"}},
            {"no_data.tmx", false, {"no_data.tmx:3: layer \"ground\" has no <data>"}},
            {"bad_property.tmx",
             false,
             {"bad_property.tmx:4: property \"timeLimit\" of type int has value \"three\""}},
            {"bad_polygon.tmx",
             false,
             {"bad_polygon.tmx:8: <polygon> points \"0,0 8,x\" are not \"x,y x,y ...\""}},
            {"missing_tileset.tmx", true, {"missing_tileset.tmx:3: tileset \"nowhere.tsx\" not found"}},
            {"escaping_tileset.tmx",
             true,
             {"escaping_tileset.tmx:3: path \"../../../../../etc/some.tsx\" leaves the data folder: the "
              "tileset is not read"}},
            {"absolute_tileset.tmx",
             true,
             {"absolute_tileset.tmx:3: absolute path \"/etc/some.tsx\" leaves the data folder: the tileset "
              "is not read"}},
            {"missing_template.tmx", true, {"missing_template.tmx:7: template \"nowhere.tx\" not found"}},
            {"missing_image.tmx", true, {"missing_image.tmx:4: tileset image \"nothere.png\" not found"}},
            {"escaping_image.tmx",
             true,
             {"escaping_image.tmx:4: path \"../../../../../../usr/share/pixmaps/x.png\" leaves the data "
              "folder: the "
              "picture is not loaded"}},
            {"no_such_map.tmx", false, {"warning: no_such_map.tmx: map not found"}},
        },
        loadMap);
}

TEST_F(MalformedFilesTest, TilesetsCostOnlyTheirTiles) {
    check("tsx",
          {
              {"uses_broken.tmx", true, {"tsx/broken.tsx:3: not well-formed XML", ": its tiles are lost"}},
              {"uses_bad_tilewidth.tmx",
               true,
               {"tsx/bad_tilewidth.tsx:2: <tileset> tilewidth=\"eight\" is not a whole number from 1 to "
                "65536: its "
                "tiles are lost"}},
              {"uses_wrong_root.tmx",
               true,
               {"tsx/wrong_root.tsx:2: root element is <map>, not <tileset>: its tiles are lost"}},
              {"uses_missing_image.tmx",
               true,
               {"tsx/missing_image.tsx:3: tileset image \"nothere.png\" not found"}},
          },
          loadMap);
}

TEST_F(MalformedFilesTest, TemplatesCostOnlyWhatTheyWouldGive) {
    check("tx",
          {
              {"uses_broken.tmx",
               true,
               {"tx/broken.tx:", "not well-formed XML", ": objects made from it get nothing from it"}},
              {"uses_no_object.tmx",
               true,
               {"tx/no_object.tx:2: <template> has no <object>: objects made from it get nothing from it"}},
              {"uses_wrong_root.tmx", true, {"tx/wrong_root.tx:2: root element is <object>, not <template>"}},
          },
          loadMap);
}

TEST_F(MalformedFilesTest, Fonts) {
    check(
        "fnt",
        {
            {"no_common.fnt", false, {"fnt/no_common.fnt: no \"common\" line with a positive lineHeight"}},
            {"binary.fnt", false, {"fnt/binary.fnt: a binary BMFont file; only the text format is read"}},
            {"missing_page.fnt", false, {"fnt/missing_page.fnt: font page \"nowhere.png\" not found"}},
            {"escaping_page.fnt",
             false,
             {"fnt/escaping_page.fnt: path \"../../../../../../usr/share/pixmaps/x.png\" leaves the data "
              "folder: "
              "the font page is not loaded"}},
            {"page_not_picture.fnt",
             false,
             {"fnt/page_not_picture.fnt: font page \"README.md\" is not a picture: the font is not loaded"}},
            {"nowhere.fnt", false, {"warning: nowhere.fnt: font not found"}},
        },
        [](const std::string& file) { return BMFont::getOrLoad(file) != nullptr; });
}

TEST_F(MalformedFilesTest, SpriteSheets) {
    check("plist",
          {
              {"not_xml.plist",
               false,
               {"plist/not_xml.plist:", "not well-formed XML", ": the sheet adds no frames"}},
              {"bad_rect.plist",
               false,
               {"plist/bad_rect.plist:8: frame \"bad.png\" \"frame\" \"{{0,0},{2}}\" is not a rectangle "
                "{{x,y},{w,h}}: "
                "the sheet adds no frames"}},
              {"negative_size.plist",
               false,
               {"negative_size.plist:6: frame \"bad.png\" \"frame\" \"{{0,0},{-2,2}}\" has a negative size"}},
              {"unknown_format.plist",
               false,
               {"unknown_format.plist:3: frame list format 7 is not one we read (1, 2 or 3)"}},
              {"no_frames.plist", false, {"no_frames.plist:3: no \"frames\" dictionary"}},
              {"missing_picture.plist",
               false,
               {"missing_picture.plist: sheet picture \"absent.png\" not found: the sheet adds no frames"}},
              {"escaping_picture.plist",
               false,
               {"escaping_picture.plist: path \"../../../x.png\" leaves the data folder: the sheet adds no "
                "frames"}},
              {"nowhere.plist", false, {"warning: nowhere.plist: sprite sheet not found"}},
          },
          [](const std::string& file) {
              return SpriteFrameCache::getInstance().addSpriteFramesWithFile(file);
          });
}

// The header is read before the decoder runs: a picture that claims to be huge costs nothing.
TEST_F(MalformedFilesTest, Pictures) {
    check("png",
          {
              {"huge_header.png",
               false,
               {"png/huge_header.png: picture claims 30000 x 30000 pixels, more than 8192 x 8192: not "
                "decoded"}},
              {"truncated.png", false, {"png/truncated.png: cannot be decoded as a picture"}},
              {"not_a_picture.png", false, {"png/not_a_picture.png: cannot be decoded as a picture"}},
              {"empty.png", false, {"png/empty.png: empty file, not a picture"}},
              {"nowhere.png", false, {"warning: nowhere.png: picture not found"}},
          },
          [](const std::string& file) { return TextureCache::getInstance().addImage(file) != nullptr; });
}

// The same faults through the loader thread: said on the main thread, with the file.
TEST_F(MalformedFilesTest, PicturesLoadedAsynchronously) {
    check("png", {{"huge_header.png", false, {"png/huge_header.png: picture claims 30000 x 30000 pixels"}}},
          [](const std::string& file) {
              bool loaded = true;
              TextureCache::getInstance().addImageAsync(
                  file, [&](Texture2D* t, const std::string&) { loaded = t; });
              TextureCache::getInstance().processAsyncCompletions(true);
              return loaded;
          });
}

// Input files report to their caller, which prints the line and exits 1.
TEST_F(MalformedFilesTest, InputFiles) {
    const std::string folder = kMalformed + "input/";
    const Case cases[] = {
        {"frame_overflow.txt", false, {"frame_overflow.txt:2: frame 18446744073709551616 is out of range"}},
        {"seed_overflow.txt",
         false,
         {"seed_overflow.txt:1: seed 18446744073709551616 is out of range (0 to 4294967295)"}},
        {"huge_coordinate.txt", false, {"huge_coordinate.txt:1: coordinate 1e999 is out of range"}},
        {"backwards.txt", false, {"backwards.txt:2: frames must not go backwards"}},
        {"unknown_event.txt", false, {"unknown_event.txt:1: unknown event 'tap'"}},
        {"", false, {"input/: is a folder, not a file"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        InputScript script;
        std::string error;
        EXPECT_EQ(script.load(folder + c.file, error), c.loads);
        EXPECT_NE(error.find(c.said.front()), std::string::npos) << error;
        EXPECT_EQ(error.rfind(folder, 0), 0u) << error;  // the file as the user named it
    }
}

}  // namespace

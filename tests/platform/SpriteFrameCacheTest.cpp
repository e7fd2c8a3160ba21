/*
 * Loads sprite sheet lists into the process-wide frame cache and checks the frames, textures and
 * loaded marks that come out, for good, malformed and partly removed lists. A list is looked up by
 * bare name through the search paths, which the fixture points at a scratch directory and the test
 * data, and its frames are then fetched by name. The file lookup, frame cache and texture cache
 * are singletons, so the fixture empties both caches around a test and puts the lookup settings
 * back. The last test follows a rotated frame through sprite and renderer down to pixels.
 */
#include "platform/render/SpriteFrameCache.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/base/FileUtils.h"
#include "platform/base/Ref.h"
#include "platform/render/Renderer.h"
#include "platform/render/SoftwareRasterizer.h"
#include "platform/render/TextureCache.h"
#include "platform/scene/Sprite.h"

using namespace platform;

namespace {

const std::string kRenderData = std::string(ZV_TEST_DATA_DIR) + "/render";
const std::string kSheets = std::string(ZV_TEST_DATA_DIR) + "/sheets";

class SpriteFrameCacheTest : public ::testing::Test {
protected:
    // The old root and paths are read before they are replaced, since TearDown can restore only
    // what was saved here. The caches are emptied as well: a texture left by another test in the
    // same process would upset checks such as the one that "frames.png" was not loaded.
    void SetUp() override {
        savedRoot = files().getDataRoot();
        savedPaths = files().getSearchPaths();
        // The process id keeps test processes running at the same time from overwriting each
        // other's lists. The trailing slash matters, as file names are appended directly.
        scratch = std::string(ZV_BINARY_DIR) + "/test-output/frame-lists-" + std::to_string(getpid()) + "/";
        ASSERT_TRUE(FileUtils::createDirectories(scratch));
        files().setDataRoot(kRenderData);
        files().setSearchPaths({scratch, kRenderData, kSheets});
        frames().removeSpriteFrames();
        TextureCache::getInstance().removeAllTextures();
    }

    void TearDown() override {
        frames().removeSpriteFrames();
        TextureCache::getInstance().removeAllTextures();
        // This fixture runs no frames, so the pool is drained by hand to release what the test
        // created before the next one starts.
        AutoreleasePool::getInstance().clear();
        files().setDataRoot(savedRoot);
        files().setSearchPaths(savedPaths);
    }

    static FileUtils& files() { return FileUtils::getInstance(); }
    static SpriteFrameCache& frames() { return SpriteFrameCache::getInstance(); }

    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // caller loads it. The bare name is returned because the scratch directory is a search path;
    // writing the same name again replaces the old text.
    std::string write(const std::string& name, const std::string& text) {
        std::ofstream(scratch + name) << text;
        return name;
    }

    std::string scratch, savedRoot;
    std::vector<std::string> savedPaths;
};

// A failed ASSERT leaves only this helper and the calling test goes on, so the trace is what tells
// which frame was wrong.
void expectFrame(const char* name, Rect rect, bool rotated, Vec2 offset, Size original) {
    SCOPED_TRACE(name);
    SpriteFrame* f = SpriteFrameCache::getInstance().getSpriteFrameByName(name);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->getRect(), rect);
    EXPECT_EQ(f->isRotated(), rotated);
    EXPECT_EQ(f->getOffset(), offset);
    EXPECT_EQ(f->getOriginalSize(), original);
    ASSERT_NE(f->getTexture(), nullptr);
    // The shared test picture is 16 pixels wide, so this tells a really decoded texture from an
    // empty one.
    EXPECT_EQ(f->getTexture()->getPixelsWide(), 16);
}

TEST_F(SpriteFrameCacheTest, ReadsFormatTwo) {
    ASSERT_TRUE(frames().addSpriteFramesWithFile("frames_format2.plist"));
    EXPECT_TRUE(frames().isSpriteFramesWithFileLoaded("frames_format2.plist"));
    expectFrame("plain.png", {0, 0, 4, 4}, false, {0, 0}, {4, 4});
    // A rotated frame's size is given as it looks upright. In the sheet this 3 x 2 picture fills 2
    // columns and 3 rows, x 4 to 5 and y 0 to 2.
    expectFrame("turned.png", {4, 0, 3, 2}, true, {0, 0}, {3, 2});
    expectFrame("trimmed.png", {8, 0, 4, 2}, false, {1, -1}, {6, 4});
    // The texture named by the metadata, found through the search paths.
    EXPECT_EQ(frames().getSpriteFrameByName("plain.png")->getTexture(),
              TextureCache::getInstance().getTextureForKey("frames.png"));
    EXPECT_EQ(frames().getSpriteFrameByName("nothing.png"), nullptr);
}

TEST_F(SpriteFrameCacheTest, ReadsFormatThreeWithAliases) {
    ASSERT_TRUE(frames().addSpriteFramesWithFile("frames_format3.plist"));
    expectFrame("plain3.png", {0, 0, 4, 4}, false, {0, 0}, {4, 4});
    expectFrame("turned3.png", {4, 0, 3, 2}, true, {0, 0}, {3, 2});
    expectFrame("trimmed3.png", {8, 0, 4, 2}, false, {1, -1}, {6, 4});
    // Compares pointers: an alias is a second name for the same frame object, not an equal copy.
    // The removal test below relies on this.
    EXPECT_EQ(frames().getSpriteFrameByName("plain3_alias.png"), frames().getSpriteFrameByName("plain3.png"));
}

TEST_F(SpriteFrameCacheTest, ReadsTheSheetTheAssetPipelineMakes) {
    ASSERT_TRUE(frames().addSpriteFramesWithFile("test_sheet.plist"));
    struct Expected {
        const char* name;
        Rect rect;
        Color4B color;
    };
    // Neighbours lie 2 pixels apart: green ends at y 42 and blue starts at 44, red ends at x 34
    // and yellow starts at 36. The check just outside a rectangle therefore lands in a transparent
    // gap, not in the next picture.
    const Expected sheet[] = {
        {"test_blue.png", {2, 44, 48, 24}, {0, 0, 255, 255}},
        {"test_green.png", {2, 2, 20, 40}, {0, 255, 0, 255}},
        {"test_red.png", {2, 70, 32, 16}, {255, 0, 0, 255}},
        {"test_yellow.png", {36, 70, 12, 12}, {255, 255, 0, 255}},
    };
    for (const Expected& e : sheet) {
        SCOPED_TRACE(e.name);
        SpriteFrame* f = frames().getSpriteFrameByName(e.name);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->getRect(), e.rect);
        EXPECT_FALSE(f->isRotated());
        EXPECT_EQ(f->getOffset(), Vec2::ZERO);
        EXPECT_EQ(f->getOriginalSize(), e.rect.size);
        const Texture2D* t = f->getTexture();
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->getContentSize(), Size(52, 88));
        // Solid inside the rectangle, transparent just outside it.
        EXPECT_EQ(t->pixelAt(int(e.rect.getMinX()), int(e.rect.getMinY())), e.color);
        // The maximum edges are exclusive. Red covers x 2 to 33, so 33 is its last solid column
        // and 34 the first clear one.
        EXPECT_EQ(t->pixelAt(int(e.rect.getMaxX()) - 1, int(e.rect.getMaxY()) - 1), e.color);
        EXPECT_EQ(t->pixelAt(int(e.rect.getMaxX()), int(e.rect.getMidY())), Color4B(0, 0, 0, 0));
    }
}

TEST_F(SpriteFrameCacheTest, WithoutATextureNameTheListsOwnNameIsUsed) {
    ASSERT_TRUE(frames().addSpriteFramesWithFile("frames_noname.plist"));
    SpriteFrame* f = frames().getSpriteFrameByName("noname_plain.png");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->getTexture(), TextureCache::getInstance().getTextureForKey("frames_noname.png"));
}

TEST_F(SpriteFrameCacheTest, AGivenTextureIsUsedAsItIs) {
    Image image;
    image.width = image.height = 32;
    image.rgba.assign(32 * 32 * 4, 9);
    Texture2D* texture = Texture2D::createWithImage(image);
    // A null texture is refused rather than replaced by the one the list names. The same list
    // loads on the next line, so the refusal leaves nothing behind that blocks it.
    EXPECT_FALSE(frames().addSpriteFramesWithFile("frames_format2.plist", nullptr));
    ASSERT_TRUE(frames().addSpriteFramesWithFile("frames_format2.plist", texture));
    EXPECT_EQ(frames().getSpriteFrameByName("turned.png")->getTexture(), texture);
    EXPECT_EQ(TextureCache::getInstance().getTextureForKey("frames.png"), nullptr);
}

TEST_F(SpriteFrameCacheTest, MalformedListsAddNothing) {
    // The least a format 2 frame needs: no offset, rotation or original size. The well-formed load
    // at the end proves that this is enough.
    const std::string frame = "<key>ok.png</key><dict><key>frame</key><string>{{0,0},{2,2}}</string></dict>";
    // The pieces are pasted in unescaped, so a case can break the structure at any depth. Inside
    // the lambda, frames is the string parameter and hides the fixture's frames().
    auto list = [](const std::string& frames, const std::string& metadata) {
        return "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>frames</key><dict>" + frames +
               "</dict><key>metadata</key><dict>" + metadata + "</dict></dict></plist>";
    };
    const std::string meta =
        "<key>format</key><integer>2</integer><key>textureFileName</key><string>frames.png</string>";
    struct Case {
        const char* name;
        std::string text;
    };
    // Where the good frame comes before the bad entry, the case also shows that a list is taken
    // whole or not at all: a reader that added frames as it went would leave ok.png behind.
    const Case cases[] = {
        {"not xml", "<plist><dict><key>frames</key>"},
        {"empty file", ""},
        {"not a plist", "<html><body/></html>"},
        {"no frames", "<plist><dict><key>metadata</key><dict>" + meta + "</dict></dict></plist>"},
        {"no metadata", "<plist><dict><key>frames</key><dict>" + frame + "</dict></dict></plist>"},
        {"unknown format", list(frame, "<key>format</key><integer>7</integer>")},
        {"bad rectangle",
         list(frame + "<key>bad.png</key><dict><key>frame</key><string>{{0,0},{2}}</string></dict>", meta)},
        {"words for numbers",
         list(frame + "<key>bad.png</key><dict><key>frame</key><string>{{a,b},{c,d}}</string></dict>", meta)},
        {"negative size",
         list("<key>bad.png</key><dict><key>frame</key><string>{{0,0},{-2,2}}</string></dict>", meta)},
        {"frame without a rectangle",
         list(frame + "<key>bad.png</key><dict><key>offset</key><string>{0,0}</string></dict>", meta)},
        {"bad offset", list("<key>bad.png</key><dict><key>frame</key><string>{{0,0},{2,2}}</"
                            "string><key>offset</key><string>{x}</string></dict>",
                            meta)},
        {"key without value", list(frame + "<key>dangling.png</key>", meta)},
        {"frame not a dict", list(frame + "<key>str.png</key><string>hello</string>", meta)},
        {"unknown element", list(frame + "<key>d.png</key><date>2020</date>", meta)},
        {"format 3 without textureRect",
         list("<key>bad.png</key><dict><key>spriteSize</key><string>{2,2}</string></dict>",
              "<key>format</key><integer>3</integer><key>textureFileName</key><string>frames.png</string>")},
        {"missing texture",
         list(frame,
              "<key>format</key><integer>2</integer><key>textureFileName</key><string>absent.png</string>")},
        {"texture not a picture", list(frame,
                                       "<key>format</key><integer>2</integer><key>textureFileName</"
                                       "key><string>frames_format2.plist</string>")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case goes through the same file name, so a rejected list must not be remembered
        // under it.
        const std::string name = write("bad.plist", c.text);
        EXPECT_FALSE(frames().addSpriteFramesWithFile(name));
        EXPECT_FALSE(frames().isSpriteFramesWithFileLoaded(name));
        // Nothing at all, not even the good frame before the bad one.
        EXPECT_EQ(frames().getSpriteFrameByName("ok.png"), nullptr);
        EXPECT_EQ(frames().getSpriteFrameByName("bad.png"), nullptr);
    }
    // The same shape well formed loads, so the cases above fail for their fault alone.
    ASSERT_TRUE(frames().addSpriteFramesWithFile(write("good.plist", list(frame, meta))));
    EXPECT_NE(frames().getSpriteFrameByName("ok.png"), nullptr);
    EXPECT_FALSE(frames().addSpriteFramesWithFile("absent.plist"));
}

TEST_F(SpriteFrameCacheTest, RemovesUnusedFramesAndListsByFile) {
    ASSERT_TRUE(frames().addSpriteFramesWithFile("frames_format3.plist"));
    ASSERT_TRUE(frames().addSpriteFramesWithFile("frames_format2.plist"));
    // A reference from outside the cache is what makes a frame count as used. Holding plain3.png
    // keeps its alias too, as both names lead to one object.
    RefPtr<SpriteFrame> held = frames().getSpriteFrameByName("plain3.png");  // also under its alias
    RefPtr<SpriteFrame> held2 = frames().getSpriteFrameByName("plain.png");
    // Must come before the removal: references still waiting in the pool would make frames look
    // used.
    AutoreleasePool::getInstance().clear();
    frames().removeUnusedSpriteFrames();
    EXPECT_EQ(frames().getSpriteFrameByName("plain3.png"), held.get());
    EXPECT_EQ(frames().getSpriteFrameByName("plain3_alias.png"), held.get());
    EXPECT_EQ(frames().getSpriteFrameByName("plain.png"), held2.get());
    EXPECT_EQ(frames().getSpriteFrameByName("turned3.png"), nullptr);
    EXPECT_EQ(frames().getSpriteFrameByName("trimmed.png"), nullptr);
    // A list that lost frames can be loaded again; its frames come back.
    EXPECT_FALSE(frames().isSpriteFramesWithFileLoaded("frames_format3.plist"));
    ASSERT_TRUE(frames().addSpriteFramesWithFile("frames_format3.plist"));
    EXPECT_NE(frames().getSpriteFrameByName("turned3.png"), nullptr);

    // Only this list's frames go; a frame added later under one of its names stays.
    SpriteFrame* mine = SpriteFrame::createWithTexture(nullptr, {0, 0, 1, 1});
    // Takes over the name from the frame held2 still keeps alive. Removal by file must therefore
    // compare the frame itself, as the name alone would take this one along with the list.
    frames().addSpriteFrame(mine, "plain.png");
    frames().removeSpriteFramesFromFile("frames_format2.plist");
    EXPECT_FALSE(frames().isSpriteFramesWithFileLoaded("frames_format2.plist"));
    EXPECT_EQ(frames().getSpriteFrameByName("turned.png"), nullptr);
    EXPECT_EQ(frames().getSpriteFrameByName("plain.png"), mine);
    EXPECT_NE(frames().getSpriteFrameByName("turned3.png"), nullptr);

    // Clears the loaded marks along with the names, even though held still keeps its frame alive
    // outside the cache.
    frames().removeSpriteFrames();
    EXPECT_EQ(frames().getSpriteFrameByName("plain3.png"), nullptr);
    EXPECT_FALSE(frames().isSpriteFramesWithFileLoaded("frames_format3.plist"));
}

// A rotated frame is stored turned a quarter clockwise; drawn, it must stand upright again.
TEST_F(SpriteFrameCacheTest, ARotatedFrameDrawsUpright) {
    ASSERT_TRUE(frames().addSpriteFramesWithFile("frames_format2.plist"));
    Sprite* sprite = Sprite::createWithSpriteFrameName("turned.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(3, 2));
    // With its bottom left corner at the origin, the 3 x 2 sprite covers the 3 x 2 device exactly,
    // one picture pixel to each device pixel.
    sprite->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    sprite->setPosition({0, 0});
    Renderer renderer;
    SoftwareRasterizer device(3, 2);
    // The visit hands the sprite's drawing to the renderer; pixels reach the device only in the
    // render call after it.
    sprite->visit(renderer, Transform::identity(), 0);
    renderer.render(&device, {0, 0, 0, 0});
    // The picture: red, green, blue on top; white, black, yellow below.
    const Color4B expected[2][3] = {{{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}},
                                    {{255, 255, 255, 255}, {0, 0, 0, 255}, {255, 255, 0, 255}}};
    // Row 0 is the top. Upright (0, 0), red, is stored at the top right of the turned block, sheet
    // pixel (5, 0); upright (2, 1), yellow, is at its bottom left, (4, 2). Six different colours
    // make a wrong turn or a mirrored picture show up.
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(device.pixelAt(x, y), expected[y][x]) << x << "," << y;
    }
}

}  // namespace

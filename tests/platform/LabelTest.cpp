/*
 * Checks bitmap-font labels from layout to pixels. A table of short texts pins glyph rectangles,
 * size and line count, and later tests change a live label and compare again. Drawing is examined
 * at two depths: RecordingDevice captures the batches that a visit queues and the renderer hands
 * over, while SoftwareRasterizer turns them into pixels. The director, the font and texture caches
 * and the autorelease pool are shared state, so the fixture clears them between tests.
 */
#include "platform/scene/Label.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/base/FileUtils.h"
#include "platform/core/Director.h"
#include "platform/render/ImageCodec.h"
#include "platform/render/Renderer.h"
#include "platform/render/SoftwareRasterizer.h"
#include "platform/render/TextureCache.h"
#include "platform/scene/Layer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Sprite.h"

using namespace platform;

namespace {

const std::string kFonts = std::string(ZV_TEST_DATA_DIR) + "/fonts/";
const std::string kLayoutFont = kFonts + "layout.fnt";  // see tests/data/fonts/README.md
const std::string kTwoPageFont = kFonts + "twopage.fnt";
const std::string kBakedFont = std::string(ZV_GAME_DATA_DIR) + "/resources/fonts-hd/dejavu_sans_24.fnt";

// Keeps every batch the renderer hands over.
struct RecordingDevice : RenderDevice {
    struct Batch {
        const Texture2D* texture;
        std::vector<Vertex> vertices;
        size_t indexCount;
    };
    std::vector<Batch> batches;
    void beginFrame(Color4B) override {}
    void endFrame() override {}
    // Copies the vertices, because the array belongs to the caller and drawn() hands the batches
    // on after rendering has finished. The indices themselves are dropped and only their count is
    // kept.
    void drawTriangles(const Texture2D* texture, BlendFunc, const Vertex* vertices, size_t vertexCount,
                       const uint16_t*, size_t indexCount) override {
        batches.push_back({texture, std::vector<Vertex>(vertices, vertices + vertexCount), indexCount});
    }
    void beginStencil(float, bool) override {}
    void beginClippedContent() override {}
    void endClip() override {}
};

class LabelTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::reset();
        BMFont::purgeCache();
    }
    // The director goes first, as it may still hold a scene with labels in it. The font and
    // texture caches are emptied after that, and the pool last drops what the create functions
    // left in it.
    void TearDown() override {
        Director::reset();
        BMFont::purgeCache();
        TextureCache::getInstance().removeAllTextures();
        AutoreleasePool::getInstance().clear();
    }

    // What `root` draws, batch by batch.
    std::vector<RecordingDevice::Batch> drawn(Node* root) {
        Renderer& renderer = Director::getInstance()->getRenderer();
        root->visit(renderer, Transform::identity(), 0);
        RecordingDevice device;
        renderer.render(&device);
        return device.batches;
    }

    static std::vector<Rect> glyphRects(const Label& label) {
        std::vector<Rect> rects;
        for (size_t i = 0; i < label.getGlyphCount(); ++i)
            rects.push_back(label.getGlyphRect(i));
        return rects;
    }
};

// Turns rectangles into text so that a mismatch prints every glyph: 1, 4, 8, 10 becomes "(1,4
// 8x10) ". Coordinates are cut to whole numbers, so a glyph at 3.5 would read the same as one at
// 3.
std::string describe(const std::vector<Rect>& rects) {
    std::string s;
    for (const Rect& r : rects) {
        s += "(" + std::to_string(int(r.origin.x)) + "," + std::to_string(int(r.origin.y)) + " " +
             std::to_string(int(r.size.width)) + "x" + std::to_string(int(r.size.height)) + ") ";
    }
    return s;
}

struct LayoutCase {
    const char* name;
    std::string text;
    // Lines are shifted within the widest one. Right: "AB" is 18 wide and "A" 10, so the second
    // line starts at 8 and its glyph, with xoffset 1, at 9. Centred under the 17 wide "AV", half
    // of the spare 7 is 3.5, cut to 3, which puts the glyph at 4.
    TextHAlignment alignment;
    float maxLineWidth;
    // One entry per drawn glyph, so spaces, line breaks and characters the font lacks have none.
    // For "AV" the pen stands at 10 after A, kerning takes it to 8 and V's xoffset to 7.
    // Vertically, 16 - 2 - 10 puts the bottom of both at 4.
    std::vector<Rect> glyphs;  // in the label's space, y up
    // The width is the widest line's advances plus kerning, not the ink: "AV" gives 10 - 2 + 9 =
    // 17, although V's rectangle ends at 15. The height is 16 for each line, blank ones included.
    Size size;
    // An empty text has no lines at all, while a lone line break has two empty ones.
    int lines;
};

// A 8x10 (xoffset 1, yoffset 2, advance 10), B 6x12 (advance 8), V 8x10 (xoffset -1, advance 9),
// space advance 5, line height 16, kerning A-V -2 and €-A +3.
const LayoutCase kLayoutCases[] = {
    {"advance and offsets", "AB", TextHAlignment::LEFT, 0, {{1, 4, 8, 10}, {10, 4, 6, 12}}, {18, 16}, 1},
    {"kerning pulls V under A", "AV", TextHAlignment::LEFT, 0, {{1, 4, 8, 10}, {7, 4, 8, 10}}, {17, 16}, 1},
    {"kerning is ordered", "VA", TextHAlignment::LEFT, 0, {{-1, 4, 8, 10}, {10, 4, 8, 10}}, {19, 16}, 1},
    {"kerning past the direct table",
     "\xE2\x82\xAC"
     "A",
     TextHAlignment::LEFT,
     0,
     {{0, 8, 4, 4}, {10, 4, 8, 10}},
     {19, 16},
     1},
    {"space advances without a glyph",
     "A B",
     TextHAlignment::LEFT,
     0,
     {{1, 4, 8, 10}, {15, 4, 6, 12}},
     {23, 16},
     1},
    {"missing glyph takes no space",
     "AxB",
     TextHAlignment::LEFT,
     0,
     {{1, 4, 8, 10}, {10, 4, 6, 12}},
     {18, 16},
     1},
    {"broken UTF-8 is skipped",
     "A\xFF\xE2\x82"
     "B\xC3",
     TextHAlignment::LEFT,
     0,
     {{1, 4, 8, 10}, {10, 4, 6, 12}},
     {18, 16},
     1},
    {"kerning spans a missing glyph",
     "AxV",
     TextHAlignment::LEFT,
     0,
     {{1, 4, 8, 10}, {7, 4, 8, 10}},
     {17, 16},
     1},
    {"two-byte character", "\xC3\xA9", TextHAlignment::LEFT, 0, {{1, 4, 6, 12}}, {7, 16}, 1},
    {"line height", "A\nB", TextHAlignment::LEFT, 0, {{1, 20, 8, 10}, {0, 4, 6, 12}}, {10, 32}, 2},
    {"centred within the widest line",
     "AB\nA",
     TextHAlignment::CENTER,
     0,
     {{1, 20, 8, 10}, {10, 20, 6, 12}, {5, 4, 8, 10}},
     {18, 32},
     2},
    {"centring starts on a whole point",
     "AV\nA",
     TextHAlignment::CENTER,
     0,
     {{1, 20, 8, 10}, {7, 20, 8, 10}, {4, 4, 8, 10}},
     {17, 32},
     2},
    {"right aligned",
     "AB\nA",
     TextHAlignment::RIGHT,
     0,
     {{1, 20, 8, 10}, {10, 20, 6, 12}, {9, 4, 8, 10}},
     {18, 32},
     2},
    {"a trailing line break adds a line", "A\n", TextHAlignment::LEFT, 0, {{1, 20, 8, 10}}, {10, 32}, 2},
    {"only a line break", "\n", TextHAlignment::LEFT, 0, {}, {0, 32}, 2},
    {"empty", "", TextHAlignment::LEFT, 0, {}, {0, 0}, 0},
    {"wraps at the last space that fits",
     "A A A",
     TextHAlignment::LEFT,
     30,
     {{1, 20, 8, 10}, {16, 20, 8, 10}, {1, 4, 8, 10}},
     {25, 32},
     2},
    {"a word wider than the line breaks between letters",
     "AAAA",
     TextHAlignment::LEFT,
     25,
     {{1, 20, 8, 10}, {11, 20, 8, 10}, {1, 4, 8, 10}, {11, 4, 8, 10}},
     {20, 32},
     2},
    {"spaces at a wrap belong to neither line",
     "A  A",
     TextHAlignment::RIGHT,
     12,
     {{1, 20, 8, 10}, {1, 4, 8, 10}},
     {10, 32},
     2},
    {"wrapping and line breaks",
     "A A\nA",
     TextHAlignment::LEFT,
     12,
     {{1, 36, 8, 10}, {1, 20, 8, 10}, {1, 4, 8, 10}},
     {10, 48},
     3},
};

TEST_F(LabelTest, LaysOutGlyphs) {
    for (const LayoutCase& c : kLayoutCases) {
        SCOPED_TRACE(c.name);
        Label* label = Label::createWithBMFont(kLayoutFont, c.text, c.alignment, c.maxLineWidth);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(describe(glyphRects(*label)), describe(c.glyphs));
        EXPECT_EQ(label->getContentSize(), c.size)
            << label->getContentSize().width << "x" << label->getContentSize().height;
        EXPECT_EQ(label->getLineCount(), c.lines);
    }
}

TEST_F(LabelTest, LayoutFollowsTextAlignmentAndWidthChanges) {
    Label* label = Label::createWithBMFont(kLayoutFont, "AB");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getAnchorPoint(), Vec2::ANCHOR_MIDDLE);
    EXPECT_TRUE(label->isCascadeOpacityEnabled());
    EXPECT_TRUE(label->isCascadeColorEnabled());
    label->setPosition(100, 50);
    const Rect box = label->getBoundingBox();
    // The middle anchor puts the 18 x 16 label half its size to the left and below: 100 - 9 = 91
    // and 50 - 8 = 42.
    EXPECT_EQ(box, Rect(91, 42, 18, 16));

    label->setString("AB\nA");
    EXPECT_EQ(label->getString(), "AB\nA");
    EXPECT_EQ(label->getContentSize(), Size(18, 32));
    EXPECT_EQ(label->getAnchorPointInPoints(), Vec2(9, 16));
    // Index 2 is the A of the second line, because the line break takes no index.
    EXPECT_EQ(label->getGlyphRect(2), Rect(1, 4, 8, 10));
    label->setAlignment(TextHAlignment::RIGHT);
    EXPECT_EQ(label->getGlyphRect(2), Rect(9, 4, 8, 10));

    // Fewer glyphs, then more again: nothing stale is left over.
    label->setString("B");
    EXPECT_EQ(label->getGlyphCount(), 1u);
    EXPECT_EQ(label->getGlyphCodepoint(0), uint32_t('B'));
    EXPECT_EQ(label->getGlyphRect(0), Rect(0, 4, 6, 12));
    label->setString("");
    EXPECT_EQ(label->getGlyphCount(), 0u);
    EXPECT_EQ(label->getContentSize(), Size(0, 0));
    EXPECT_TRUE(drawn(label).empty());
    label->setString("A A A");
    EXPECT_EQ(label->getGlyphCount(), 3u);
    label->setMaxLineWidth(30);
    EXPECT_EQ(label->getLineCount(), 2);
    label->setMaxLineWidth(0);
    EXPECT_EQ(label->getLineCount(), 1);
    EXPECT_EQ(label->getContentSize(), Size(40, 16));
    EXPECT_EQ(label->getGlyphRect(3), Rect());  // past the end
    EXPECT_EQ(label->getGlyphPage(3), -1);
}

TEST_F(LabelTest, MissingOrBrokenFontsGiveNoLabel) {
    EXPECT_EQ(Label::createWithBMFont(kFonts + "nothing_here.fnt", "AB"), nullptr);
    EXPECT_EQ(Label::createWithBMFont(kFonts + "missing_page.fnt", "AB"), nullptr);
    EXPECT_EQ(Label::createWithBMFont(kFonts + "README.md", "AB"), nullptr);

    Label* label = Label::createWithBMFont(kLayoutFont, "ab");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getGlyphCount(), 0u);  // the layout font has capitals only
    // A failed switch leaves the current font in place. A successful one lays out the stored text
    // again, which is why "ab" goes from no glyphs to two without a new setString().
    EXPECT_FALSE(label->setBMFontFilePath(kFonts + "missing_page.fnt"));
    EXPECT_EQ(label->getBMFontFilePath(), kLayoutFont);
    EXPECT_TRUE(label->setBMFontFilePath(kTwoPageFont));
    EXPECT_EQ(label->getGlyphCount(), 2u);
    EXPECT_EQ(label->getContentSize(), Size(12, 10));
}

TEST_F(LabelTest, ColourAndOpacityCascadeToTheGlyphsAndChildren) {
    Node* parent = Node::create();
    parent->setCascadeOpacityEnabled(true);
    parent->setCascadeColorEnabled(true);
    Label* label = Label::createWithBMFont(kLayoutFont, "AB");
    ASSERT_NE(label, nullptr);
    parent->addChild(label);
    Sprite* child = Sprite::createWithTexture(label->getFont()->getPageTexture(0), Rect(0, 0, 2, 2));
    label->addChild(child);

    parent->setOpacity(128);
    parent->setColor({255, 128, 0});
    label->setColor({128, 255, 255});
    label->setOpacity(128);
    // Opacities multiply down the tree: 128 * 128 / 255 is about 64.25, stored as 64. The child
    // sets no opacity of its own and takes its parent's result.
    EXPECT_EQ(label->getDisplayedOpacity(), 64);
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    // Channel by channel: 255 * 128 / 255 = 128 for red, 128 * 255 / 255 = 128 for green, and 0
    // for blue.
    EXPECT_EQ(child->getDisplayedColor(), Color3B(128, 128, 0));

    const auto batches = drawn(parent);
    ASSERT_EQ(batches.size(), 1u);  // the child sprite shares the page texture: one batch
    // Two glyphs and the child at four vertices each.
    ASSERT_EQ(batches[0].vertices.size(), 12u);
    for (const Vertex& v : batches[0].vertices)
        EXPECT_EQ(v.color, Color4B(128, 128, 0, 64));

    // Changing the text keeps the label's colour.
    label->setString("ABBA");
    const auto again = drawn(parent);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].vertices.size(), 20u);
    EXPECT_EQ(again[0].vertices[0].color, Color4B(128, 128, 0, 64));
}

TEST_F(LabelTest, EachPageIsOneBatchWhateverTheLetterOrder) {
    // The letters alternate between the pages, so drawing in text order would need four batches
    // (a, b, ca, b) instead of two.
    Label* label = Label::createWithBMFont(kTwoPageFont, "abcab");
    ASSERT_NE(label, nullptr);
    std::vector<int> pages;
    for (size_t i = 0; i < label->getGlyphCount(); ++i)
        pages.push_back(label->getGlyphPage(i));
    EXPECT_EQ(pages, (std::vector<int>{0, 1, 0, 0, 1}));

    const auto batches = drawn(label);
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_EQ(batches[0].texture, label->getFont()->getPageTexture(0));
    EXPECT_EQ(batches[0].vertices.size(), 12u);
    EXPECT_EQ(batches[0].indexCount, 18u);
    EXPECT_EQ(batches[1].texture, label->getFont()->getPageTexture(1));
    EXPECT_EQ(batches[1].vertices.size(), 8u);
    // Glyphs keep their places: page 0 holds a, c, a at pens 0, 12, 18 (label centred on 0, 0).
    const float left = -label->getContentSize().width / 2;
    // Every fourth vertex starts a new quad, and each letter advances the pen by 6. Within a page
    // the glyphs stay in text order, so quads 0, 1 and 2 are letters 0, 2 and 3 of the text.
    EXPECT_FLOAT_EQ(batches[0].vertices[0].pos.x, left + 0);
    EXPECT_FLOAT_EQ(batches[0].vertices[4].pos.x, left + 12);
    EXPECT_FLOAT_EQ(batches[0].vertices[8].pos.x, left + 18);
    EXPECT_FLOAT_EQ(batches[1].vertices[0].pos.x, left + 6);
    EXPECT_FLOAT_EQ(batches[1].vertices[4].pos.x, left + 24);
    // Texture coordinates: 'c' is the 4x4 at (8, 0) of a 16x16 page; v = 0 is the top row.
    EXPECT_FLOAT_EQ(batches[0].vertices[4].u, 0.5f);
    EXPECT_FLOAT_EQ(batches[0].vertices[4].v, 0.f);
    // Vertex 7 is the corner across from vertex 4: u = (8 + 4) / 16 and v = 4 / 16.
    EXPECT_FLOAT_EQ(batches[0].vertices[7].u, 0.75f);
    EXPECT_FLOAT_EQ(batches[0].vertices[7].v, 0.25f);

    // A long text on one page is still one draw call.
    Label* longLabel =
        Label::createWithBMFont(kLayoutFont, std::string(500, 'A') + "\n" + std::string(500, 'B'));
    ASSERT_NE(longLabel, nullptr);
    Renderer& renderer = Director::getInstance()->getRenderer();
    longLabel->visit(renderer, Transform::identity(), 0);
    RecordingDevice device;
    renderer.render(&device);
    // A thousand glyphs come to 4000 vertices, which must still fit one call; the line break only
    // affects the layout.
    EXPECT_EQ(renderer.getDrawCallCount(), 1u);
}

TEST_F(LabelTest, GlyphsRasteriseFromTheirPageRectangles) {
    Label* label = Label::createWithBMFont(kLayoutFont, "AB");
    ASSERT_NE(label, nullptr);
    // Puts the label's lower left corner at the origin, so that the glyph rectangles are also
    // device positions, apart from the flipped rows.
    label->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    label->setColor({128, 255, 255});
    Renderer& renderer = Director::getInstance()->getRenderer();
    label->visit(renderer, Transform::identity(), 0);
    // With 20 rows, design y lands in row 19 - y, so A's y 4 is row 15 and y 13 is row 6.
    SoftwareRasterizer device(24, 20);
    renderer.render(&device, {0, 0, 0, 255});
    // Design y goes up, rows go down: A covers x 1..8 and design y 4..13, rows 6..15.
    EXPECT_EQ(device.pixelAt(1, 6), Color4B(128, 0, 0, 255));
    EXPECT_EQ(device.pixelAt(8, 15), Color4B(128, 0, 0, 255));
    EXPECT_EQ(device.pixelAt(0, 10), Color4B(0, 0, 0, 255));
    EXPECT_EQ(device.pixelAt(9, 10), Color4B(0, 0, 0, 255));
    EXPECT_EQ(device.pixelAt(4, 5), Color4B(0, 0, 0, 255));
    EXPECT_EQ(device.pixelAt(4, 16), Color4B(0, 0, 0, 255));
    // B covers x 10..15, rows 4..15, green.
    EXPECT_EQ(device.pixelAt(10, 4), Color4B(0, 255, 0, 255));
    EXPECT_EQ(device.pixelAt(15, 15), Color4B(0, 255, 0, 255));
    EXPECT_EQ(device.pixelAt(16, 10), Color4B(0, 0, 0, 255));
}

// The same glyphs baked on one page and spread over two draw the same picture.
TEST_F(LabelTest, AMultiPageBakeDrawsLikeItsSinglePageTwin) {
    const std::string text = "1234 + 567\n-890";
    // Draws the text with one font on a black 80 x 40 device and returns the picture, adding the
    // page of each glyph to pages and setting drawCalls. Text, position and device are the same
    // for both fonts, so only the font can make the pictures differ.
    auto render = [&](const std::string& font, size_t& drawCalls, std::vector<int>& pages) {
        Label* label = Label::createWithBMFont(kFonts + font, text, TextHAlignment::CENTER);
        // An ASSERT cannot be used in a lambda that returns a value, so a null label is reported
        // here and gives an empty Image, which the valid() checks below then stop on.
        EXPECT_NE(label, nullptr);
        if (!label) return Image();
        for (size_t i = 0; i < label->getGlyphCount(); ++i)
            pages.push_back(label->getGlyphPage(i));
        label->setPosition(40, 20);
        Renderer& renderer = Director::getInstance()->getRenderer();
        label->visit(renderer, Transform::identity(), 0);
        SoftwareRasterizer device(80, 40);
        renderer.render(&device, {0, 0, 0, 255});
        drawCalls = renderer.getDrawCallCount();
        return device.getImage();
    };
    size_t singleCalls = 0, pagedCalls = 0;
    std::vector<int> singlePages, pagedPages;
    const Image single = render("dejavu_digits_16.fnt", singleCalls, singlePages);
    const Image paged = render("dejavu_digits_16_paged.fnt", pagedCalls, pagedPages);
    ASSERT_TRUE(single.valid());
    ASSERT_TRUE(paged.valid());
    EXPECT_EQ(singleCalls, 1u);
    EXPECT_EQ(std::count(singlePages.begin(), singlePages.end(), 0), long(singlePages.size()));
    // One draw call per page the text uses.
    std::sort(pagedPages.begin(), pagedPages.end());
    // std::unique only drops neighbouring repeats, hence the sort before it; the distance to the
    // new end is the number of distinct pages.
    const size_t pagesUsed = size_t(std::unique(pagedPages.begin(), pagedPages.end()) - pagedPages.begin());
    EXPECT_GE(pagesUsed, 2u);
    EXPECT_EQ(pagedCalls, pagesUsed);
    int ink = 0;
    for (size_t i = 0; i < single.rgba.size(); i += 4)
        ink += single.rgba[i] > 0;
    // Without this, two blank pictures would pass the comparison below.
    EXPECT_GT(ink, 100);
    EXPECT_TRUE(single.rgba == paged.rgba);
}

// The baked font in a scene, through the frame loop, as the game will show it. The frame is kept
// as label_scene.png in the build folder for a look.
TEST_F(LabelTest, TheBakedFontDrawsThroughTheFrameLoop) {
    Director* director = Director::getInstance();
    // Frame and design size are equal, so one design point is one pixel; the ink counts below
    // depend on that when they turn y into row 479 - y.
    director->getView().setFrameSize(640, 480);
    director->getView().setDesignResolutionSize(640, 480, ResolutionPolicy::SHOW_ALL);
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create({20, 24, 48, 255}));
    Label* title = Label::createWithBMFont(kBakedFont, "Zentovale: rescue the astronauts!");
    ASSERT_NE(title, nullptr);
    title->setPosition(320, 400);
    scene->addChild(title);
    Label* block = Label::createWithBMFont(kBakedFont,
                                           "Pack my box with five dozen liquor jugs.\n"
                                           "AVATAR To Wa Yo LT 0123456789 (ok?) [x] @#%&\n"
                                           "Éléphant, garçon, Übergröße, niño, señor: 12,50 €",
                                           TextHAlignment::CENTER);
    ASSERT_NE(block, nullptr);
    block->setPosition(320, 260);
    block->setColor({255, 220, 120});
    scene->addChild(block);
    Label* wrapped = Label::createWithBMFont(kBakedFont,
                                             "A long sentence wraps at spaces to stay within its width, "
                                             "aligned to the right.",
                                             TextHAlignment::RIGHT, 400);
    ASSERT_NE(wrapped, nullptr);
    wrapped->setPosition(320, 110);
    wrapped->setOpacity(160);
    scene->addChild(wrapped);
    director->runWithScene(scene);

    SoftwareRasterizer device(640, 480);
    const View& view = director->getView();
    device.setProjection(view.getScaleX(), view.getScaleY(), view.getViewportRect().origin.x,
                         view.getViewportRect().origin.y);
    director->mainLoop(&device);
    director->mainLoop(&device);
    savePng(device.getImage(), std::string(ZV_BINARY_DIR) + "/label_scene.png");

    EXPECT_EQ(block->getLineCount(), 3);
    EXPECT_GE(wrapped->getLineCount(), 2);
    EXPECT_LE(wrapped->getContentSize().width, 400);
    // Ink inside each label's box; nothing but the background around them.
    const Color4B background{20, 24, 48, 255};
    // Counts the pixels in a design-space rectangle that differ from the background. The far edges
    // are left out, so rectangles that touch do not count a pixel twice.
    auto inkIn = [&](const Rect& r) {
        int ink = 0;
        for (int y = int(r.getMinY()); y < int(r.getMaxY()); ++y) {
            for (int x = int(r.getMinX()); x < int(r.getMaxX()); ++x)
                ink += device.pixelAt(x, 479 - y) != background;
        }
        return ink;
    };
    for (Label* label : {title, block, wrapped}) {
        const Rect box = label->getBoundingBox();
        // More than a twentieth of the box must be covered, a low bar that a label which draws
        // nothing still fails.
        EXPECT_GT(inkIn(box), box.size.width * box.size.height / 20) << label->getString();
    }
    EXPECT_EQ(inkIn(Rect(0, 0, 640, 40)), 0);
    EXPECT_EQ(inkIn(Rect(0, 440, 640, 40)), 0);
    // The title is white on the dark background somewhere.
    int white = 0;
    const Rect t = title->getBoundingBox();
    for (int x = int(t.getMinX()); x < int(t.getMaxX()); ++x) {
        for (int y = int(t.getMinY()); y < int(t.getMaxY()); ++y)
            white += device.pixelAt(x, 479 - y) == Color4B(255, 255, 255, 255);
    }
    // The title keeps the default colour and opacity, so pixels fully covered by a glyph come out
    // pure white.
    EXPECT_GT(white, 100);
}

}  // namespace

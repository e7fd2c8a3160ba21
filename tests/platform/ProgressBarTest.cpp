/*
 * Checks a progress bar at three depths: the fraction of the picture it says it shows, the
 * vertices it hands to a device, and the pixels a software rasterizer makes of them. Nodes are
 * visited directly with an identity transform and the renderer is then flushed into a local
 * device, so no scene or frame loop is involved. Sprites and textures come from small generated
 * images whose sizes make each expected coordinate easy to work out.
 */
#include "platform/scene/ProgressBar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Director.h"
#include "platform/render/SoftwareRasterizer.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/SpriteFrame.h"

using namespace platform;

namespace {

// Every vertex the renderer hands over, in index order (six a quad).
struct RecordingDevice : RenderDevice {
    std::vector<Vertex> vertices;
    std::vector<const Texture2D*> textures;
    void beginFrame(Color4B) override {}
    void endFrame() override {}
    void drawTriangles(const Texture2D* texture, BlendFunc, const Vertex* v, size_t, const uint16_t* indices,
                       size_t indexCount) override {
        // Following the indices turns each quad into vertices 0, 1, 2, 3, 2, 1, so tests see the
        // triangles as they are drawn, and the first four entries are the four distinct corners.
        for (size_t i = 0; i < indexCount; ++i)
            vertices.push_back(v[indices[i]]);
        textures.push_back(texture);
    }
    void beginStencil(float, bool) override {}
    void beginClippedContent() override {}
    void endClip() override {}
};

// Columns [0, split) red, the rest blue.
Texture2D* makeTexture(int w, int h, int split = 0) {
    Image image;
    image.width = w;
    image.height = h;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // With the default split of 0 no column is red and the whole texture is blue; a split
            // of 2 in a width of 4 colours columns 0 and 1 red.
            const bool red = x < split;
            image.rgba.insert(image.rgba.end(), {uint8_t(red ? 255 : 0), 0, uint8_t(red ? 0 : 255), 255});
        }
    }
    return Texture2D::createWithImage(image);
}

class ProgressBarTest : public ::testing::Test {
protected:
    void SetUp() override { Director::reset(); }
    // The tests never run the main loop, so autoreleased sprites, bars and textures stay in the
    // pool until it is cleared here.
    void TearDown() override {
        Director::reset();
        AutoreleasePool::getInstance().clear();
    }

    static std::vector<Vertex> drawn(Node* node) {
        Renderer& renderer = Director::getInstance()->getRenderer();
        // The visit only queues the drawing; the vertices reach the device in render(). The
        // identity transform leaves them in the coordinates the node's position is given in.
        node->visit(renderer, Transform::identity(), 0);
        RecordingDevice device;
        renderer.render(&device);
        return device.vertices;
    }
};

TEST_F(ProgressBarTest, PercentageIsHeldTo0Through100) {
    ProgressBar* bar = ProgressBar::create(Sprite::createWithTexture(makeTexture(4, 4)));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getPercentage(), 0);
    // Pairs of the value set and the value read back. They have exact float forms, so plain
    // equality will do.
    const float cases[][2] = {{-5, 0}, {0, 0}, {42.5f, 42.5f}, {100, 100}, {130, 100}};
    for (const auto& c : cases) {
        bar->setPercentage(c[0]);
        EXPECT_EQ(bar->getPercentage(), c[1]) << c[0];
    }
}

TEST_F(ProgressBarTest, ShownPartFollowsMidpointAndChangeRate) {
    struct Case {
        Vec2 midpoint, rate;
        float percentage;
        Rect expected;
    };
    // The shown width is percentage * rate, centred on the midpoint and then pushed back inside 0
    // to 1. For midpoint 0.9 at 40 %, 0.7 to 1.1 becomes 0.6 to 1. An axis with rate 0 is shown in
    // full. At 0 % the result is the empty rectangle, not a strip of zero width and full height.
    const Case cases[] = {
        {{0, 0.5f}, {1, 0}, 30, {0, 0, 0.3f, 1}},         // from the left
        {{1, 0.5f}, {1, 0}, 25, {0.75f, 0, 0.25f, 1}},    // from the right
        {{0.5f, 0.5f}, {1, 0}, 50, {0.25f, 0, 0.5f, 1}},  // from the centre both ways
        {{0.9f, 0.5f}, {1, 0}, 40, {0.6f, 0, 0.4f, 1}},   // pushed in from the right edge
        {{0.5f, 0}, {0, 1}, 40, {0, 0, 1, 0.4f}},         // upwards
        {{0.5f, 0.5f}, {1, 1}, 50, {0.25f, 0.25f, 0.5f, 0.5f}},
        {{0, 0.5f}, {1, 0}, 100, {0, 0, 1, 1}},
        {{0, 0.5f}, {1, 0}, 0, {}},
    };
    ProgressBar* bar = ProgressBar::create(Sprite::createWithTexture(makeTexture(4, 4)));
    // One bar serves all cases, so each case sets all three values and inherits nothing from the
    // one before.
    for (const Case& c : cases) {
        bar->setMidpoint(c.midpoint);
        bar->setBarChangeRate(c.rate);
        bar->setPercentage(c.percentage);
        const Rect r = bar->getShownFraction();
        EXPECT_NEAR(r.origin.x, c.expected.origin.x, 1e-6) << c.percentage;
        EXPECT_NEAR(r.origin.y, c.expected.origin.y, 1e-6) << c.percentage;
        EXPECT_NEAR(r.size.width, c.expected.size.width, 1e-6) << c.percentage;
        EXPECT_NEAR(r.size.height, c.expected.size.height, 1e-6) << c.percentage;
    }
}

// Full, the bar draws exactly the quad its sprite would, whatever the sprite shows.
TEST_F(ProgressBarTest, FullBarDrawsWhatTheSpriteDraws) {
    Texture2D* sheet = makeTexture(16, 16);
    struct Case {
        const char* name;
        Sprite* sprite;
    };
    // A 6 x 4 picture that belongs, off centre, inside a 10 x 8 original. The bar has to respect
    // that offset instead of filling its content size.
    Sprite* trimmed = Sprite::createWithSpriteFrame(
        SpriteFrame::createWithTexture(sheet, Rect(1, 1, 6, 4), false, Vec2(1, -1), Size(10, 8)));
    Sprite* flipped = Sprite::createWithSpriteFrame(
        SpriteFrame::createWithTexture(sheet, Rect(1, 1, 6, 4), false, Vec2(1, -1), Size(10, 8)));
    // Flipping changes the sprite itself, so this case needs one of its own; the offset has to be
    // mirrored along with the picture.
    flipped->setFlippedX(true);
    flipped->setFlippedY(true);
    const Case cases[] = {
        {"whole texture", Sprite::createWithTexture(makeTexture(8, 4))},
        {"sheet rectangle", Sprite::createWithTexture(sheet, Rect(4, 2, 8, 6))},
        {"rotated frame", Sprite::createWithSpriteFrame(SpriteFrame::createWithTexture(
                              sheet, Rect(2, 3, 8, 4), true, Vec2(), Size(8, 4)))},
        {"trimmed frame", trimmed},
        {"flipped trimmed frame", flipped},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.sprite, nullptr) << c.name;
        ProgressBar* bar = ProgressBar::create(c.sprite);
        bar->setPercentage(100);
        bar->setPosition(50, 60);
        bar->setScale(2);
        // The sprite still has this position and scale when the bar is drawn. The two outputs can
        // match only if the bar uses its own transform and does not apply the sprite's on top.
        c.sprite->setPosition(50, 60);
        c.sprite->setScale(2);
        const std::vector<Vertex> expected = drawn(c.sprite);
        const std::vector<Vertex> actual = drawn(bar);
        // Six vertices are one quad. Requiring this first keeps two empty results from passing as
        // equal.
        ASSERT_EQ(expected.size(), 6u) << c.name;
        ASSERT_EQ(actual.size(), expected.size()) << c.name;
        for (size_t i = 0; i < actual.size(); ++i) {
            EXPECT_NEAR(actual[i].pos.x, expected[i].pos.x, 1e-4) << c.name << " vertex " << i;
            EXPECT_NEAR(actual[i].pos.y, expected[i].pos.y, 1e-4) << c.name << " vertex " << i;
            EXPECT_NEAR(actual[i].u, expected[i].u, 1e-6) << c.name << " vertex " << i;
            EXPECT_NEAR(actual[i].v, expected[i].v, 1e-6) << c.name << " vertex " << i;
        }
    }
}

TEST_F(ProgressBarTest, PartialBarCutsTheFramesRectangle) {
    // A frame stored turned in the sheet: its picture's width runs down the texture.
    Texture2D* sheet = makeTexture(16, 16);
    Sprite* sprite = Sprite::createWithSpriteFrame(
        SpriteFrame::createWithTexture(sheet, Rect(2, 3, 8, 4), true, Vec2(), Size(8, 4)));
    ProgressBar* bar = ProgressBar::create(sprite);
    // The size of the upright picture, not of the 4 x 8 area it takes up in the sheet.
    EXPECT_EQ(bar->getContentSize(), Size(8, 4));
    bar->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    bar->setPosition(100, 200);
    // A quarter of 8 is 2, so the quad spans x 100 to 102 at its full height of 4. Midpoint and
    // change rate are left alone, so this also fixes their defaults: growth from the left, along x
    // only.
    bar->setPercentage(25);

    const std::vector<Vertex> v = drawn(bar);
    // Stops unless a whole quad arrived, because the references below index straight into the
    // result.
    ASSERT_EQ(v.size(), 6u);
    // Triangles 0-1-2 and 3-2-1 of the quad top left, bottom left, top right, bottom right.
    const Vertex &tl = v[0], &bl = v[1], &tr = v[2], &br = v[3];
    EXPECT_EQ(tl.pos, Vec2(100, 204));
    EXPECT_EQ(bl.pos, Vec2(100, 200));
    EXPECT_EQ(tr.pos, Vec2(102, 204));
    EXPECT_EQ(br.pos, Vec2(102, 200));
    // The picture's left edge is the region's top row (v = 3/16); a quarter of its 8-pixel width
    // runs 2 pixels down the texture; its bottom is the region's left column (u = 2/16).
    EXPECT_FLOAT_EQ(bl.u, 2.f / 16);
    EXPECT_FLOAT_EQ(bl.v, 3.f / 16);
    // The picture's height of 4 runs across the sheet, from column 2 to column 6, so top corners
    // have u = 6/16. It is not cut, and only v depends on the percentage.
    EXPECT_FLOAT_EQ(tl.u, 6.f / 16);
    EXPECT_FLOAT_EQ(tl.v, 3.f / 16);
    EXPECT_FLOAT_EQ(br.u, 2.f / 16);
    EXPECT_FLOAT_EQ(br.v, 5.f / 16);
    EXPECT_FLOAT_EQ(tr.u, 6.f / 16);
    EXPECT_FLOAT_EQ(tr.v, 5.f / 16);

    bar->setPercentage(0);
    // An empty bar hands over no vertices, not even a quad without area.
    EXPECT_TRUE(drawn(bar).empty());
}

TEST_F(ProgressBarTest, TintedByItsOwnAndTheSpritesColour) {
    Sprite* sprite = Sprite::createWithTexture(makeTexture(4, 4));
    sprite->setColor({255, 128, 255});
    sprite->setOpacity(128);
    ProgressBar* bar = ProgressBar::create(sprite);
    bar->setColor({128, 255, 255});
    bar->setPercentage(50);
    const std::vector<Vertex> v = drawn(bar);
    ASSERT_FALSE(v.empty());
    // Channels multiply: red 255 * 128 / 255 = 128 comes from the bar's tint, green 128 from the
    // sprite's, blue stays at 255, and alpha 128 is the sprite's opacity.
    EXPECT_EQ(v[0].color, Color4B(128, 128, 255, 128));
}

TEST_F(ProgressBarTest, RasterisedBarShowsOnlyTheFilledPart) {
    // A 4 x 2 picture, red on the left half and blue on the right, drawn ten times its size; the
    // pixels looked at keep clear of where the two colours blend.
    ProgressBar* bar = ProgressBar::create(Sprite::createWithTexture(makeTexture(4, 2, 2)));
    // Ten times 4 x 2, centred on (20, 10), covers the 40 x 20 target exactly, so each picture
    // column is ten pixels wide.
    bar->setScale(10);
    bar->setPosition(20, 10);
    auto render = [bar] {
        Renderer& renderer = Director::getInstance()->getRenderer();
        bar->visit(renderer, Transform::identity(), 0);
        // A new target for each call, cleared to transparent, so pixels from a fuller bar cannot
        // remain and unfilled parts can be told from both colours.
        SoftwareRasterizer device(40, 20);
        renderer.render(&device, {0, 0, 0, 0});
        return std::vector<Color4B>{device.pixelAt(5, 10), device.pixelAt(12, 10), device.pixelAt(28, 10),
                                    device.pixelAt(35, 10)};
    };
    const Color4B red{255, 0, 0, 255}, blue{0, 0, 255, 255}, clear{0, 0, 0, 0};
    bar->setPercentage(50);
    // Pixel 12 separates cutting from squeezing: had the whole picture been shrunk into the left
    // 20 pixels, red would end at 10 and this pixel would be blue.
    EXPECT_EQ(render(), (std::vector<Color4B>{red, red, clear, clear}));
    bar->setPercentage(100);
    EXPECT_EQ(render(), (std::vector<Color4B>{red, red, blue, blue}));
    // Growing from the right shows the blue half first.
    bar->setMidpoint({1, 0.5f});
    bar->setPercentage(50);
    EXPECT_EQ(render(), (std::vector<Color4B>{clear, clear, blue, blue}));
}

}  // namespace

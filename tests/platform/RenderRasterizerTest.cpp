/*
 * Draws small scenes into a 16 by 16 software framebuffer and compares the resulting pixels with
 * values worked out by hand. Most tests clear the frame with beginFrame, draw through the
 * fixture's rect helper or with raw vertices, then read back single pixels or count the pixels of
 * one exact colour. Design coordinates have y pointing up while pixel rows count down from the
 * top, so design y 0 is row 15. Clips and layers are stateful brackets on the device, and their
 * begin and end calls must come in order. One test drives the same device through a Renderer, and
 * the last sends the frame through a PNG file.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/base/FileUtils.h"
#include "platform/base/Ref.h"
#include "platform/render/ImageCodec.h"
#include "platform/render/Renderer.h"
#include "platform/render/SoftwareRasterizer.h"
#include "platform/render/Texture2D.h"

using namespace platform;

namespace {

// Opaque rather than transparent: pixel comparisons include alpha, so a pixel that nothing touched
// equals this value exactly.
constexpr Color4B kBlack{0, 0, 0, 255};

// Takes the texels row by row from the top and needs w * h of them. Callers never release the
// result; the fixture drains the autorelease pool after each test, so a texture must not be kept
// beyond its test.
Texture2D* makeTexture(int w, int h, const std::vector<Color4B>& texels) {
    Image image;
    image.width = w;
    image.height = h;
    for (Color4B c : texels)
        image.rgba.insert(image.rgba.end(), {c.r, c.g, c.b, c.a});
    return Texture2D::createWithImage(image);
}

// Each test gets a fresh fixture and so a fresh device. A projection, size or clip left behind by
// one test cannot reach the next.
class RasterizerTest : public ::testing::Test {
protected:
    void TearDown() override { AutoreleasePool::getInstance().clear(); }

    // A rectangle in design points; texture coordinates cover the whole texture.
    void rect(float x0, float y0, float x1, float y1, Color4B color, const Texture2D* texture = nullptr,
              BlendFunc blend = BlendFunc::ALPHA_NON_PREMULTIPLIED) {
        // Corners run in a zigzag: top-left, bottom-left, top-right, bottom-right. The v
        // coordinate is 0 at the larger y, so the first texture row lands at the top of the
        // rectangle.
        const Vertex v[4] = {{{x0, y1}, color, 0, 0},
                             {{x0, y0}, color, 0, 1},
                             {{x1, y1}, color, 1, 0},
                             {{x1, y0}, color, 1, 1}};
        // The two triangles share the diagonal from corner 1 to corner 2, bottom-left to
        // top-right. Each pixel along it must be drawn by just one of them, or translucent
        // rectangles would show a seam.
        const uint16_t indices[6] = {0, 1, 2, 3, 2, 1};
        device.drawTriangles(texture, blend, v, 4, indices, 6);
    }

    // Count of pixels of exactly `c`.
    int count(Color4B c) const {
        // Scans the whole frame, so a count also proves that nothing of this colour was drawn
        // outside the expected place. The match includes alpha and has no tolerance, so it suits
        // opaque, unscaled colours.
        int n = 0;
        for (int y = 0; y < device.getHeight(); ++y) {
            for (int x = 0; x < device.getWidth(); ++x)
                n += device.pixelAt(x, y) == c;
        }
        return n;
    }

    // With the default projection one design point is one pixel, which lets the tests read
    // rectangle coordinates directly as columns and rows from the bottom.
    SoftwareRasterizer device{16, 16};
};

::testing::AssertionResult near(Color4B actual, Color4B expected, int tolerance = 1) {
    // The channels are widened to int before subtracting, so a difference such as 10 - 12 gives 2
    // and does not wrap round.
    auto d = [](int a, int b) { return std::abs(a - b); };
    if (d(actual.r, expected.r) <= tolerance && d(actual.g, expected.g) <= tolerance &&
        d(actual.b, expected.b) <= tolerance && d(actual.a, expected.a) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    // The channels are printed as int because a uint8_t would be streamed as a character.
    return ::testing::AssertionFailure()
           << "got (" << int(actual.r) << "," << int(actual.g) << "," << int(actual.b) << "," << int(actual.a)
           << ") expected (" << int(expected.r) << "," << int(expected.g) << "," << int(expected.b) << ","
           << int(expected.a) << ")";
}

TEST_F(RasterizerTest, ProjectsDesignPointsWithYUp) {
    device.beginFrame(kBlack);
    rect(0, 0, 4, 2, {255, 0, 0, 255});
    // The bottom-left of the design is the bottom-left of the frame: rows 14 and 15.
    EXPECT_EQ(count({255, 0, 0, 255}), 8);
    EXPECT_EQ(device.pixelAt(0, 15), Color4B(255, 0, 0, 255));
    EXPECT_EQ(device.pixelAt(3, 14), Color4B(255, 0, 0, 255));
    // Columns 4 and row 13 are the first ones past the rectangle's right and top edges. They must
    // stay black, since an edge lying on a pixel border belongs to neither of these neighbours.
    EXPECT_EQ(device.pixelAt(4, 15), kBlack);
    EXPECT_EQ(device.pixelAt(0, 13), kBlack);

    // Scaled twice and moved: design (1,1)-(2,2) becomes pixels x 3..4, y from the bottom 2+2..2+3.
    device.setProjection(2, 2, 1, 2);
    // The projection scales first and then offsets: x from 1 to 2 becomes 1*2+1 = 3 to 2*2+1 = 5.
    // In y it becomes 4 to 6 from the bottom, which is rows 10 and 11 of 16. The new projection
    // holds across beginFrame.
    device.beginFrame(kBlack);
    rect(1, 1, 2, 2, {0, 255, 0, 255});
    EXPECT_EQ(count({0, 255, 0, 255}), 4);
    for (int x : {3, 4}) {
        for (int y : {10, 11})
            EXPECT_EQ(device.pixelAt(x, y), Color4B(0, 255, 0, 255)) << x << "," << y;
    }
}

TEST_F(RasterizerTest, SharedEdgesAreDrawnExactlyOnce) {
    // Half-transparent white over black: a pixel blended twice comes out brighter, a missed one black.
    const Color4B half{255, 255, 255, 128};
    // One blend gives 255*128/255 = 128 for the colour and 128*128/255 + 255*127/255, about 191,
    // for alpha. A second blend would raise the colour to about 192, far beyond the tolerance of
    // near.
    const Color4B once = {128, 128, 128, 191};
    // The fractions move edges and vertices to different places within a pixel. At 0.5 some
    // vertices have half-pixel coordinates, the case where a fill rule has to choose one of the
    // touching triangles.
    const float offsets[] = {0, 0.25f, 0.5f, 0.37f, 0.8125f};
    for (float o : offsets) {
        SCOPED_TRACE(o);
        device.beginFrame(kBlack);
        // A fan of triangles round an inner point, and a quad split on the other diagonal next to it.
        const Vec2 c{4.3f + o, 8.1f - o};
        const Vec2 ring[6] = {{1 + o, 3}, {7.5f, 2 + o}, {8, 9}, {6, 13.7f}, {1.2f, 12}, {0.5f + o, 7}};
        std::vector<Vertex> v{{c, half}};
        std::vector<uint16_t> idx;
        for (int i = 0; i < 6; ++i) {
            v.push_back({ring[i], half});
            // The modulo closes the fan: for i = 5 the triangle is 0, 6, 1, so the last ring point
            // joins the first. Index 0 is the inner point shared by all six triangles.
            idx.insert(idx.end(), {0, uint16_t(1 + i), uint16_t(1 + (i + 1) % 6)});
        }
        device.drawTriangles(nullptr, BlendFunc::ALPHA_NON_PREMULTIPLIED, v.data(), v.size(), idx.data(),
                             idx.size());
        const Vertex q[4] = {
            {{9 + o, 2}, half}, {{15, 2.5f}, half}, {{15.5f, 14}, half}, {{9.2f, 13 + o}, half}};
        // The split runs along the edge from corner 1 to corner 3, bottom-right to top-left, the
        // opposite diagonal to the one rect uses.
        const uint16_t qi[6] = {0, 1, 3, 1, 2, 3};
        device.drawTriangles(nullptr, BlendFunc::ALPHA_NON_PREMULTIPLIED, q, 4, qi, 6);

        int covered = 0;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                const Color4B p = device.pixelAt(x, y);
                if (p == kBlack) continue;
                ++covered;
                // Every touched pixel must show exactly one blend, on shared edges as well as
                // inside. This catches double drawing; the coverage bounds and inside pixels below
                // catch shapes that are missing or far too large.
                EXPECT_TRUE(near(p, once)) << x << "," << y;
            }
        }
        // Each shape covers about 69 square pixels.
        EXPECT_GT(covered, 115);
        // The two shapes together should cover about 138 pixels. The bounds are loose because the
        // offsets change the outlines slightly.
        EXPECT_LT(covered, 160);
        // An inside pixel of each shape is covered.
        EXPECT_NE(device.pixelAt(4, 8), kBlack);
        EXPECT_NE(device.pixelAt(12, 8), kBlack);
    }
}

// Runs 6 * 6 factor pairs with 4 sources and 3 destinations, 432 cases. The colours include alphas
// of 0 and 255 and values between, so each factor is tried at its extremes.
TEST_F(RasterizerTest, EveryBlendFactorPairMatchesTheFormula) {
    const BlendFactor factors[] = {BlendFactor::ZERO,      BlendFactor::ONE,
                                   BlendFactor::SRC_ALPHA, BlendFactor::ONE_MINUS_SRC_ALPHA,
                                   BlendFactor::DST_ALPHA, BlendFactor::ONE_MINUS_DST_ALPHA};
    // Each return has to be a float, because a lambda without a declared return type must deduce
    // the same type from all its returns.
    auto weight = [](BlendFactor f, float sa, float da) {
        switch (f) {
            case BlendFactor::ZERO:
                return 0.f;
            case BlendFactor::ONE:
                return 1.f;
            case BlendFactor::SRC_ALPHA:
                return sa;
            case BlendFactor::ONE_MINUS_SRC_ALPHA:
                return 1 - sa;
            case BlendFactor::DST_ALPHA:
                return da;
            case BlendFactor::ONE_MINUS_DST_ALPHA:
                return 1 - da;
        }
        return 0.f;
    };
    const Color4B sources[] = {
        {200, 100, 50, 128}, {90, 160, 250, 0}, {255, 255, 255, 255}, {10, 20, 30, 77}};
    const Color4B destinations[] = {{40, 80, 120, 200}, {250, 250, 250, 255}, {0, 0, 0, 0}};
    for (BlendFactor sf : factors) {
        for (BlendFactor df : factors) {
            for (Color4B s : sources) {
                for (Color4B d : destinations) {
                    // The destination is set by clearing the frame to it, and the rectangle then
                    // covers every pixel, so any one pixel can stand for the result.
                    device.beginFrame(d);
                    rect(0, 0, 16, 16, s, nullptr, {sf, df});
                    const float sa = s.a / 255.f, da = d.a / 255.f;
                    const float ws = weight(sf, sa, da), wd = weight(df, sa, da);
                    // Alpha goes through the same weights as the colour channels. The sum is
                    // capped at 255 before the cast: with both factors ONE, 200 + 250 would
                    // otherwise wrap. No lower cap is needed, since the weights lie between 0 and
                    // 1.
                    auto mix = [&](uint8_t a, uint8_t b) {
                        return static_cast<uint8_t>(std::lround(std::fmin(255.f, a * ws + b * wd)));
                    };
                    const Color4B expected(mix(s.r, d.r), mix(s.g, d.g), mix(s.b, d.b), mix(s.a, d.a));
                    EXPECT_TRUE(near(device.pixelAt(7, 7), expected))
                        << "factors " << int(sf) << "," << int(df) << " src alpha " << int(s.a)
                        << " dst alpha " << int(d.a);
                }
            }
        }
    }
}

TEST_F(RasterizerTest, TheGamesBlendFunctions) {
    const Color4B dst{10, 20, 30, 255};
    struct Case {
        const char* name;
        BlendFunc blend;
        Color4B src;
        Color4B expected;
    };
    // For the first case red is 210*128/255 + 10*127/255, about 110. Premultiplied adds the source
    // unscaled: 100 + 10*127/255, about 105. Additive scales the source and keeps the whole
    // destination: 100*128/255 + 10, about 60.
    const Case cases[] = {
        {"alpha blending", BlendFunc::ALPHA_NON_PREMULTIPLIED, {210, 120, 30, 128}, {110, 70, 30, 191}},
        {"alpha 0 is nothing", BlendFunc::ALPHA_NON_PREMULTIPLIED, {255, 255, 255, 0}, dst},
        {"premultiplied", BlendFunc::ALPHA_PREMULTIPLIED, {100, 50, 0, 128}, {105, 60, 15, 255}},
        // The premultiplied blend's glow: a colour of alpha 0 adds its light.
        {"premultiplied alpha 0 adds", BlendFunc::ALPHA_PREMULTIPLIED, {100, 50, 0, 0}, {110, 70, 30, 255}},
        {"premultiplied saturates", BlendFunc::ALPHA_PREMULTIPLIED, {250, 250, 250, 0}, {255, 255, 255, 255}},
        {"additive", BlendFunc::ADDITIVE, {100, 200, 255, 128}, {60, 120, 158, 255}},
        {"additive alpha 0 is nothing", BlendFunc::ADDITIVE, {100, 200, 255, 0}, dst},
        {"opaque copy", BlendFunc::DISABLE, {1, 2, 3, 4}, {1, 2, 3, 4}},
    };
    // A white texel multiplies the vertex colour by one, so textured and flat drawing must give
    // the same result for every blend function.
    Texture2D* white = makeTexture(1, 1, {{255, 255, 255, 255}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const Texture2D* texture :
             {static_cast<const Texture2D*>(nullptr), static_cast<const Texture2D*>(white)}) {
            device.beginFrame(dst);
            rect(2, 2, 10, 10, c.src, texture, c.blend);
            EXPECT_TRUE(near(device.pixelAt(5, 8), c.expected)) << (texture ? "textured" : "flat");
            // Column 12 lies right of the rectangle, which ends at x 10, so it must keep the
            // cleared colour exactly.
            EXPECT_EQ(device.pixelAt(12, 8), dst);
        }
    }
}

TEST_F(RasterizerTest, TransparentTexelsStillAddLightUnderPremultipliedBlending) {
    // A texel of colour with alpha 0, tinted by the vertex colour.
    Texture2D* glow = makeTexture(1, 1, {{200, 100, 0, 0}});
    device.beginFrame({10, 10, 10, 255});
    rect(0, 0, 8, 16, {255, 255, 255, 255}, glow, BlendFunc::ALPHA_PREMULTIPLIED);
    rect(8, 0, 16, 16, {255, 255, 255, 255}, glow, BlendFunc::ALPHA_NON_PREMULTIPLIED);
    // The premultiplied blend adds the texel and keeps the whole frame colour, since source alpha
    // is 0: 200 + 10, 100 + 10, 0 + 10. The other blend weights the same texel by 0, so the frame
    // stays exactly as it was.
    EXPECT_TRUE(near(device.pixelAt(3, 3), {210, 110, 10, 255}));
    EXPECT_EQ(device.pixelAt(12, 3), Color4B(10, 10, 10, 255));
}

TEST_F(RasterizerTest, TexturesMapTexelForTexelAtScaleOne) {
    std::vector<Color4B> texels;
    // Every texel has a different colour, so a flipped, mirrored or shifted texture fails. The
    // largest value is 15 * 16 = 240, which fits a byte.
    for (int i = 0; i < 16; ++i)
        texels.push_back({uint8_t(i * 16), uint8_t(255 - i * 16), uint8_t(i), 255});
    Texture2D* t = makeTexture(4, 4, texels);
    device.beginFrame(kBlack);
    rect(2, 2, 6, 6, {255, 255, 255, 255}, t);
    // Design y 2..6 is rows 10..13; texture row 0 (v = 0) is the top.
    for (int ty = 0; ty < 4; ++ty) {
        // The comparison is exact although sampling blends neighbours: at one pixel per texel each
        // pixel centre falls on a texel centre, where the neighbours have no weight.
        for (int tx = 0; tx < 4; ++tx)
            EXPECT_EQ(device.pixelAt(2 + tx, 10 + ty), texels[ty * 4 + tx]) << tx << "," << ty;
    }
}

TEST_F(RasterizerTest, BilinearSamplingClampsToTheEdgeAndTintsByVertexColour) {
    // Two texels magnified eight times: the ends keep the edge texels, the middle blends them.
    Texture2D* t = makeTexture(2, 1, {{0, 0, 0, 255}, {255, 255, 255, 255}});
    // The blue background differs from the expected black and white ends, so a pixel the rectangle
    // failed to cover would show up.
    device.beginFrame({0, 0, 255, 255});
    rect(0, 0, 16, 16, {255, 128, 255, 255}, t);
    EXPECT_EQ(device.pixelAt(0, 8), Color4B(0, 0, 0, 255));
    EXPECT_EQ(device.pixelAt(15, 8), Color4B(255, 128, 255, 255));
    // Starts below any channel value so that a first pixel of 0 passes the comparison.
    int previous = -1;
    for (int x = 0; x < 16; ++x) {
        const Color4B p = device.pixelAt(x, 8);
        EXPECT_GE(p.r, previous) << x;  // a ramp, never back down
        previous = p.r;
        // Expecting the pixel's own red leaves that channel untested here. What is checked is that
        // blue equals red, that green is red scaled by the vertex colour's 128/255, and that alpha
        // stays full.
        EXPECT_TRUE(near(p, {p.r, uint8_t(std::lround(p.r * 128 / 255.0)), p.r, 255}));
    }
    // The ramp starts at the first texel's centre, 4 pixels in: (7.5 - 4) / 8 = 0.4375, times 255
    // is about 112, and the green tint halves that to 56.
    EXPECT_TRUE(near(device.pixelAt(7, 8), {112, 56, 112, 255},
                     2));  // 7.5/16 of the way: 3.5 of 8 texels past the first centre
}

TEST_F(RasterizerTest, VertexColoursAreInterpolated) {
    device.beginFrame(kBlack);
    const Vertex v[3] = {
        {{0, 0}, {255, 0, 0, 255}}, {{16, 0}, {0, 255, 0, 255}}, {{0, 16}, {0, 0, 255, 255}}};
    const uint16_t idx[3] = {0, 1, 2};
    // Blending is disabled so that the frame holds the interpolated colours themselves, not a mix
    // with the background.
    device.drawTriangles(nullptr, BlendFunc::DISABLE, v, 3, idx, 3);
    // The pixel centre is at design (0.5, 0.5), so green and blue each weigh 0.5/16 and red the
    // remaining 15/16: about 239, 8, 8.
    EXPECT_TRUE(near(device.pixelAt(0, 15), {239, 8, 8, 255}, 2));  // next to the red corner
    // The centre at (7.5, 0.5) gives green 7.5/16, about 120, blue 0.5/16, about 8, and red the
    // remaining half, about 128.
    EXPECT_TRUE(near(device.pixelAt(7, 15), {128, 120, 8, 255}, 2));
    EXPECT_TRUE(near(device.pixelAt(0, 8), {128, 8, 120, 255}, 2));
}

TEST_F(RasterizerTest, StencilAlphaThresholdDecidesWhereContentShows) {
    // Stencil: left half of alpha 255, right half of alpha 64.
    Texture2D* stencil = makeTexture(2, 1, {{255, 255, 255, 255}, {255, 255, 255, 64}});
    const Color4B red{255, 0, 0, 255};
    struct Case {
        float threshold;
        bool inverted;
        bool left, right, outside;  // where red shows
    };
    // Alpha 64 is about 0.25, so threshold 0.5 passes only the left half and 0.1 passes both. At
    // 1.0 alpha is not tested at all: everything the stencil covers shows. Inverting swaps shown
    // and hidden, and the area outside the stencil then counts as shown.
    const Case cases[] = {
        {0.5f, false, true, false, false}, {0.1f, false, true, true, false}, {1.0f, false, true, true, false},
        {0.5f, true, false, true, true},   {1.0f, true, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.threshold << (c.inverted ? " inverted" : ""));
        device.beginFrame(kBlack);
        device.beginStencil(c.threshold, c.inverted);
        // Magnified so that the halves stay apart away from the seam; the stencil itself draws nothing.
        rect(0, 0, 12, 16, {255, 255, 255, 255}, stencil);
        // All 256 pixels are still black although the white stencil has been drawn: between
        // beginStencil and beginClippedContent drawing only shapes the mask.
        EXPECT_EQ(count(kBlack), 256);
        device.beginClippedContent();
        rect(0, 0, 16, 16, red);
        device.endClip();
        // The stencil spans x 0 to 12, so its texel centres lie at 3 and 9. Columns 1 and 10 are
        // beyond those centres and get pure edge alphas, while column 14 is outside the stencil.
        EXPECT_EQ(device.pixelAt(1, 8) == red, c.left);
        EXPECT_EQ(device.pixelAt(10, 8) == red, c.right);
        EXPECT_EQ(device.pixelAt(14, 8) == red, c.outside);
        // After the clip, drawing is whole again.
        rect(0, 0, 16, 16, {0, 255, 0, 255});
        EXPECT_EQ(count({0, 255, 0, 255}), 256);
    }
}

TEST_F(RasterizerTest, NestedClipsIntersect) {
    const Color4B white{255, 255, 255, 255}, red{255, 0, 0, 255};
    device.beginFrame(kBlack);
    device.beginStencil(1, false);
    rect(0, 0, 10, 16, white);  // columns 0..9
    device.beginClippedContent();
    // Opened while the outer clip's content is active, so this clip is nested and endClip must be
    // called once for each level.
    device.beginStencil(1, false);
    rect(6, 0, 16, 16, white);  // columns 6..15
    device.beginClippedContent();
    rect(0, 0, 16, 16, red);
    device.endClip();
    // Only columns inside both stencils take the red: 0..9 and 6..15 overlap in four columns of 16
    // rows.
    EXPECT_EQ(count(red), 4 * 16);  // columns 6..9
    EXPECT_EQ(device.pixelAt(6, 0), red);
    EXPECT_EQ(device.pixelAt(9, 15), red);

    // Back in the outer clip only; now an inverted inner one: the outer minus columns 0..3.
    device.beginStencil(1, true);
    rect(0, 0, 4, 16, white);
    device.beginClippedContent();
    rect(0, 0, 16, 16, {0, 0, 255, 255});
    device.endClip();
    EXPECT_EQ(count({0, 0, 255, 255}), 6 * 16);  // columns 4..9
    // Column 3 is inside the outer clip but covered by the inverted inner stencil, so neither the
    // red nor the blue reached it.
    EXPECT_EQ(device.pixelAt(3, 5), kBlack);

    rect(0, 0, 16, 16, {0, 255, 0, 255});  // the outer clip still holds
    // Ending the inner clip restores the outer mask of ten columns, not an unclipped frame.
    EXPECT_EQ(count({0, 255, 0, 255}), 10 * 16);
    device.endClip();
    device.endFrame();
}

TEST_F(RasterizerTest, ThroughTheRendererWithClippingGroups) {
    Renderer renderer;
    const Color4B white{255, 255, 255, 255};
    auto quad = [&](float z, float x0, float x1, Color4B c) {
        const Vertex v[4] = {{{x0, 16}, c}, {{x0, 0}, c}, {{x1, 16}, c}, {{x1, 0}, c}};
        renderer.addQuad(z, nullptr, BlendFunc::ALPHA_NON_PREMULTIPLIED, v);
    };
    quad(0, 0, 16, {0, 0, 255, 255});
    // Group z 1 puts the whole clip after the blue background at z 0. The z values used inside the
    // group do not compete with the background's.
    renderer.pushGroup(1);
    renderer.addClipBegin(1, false);
    quad(0, 4, 8, white);
    renderer.addClipContent();
    quad(0, 0, 16, {255, 0, 0, 255});
    renderer.addClipEnd();
    renderer.popGroup();
    renderer.render(&device, kBlack);
    EXPECT_EQ(count({255, 0, 0, 255}), 4 * 16);
    EXPECT_EQ(count({0, 0, 255, 255}), 12 * 16);
    EXPECT_EQ(count(white), 0);
    // Blue background, white stencil and red content are one draw each. They share texture and
    // blend, but the clip commands between them keep them from merging.
    EXPECT_EQ(renderer.getDrawCallCount(), 3u);
}

TEST_F(RasterizerTest, LayersGoBackWithTheirOpacityWholeOrByTile) {
    const Color4B white{255, 255, 255, 255};
    device.beginFrame({0, 0, 200, 255});
    device.beginLayer();
    rect(0, 0, 16, 8, {200, 100, 0, 255});
    EXPECT_EQ(device.pixelAt(5, 12), Color4B(0, 0, 200, 255));  // not on the frame yet
    LayerComposite half;
    half.opacity = 0.5f;
    device.endLayer(half);
    // At half opacity red is 200/2, green 100/2, and the frame's blue 200 drops to 100.
    EXPECT_TRUE(near(device.pixelAt(5, 12), {100, 50, 100, 255}));
    EXPECT_EQ(device.pixelAt(5, 3), Color4B(0, 0, 200, 255));  // nothing drawn there in the layer

    // Two tiles over the left half of the frame: the first hidden, the second whole; beyond the
    // area the layer's own opacity holds.
    device.beginFrame(kBlack);
    device.beginLayer();
    rect(0, 0, 16, 16, white);
    LayerComposite tiles;
    tiles.opacity = 0.5f;
    tiles.rows = 1;
    tiles.columns = 2;
    tiles.area = Rect(0, 0, 8, 16);
    // The area is 8 pixels wide, so each tile takes 4 columns: 0..3 are hidden and 4..7 whole. The
    // full white of the second tile fits 2 times the layer's 0.5, which is 1.
    tiles.tileOpacity = {0, 2};
    device.endLayer(tiles);
    EXPECT_EQ(device.pixelAt(1, 5), kBlack);
    EXPECT_EQ(device.pixelAt(5, 5), white);
    EXPECT_TRUE(near(device.pixelAt(12, 5), {128, 128, 128, 255}));

    // Layers nest, and an unclosed one is shown whole when the frame ends.
    device.beginFrame(kBlack);
    device.beginLayer();
    device.beginLayer();
    rect(0, 0, 4, 4, white);
    device.endLayer(half);
    device.endFrame();
    // The inner layer is put into the outer one at half opacity, and endFrame then shows the outer
    // layer unchanged, so white over black ends at about 128.
    EXPECT_TRUE(near(device.pixelAt(1, 14), {128, 128, 128, 255}));
}

TEST_F(RasterizerTest, DegenerateAndFarAwayTrianglesAreHarmless) {
    device.beginFrame(kBlack);
    // Converting a NaN, an infinity or a huge float to an integer is undefined in C++, so such
    // coordinates need handling before they become pixel positions.
    const float inf = INFINITY, nan = NAN;
    const Vertex v[9] = {{{nan, 0}, {}},       {{1, 1}, {}},      {{2, 0}, {}},
                         {{1e30f, 1e30f}, {}}, {{-1e30f, 5}, {}}, {{3, -1e29f}, {}},
                         {{5, 5}, {}},         {{5, 5}, {}},      {{inf, -inf}, {}}};
    // The five triangles are: one with a NaN corner, one with huge coordinates, one with two equal
    // points, one with infinities, and one whose index 99 is beyond the nine vertices.
    const uint16_t idx[15] = {0, 1, 2, 3, 4, 5, 6, 7, 1, 1, 2, 8, 7, 7, 99};
    device.drawTriangles(nullptr, BlendFunc::ALPHA_NON_PREMULTIPLIED, v, 9, idx, 15);
    device.endClip();  // unbalanced: ignored
    device.beginClippedContent();
    // The expectation is that every call above returns; the pixels are not compared.
    SUCCEED();
}

TEST_F(RasterizerTest, TheFramebufferSavesAsPng) {
    // Width and height differ so that swapping them anywhere on the way to the file and back would
    // show.
    device.resize(5, 3);
    device.beginFrame({1, 2, 3, 255});
    rect(0, 0, 2, 3, {200, 100, 50, 255});
    const Image& image = device.getImage();
    ASSERT_TRUE(image.valid());
    // Five pixels of four bytes each, with no padding between rows.
    EXPECT_EQ(device.getPitch(), 20);
    // The rectangle fills the full height of 3, so the first byte, the red of the top-left pixel,
    // belongs to it.
    EXPECT_EQ(device.getPixels()[0], 200);
    const std::string dir = std::string(ZV_BINARY_DIR) + "/test-output/render";
    ASSERT_TRUE(FileUtils::createDirectories(dir));
    const std::string path = dir + "/frame.png";
    // The steps from here depend on one another, so ASSERT ends the test at the first failure
    // instead of decoding a file that was not written.
    ASSERT_TRUE(savePng(image, path));
    const auto data = FileUtils::getInstance().getDataFromFile(path);
    Image back;
    ASSERT_TRUE(decodeImage(data.data(), data.size(), back));
    EXPECT_EQ(back.width, 5);
    // PNG is lossless, so the bytes must match exactly, without the tolerance used for blended
    // colours.
    EXPECT_EQ(back.rgba, image.rgba);
}

}  // namespace

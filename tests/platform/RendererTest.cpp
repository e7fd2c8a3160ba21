#include "platform/render/Renderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Ref.h"
#include "platform/render/Primitives.h"
#include "platform/render/Texture2D.h"

using namespace platform;

namespace {

// Records what reaches the device, in order.
class RecordingDevice : public RenderDevice {
public:
    // Holds its own copy of the vertices, so a test can inspect a draw after render has returned.
    // The texture is only a pointer, kept for comparison.
    struct Draw {
        const Texture2D* texture;
        BlendFunc blend;
        std::vector<Vertex> vertices;  // in index order: three a triangle
    };

    void beginFrame(Color4B) override { log.push_back("begin"); }
    void endFrame() override { log.push_back("end"); }
    void drawTriangles(const Texture2D* texture, BlendFunc blend, const Vertex* vertices, size_t,
                       const uint16_t* indices, size_t indexCount) override {
        Draw d{texture, blend, {}};
        // Following the indices here makes the record independent of how the renderer laid out its
        // vertex buffer; only the resulting triangles are compared.
        for (size_t i = 0; i < indexCount; ++i)
            d.vertices.push_back(vertices[indices[i]]);
        draws.push_back(d);
        log.push_back("draw");
    }
    void beginStencil(float threshold, bool inverted) override {
        // to_string writes six decimals, so the first four characters turn 0.5 into "0.50" and 1
        // into "1.00".
        log.push_back("stencil " + std::to_string(threshold).substr(0, 4) + (inverted ? " inverted" : ""));
    }
    void beginClippedContent() override { log.push_back("content"); }
    void endClip() override { log.push_back("endclip"); }
    void beginLayer() override { log.push_back("layer"); }
    void endLayer(const LayerComposite& c) override {
        log.push_back("endlayer " + std::to_string(c.opacity).substr(0, 4));
    }

    // Ids of the quads drawn, in order (the id is the red channel of the quad's colour).
    std::vector<int> quadIds() const {
        std::vector<int> ids;
        for (const Draw& d : draws) {
            // A quad arrives as two triangles, six vertices of one colour, so the first of every
            // six identifies it. The result has meaning only when all recorded draws consist of
            // quads.
            for (size_t i = 0; i < d.vertices.size(); i += 6)
                ids.push_back(d.vertices[i].color.r);
        }
        return ids;
    }

    // Two views of the same calls: log shows draws among the frame, clip and layer calls, while
    // draws holds the details. Nothing here clears them when a frame begins.
    std::vector<std::string> log;
    std::vector<Draw> draws;
};

// The pixels are all white because no test looks at them; what matters is that each call gives a
// texture with its own identity.
Texture2D* makeTexture(int w = 2, int h = 2) {
    Image image;
    image.width = w;
    image.height = h;
    image.rgba.assign(size_t(w) * h * 4, 255);
    return Texture2D::createWithImage(image);
}

// A unit square at `x`, tagged with `id` in its colour.
void addQuad(Renderer& r, float z, int id, const Texture2D* texture = nullptr,
             BlendFunc blend = BlendFunc::ALPHA_NON_PREMULTIPLIED, float x = 0) {
    // The id is stored in one byte, so ids must stay below 256 to remain distinct.
    const Color4B c(static_cast<uint8_t>(id), 0, 0, 255);
    const Vertex quad[4] = {
        {{x, 1}, c, 0, 0}, {{x, 0}, c, 0, 1}, {{x + 1, 1}, c, 1, 0}, {{x + 1, 0}, c, 1, 1}};
    r.addQuad(z, texture, blend, quad);
}

// Every test starts with an empty queue and an empty record, and textures made during it go when
// the autorelease pool is drained.
class RendererTest : public ::testing::Test {
protected:
    void TearDown() override { AutoreleasePool::getInstance().clear(); }
    Renderer renderer;
    RecordingDevice device;
};

TEST_F(RendererTest, BatchesConsecutiveQuadsThatShareTextureAndBlend) {
    Texture2D* a = makeTexture();
    Texture2D* b = makeTexture();
    const BlendFunc alpha = BlendFunc::ALPHA_NON_PREMULTIPLIED, add = BlendFunc::ADDITIVE;
    struct Case {
        const char* name;
        std::vector<std::pair<Texture2D*, BlendFunc>> quads;
        size_t drawCalls;
    };
    // Only neighbours merge: a, a, b, b, a needs three draws, not two, since joining the last quad
    // with the first ones would change the painting order.
    const Case cases[] = {
        {"one texture", std::vector<std::pair<Texture2D*, BlendFunc>>(100, {a, alpha}), 1},
        {"texture changes", {{a, alpha}, {a, alpha}, {b, alpha}, {b, alpha}, {a, alpha}}, 3},
        {"blend changes", {{a, alpha}, {a, add}, {a, alpha}, {a, add}}, 4},
        {"untextured share too", {{nullptr, alpha}, {nullptr, alpha}, {a, alpha}}, 2},
        {"nothing", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The device outlives each case, so earlier draws must be removed before counting. The
        // renderer needs no reset, as render empties its queue.
        device.draws.clear();
        int id = 0;
        for (auto [texture, blend] : c.quads)
            addQuad(renderer, 0, id++, texture, blend);
        renderer.render(&device);
        EXPECT_EQ(renderer.getDrawCallCount(), c.drawCalls);
        EXPECT_EQ(device.draws.size(), c.drawCalls);
        // The command count is that of the frame just rendered, one for each quad however they
        // were batched.
        EXPECT_EQ(renderer.getCommandCount(), c.quads.size());
        // Every quad still arrives, once, in order.
        std::vector<int> expected;
        for (int i = 0; i < id; ++i)
            expected.push_back(i);
        EXPECT_EQ(device.quadIds(), expected);
    }
}

TEST_F(RendererTest, QuadsAreTwoTrianglesAcrossTheirDiagonalAndTrianglesKeepTheirIndices) {
    Texture2D* t = makeTexture();
    addQuad(renderer, 0, 1, t);
    const Vertex tri[4] = {
        {{10, 10}, {}, 0, 0}, {{11, 10}, {}, 0, 0}, {{10, 11}, {}, 0, 0}, {{11, 11}, {}, 0, 0}};
    // These indices count from the command's own first vertex. Behind the quad's four vertices in
    // a shared batch they must be shifted, so index 3 has to reach the eighth vertex, at (11, 11).
    const uint16_t indices[6] = {3, 1, 2, 0, 2, 1};
    renderer.addTriangles(0, t, BlendFunc::ALPHA_NON_PREMULTIPLIED, tri, 4, indices, 6);
    renderer.render(&device);

    ASSERT_EQ(device.draws.size(), 1u);  // quad and triangles share the batch
    const auto& v = device.draws[0].vertices;
    ASSERT_EQ(v.size(), 12u);
    // Zigzag corners (top-left, bottom-left, top-right, bottom-right): 0-1-2 and 3-2-1.
    const Vec2 expected[12] = {{0, 1},   {0, 0},   {1, 1},   {1, 0},   {1, 1},   {0, 0},
                               {11, 11}, {11, 10}, {10, 11}, {10, 10}, {10, 11}, {11, 10}};
    for (size_t i = 0; i < 12; ++i)
        EXPECT_EQ(v[i].pos, expected[i]) << i;
}

TEST_F(RendererTest, TrianglesWithAnIndexOutOfRangeAreDropped) {
    const Vertex tri[3] = {};
    // Three vertices allow indices 0 to 2. A single 3 drops the whole command, so no draw reaches
    // the device.
    const uint16_t bad[3] = {0, 1, 3};
    renderer.addTriangles(0, nullptr, BlendFunc::ALPHA_NON_PREMULTIPLIED, tri, 3, bad, 3);
    renderer.render(&device);
    EXPECT_TRUE(device.draws.empty());
}

TEST_F(RendererTest, SortsByGlobalZThenBySubmission) {
    // Same z keeps submission order however many there are (a plain unstable sort would not).
    const float zs[] = {0, -1, 5, 0, -1, 5, 0, 2, 0, -3};
    for (int i = 0; i < 10; ++i)
        addQuad(renderer, zs[i], i);
    // Fifty quads of equal z make the queue long enough for an unstable sort to show, since short
    // ranges are often sorted by insertion and keep their order by luck.
    for (int i = 10; i < 60; ++i)
        addQuad(renderer, 1, i);
    renderer.render(&device);

    // Ascending z gives -3 (9), -1 (1, 4) and 0 (0, 3, 6, 8), then the fifty at 1, then 2 (7) and
    // 5 (2, 5).
    std::vector<int> expected = {9, 1, 4, 0, 3, 6, 8};
    for (int i = 10; i < 60; ++i)
        expected.push_back(i);
    for (int i : {7, 2, 5})
        expected.push_back(i);
    EXPECT_EQ(device.quadIds(), expected);

    // A z that is not a number sorts as 0 rather than breaking the sort.
    device.draws.clear();
    addQuad(renderer, 1, 0);
    // Every ordered comparison with NaN is false, which breaks the strict weak ordering that the
    // standard sorts require. Taken as 0, this quad lands between -1 and 1.
    addQuad(renderer, NAN, 1);
    addQuad(renderer, -1, 2);
    renderer.render(&device);
    EXPECT_EQ(device.quadIds(), (std::vector<int>{2, 1, 0}));
}

TEST_F(RendererTest, GroupsRunWholeAtTheirOwnPlaceSortedWithinThemselves) {
    addQuad(renderer, 0, 1);
    renderer.pushGroup(3);
    addQuad(renderer, 10, 2);  // inside the group: z orders only among the group
    addQuad(renderer, -10, 3);
    renderer.pushGroup(0);
    addQuad(renderer, 7, 4);
    addQuad(renderer, 6, 5);
    renderer.popGroup();
    renderer.popGroup();
    addQuad(renderer, 2, 6);
    addQuad(renderer, 4, 7);
    renderer.popGroup();  // one too many: harmless
    addQuad(renderer, -1, 8);
    renderer.render(&device);
    // At the top level the order is -1 (8), 0 (1), 2 (6), the group at 3, then 4 (7). Inside the
    // group come -10 (3), the inner group at 0 with 6 before 7 (5, 4), and 10 (2).
    EXPECT_EQ(device.quadIds(), (std::vector<int>{8, 1, 6, 3, 5, 4, 2, 7}));
}

TEST_F(RendererTest, ClipBracketsReachTheDeviceInOrderAndKeepStencilApartFromContent) {
    addQuad(renderer, 0, 1);
    // The group sits at z 1, between the quads at 0 and 2, and keeps the brackets and what they
    // enclose together as one unit.
    renderer.pushGroup(1);
    renderer.addClipBegin(0.5f, true);
    addQuad(renderer, 9, 2);  // the stencil, however high its z
    renderer.addClipContent();
    addQuad(renderer, -9, 3);  // the content, however low
    renderer.addClipEnd();
    renderer.popGroup();
    addQuad(renderer, 2, 4);
    renderer.render(&device);
    // Four quads of the same texture and blend still need four draws, because a batch must be sent
    // out before the device's clip state changes.
    EXPECT_EQ(device.log, (std::vector<std::string>{"begin", "draw", "stencil 0.50 inverted", "draw",
                                                    "content", "draw", "endclip", "draw", "end"}));
    EXPECT_EQ(device.quadIds(), (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(RendererTest, LayerBracketsKeepTheirDrawsInsideAndCarryTheComposite) {
    addQuad(renderer, 0, 1);
    // Group z 0 equals the z of quad 1, so the group follows it by submission order.
    renderer.pushGroup(0);
    renderer.addLayerBegin();
    addQuad(renderer, -9, 2);  // would sort before quad 1 without the bracket
    LayerComposite composite;
    composite.opacity = 0.25f;
    renderer.addLayerEnd(composite);
    renderer.popGroup();
    renderer.addLayerBegin();  // never closed: closed at the end of the frame, shown whole
    addQuad(renderer, 0, 3);
    renderer.render(&device);
    // The closed layer passes on its own opacity of 0.25. The one left open is ended by the
    // renderer with a composite of opacity 1.00, before the frame's end.
    EXPECT_EQ(device.log, (std::vector<std::string>{"begin", "draw", "layer", "draw", "endlayer 0.25",
                                                    "layer", "draw", "endlayer 1.00", "end"}));
    EXPECT_EQ(device.quadIds(), (std::vector<int>{1, 2, 3}));
}

// The missing addClipEnd must not leave the device clipped for the next frame, so the renderer
// sends endClip itself before endFrame. The content part is empty here and causes no draw.
TEST_F(RendererTest, AnUnclosedClipIsClosedAtTheEndOfTheFrame) {
    renderer.addClipBegin(1, false);
    addQuad(renderer, 0, 1);
    renderer.addClipContent();
    renderer.render(&device);
    EXPECT_EQ(device.log,
              (std::vector<std::string>{"begin", "stencil 1.00", "draw", "content", "endclip", "end"}));
}

TEST_F(RendererTest, CustomCommandsRunInOrderBetweenBatchesWithTheRendererCurrent) {
    // The callbacks write into the device's own log, so their place among the device calls can be
    // compared in one list.
    std::vector<std::string>& log = device.log;
    addQuad(renderer, 0, 1);
    renderer.addCustom(0, [&] {
        log.push_back(Renderer::current() == &renderer ? "custom current" : "custom not current");
    });
    addQuad(renderer, 0, 2);
    renderer.addCustom(-1, [&] { log.push_back("first"); });
    // The current renderer is set only for the duration of render: null before, this renderer
    // inside a callback, and null again afterwards.
    EXPECT_EQ(Renderer::current(), nullptr);
    renderer.render(&device);
    EXPECT_EQ(Renderer::current(), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"begin", "first", "draw", "custom current", "draw", "end"}));
    // The two quads could have shared a batch, but the custom command between them forces the
    // first to be drawn before the callback runs, so there are two draw calls for four commands.
    EXPECT_EQ(renderer.getDrawCallCount(), 2u);
    EXPECT_EQ(renderer.getCommandCount(), 4u);
}

TEST_F(RendererTest, WithoutADeviceOnlyCustomCommandsRun) {
    std::vector<int> ran;
    addQuad(renderer, 0, 1, makeTexture());
    // The group's z of -5 places its callbacks before the one at z 1, although that one is queued
    // outside it. Sorting and grouping work the same without a device.
    renderer.pushGroup(-5);
    renderer.addClipBegin(1, false);
    renderer.addCustom(0, [&] { ran.push_back(2); });
    renderer.addClipContent();
    renderer.addCustom(0, [&] {
        ran.push_back(3);
        EXPECT_EQ(Renderer::current(), &renderer);
        EXPECT_EQ(Renderer::current()->getDevice(), nullptr);
        draw::line({0, 0}, {10, 10});  // goes nowhere, and does not crash
        draw::solidCircle({0, 0}, 5, 0, 12, {1, 0, 0, 1});
    });
    renderer.addClipEnd();
    renderer.popGroup();
    renderer.addCustom(1, [&] { ran.push_back(1); });
    renderer.render(nullptr);
    EXPECT_EQ(ran, (std::vector<int>{2, 3, 1}));
    // The quad and the clip commands are skipped, not counted and not saved for a later device.
    EXPECT_EQ(renderer.getDrawCallCount(), 0u);

    // The queue was consumed: the next frame starts empty.
    renderer.render(&device);
    EXPECT_TRUE(device.draws.empty());
}

// Small captures are kept inline and big ones on the heap; either way each runs once, moves with
// the queue as it grows, and lets go of what it captured when the frame is done. An empty
// function is no command at all.
TEST_F(RendererTest, CustomCommandsOfAnySizeRunOnceAndReleaseTheirCaptures) {
    auto held = std::make_shared<int>(0);
    struct Big {
        char padding[200];
    } big{};
    for (int i = 0; i < 40; ++i) {  // enough to make the queue move its commands
        renderer.addCustom(0, [held] { ++*held; });
        renderer.addCustom(0, [held, big] { *held += 1000 + big.padding[0]; });
    }
    renderer.addCustom(0, std::function<void()>());
    EXPECT_EQ(held.use_count(), 81);
    renderer.render(nullptr);
    EXPECT_EQ(*held, 40 * 1001);
    EXPECT_EQ(held.use_count(), 1) << "the frame's commands keep nothing after it";
    EXPECT_EQ(renderer.getCommandCount(), 80u);
}

TEST_F(RendererTest, CommandsQueuedWhileRenderingGoToTheNextFrame) {
    // The callback adds to the queue while it is being processed. The new quad must wait for the
    // next render, so a command that queues more work cannot prolong the current frame.
    renderer.addCustom(0, [&] { addQuad(renderer, 0, 7); });
    renderer.render(&device);
    EXPECT_TRUE(device.draws.empty());
    renderer.render(&device);
    EXPECT_EQ(device.quadIds(), std::vector<int>{7});
}

TEST_F(RendererTest, MatrixStack) {
    EXPECT_EQ(renderer.getMatrix(), Transform::identity());
    // Replaces the top of the stack, here the only entry, instead of combining with it.
    renderer.loadMatrix(Transform::translation(10, 0));
    renderer.pushMatrix();
    renderer.multMatrix({2, 0, 0, 2, 0, 0});  // scale applied first, then the translation
    // The point (1, 1) is scaled to (2, 2) and then moved by 10 to (12, 2). In the other order x
    // would be (1 + 10) * 2 = 22.
    EXPECT_EQ(renderer.getMatrix().apply({1, 1}), Vec2(12, 2));
    renderer.popMatrix();
    EXPECT_EQ(renderer.getMatrix().apply({1, 1}), Vec2(11, 1));
    renderer.popMatrix();  // the last matrix stays
    renderer.popMatrix();
    // Extra pops neither empty the stack nor reset it: the translation loaded into the bottom
    // entry is still there.
    EXPECT_EQ(renderer.getMatrix().apply({1, 1}), Vec2(11, 1));
}

TEST_F(RendererTest, EachCustomCommandStartsFromTheIdentityWhateverTheLastOneLeft) {
    std::vector<Vec2> seen;
    // Leaves two extra entries and a translation on the stack on purpose. The next callback must
    // still map (0, 0) to itself, or one forgotten pop would move everything drawn after it.
    renderer.addCustom(0, [&] {
        renderer.pushMatrix();
        renderer.loadMatrix(Transform::translation(5, 5));
        renderer.pushMatrix();  // never popped
        seen.push_back(renderer.getMatrix().apply({0, 0}));
    });
    renderer.addCustom(0, [&] { seen.push_back(renderer.getMatrix().apply({0, 0})); });
    renderer.render(nullptr);
    EXPECT_EQ(seen, (std::vector<Vec2>{{5, 5}, {0, 0}}));
}

// --- primitives ---------------------------------------------------------------------------------

class PrimitivesTest : public RendererTest {
protected:
    // Colour, line width, point size and blend function live outside the renderer and outlast a
    // test. They are reset before each test and again afterwards so that no setting leaks out.
    void SetUp() override { draw::resetState(); }
    void TearDown() override {
        draw::resetState();
        RendererTest::TearDown();
    }

    // Runs `fn` inside a custom command under `matrix`.
    void run(std::function<void()> fn, Transform matrix = Transform::identity()) {
        // The matrix is loaded inside the command because each custom command starts from the
        // identity; loading it before render would have no effect on the drawing.
        renderer.addCustom(0, [this, fn, matrix] {
            renderer.loadMatrix(matrix);
            fn();
        });
        renderer.render(&device);
    }

    // The tolerance covers rounding from sines, cosines and matrix arithmetic in float.
    static bool near(Vec2 a, Vec2 b) { return a.distance(b) < 1e-4f; }
    // Looks for a position anywhere in the list, so tests can check a shape's corners without
    // fixing the order in which its vertices are sent.
    static bool hasCorner(const std::vector<Vertex>& v, Vec2 p) {
        for (const Vertex& x : v) {
            if (near(x.pos, p)) return true;
        }
        return false;
    }
};

TEST_F(PrimitivesTest, OutsideARenderNothingHappens) {
    // No render is running, so there is no current renderer to draw with, and the calls must
    // return without effect.
    draw::line({0, 0}, {1, 1});
    draw::point({0, 0});
    EXPECT_TRUE(device.draws.empty());
}

TEST_F(PrimitivesTest, LinesAreQuadsOfTheLineWidthAfterTheMatrix) {
    run(
        [] {
            draw::setLineWidth(4);
            draw::setColor(Color4F(1, 0, 0, 0.5f));
            draw::setBlendFunc(BlendFunc::ADDITIVE);
            draw::line({0, 0}, {10, 0});
        },
        Transform::translation(100, 50));
    ASSERT_EQ(device.draws.size(), 1u);
    const auto& d = device.draws[0];
    EXPECT_EQ(d.texture, nullptr);
    EXPECT_EQ(d.blend, BlendFunc::ADDITIVE);
    ASSERT_EQ(d.vertices.size(), 6u);
    // A width of 4 puts 2 on either side of the line: y is 50 - 2 and 50 + 2 after the
    // translation. The ends stay at x 100 and 110, so the width does not lengthen the line.
    for (Vec2 corner : {Vec2(100, 48), Vec2(100, 52), Vec2(110, 48), Vec2(110, 52)}) {
        EXPECT_TRUE(hasCorner(d.vertices, corner)) << corner.x << "," << corner.y;
    }
    // Alpha 0.5 becomes 127.5 of 255 and is rounded up to 128.
    EXPECT_EQ(d.vertices[0].color, Color4B(255, 0, 0, 128));
    EXPECT_EQ(renderer.getDrawCallCount(), 1u);
}

TEST_F(PrimitivesTest, ShapesAndTheirTriangleCounts) {
    const Vec2 square[4] = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
    struct Case {
        const char* name;
        std::function<void()> draw;
        size_t triangles;
    };
    // Each line segment is a quad of two triangles: an open polyline of 4 points has 3 segments, a
    // closed one 4. A filled shape of n points takes n - 2 triangles, so the solid circle of 10
    // needs 8. The radius option adds one segment to the circle's 10.
    const Case cases[] = {
        {"open polyline", [&] { draw::polyline(square, 4, false); }, 3 * 2},
        {"closed polyline", [&] { draw::polyline(square, 4, true); }, 4 * 2},
        {"solid polygon",
         [&] {
             draw::solidPoly(square, 4, {0, 1, 0, 1});
         },
         2},
        {"rect",
         [] {
             draw::rect({0, 0}, {3, 2});
         },
         4 * 2},
        {"solid rect",
         [] {
             draw::solidRect({0, 0}, {3, 2}, {1, 1, 1, 1});
         },
         2},
        {"circle",
         [] {
             draw::circle({0, 0}, 5, 0, 10, false);
         },
         10 * 2},
        {"circle with radius",
         [] {
             draw::circle({0, 0}, 5, 0, 10, true);
         },
         11 * 2},
        {"solid circle",
         [] {
             draw::solidCircle({0, 0}, 5, 0, 10, {1, 1, 1, 1});
         },
         8},
        {"points", [&] { draw::points(square, 4); }, 4 * 2},
        {"too few points",
         [&] {
             draw::solidPoly(square, 2, {1, 1, 1, 1});
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        device.draws.clear();
        run(c.draw);
        // Triangles are summed over all draws, so the expected numbers do not depend on whether a
        // shape's segments arrive in one call or several.
        size_t triangles = 0;
        for (const auto& d : device.draws)
            triangles += d.vertices.size() / 3;
        EXPECT_EQ(triangles, c.triangles);
    }
}

TEST_F(PrimitivesTest, CirclesStartAtTheirAngleAndSolidShapesUseTheirFill) {
    // Four segments starting at a quarter turn give the points above, left of, below and right of
    // the centre (10, 10), each 5 away.
    run([] { draw::solidCircle({10, 10}, 5, float(M_PI) / 2, 4, Color4F(0, 0, 1, 1)); });
    ASSERT_EQ(device.draws.size(), 1u);
    const auto& v = device.draws[0].vertices;
    EXPECT_TRUE(near(v[0].pos, {10, 15}));  // first point straight up
    for (Vec2 p : {Vec2(5, 10), Vec2(10, 5), Vec2(15, 10)})
        EXPECT_TRUE(hasCorner(v, p));
    // The colour state is still the white set by the reset, so blue can only have come from the
    // fill argument.
    EXPECT_EQ(v[0].color, Color4B(0, 0, 255, 255));
}

TEST_F(PrimitivesTest, PointsAreSquaresOfThePointSizeAndStateResets) {
    run([] {
        // Size 6 reaches 3 to each side, so the square round (1, 1) runs from -2 to 4.
        draw::setPointSize(6);
        draw::setColor(Color4B(1, 2, 3, 4));
        draw::point({1, 1});
        draw::resetState();
        draw::point({20, 20});
    });
    // Both points use the same blend and no texture, yet they arrive as two draws: primitives
    // issued inside one command are not merged as queued quads are.
    ASSERT_EQ(device.draws.size(), 2u);
    EXPECT_TRUE(hasCorner(device.draws[0].vertices, {-2, -2}));
    EXPECT_TRUE(hasCorner(device.draws[0].vertices, {4, 4}));
    EXPECT_EQ(device.draws[0].vertices[0].color, Color4B(1, 2, 3, 4));
    // After the reset the point size is 1, so the square round (20, 20) starts at 19.5.
    EXPECT_TRUE(hasCorner(device.draws[1].vertices, {19.5f, 19.5f}));
    EXPECT_EQ(device.draws[1].vertices[0].color, Color4B(255, 255, 255, 255));
    EXPECT_EQ(device.draws[1].blend, BlendFunc::ALPHA_NON_PREMULTIPLIED);
}

// Rings built once draw what circle() draws, vertex for vertex, in one call: under a model-view
// that scales, rotates and moves them, for rings of any size (none at or below 0, a tiny one whose
// pieces vanish), and again after the radii, the colours, the width or the matrix change.
TEST_F(PrimitivesTest, RingsDrawExactlyWhatCircleDraws) {
    const float angle = float(M_PI) / 2;
    const unsigned segments = 50;
    const float turn = 0.3f;
    const Transform moved{2.5f * std::cos(turn),
                          2.5f * std::sin(turn),
                          -2.5f * std::sin(turn),
                          2.5f * std::cos(turn),
                          321.5f,
                          77.25f};
    using Ring = draw::Rings::Ring;
    const std::vector<std::vector<Ring>> frames = {
        {{80, {50, 255, 50, 40}}, {77.66f, {50, 255, 50, 30}}, {-3, {1, 2, 3, 4}}, {0, {1, 2, 3, 4}}},
        {{80, {50, 255, 50, 40}}, {1e-7f, {9, 9, 9, 9}}, {12.5f, {163, 73, 164, 29}}},
        {{81, {50, 255, 50, 40}}},
    };
    draw::Rings rings(4, angle, segments);
    for (const Transform& matrix : {moved, Transform::identity()}) {
        for (float width : {3.0f, 1.0f}) {
            for (const auto& frame : frames) {
                SCOPED_TRACE(std::to_string(frame.size()) + " rings, width " + std::to_string(width));
                device.draws.clear();
                run(
                    [&] {
                        draw::setLineWidth(width);
                        for (const Ring& ring : frame) {
                            if (!(ring.radius > 0)) continue;
                            draw::setColor(ring.color);
                            draw::circle({0, 0}, ring.radius, angle, segments, false);
                        }
                    },
                    matrix);
                std::vector<Vertex> expected;
                for (const auto& d : device.draws)
                    expected.insert(expected.end(), d.vertices.begin(), d.vertices.end());

                device.draws.clear();
                run(
                    [&] {
                        draw::setLineWidth(width);
                        rings.draw(frame.data(), frame.size());
                    },
                    matrix);
                ASSERT_EQ(device.draws.size(), 1u);
                const std::vector<Vertex>& got = device.draws[0].vertices;
                ASSERT_EQ(got.size(), expected.size());
                for (size_t i = 0; i < got.size(); ++i) {
                    ASSERT_EQ(got[i].pos, expected[i].pos) << "vertex " << i;
                    ASSERT_EQ(got[i].color, expected[i].color) << "vertex " << i;
                }
            }
        }
    }
}

}  // namespace

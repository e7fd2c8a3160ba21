/*
 * Checks when a Draw node paints and in which coordinates. Visiting the node captures its
 * transform and queues a command; when the renderer runs that command, paint is called under the
 * captured matrix, and the renderer's own matrix is put back afterwards. The tests either run
 * whole frames of a scene or drive a Renderer by hand, with extra commands ordered before or after
 * the node's own.
 */
#include "framework/physics/Draw.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/render/Primitives.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Layer.h"
#include "support/EngineTest.h"

using namespace KORVELAB3;
using platform::Vec2;

namespace {

// Paints a one-metre line and records where its ends land on screen.
class MetreLine : public Draw {
public:
    void paint() override {
        ++paints;
        platform::Renderer* renderer = platform::Renderer::current();
        ASSERT_NE(renderer, nullptr);
        // Read inside paint, because the node's matrix is loaded only for that time. 32 points
        // make one metre.
        const platform::Transform& m = renderer->getMatrix();
        ends = {m.apply(Vec2(0, 0)), m.apply(Vec2(32, 0))};
        platform::draw::line(Vec2(0, 0), Vec2(32, 0));
    }
    int paints = 0;
    std::vector<Vec2> ends;
};

class DrawTest : public platform::testing::EngineTest {};

TEST_F(DrawTest, PaintRunsEveryFrameInTheLayersOwnCoordinates) {
    platform::Scene* scene = runScene();
    platform::Layer* physics = platform::Layer::create();
    physics->setPosition(Vec2(-100, 40));
    physics->setScale(2);
    scene->addChild(physics);
    auto* line = new MetreLine();
    physics->addChild(line);
    // The physics layer holds its own reference after addChild, so the one from new is given up
    // and the pointer stays usable while the layer keeps its child.
    line->release();

    frames(3);
    EXPECT_EQ(line->paints, 3);
    // The physics layer is scaled about its centre (320, 240) and moved by (-100, 40).
    const Vec2 origin = physics->convertToWorldSpace(Vec2(0, 0));
    // Worked through, (0, 0) lands at (-420, -200) and (32, 0) at (-356, -200), which are 64
    // points apart.
    const Vec2 metre = physics->convertToWorldSpace(Vec2(32, 0));
    ASSERT_EQ(line->ends.size(), 2u);
    EXPECT_FLOAT_EQ(line->ends[0].x, origin.x);
    EXPECT_FLOAT_EQ(line->ends[0].y, origin.y);
    EXPECT_FLOAT_EQ(line->ends[1].x, metre.x);
    EXPECT_FLOAT_EQ(line->ends[1].x - line->ends[0].x, 64) << "one metre at scale 2";

    line->setVisible(false);
    frames(2);
    EXPECT_EQ(line->paints, 3) << "a hidden layer paints nothing";
    line->setVisible(true);
    frames(1);
    EXPECT_EQ(line->paints, 4);
}

TEST_F(DrawTest, PaintingPutsTheRenderersMatrixBack) {
    platform::Renderer renderer;
    auto* line = new MetreLine();
    line->setPosition(Vec2(10, 20));
    line->visit(renderer, platform::Transform::identity(), 0);  // captures, and queues one paint
    std::vector<Vec2> after;
    renderer.addCustom(1, [&] {
        // A matrix unlike the node's own, so the test can tell them apart: the line has to start
        // at (10, 20), and afterwards the origin has to map to (5, 5) again.
        renderer.loadMatrix(platform::Transform::translation(5, 5));
        line->onDraw();
        after.push_back(renderer.getMatrix().apply(Vec2(0, 0)));
    });
    renderer.render(nullptr);
    // One paint comes from the command queued by visit, the other from the direct call to onDraw.
    EXPECT_EQ(line->paints, 2);
    ASSERT_EQ(line->ends.size(), 2u);
    EXPECT_EQ(line->ends[0], Vec2(10, 20)) << "the captured transform, not the renderer's";
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0], Vec2(5, 5));
    line->release();
}

TEST_F(DrawTest, ALayerRemovedBeforeTheCommandsRunStillPaintsSafely) {
    platform::Renderer renderer;
    auto* line = new MetreLine();
    line->visit(renderer, platform::Transform::identity(), 0);
    // Counts the command that runs last, not the paints: the node may be gone by then, so its own
    // counter must not be read.
    int paintsSeen = 0;
    // The frame's command drops the last outside reference before the layer's own command runs.
    renderer.addCustom(-1, [&] { line->release(); });
    renderer.addCustom(1, [&] { ++paintsSeen; });
    renderer.render(nullptr);
    EXPECT_EQ(paintsSeen, 1);
}

}  // namespace

#include <gtest/gtest.h>

#include <vector>

#include "game/play/Astronaut.h"
#include "game/play/PlayGuides.h"
#include "tests/support/SandboxTest.h"

namespace {

using namespace ZENTOVALE;
using platform::Vec2;

class PlayGuidesTest : public zvtest::SandboxTest {
protected:
    template <class T>
    static T* childOf(platform::Node* parent) {
        for (platform::Node* child : parent->getChildren())
            if (auto* found = dynamic_cast<T*>(child)) return found;
        return nullptr;
    }
    static OffScreenMarkers* markers() { return childOf<OffScreenMarkers>(game()); }
    static ShotTrail* trail() { return childOf<ShotTrail>(game()->getLayer(GameScene::PHYSICS_LAYER)); }
    static void fire(Vec2 pull) {
        const Vec2 h = onScreen(hook()->getBody());
        down(h);
        move(h + pull);
        up(h + pull);
    }
};

// One astronaut beyond the top, the right and the bottom edge, one just inside the left: three
// markers, each at its edge and pointing out; a hooked astronaut needs none.
TEST_F(PlayGuidesTest, AMarkerSitsAtTheEdgeForEachDriftingAstronautOutOfView) {
    open("off_screen.tmx");
    frames(1);
    ASSERT_NE(markers(), nullptr);
    const platform::Size size = platform::Director::getInstance()->getVisibleSize();
    const float inset = OffScreenMarkers::INSET;
    const struct {
        const char* edge;
        Vec2 tip;  // a coordinate of -1 is anywhere along the edge
        Vec2 towards;
    } expected[] = {
        {"right", {size.width - inset, -1}, {1, 0}},
        {"top", {-1, size.height - inset}, {0, 1}},
        {"bottom", {-1, inset}, {0, -1}},
    };
    const std::vector<OffScreenMarkers::Marker> shown = markers()->getMarkers();
    ASSERT_EQ(shown.size(), 3u);
    for (const auto& e : expected) {
        SCOPED_TRACE(e.edge);
        bool found = false;
        for (const auto& m : shown) {
            if ((e.tip.x >= 0 && m.tip.x != e.tip.x) || (e.tip.y >= 0 && m.tip.y != e.tip.y)) continue;
            found = true;
            EXPECT_NEAR(m.towards.x, e.towards.x, 0.2f);
            EXPECT_NEAR(m.towards.y, e.towards.y, 0.2f);
            EXPECT_GT(m.danger, 0.0f);
            EXPECT_LT(m.danger, 1.0f) << "not lost yet";
        }
        EXPECT_TRUE(found);
    }

    for (Astronaut* astronaut : level()->astronauts)
        astronaut->setHookedAstronaut(true);
    frames(1);
    EXPECT_TRUE(markers()->getMarkers().empty());
}

// A missed shot leaves its flight as dots that stay after the hook is reeled back in; the next
// shot starts a new trail.
TEST_F(PlayGuidesTest, TheLastShotLeavesItsTrailUntilTheNext) {
    open("rescue.tmx");
    ASSERT_NE(trail(), nullptr);
    EXPECT_TRUE(trail()->getDots().empty());
    fire(Vec2(-128, -60));  // aimed well above the astronaut
    frames(40);
    ASSERT_GT(trail()->getDots().size(), 5u);
    EXPECT_GT(trail()->getDots().back().y, trail()->getDots().front().y) << "it went up";

    for (int i = 0; i < 2; ++i) {
        down(Vec2(600, 420));
        up(Vec2(600, 420));
    }
    for (int i = 0; i < 600 && !gun()->wasRetract(); ++i)
        frames(1);
    ASSERT_TRUE(gun()->wasRetract());
    const std::vector<Vec2> flight = trail()->getDots();
    ASSERT_GT(flight.size(), 5u) << "still there with the hook docked";
    frames(30);
    EXPECT_EQ(trail()->getDots(), flight);

    fire(Vec2(-128, 0));
    frames(2);
    ASSERT_FALSE(trail()->getDots().empty());
    EXPECT_LT(trail()->getDots().size(), flight.size());
    EXPECT_NE(trail()->getDots().front(), flight.front());
}

}  // namespace

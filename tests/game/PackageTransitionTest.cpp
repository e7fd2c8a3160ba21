#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/services/ResourceManager.h"
#include "game/progress/WorldData.h"
#include "game/progress/WorldDataManager.h"
#include "game/scenes/EndSceneFirstScreen.h"
#include "game/scenes/GameLoaderScene.h"
#include "game/scenes/LoadingScene.h"
#include "game/scenes/NextPackageScene.h"
#include "game/scenes/SharedActions.h"
#include "game/scenes/TransitionPackageScene.h"
#include "platform/render/SoftwareRasterizer.h"
#include "platform/render/TextureCache.h"
#include "platform/scene/Label.h"
#include "platform/scene/Layer.h"
#include "platform/scene/MenuItem.h"
#include "platform/scene/ParticleSystem.h"
#include "platform/scene/ProgressBar.h"
#include "platform/scene/Sprite.h"
#include "tests/game/SceneFixture.h"

namespace {

using namespace ZENTOVALE;
using KORVELAB3::Music;
using platform::headless::RecordingAudio;

// The game's data and catalogue (Moon opens at 20 points).
class PackageTransitionTest : public zvtest::SceneFixture {
protected:
    // Runs through all calls so that the latest one wins, and returns null if no music has played.
    // The result points into the recorder's list, so use it before more sounds are recorded.
    const RecordingAudio::Call* lastMusicCall() const {
        const RecordingAudio::Call* last = nullptr;
        for (const RecordingAudio::Call& call : audio->calls())
            if (call.kind == RecordingAudio::Kind::PLAY_MUSIC) last = &call;
        return last;
    }
    // Compares texture objects and not pixels: the sprite must use the very texture cached under
    // that file name. A missing sprite or texture counts as not shown, so a name absent from the
    // cache can't match by both sides being null.
    static bool shows(platform::Sprite* sprite, const std::string& picture) {
        return sprite && sprite->getTexture() &&
               sprite->getTexture() == platform::TextureCache::getInstance().getTextureForKey(picture);
    }
};

// --- the world summary --------------------------------------------------------------------------

TEST_F(PackageTransitionTest, TooFewPointsSendTheSummaryBackToTheWorldSelection) {
    // 12 low batteries: 12 of the 20 points the Moon asks for.
    writeSave(std::vector<int>(12, LOW), 10);
    // The parameters are the world just played and the one after it.
    LoadingScene::load(SceneIdentifier::NEXT_PACKAGE_SCENE, 0, 1);
    NextPackageScene* summary = waitFor<NextPackageScene>();
    ASSERT_NE(summary, nullptr);

    EXPECT_TRUE(shows(summary->getBackground(), "world_incomplete_background.png"));
    ASSERT_NE(summary->getPointsLabel(), nullptr);
    // A low battery is worth one point and a full one three, so twelve levels give 12 out of 36.
    EXPECT_EQ(summary->getPointsLabel()->getString(), "12/36");
    EXPECT_EQ(summary->getPointsLabel()->getColor(), platform::Color3B(163, 210, 140));
    // Only full batteries count here, and the save has none.
    EXPECT_EQ(summary->getBatteriesLabel()->getString(), "0/12");
    // Twelve levels of 10 s each make 120 s.
    EXPECT_EQ(summary->getTimeLabel()->getString(), "02:00");
    EXPECT_EQ(plays(Music::BUMMER_FANFARRE), 1u);
    ASSERT_NE(lastMusicCall(), nullptr);
    EXPECT_FALSE(lastMusicCall()->loop) << "the fanfare plays once";
    EXPECT_EQ(plays(Music::MOVE_ON), 0u);

    // Pressed twice in the same frame, which must still end in a single, correct change of scene.
    summary->getButton()->activate();
    summary->getButton()->activate();
    frames(2);
    auto* next = loadingScreen();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->getSceneIdentifier(), SceneIdentifier::SELECT_WORLD_SCENE);
}

TEST_F(PackageTransitionTest, EnoughPointsLeadThroughTheFlightToTheNextWorldsFirstLevel) {
    // Twelve full batteries give 36 points, above the 20 needed, and 12 times 15 s makes the 03:00
    // expected below.
    writeSave(std::vector<int>(12, FULL), 15);
    LoadingScene::load(SceneIdentifier::NEXT_PACKAGE_SCENE, 0, 1);
    NextPackageScene* summary = waitFor<NextPackageScene>();
    ASSERT_NE(summary, nullptr);
    EXPECT_TRUE(shows(summary->getBackground(), "world_complete_background.png"));
    EXPECT_EQ(summary->getPointsLabel()->getString(), "36/36");
    EXPECT_EQ(summary->getBatteriesLabel()->getString(), "12/12");
    EXPECT_EQ(summary->getTimeLabel()->getString(), "03:00");
    EXPECT_EQ(summary->getProgressBar()->getPercentage(), 100);
    EXPECT_EQ(plays(Music::MOVE_ON), 1u);
    ASSERT_NE(lastMusicCall(), nullptr);
    EXPECT_TRUE(lastMusicCall()->loop);

    summary->getButton()->activate();
    frames(2);
    auto* loading = loadingScreen();
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->getSceneIdentifier(), SceneIdentifier::TRANSITION_PACKAGE_SCENE);
    // The summary hands on the same pair of worlds it was given.
    EXPECT_EQ(loading->getParam1(), 0);
    EXPECT_EQ(loading->getParam2(), 1);

    TransitionPackageScene* flight = waitFor<TransitionPackageScene>();
    ASSERT_NE(flight, nullptr);
    ASSERT_NE(flight->getOriginWorld(), nullptr);
    ASSERT_NE(flight->getTargetWorld(), nullptr);
    EXPECT_EQ(flight->getOriginWorld()->getIndex(), 0);
    EXPECT_EQ(flight->getTargetWorld()->getIndex(), 1);
    EXPECT_EQ(plays(Music::MOVE_ON), 1u) << "the move-on music goes on through the flight";

    flight->getFinishButton()->activate();
    GameLoaderScene* loader = waitFor<GameLoaderScene>();
    ASSERT_NE(loader, nullptr);
    EXPECT_EQ(loader->getLevelIndex(), 12) << "level 13, the Moon's first";
    EXPECT_EQ(loader->getTitle()->getString(), "Level 2-13");
    frames(10);
    EXPECT_TRUE(loader->getPlayButton()->isEnabled()) << "the Moon's package loads as usual";
}

TEST_F(PackageTransitionTest, ExactlyThePointsTheNextWorldAsksForAreEnough) {
    // The Moon asks for 20: 4 full and 8 low batteries make 20, one full one middle less 19.
    std::vector<int> twenty(4, FULL);
    twenty.resize(12, LOW);
    std::vector<int> nineteen = twenty;
    nineteen[0] = MIDDLE;
    const struct {
        const std::vector<int>& grades;
        bool onwards;
    } cases[] = {{twenty, true}, {nineteen, false}};
    KORVELAB3::ResourceManager::getManager()->loadResourcePackageNow("nextPackageScene");
    WorldDataManager* worlds = WorldDataManager::getManager();
    ASSERT_EQ(worlds->getWorldByIndex(1)->getBatteryPoints(), 20);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.onwards ? "20 points" : "19 points");
        writeSave(c.grades, 10);
        audio->clearCalls();
        NextPackageScene* summary =
            NextPackageScene::scene(worlds->getWorldByIndex(0), worlds->getWorldByIndex(1));
        ASSERT_NE(summary, nullptr);
        EXPECT_EQ(summary->getBackgroundName(),
                  c.onwards ? "world_complete_background.png" : "world_incomplete_background.png");
        EXPECT_EQ(plays(Music::MOVE_ON), c.onwards ? 1u : 0u);
        EXPECT_EQ(plays(Music::BUMMER_FANFARRE), c.onwards ? 0u : 1u);
    }
}

// Builds the summary directly for several saves and reads its bar. Half of the percentage comes
// from points, half from completed levels.
TEST_F(PackageTransitionTest, SummaryProgressIsTruncatedTowardTheNextWorld) {
    struct Case {
        std::vector<int> grades;
        int origin, target;
        float percent;
    };
    // Thirteen is the number of points, not of levels: eleven low batteries at 1 and one middle at
    // 2.
    std::vector<int> thirteen(11, LOW);
    thirteen.push_back(MIDDLE);
    std::vector<int> everything(48, FULL);
    // A target of -1 means there is no next world. In the last case the 36 results fill the first
    // three worlds and leave the last one unplayed, and its bar is still full.
    const Case cases[] = {
        // Half of 13 / 20 points and half of 12 / 12 levels: 82.5.
        {thirteen, 0, 1, 82},
        // The last world is always complete.
        {everything, 3, -1, 100},
        {std::vector<int>(36, LOW), 3, -1, 100},
    };
    // LoadingScene is bypassed here, so the pictures it would have loaded have to be present
    // before the first summary is built.
    KORVELAB3::ResourceManager::getManager()->loadResourcePackageNow("nextPackageScene");
    for (const Case& c : cases) {
        writeSave(c.grades, 10);
        // Fetched anew after each save and not held across the loop, so the worlds are read with
        // the current results.
        WorldDataManager* worlds = WorldDataManager::getManager();
        NextPackageScene* summary = NextPackageScene::scene(
            worlds->getWorldByIndex(c.origin), c.target < 0 ? nullptr : worlds->getWorldByIndex(c.target));
        ASSERT_NE(summary, nullptr);
        ASSERT_NE(summary->getProgressBar(), nullptr);
        EXPECT_EQ(summary->getProgressBar()->getPercentage(), c.percent) << c.origin;
        EXPECT_EQ(summary->getProgressBar()->getTag(), 1);
    }
}

TEST_F(PackageTransitionTest, TheLastWorldFliesBackToTheFirstAndOnToTheEnding) {
    writeSave(std::vector<int>(48, LOW), 10);
    // World 3 is the last, so no target is passed.
    LoadingScene::load(SceneIdentifier::NEXT_PACKAGE_SCENE, 3);
    NextPackageScene* summary = waitFor<NextPackageScene>();
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(summary->getProgressBar()->getPercentage(), 100);
    EXPECT_TRUE(shows(summary->getBackground(), "world_complete_background.png"))
        << "after the last world the button always goes on";
    // 48 results are saved, but the label counts only the twelve levels of this world.
    EXPECT_EQ(summary->getPointsLabel()->getString(), "12/36");

    summary->getButton()->activate();
    frames(2);
    auto* loading = loadingScreen();
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->getParam1(), 3);
    // With no world left, the flight's target wraps round to the first.
    EXPECT_EQ(loading->getParam2(), 0);

    TransitionPackageScene* flight = waitFor<TransitionPackageScene>();
    ASSERT_NE(flight, nullptr);
    EXPECT_EQ(flight->getTargetWorld()->getIndex(), 0);
    flight->getFinishButton()->activate();
    EXPECT_FALSE(flight->getFinishButton()->isEnabled()) << "the button was taken";
    // The ending is a layer of its scene.
    const auto ending = [] {
        // Looks among the children of the running scene, since the ending is not a scene that
        // could be recognised by its own type. With no scene running, an empty list takes the
        // place of the children.
        platform::Scene* running = platform::Director::getInstance()->getRunningScene();
        for (platform::Node* child : running ? running->getChildren() : std::vector<platform::Node*>())
            if (dynamic_cast<EndSceneFirstScreen*>(child)) return true;
        return false;
    };
    // Stops at the first frame that shows the ending, and gives up after 200 so that a missing
    // ending fails the test instead of hanging it.
    for (int i = 0; i < 200 && !ending(); ++i)
        frames(1);
    EXPECT_TRUE(ending()) << "the ending, and no level, follows the last world";
    EXPECT_EQ(dynamic_cast<GameLoaderScene*>(shownScene()), nullptr);
}

// --- the flight ---------------------------------------------------------------------------------

TEST_F(PackageTransitionTest, FlightRunsItsTimetable) {
    // The flight is created without LoadingScene, so its package is loaded by hand.
    KORVELAB3::ResourceManager::getManager()->loadResourcePackageNow("transitionPackageScene");
    WorldDataManager* worlds = WorldDataManager::getManager();
    TransitionPackageScene* flight =
        TransitionPackageScene::scene(worlds->getWorldByIndex(1), worlds->getWorldByIndex(2));
    ASSERT_NE(flight, nullptr);
    platform::Director* director = platform::Director::getInstance();
    director->replaceScene(flight);
    frames(1);
    const platform::Size size = director->getWinSize();

    platform::MenuItem* button = flight->getFinishButton();
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isEnabled()) << "the player may leave at once";
    // The position is the button's centre, so half its width and a margin of 20 come off the right
    // edge: in a window 800 wide, a button of 100 stands at 730.
    EXPECT_FLOAT_EQ(button->getPositionX(), size.width - button->getContentSize().width / 2 - 20);
    platform::ParticleSystem* exhaust = flight->getExhaust();
    ASSERT_NE(exhaust, nullptr);
    ASSERT_NE(flight->getShip(), nullptr);

    int flipped = 0, scenery = 0;
    // Counts direct children of the layer only. Sprites nested deeper are left out of both totals.
    for (platform::Node* child : flight->getLayer()->getChildren()) {
        if (auto* sprite = dynamic_cast<platform::Sprite*>(child)) {
            ++scenery;
            flipped += sprite->isFlippedY() ? 1 : 0;
        }
    }
    EXPECT_EQ(scenery, 26);
    EXPECT_EQ(flipped, 8);

    // Pixels the flame changes: the frame drawn with and without it.
    const auto flamePixels = [director, exhaust] {
        const platform::View& view = director->getView();
        platform::SoftwareRasterizer with(960, 540), without(960, 540);
        // Both images need the same projection as the real view, or the pixels could not be
        // compared one by one.
        for (platform::SoftwareRasterizer* r : {&with, &without})
            r->setProjection(view.getScaleX(), view.getScaleY(), view.getViewportRect().origin.x,
                             view.getViewportRect().origin.y);
        const bool shown = exhaust->isVisible();
        director->drawFrame(&with);
        exhaust->setVisible(false);
        director->drawFrame(&without);
        exhaust->setVisible(shown);
        int changed = 0;
        for (int y = 0; y < 540; ++y)
            for (int x = 0; x < 960; ++x)
                changed += with.pixelAt(x, y) == without.pixelAt(x, y) ? 0 : 1;
        return changed;
    };

    // The flame at each moment: out of sight while the ship coasts, burning from 3.5 s to 10.5 s
    // (its last particles live a second longer), gone at 16 s.
    struct Moment {
        float seconds;
        bool burning;
        bool visible;
    };
    // At 1 s the flame is visible as a node, yet must change no pixel. At 12 s the engine has been
    // off since 10.5 s and the last particles died at 11.5 s.
    const Moment moments[] = {
        {1, false, true}, {4, true, true}, {10, true, true}, {12, false, true}, {16.5f, false, false}};
    // One frame has already run since the scene was put in place.
    float now = 1.0f / 60;
    for (const Moment& m : moments) {
        // Advances by the difference to the last moment only: from 1 s to 4 s that is 180 frames.
        frames(static_cast<int>((m.seconds - now) * 60));
        now = m.seconds;
        EXPECT_EQ(exhaust->isVisible(), m.visible) << m.seconds;
        if (!m.visible) continue;
        // Particles exist even while the flame is out of sight, so an empty drawing is not
        // explained by an empty system.
        EXPECT_GT(exhaust->getParticleCount(), 0) << m.seconds;
        // A burning flame has to cover a clear area, more than 2000 of the 518400 pixels, while a
        // coasting ship must show not a single one.
        const int changed = flamePixels();
        if (m.burning)
            EXPECT_GT(changed, 2000) << m.seconds;
        else
            EXPECT_EQ(changed, 0) << m.seconds;
    }
    EXPECT_EQ(exhaust->getEmissionRate(), 0);
    // By now the ship has come to rest exactly in the middle of the window.
    EXPECT_EQ(flight->getShip()->getPosition(), platform::Vec2(size.width / 2, size.height / 2));
}

// --- how they look ------------------------------------------------------------------------------

// Compared with tests/data/render/screens/next_package_<w>x<h>.png and transition_package*_<w>x<h>.png.
TEST_F(PackageTransitionTest, RendersAtBothWindowShapes) {
    struct Shape {
        int w, h;
    };
    for (const Shape shape : {Shape{960, 540}, Shape{640, 480}}) {
        restart(static_cast<float>(shape.w), static_cast<float>(shape.h));
        writeSave(std::vector<int>(12, MIDDLE), 37);
        LoadingScene::load(SceneIdentifier::NEXT_PACKAGE_SCENE, 0, 1);
        NextPackageScene* summary = waitFor<NextPackageScene>();
        ASSERT_NE(summary, nullptr);
        frames(5);
        expectAsReference("next_package");
        ASSERT_NO_FATAL_FAILURE(expectOnScreen({summary->getPointsLabel(), summary->getTimeLabel(),
                                                summary->getBatteriesLabel(), summary->getButton()},
                                               std::to_string(shape.w)));

        summary->getButton()->activate();
        TransitionPackageScene* flight = waitFor<TransitionPackageScene>();
        ASSERT_NE(flight, nullptr);
        // Leaving the Earth, among the asteroids with the engine burning, arriving at the Moon.
        frames(60);
        expectAsReference("transition_package_start");
        frames(5 * 60);
        expectAsReference("transition_package");
        frames(6 * 60);
        expectAsReference("transition_package_end");
    }
}

}  // namespace

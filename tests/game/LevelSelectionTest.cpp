// One world's level list: which levels open, scrolling, the tutorial question and the ways out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/scenes/GameLoaderScene.h"
#include "game/scenes/LoadingScene.h"
#include "game/scenes/SelectLevelScene.h"
#include "game/scenes/SharedActions.h"
#include "game/scenes/SlideLayer.h"
#include "game/tutorial/TutorialDialog.h"
#include "platform/render/SpriteFrameCache.h"
#include "platform/scene/Label.h"
#include "platform/scene/Menu.h"
#include "platform/scene/MenuItemImage.h"
#include "platform/scene/ProgressBar.h"
#include "platform/scene/Slider.h"
#include "platform/scene/Sprite.h"
#include "tests/game/SceneFixture.h"

namespace {

using namespace ZENTOVALE;
using KORVELAB3::Music;

// Frames to step after leaving a scene, so that its fade-out has ended before the next case opens
// another one.
constexpr int kFadeFrames = zvtest::kSettleFrames;

// Builds a save of n results with the same grade. Since results follow play order, repeat(14,
// FULL) means levels 0 to 13 are played. n must not be negative, because the cast to size_t would
// turn it into a huge length.
std::vector<int> repeat(int n, int grade) {
    return std::vector<int>(static_cast<size_t>(n), grade);
}

// The game's catalogue unless a test brings its own, and every picture the level list needs.
class LevelSelectionTest : public zvtest::SceneFixture {
protected:
    // As the loading screen leaves them (a way out purges what nothing shows).
    static void loadPackages(int world) {
        // Both packages are loaded again before each opening, so a test may leave the list and
        // reopen it without caring what the previous exit purged.
        loadNow(files::SELECT_LEVEL_SCENE_PACKAGES);
        loadNow({files::selectLevelBackgroundPackage(world)});
    }

    // Through the navigation, entrance finished.
    static SelectLevelScene* openLevels(int level, int world) {
        loadPackages(world);
        // The level comes before the world, and both are captured by value. Going through
        // SharedActions instead of building the scene directly puts the real route under test as
        // well.
        return openAndSettle<SelectLevelScene>([=] { SharedActions::selectLevelScene(level, world); });
    }
    // Asks for the world's first level, counting twelve levels to a world: world 2 gives level 24.
    // That level leaves the list at scroll position 0, which the dragging tests rely on as their
    // starting point.
    static SelectLevelScene* openLevels(int world) { return openLevels(world * 12, world); }

    // The farthest the layer can travel, as a positive distance; layer positions run from 0 down
    // to -limit(). It is worked out on each call because restart() changes the visible width. With
    // a visible width of 960 it is 1707 - 960 = 747.
    static float limit() { return SelectLevelScene::BACKGROUND_WIDTH - visibleWidth(); }

    // One complete gesture with a single move, released where the move ended. A negative dx pulls
    // the list towards its far end.
    static void drag(platform::Vec2 from, float dx) {
        down(from);
        move(from + platform::Vec2(dx, 0));
        up(from + platform::Vec2(dx, 0));
    }

    static platform::SpriteFrame* frame(const std::string& name) {
        return platform::SpriteFrameCache::getInstance().getSpriteFrameByName(name);
    }
    // Compares the button's normal picture with a cached frame. An item of another type, a missing
    // image or a frame that is not in the cache all give false, so a null frame never reaches
    // isFrameDisplayed().
    static bool shows(platform::MenuItem* item, const std::string& picture) {
        auto* image = dynamic_cast<platform::MenuItemImage*>(item);
        return image && image->getNormalImage() && frame(picture) &&
               image->getNormalImage()->isFrameDisplayed(frame(picture));
    }
    // Whether a child sprite of the node shows that frame.
    static bool carries(const platform::Node* node, const std::string& picture) {
        // Looks at direct children only; a sprite nested deeper would not be found.
        for (platform::Node* child : node->getChildren())
            if (auto* sprite = dynamic_cast<platform::Sprite*>(child))
                if (frame(picture) && sprite->isFrameDisplayed(frame(picture))) return true;
        return false;
    }
    // Text of the first label among the direct children, or an empty string if there is none.
    static std::string number(const platform::Node* node) {
        for (platform::Node* child : node->getChildren())
            if (auto* label = dynamic_cast<platform::Label*>(child)) return label->getString();
        return "";
    }
};

// --- which levels open ---------------------------------------------------------------------------

TEST_F(LevelSelectionTest, ButtonsFollowTheResultsInPlayOrder) {
    struct Button {
        const char* picture;  // the button's own
        const char* star;     // the battery beneath it, or null
        bool flag;
    };
    const Button played3{"level_open.png", "level_star_3.png", true};
    const Button open{"level_open.png", nullptr, false};
    const Button locked{"level_locked.png", nullptr, false};
    struct Case {
        const char* what;
        int world;
        std::vector<int> grades;
        // Listing only the leading buttons is enough, because the loop expects the locked look for
        // each index past the end of this list.
        std::vector<Button> first;  // buttons 0, 1, 2, ...; the rest locked
        std::vector<std::string> numbers;
    };
    // Twelve results fill Earth, and the last two fall on the Moon's levels 12 and 13. That should
    // leave level 14 open without a result, which is the Moon's third button.
    std::vector<int> fourteen = repeat(12, FULL);
    fourteen.push_back(FULL);
    fourteen.push_back(MIDDLE);
    // A level is open if it has a result or is the next one to play. In the last case 11 results
    // make level 11 the next one, still on Earth, so all twelve Moon buttons stay locked.
    const Case cases[] = {
        {"no results", 0, {}, {open}, {"1"}},
        {"every grade",
         0,
         {LOW, MIDDLE, FULL},
         {{"level_open.png", "level_star_1.png", false},
          {"level_open.png", "level_star_2.png", false},
          played3,
          open},
         {"1", "2", "3", "4"}},
        {"the Moon after 14 results",
         1,
         fourteen,
         {played3, {"level_open.png", "level_star_2.png", false}, open},
         {"13", "14", "15"}},
        {"the Moon before its first level", 1, repeat(11, FULL), {}, {}},
    };
    for (const Case& c : cases) {
        writeSave(c.grades);
        SelectLevelScene* scene = openLevels(c.world);
        ASSERT_NE(scene, nullptr) << c.what;
        // Checked with ASSERT because the loop below goes on to fetch buttons 0 to 11.
        ASSERT_EQ(scene->getLevelMenu()->getChildrenCount(), 12u) << c.what;
        for (int k = 0; k < 12; ++k) {
            platform::MenuItem* button = scene->getLevelButton(k);
            const Button& want =
                k < static_cast<int>(c.first.size()) ? c.first[static_cast<size_t>(k)] : locked;
            EXPECT_TRUE(shows(button, want.picture)) << c.what << ", button " << k;
            // Tries all three batteries on each button, so a wrong extra one fails as surely as a
            // missing one. The test of want.star comes first because a std::string must not be
            // built from a null pointer.
            for (const char* star : {"level_star_1.png", "level_star_2.png", "level_star_3.png"})
                EXPECT_EQ(carries(button, star), want.star && std::string(want.star) == star)
                    << c.what << ", button " << k << ", " << star;
            EXPECT_EQ(carries(button, "conquer_flag.png"), want.flag) << c.what << ", button " << k;
            if (k < static_cast<int>(c.numbers.size())) {
                EXPECT_EQ(number(button), c.numbers[static_cast<size_t>(k)]) << c.what << ", button " << k;
                // The tag counts from 0 across the whole game while the label counts from 1: the
                // Moon's third button has tag 1 * 12 + 2 = 14 and reads "15".
                EXPECT_EQ(button->getTag(), c.world * 12 + k) << "the level's index in the whole game";
            }
            EXPECT_EQ(button->getPosition(), SelectLevelScene::levelButtonPosition(c.world, k));
        }
    }
}

TEST_F(LevelSelectionTest, TheFirstLevelOfTheGameAsksAboutTheTutorial) {
    struct Case {
        const char* answer;
        bool yes;
    };
    for (const Case& c : {Case{"no", false}, Case{"yes", true}}) {
        // The save is emptied for each answer, so both start from a game with no results.
        writeSave({});
        SelectLevelScene* scene = openLevels(0);
        ASSERT_NE(scene, nullptr) << c.answer;
        tap(scene->getLevelButton(0));
        TutorialDialog* dialog = scene->getTutorialDialog();
        ASSERT_NE(dialog, nullptr) << c.answer;
        EXPECT_TRUE(dialog->isShown());
        EXPECT_EQ(shownScene(), scene) << "nothing starts before the answer";

        // Both answers leave the list, but by different routes: yes goes through the loading
        // screen to the tutorial, no closes the dialog and opens the pre-game screen of level 0
        // directly.
        tap(c.yes ? dialog->getYesButton() : dialog->getNoButton());
        frames(1);
        if (c.yes) {
            auto* loading = loadingScreen();
            ASSERT_NE(loading, nullptr);
            EXPECT_EQ(loading->getSceneIdentifier(), SceneIdentifier::TUTORIAL_GAME_SCENE);
        } else {
            EXPECT_FALSE(dialog->isShown());
            auto* loader = dynamic_cast<GameLoaderScene*>(shownScene());
            ASSERT_NE(loader, nullptr);
            EXPECT_EQ(loader->getLevelIndex(), 0);
        }
        // Read before the fade frames run, while the old list is still on its way out.
        EXPECT_FALSE(scene->getSlideLayer()->isListening()) << "the old list stops following touches";
        frames(kFadeFrames);
    }
}

TEST_F(LevelSelectionTest, OtherOpenLevelsGoStraightToTheirPreGameScreen) {
    writeSave(repeat(14, FULL));
    SelectLevelScene* scene = openLevels(1);
    ASSERT_NE(scene, nullptr);
    // With 14 results the Moon's button 2 is level 12 + 2 = 14, the first one without a result.
    // Button 3 below is level 15 and still locked.
    tap(scene->getLevelButton(2));
    frames(1);
    auto* loader = dynamic_cast<GameLoaderScene*>(shownScene());
    ASSERT_NE(loader, nullptr);
    EXPECT_EQ(loader->getLevelIndex(), 14);
    // The dialog is created when the question is first asked, so a null pointer here shows that it
    // was never asked.
    EXPECT_EQ(scene->getTutorialDialog(), nullptr);
    // A locked one leads nowhere.
    SelectLevelScene* again = openLevels(1);
    ASSERT_NE(again, nullptr);
    tap(again->getLevelButton(3));
    frames(1);
    EXPECT_EQ(shownScene(), again);
}

// --- scrolling -----------------------------------------------------------------------------------

TEST_F(LevelSelectionTest, DraggingStopsAtBothEnds) {
    SelectLevelScene* scene = openLevels(0);
    ASSERT_NE(scene, nullptr);
    SlideLayer* layer = scene->getSlideLayer();
    // Pins the background width to a literal, since limit() takes it from the scene's own constant
    // and would follow a change unnoticed.
    EXPECT_FLOAT_EQ(layer->getLimitWidth(), 1707 - visibleWidth());
    const platform::Vec2 start(visibleWidth() / 2, 120);

    struct Step {
        float dx;
        float x;  // where the layer ends
    };
    // The steps build on each other; the list is not put back in between. After -5000 it rests at
    // -limit(), a further -30 changes nothing, and 250 then counts from that end, giving 250 -
    // limit().
    const Step steps[] = {
        {-100, -100}, {-5000, -limit()}, {-30, -limit()}, {250, 250 - limit()}, {5000, 0}, {40, 0},
    };
    for (const Step& s : steps) {
        drag(start, s.dx);
        EXPECT_FLOAT_EQ(layer->getPositionX(), s.x) << s.dx;
        // The slider shows the scroll as a percentage: 0 at the start and 100 at x = -limit().
        // With a limit of 747, x = -100 gives about 13.39.
        EXPECT_NEAR(scene->getSlider()->getValue(), -s.x / limit() * 100, 1e-3) << s.dx;
    }
}

TEST_F(LevelSelectionTest, ATapAfterADragStartsNothing) {
    writeSave(repeat(3, FULL));
    struct Case {
        float dx;
        bool starts;
    };
    // A wobble of 8 still counts as a tap and one of 11 counts as a drag, so the threshold must
    // stay between these two.
    for (const Case& c : {Case{0, true}, Case{-8, true}, Case{-11, false}, Case{-60, false}}) {
        SelectLevelScene* scene = openLevels(0);
        ASSERT_NE(scene, nullptr);
        // Out and back: the release lands on the button it started on.
        const platform::Vec2 p = onScreen(scene->getLevelButton(1));
        down(p);
        move(p + platform::Vec2(c.dx, 0));
        move(p);
        up(p);
        frames(1);
        EXPECT_EQ(dynamic_cast<GameLoaderScene*>(shownScene()) != nullptr, c.starts) << c.dx;
        // The moved mark must outlast the finger's return to its starting point; judging by the
        // release position alone would take this gesture for a tap.
        EXPECT_EQ(scene->getSlideLayer()->isMoved(), !c.starts) << c.dx;
        frames(kFadeFrames);
    }
    // The tutorial question too.
    writeSave({});
    SelectLevelScene* scene = openLevels(0);
    ASSERT_NE(scene, nullptr);
    const platform::Vec2 p = onScreen(scene->getLevelButton(0));
    down(p);
    move(p + platform::Vec2(-30, 0));
    move(p);
    up(p);
    // No dialog was even created, so the drag was ruled out before the question came up.
    EXPECT_EQ(scene->getTutorialDialog(), nullptr);
}

TEST_F(LevelSelectionTest, TheSliderAndTheListFollowEachOther) {
    SelectLevelScene* scene = openLevels(0);
    ASSERT_NE(scene, nullptr);
    SlideLayer* layer = scene->getSlideLayer();
    platform::Slider* slider = scene->getSlider();

    // First direction: moving the layer sets the slider. A quarter of the way gives 25, and the
    // layer must keep its position when the slider reports back.
    layer->setSlidePositionX(-limit() / 4);
    EXPECT_NEAR(slider->getValue(), 25, 1e-3);
    EXPECT_FLOAT_EQ(layer->getPositionX(), -limit() / 4);

    slider->setValue(50);
    EXPECT_FLOAT_EQ(layer->getPositionX(), -limit() / 2);
    // The menu shifts against the layer by a tenth of the scroll. With a limit of 747 the layer
    // stands at -373.5 and the menu at +37.35.
    EXPECT_FLOAT_EQ(scene->getLevelMenu()->getPositionX(), limit() / 2 * 0.1f) << "the buttons lag a tenth";

    // The thumb stays inside the painted track: the slider's own range is wider.
    slider->setValue(140);
    EXPECT_FLOAT_EQ(slider->getValue(), 100);
    EXPECT_FLOAT_EQ(layer->getPositionX(), -limit());
    slider->setValue(-40);
    EXPECT_FLOAT_EQ(layer->getPositionX(), 0);
}

TEST_F(LevelSelectionTest, TheLevelAskedForComesIntoView) {
    struct Case {
        int world, level;
        int screens;  // twelfths of the scroll
    };
    // In these cases the first level of a world gives 0 and a later one its place in the world
    // plus one. Level 30 in world 2 has index 30 - 24 = 6, so the list scrolls 7 twelfths; the
    // last level, index 11, reaches all 12.
    const Case cases[] = {
        {0, 0, 0},  {0, 1, 2},   {0, 5, 6},  {0, 10, 11}, {0, 11, 12},
        {1, 12, 0}, {1, 23, 12}, {2, 30, 7}, {3, 47, 12}, {2, 0, 0},  // a level of another world: the start
    };
    for (platform::Size size : {platform::Size(960, 540), platform::Size(640, 480)}) {
        // Changes the visible width and with it limit(), so the same twelfths are checked against
        // two scroll lengths.
        restart(size.width, size.height);
        for (const Case& c : cases) {
            SelectLevelScene* scene = openLevels(c.level, c.world);
            ASSERT_NE(scene, nullptr);
            const float x = scene->getSlideLayer()->getPositionX();
            if (c.screens == 12) {
                // EXPECT_EQ is exact on purpose: a position summed from twelfths that misses the
                // end by a rounding error would fail here, while EXPECT_FLOAT_EQ would let it
                // pass.
                EXPECT_EQ(x, -limit()) << "the end itself, " << c.level << " at " << size.width;
                EXPECT_EQ(scene->getSlider()->getValue(), 100) << c.level;
            } else {
                EXPECT_FLOAT_EQ(x, -(limit() / 12 * static_cast<float>(c.screens))) << c.level;
            }
        }
    }
}

// --- the header ----------------------------------------------------------------------------------

TEST_F(LevelSelectionTest, TheHeaderShowsTheWorldAndItsProgress) {
    struct Case {
        int world;
        std::vector<int> grades;
        const char* name;
        const char* points;
        const char* time;
        int percent;  // -1: no lock and no bar
    };
    // The header counts the shown world's own results: after twelve results on Earth the Moon
    // still reads 0/36 and 0 percent, and Jupiter shows 04:00 for its twelve levels, not for all
    // 48. The percentage is the mean of two shares, so (90 + 50) / 2 = 70.
    const Case cases[] = {
        {0, {}, "Earth", "0/36", "00:00", 0},
        // 18 points of the 20 the Moon asks (90), half the world played (50).
        {0, repeat(6, FULL), "Earth", "18/36", "02:00", 70},
        {1, repeat(12, FULL), "Moon", "0/36", "00:00", 0},
        {3, repeat(48, FULL), "Jupiter", "36/36", "04:00", -1},
    };
    for (const Case& c : cases) {
        writeSave(c.grades);
        SelectLevelScene* scene = openLevels(c.world);
        ASSERT_NE(scene, nullptr) << c.name;
        ASSERT_NE(scene->getWorldNameLabel(), nullptr);
        EXPECT_EQ(scene->getWorldNameLabel()->getString(), c.name);
        EXPECT_EQ(scene->getPointsLabel()->getString(), c.points) << c.name;
        EXPECT_EQ(scene->getTimeLabel()->getString(), c.time) << c.name;
        // Jupiter is the last world, with nothing after it to unlock, so both the lock and the bar
        // must be absent.
        if (c.percent < 0) {
            EXPECT_EQ(scene->getProgressBar(), nullptr) << c.name;
            EXPECT_EQ(scene->getLock(), nullptr) << c.name;
        } else {
            ASSERT_NE(scene->getProgressBar(), nullptr) << c.name;
            EXPECT_NE(scene->getLock(), nullptr) << c.name;
            EXPECT_FLOAT_EQ(scene->getProgressBar()->getPercentage(), static_cast<float>(c.percent))
                << c.name;
        }
    }
}

// --- the ways out --------------------------------------------------------------------------------

TEST_F(LevelSelectionTest, BackReturnsToTheSameWorld) {
    writeSave(repeat(30, FULL));
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas below cannot capture anything; the scene
        // reaches them as the argument.
        void (*act)(SelectLevelScene*);
    };
    const Case cases[] = {
        {"back key", [](SelectLevelScene*) { backKey(); }},
        {"return button", [](SelectLevelScene* s) { tap(s->getReturnButton()); }},
    };
    for (const Case& c : cases) {
        SelectLevelScene* scene = openLevels(2);
        ASSERT_NE(scene, nullptr) << c.what;
        c.act(scene);
        frames(1);
        auto* loading = loadingScreen();
        ASSERT_NE(loading, nullptr) << c.what;
        EXPECT_EQ(loading->getSceneIdentifier(), SceneIdentifier::SELECT_WORLD_SCENE) << c.what;
        // The world travels with the request, so the world list can come back to the one the
        // player left.
        EXPECT_EQ(loading->getParam1(), 2) << c.what;
        EXPECT_FALSE(scene->getSlideLayer()->isListening()) << c.what;
        // Still fading out, the old list opens nothing more.
        scene->returnButtonEvent();
        scene->openGameLoaderScene(3);
        frames(1);
        EXPECT_EQ(shownScene(), loading) << c.what;
        // The loading screen runs its course before the next case.
        frames(4 * kFadeFrames);
    }
}

TEST_F(LevelSelectionTest, TheBackKeyClosesTheTutorialQuestionAndTheListStaysStillUnderIt) {
    writeSave({});
    SelectLevelScene* scene = openLevels(0);
    ASSERT_NE(scene, nullptr);
    tap(scene->getLevelButton(0));
    TutorialDialog* dialog = scene->getTutorialDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->isShown());

    const platform::Vec2 start(visibleWidth() / 2, 120);
    drag(start, -200);
    EXPECT_FLOAT_EQ(scene->getSlideLayer()->getPositionX(), 0) << "no scrolling under the question";

    backKey();
    frames(1);
    EXPECT_FALSE(dialog->isShown());
    EXPECT_EQ(shownScene(), scene) << "the key closed the question and went no further";

    drag(start, -200);
    EXPECT_FLOAT_EQ(scene->getSlideLayer()->getPositionX(), -200) << "scrolling again";
    // Brings the list back to 0 before button 0 is tapped again.
    drag(start, 200);

    // Asked again, then the key twice: closed, then back to the worlds.
    tap(scene->getLevelButton(0));
    // The pointer from the first question is used again: closing hides the dialog without
    // destroying it, and asking again shows the same one.
    EXPECT_TRUE(dialog->isShown());
    // No frame passes between the two presses, so the first must close the question at once for
    // the second to reach the list.
    backKey();
    backKey();
    frames(1);
    auto* loading = loadingScreen();
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->getSceneIdentifier(), SceneIdentifier::SELECT_WORLD_SCENE);
}

TEST_F(LevelSelectionTest, EntersWithTheLobbyMusicOnce) {
    openLevels(0);
    openLevels(1);
    // The second list opens while the lobby music is already on, and must not start it again.
    EXPECT_EQ(plays(Music::LOBBY_RADIO), 1u);
}

// --- odd catalogues and saves --------------------------------------------------------------------

TEST_F(LevelSelectionTest, ShortWorldsLongSavesAndMissingWorldsBuildWithoutFault) {
    struct Case {
        const char* what;
        // One pair per world, the second number being how many levels it has.
        std::vector<std::pair<int, int>> catalogue;  // empty: the game's
        int results;
        int world;
        int open;  // open buttons from the first
        bool lock;
    };
    // Five levels after a world of twelve are levels 12 to 16. With 14 results, 12 and 13 are
    // played and 14 is next, which makes 3 open buttons. The lock depends on whether another world
    // follows, so the second of two worlds has none.
    const Case cases[] = {
        {"more results than levels", {}, 60, 3, 12, false},
        {"a world without levels", {{0, 12}, {0, 0}, {0, 12}, {0, 12}}, 12, 1, 0, true},
        {"a world of five levels", {{0, 12}, {0, 5}, {0, 12}, {0, 12}}, 14, 1, 3, true},
        {"two worlds: the second is the last", {{0, 12}, {10, 12}}, 12, 1, 1, false},
        {"a world past the catalogue", {{0, 12}, {10, 12}}, 0, 5, 0, false},
    };
    for (const Case& c : cases) {
        // Nothing in the loop switches back to the game's own catalogue, so the case that uses it
        // has to stay first.
        if (!c.catalogue.empty()) useCatalogue(c.catalogue);
        writeSave(repeat(c.results, FULL));
        // Asks for level 0 because world * 12 would assume twelve levels in each world. For the
        // later worlds it belongs elsewhere, so the list opens at its start.
        SelectLevelScene* scene = openLevels(0, c.world);
        ASSERT_NE(scene, nullptr) << c.what;
        int open = 0;
        // Asks for all twelve buttons even in shorter worlds. A null button would count as not
        // open, since shows() returns false for it.
        for (int k = 0; k < 12; ++k)
            if (shows(scene->getLevelButton(k), "level_open.png")) ++open;
        EXPECT_EQ(open, c.open) << c.what;
        EXPECT_EQ(scene->getLock() != nullptr, c.lock) << c.what;
        // Still scrolls and leaves.
        drag({visibleWidth() / 2, 120}, -5000);
        // The scroll length comes from the background, not from the number of levels, so even an
        // empty world scrolls the full way.
        EXPECT_FLOAT_EQ(scene->getSlideLayer()->getPositionX(), -limit()) << c.what;
        backKey();
        frames(4 * kFadeFrames);
    }
}

// --- screenshots ---------------------------------------------------------------------------------

// No progress, Earth half done, Earth complete, all done and the tutorial question, as their
// reference pictures in tests/data/render/screens show them (ZV_UPDATE_REFERENCES=1 writes new
// ones, see ReferencePicture.h).
TEST_F(LevelSelectionTest, RendersAtBothShapes) {
    struct Progress {
        const char* name;
        std::vector<int> grades;
        int world, level;
    };
    std::vector<int> mixed;
    for (int i = 0; i < 6; ++i)
        mixed.push_back(i % 3 + 1);
    const Progress states[] = {
        {"new", {}, 0, 0},
        {"earth_half", mixed, 0, 5},
        {"earth_done", repeat(12, FULL), 0, 11},
        {"all_done", repeat(48, FULL), 3, 36},
    };
    for (platform::Size size : {platform::Size(960, 540), platform::Size(640, 480)}) {
        restart(size.width, size.height);
        for (const Progress& p : states) {
            writeSave(p.grades);
            ASSERT_NE(openLevels(p.level, p.world), nullptr);
            expectAsReference(std::string("levels_") + p.name);
        }
        writeSave({});
        SelectLevelScene* scene = openLevels(0);
        ASSERT_NE(scene, nullptr);
        tap(scene->getLevelButton(0));
        expectAsReference("levels_tutorial_question");
    }
}

}  // namespace

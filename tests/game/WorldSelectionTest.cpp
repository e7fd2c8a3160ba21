// The world carousel: which worlds open, paging, and the ways out.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/physics/GameMath.h"
#include "game/progress/WorldDataManager.h"
#include "game/scenes/LoadingScene.h"
#include "game/scenes/SelectWorldScene.h"
#include "game/scenes/SharedActions.h"
#include "platform/render/SpriteFrameCache.h"
#include "platform/scene/Label.h"
#include "platform/scene/MenuItemImage.h"
#include "platform/scene/Sprite.h"
#include "tests/game/SceneFixture.h"

namespace {

using namespace ZENTOVALE;
using KORVELAB3::Effect;
using KORVELAB3::Music;

constexpr int kFadeFrames = zvtest::kSettleFrames;
// Frames to step until a slide has come to rest; final positions are read after this many.
constexpr int kSlideFrames = 32;

// The catalogue of the game's data (gold 0, 20, 44, 68) unless a test brings its own.
class WorldSelectionTest : public zvtest::SceneFixture {
protected:
    // As the loading screen leaves them (a way out purges what nothing shows).
    static void loadPackages() { loadNow(files::SELECT_WORLD_SCENE_PACKAGES); }

    // Through the navigation, entrance finished.
    static SelectWorldScene* openWorlds() {
        loadPackages();
        // With no world named, the screen opens on the last world that is open, or on the first if
        // none is.
        return openAndSettle<SelectWorldScene>([] { SharedActions::selectWorldScene(); });
    }
    static SelectWorldScene* openWorlds(int world) {
        loadPackages();
        // The number need not exist in the catalogue: openWorlds(7) ends on its last world, or on
        // 0 when it is empty.
        return openAndSettle<SelectWorldScene>([world] { SharedActions::selectWorldScene(world); });
    }

    // Compares the frame on display, not a name. An item of another kind, a button without a
    // picture and a frame that is not in the cache all count as not shown, so a picture that
    // failed to load cannot pass.
    static bool shows(platform::MenuItem* item, const std::string& frame) {
        auto* image = dynamic_cast<platform::MenuItemImage*>(item);
        platform::SpriteFrame* wanted = platform::SpriteFrameCache::getInstance().getSpriteFrameByName(frame);
        return image && image->getNormalImage() && wanted &&
               image->getNormalImage()->isFrameDisplayed(wanted);
    }
    // The texts of a node's labels, in child order.
    static std::vector<std::string> texts(const platform::Node* node) {
        std::vector<std::string> out;
        for (platform::Node* child : node->getChildren())
            if (auto* label = dynamic_cast<platform::Label*>(child)) out.push_back(label->getString());
        return out;
    }
    // Children beyond the button's own pictures.
    static size_t extras(platform::MenuItem* item) {
        // The item has to be a MenuItemImage. Its state pictures are children too, so they are
        // counted out and what is left are the additions: four for a world with results, none for
        // one without.
        auto* image = dynamic_cast<platform::MenuItemImage*>(item);
        size_t own = 0;
        for (platform::Node* child : item->getChildren())
            if (child == image->getNormalImage() || child == image->getSelectedImage() ||
                child == image->getDisabledImage())
                ++own;
        return item->getChildrenCount() - own;
    }

    size_t changeWorldSounds() const { return effects(Effect::FXChangeWorld); }
};

// --- the frame ------------------------------------------------------------------------------------

// The arrows sit in the bulkhead's sockets, and the sockets show whole: at 16:9 where they always
// were, on a narrower screen drawn in with the bulkhead.
TEST_F(WorldSelectionTest, TheArrowsAndTheirSocketsShowWholeAtEveryShape) {
    struct Shape {
        float w, h;
    };
    for (const Shape shape : {Shape{960, 540}, Shape{640, 480}, Shape{1440, 1080}}) {
        SCOPED_TRACE(std::to_string(shape.w) + "x" + std::to_string(shape.h));
        restart(shape.w, shape.h);
        SelectWorldScene* scene = openWorlds(1);
        ASSERT_NE(scene, nullptr);
        // Only the large window is compared: at the two small shapes this is the earth_half
        // picture of RendersAtBothShapes without its points.
        if (shape.w > 1000) expectAsReference("worlds_large");
        const platform::Size visible = platform::Director::getInstance()->getVisibleSize();
        platform::MenuItem* left = scene->getLeftArrow();
        platform::MenuItem* right = scene->getRightArrow();
        ASSERT_TRUE(left->isVisible() && right->isVisible());
        ASSERT_NO_FATAL_FAILURE(expectOnScreen({left, right, scene->getPageMark()}, "worlds"));
        for (platform::MenuItem* arrow : {left, right}) {
            const platform::Vec2 at = onScreen(arrow);
            EXPECT_GE(std::min(at.x, visible.width - at.x), 52 * arrow->getScale()) << "its socket is cut";
        }
        EXPECT_FLOAT_EQ(onScreen(left).x + onScreen(right).x, visible.width) << "one each side of the centre";
        if (visible.width > 800) {
            const float offset = KORVELAB3::GameMath::getScreenOffSet();
            EXPECT_EQ(onScreen(left), platform::Vec2(offset + 31, 250));
            EXPECT_EQ(onScreen(right), platform::Vec2(offset + 609, 250));
            EXPECT_FLOAT_EQ(left->getScale(), 1);
        }
    }
}

// --- which worlds are open -----------------------------------------------------------------------

TEST_F(WorldSelectionTest, AWorldOpensWithItsPointsAndThePreviousWorldComplete) {
    struct Case {
        const char* what;
        std::vector<int> grades;
        std::vector<bool> open;
        int shownLast;
    };
    auto repeat = [](int n, int grade) { return std::vector<int>(static_cast<size_t>(n), grade); };
    auto join = [](std::vector<int> a, const std::vector<int>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const Case cases[] = {
        {"no results", {}, {true, false, false, false}, 0},
        {"Earth complete, 36 points", repeat(12, FULL), {true, true, false, false}, 1},
        {"33 points, Earth one level short", repeat(11, FULL), {true, false, false, false}, 0},
        {"Earth complete but only 12 points", repeat(12, LOW), {true, false, false, false}, 0},
        {"Earth and Moon complete, 72 points", repeat(24, FULL), {true, true, true, false}, 2},
        {"Moon complete, 43 points: Mars asks 44",
         join(join(repeat(12, MIDDLE), repeat(7, MIDDLE)), repeat(5, LOW)),
         {true, true, false, false},
         1},
        {"Moon complete, exactly the 44 points Mars asks",
         join(repeat(20, MIDDLE), repeat(4, LOW)),
         {true, true, true, false},
         2},
        {"three worlds complete", repeat(36, FULL), {true, true, true, true}, 3},
    };
    for (const Case& c : cases) {
        writeSave(c.grades);
        SelectWorldScene* scene = openWorlds();
        ASSERT_NE(scene, nullptr) << c.what;
        ASSERT_EQ(scene->getLastWorld(), 3);
        for (int w = 0; w < 4; ++w) {
            WorldData* world = WorldDataManager::getManager()->getWorldByIndex(w);
            EXPECT_EQ(scene->worldOpened(world), c.open[w]) << c.what << ", world " << w;
            const std::string picture = world->getName() + (c.open[w] ? "_open.png" : "_locked.png");
            EXPECT_TRUE(shows(scene->getWorldButton(w), picture)) << c.what << ", world " << w;
        }
        EXPECT_EQ(scene->getCurrentWorld(), c.shownLast) << c.what;
    }
}

TEST_F(WorldSelectionTest, WithNoOpenWorldTheFirstShowsLockedWithItsRequirement) {
    // Each pair is the points a world asks and its number of levels. With 5 asked of the first
    // world and no results, none can open.
    useCatalogue({{5, 12}, {20, 12}, {50, 12}, {85, 12}});
    SelectWorldScene* scene = openWorlds();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getCurrentWorld(), 0);
    platform::MenuItem* first = scene->getWorldButton(0);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(shows(first, "earth_locked.png"));
    EXPECT_EQ(texts(first), std::vector<std::string>{"0/5"});
    const platform::Size size = platform::Director::getInstance()->getVisibleSize();
    EXPECT_EQ(first->getPosition(), platform::Vec2(size.width / 2, size.height / 2));
    EXPECT_FLOAT_EQ(first->getScale(), 1);

    // Tapping a locked world leads nowhere.
    tap(first);
    // One frame is enough for a way out to bring up its loading screen, so finding the same screen
    // afterwards means the tap was ignored.
    frames(1);
    EXPECT_EQ(shownScene(), scene);
}

TEST_F(WorldSelectionTest, AnOpenWorldShowsItsPointsAndTimeOnlyOnceItHasBatteries) {
    // Earth complete in 12 x 25 s = 05:00; the Moon open with nothing earned there yet.
    writeSave(std::vector<int>(12, FULL), 25);
    SelectWorldScene* scene = openWorlds();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(texts(scene->getWorldButton(0)), (std::vector<std::string>{"36", "05:00"}));
    EXPECT_EQ(extras(scene->getWorldButton(0)), 4u) << "star, points, watch, time";
    EXPECT_TRUE(shows(scene->getWorldButton(1), "moon_open.png"));
    EXPECT_EQ(extras(scene->getWorldButton(1)), 0u) << "only its picture";
}

// --- paging --------------------------------------------------------------------------------------

TEST_F(WorldSelectionTest, ArrowsHideAtTheEndsAndTheirPlaceThenDoesNothing) {
    // Three complete worlds open all four, so an arrow can be hidden because of its place and not
    // because of a lock.
    writeSave(std::vector<int>(36, FULL));
    struct Case {
        int world;
        bool left, right;
    };
    for (const Case& c : {Case{0, false, true}, Case{1, true, true}, Case{3, true, false}}) {
        SelectWorldScene* scene = openWorlds(c.world);
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(scene->getLeftArrow()->isVisible(), c.left) << c.world;
        EXPECT_EQ(scene->getRightArrow()->isVisible(), c.right) << c.world;
    }

    // On each end, a tap where the hidden arrow is moves nothing and plays nothing.
    for (int world : {0, 3}) {
        SelectWorldScene* scene = openWorlds(world);
        ASSERT_NE(scene, nullptr);
        platform::MenuItem* hidden = world == 0 ? scene->getLeftArrow() : scene->getRightArrow();
        const size_t sounds = changeWorldSounds();
        tap(hidden);
        frames(kSlideFrames);
        EXPECT_EQ(scene->getCurrentWorld(), world);
        EXPECT_EQ(changeWorldSounds(), sounds);
        EXPECT_EQ(shownScene(), scene);
        // Called straight, the event does nothing either.
        if (world == 0)
            scene->previousWorldEvent();
        else
            scene->nextWorldEvent();
        // The world is checked right away, since a slide changes the current world at once and not
        // when it ends.
        EXPECT_EQ(scene->getCurrentWorld(), world);
    }
}

TEST_F(WorldSelectionTest, OneSlideAtATime) {
    writeSave(std::vector<int>(36, FULL));
    SelectWorldScene* scene = openWorlds(0);
    ASSERT_NE(scene, nullptr);
    const platform::Size size = platform::Director::getInstance()->getVisibleSize();
    const platform::Vec2 centre(size.width / 2, size.height / 2);

    tap(scene->getRightArrow());
    // Sound and current world change with the tap itself, before a frame has passed; the pictures
    // take the time of the slide.
    EXPECT_EQ(changeWorldSounds(), 1u);
    EXPECT_EQ(scene->getCurrentWorld(), 1);
    frames(10);
    // Mid-slide: the arrows and the incoming world take no tap.
    tap(scene->getRightArrow());
    tap(scene->getLeftArrow());
    tap(centre);
    // Had a tap counted, the world, the number of sounds or the screen would differ; right and
    // left together would return to 1 but leave two more sounds.
    EXPECT_EQ(scene->getCurrentWorld(), 1);
    EXPECT_EQ(changeWorldSounds(), 1u);
    EXPECT_EQ(shownScene(), scene);

    frames(kSlideFrames);
    platform::MenuItem* moon = scene->getWorldButton(1);
    platform::MenuItem* earth = scene->getWorldButton(0);
    EXPECT_EQ(moon->getPosition(), centre);
    EXPECT_FLOAT_EQ(moon->getScale(), 1);
    EXPECT_TRUE(moon->isEnabled());
    // A neighbour rests 600 points to the side, smaller and disabled, so that a tap reaches just
    // the world in the centre.
    EXPECT_EQ(earth->getPosition(), platform::Vec2(size.width / 2 - 600, size.height / 2));
    EXPECT_FLOAT_EQ(earth->getScale(), 0.6f);
    EXPECT_FALSE(earth->isEnabled());
    // Casting to int and back drops the fraction, and the mark is expected on that whole point: an
    // offset of 53.3 would give x = 42 + 53 + 258 = 353.
    const float offset = static_cast<float>(static_cast<int>(KORVELAB3::GameMath::getScreenOffSet()));
    EXPECT_EQ(scene->getPageMark()->getPosition(), platform::Vec2(42 + offset + 258, 20));

    // Then back again, the Moon leaving to the right.
    tap(scene->getLeftArrow());
    frames(kSlideFrames);
    EXPECT_EQ(scene->getCurrentWorld(), 0);
    EXPECT_EQ(moon->getPosition(), platform::Vec2(size.width / 2 + 600, size.height / 2));
    EXPECT_EQ(earth->getPosition(), centre);
    EXPECT_EQ(changeWorldSounds(), 2u);
}

// --- the ways out --------------------------------------------------------------------------------

TEST_F(WorldSelectionTest, TheWaysOutOpenTheirLoadingScreens) {
    writeSave(std::vector<int>(12, FULL));
    // act leaves the screen, and again repeats the same exit by calling the event on the screen
    // already left. Plain function pointers suffice because the lambdas capture nothing. param1 is
    // the chosen world, or -1 where none is passed on.
    struct Case {
        const char* what;
        void (*act)(SelectWorldScene*);
        void (*again)(SelectWorldScene*);
        SceneIdentifier target;
        int param1;
    };
    const Case cases[] = {
        {"back key", [](SelectWorldScene*) { backKey(); }, [](SelectWorldScene* s) { s->backEvent(); },
         SceneIdentifier::MENU_SCENE, -1},
        {"back button", [](SelectWorldScene* s) { tap(s->getBackButton()); },
         [](SelectWorldScene* s) { s->backEvent(); }, SceneIdentifier::MENU_SCENE, -1},
        {"the current world", [](SelectWorldScene* s) { tap(s->getWorldButton(1)); },
         [](SelectWorldScene* s) { s->selectWorldEvent(); }, SceneIdentifier::SELECT_LEVEL_SCENE, 1},
    };
    for (const Case& c : cases) {
        SelectWorldScene* scene = openWorlds(1);
        ASSERT_NE(scene, nullptr) << c.what;
        c.act(scene);
        // One frame brings up the loading screen while the old one is still fading, so scene may
        // be used again below.
        frames(1);
        auto* loading = loadingScreen();
        ASSERT_NE(loading, nullptr) << c.what;
        EXPECT_EQ(loading->getSceneIdentifier(), c.target) << c.what;
        EXPECT_EQ(loading->getParam1(), c.param1) << c.what;
        // The old screen, still fading out, opens nothing more.
        c.again(scene);
        frames(1);
        // Comparing the pointer, not the kind of screen, also catches a second loading screen that
        // replaced the first.
        EXPECT_EQ(shownScene(), loading) << c.what;
    }
}

TEST_F(WorldSelectionTest, EntersWithTheLobbyMusicOnce) {
    // The second entry must leave the music running instead of starting it again, so one play is
    // counted for two screens.
    openWorlds();
    openWorlds(0);
    EXPECT_EQ(plays(Music::LOBBY_RADIO), 1u);
}

// --- odd catalogues ------------------------------------------------------------------------------

TEST_F(WorldSelectionTest, ShortOrEmptyCataloguesPageWithinWhatThereIs) {
    // worlds holds points asked and number of levels for each world; last is the index of the last
    // world, -1 when there is none.
    struct Case {
        std::vector<std::pair<int, int>> worlds;
        int last;
    };
    for (const Case& c : {Case{{}, -1}, Case{{{0, 12}}, 0}, Case{{{0, 12}, {0, 0}}, 1}}) {
        useCatalogue(c.worlds);
        // Sixty points and results up to level 20 go beyond what these catalogues hold, so the
        // limits have to come from the number of worlds and not from the progress.
        writeSave(std::vector<int>(20, FULL));
        SelectWorldScene* scene = openWorlds(7);
        ASSERT_NE(scene, nullptr) << c.worlds.size();
        EXPECT_EQ(scene->getLastWorld(), c.last);
        // The 7 asked for is brought down to the last world; with no worlds the current one stays
        // 0, not -1.
        EXPECT_EQ(scene->getCurrentWorld(), c.last < 0 ? 0 : c.last);
        EXPECT_FALSE(scene->getRightArrow()->isVisible());
        scene->nextWorldEvent();
        scene->showLastWorld();
        frames(kSlideFrames);
        // One past the last world has no button; in the empty catalogue that is already world 0.
        EXPECT_EQ(scene->getWorldButton(c.last + 1), nullptr);
    }
}

// --- screenshots ---------------------------------------------------------------------------------

// No progress, Earth half done, Earth complete, all done, as their reference pictures in
// tests/data/render/screens show them (ZV_UPDATE_REFERENCES=1 writes new ones, see
// ReferencePicture.h).
TEST_F(WorldSelectionTest, RendersAtBothShapes) {
    struct Progress {
        const char* name;
        std::vector<int> grades;
        int world;
    };
    const Progress states[] = {
        {"new", {}, 0},
        {"earth_half", std::vector<int>(6, FULL), 1},
        {"earth_done", std::vector<int>(12, FULL), 1},
        {"all_done", std::vector<int>(48, FULL), 3},
    };
    for (platform::Size size : {platform::Size(960, 540), platform::Size(640, 480)}) {
        restart(size.width, size.height);
        for (const Progress& p : states) {
            writeSave(p.grades);
            ASSERT_NE(openWorlds(p.world), nullptr);
            expectAsReference(std::string("worlds_") + p.name);
        }
    }
}

}  // namespace

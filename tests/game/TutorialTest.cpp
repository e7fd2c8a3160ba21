#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/play/Astronaut.h"
#include "game/play/Rope.h"
#include "game/play/RopePart.h"
#include "game/play/ScoreMechanism.h"
#include "game/scenes/GameLoaderScene.h"
#include "game/scenes/LoadingScene.h"
#include "game/scenes/MenuLayer.h"
#include "game/tutorial/TutorialLayer.h"
#include "game/tutorial/TutorialManager.h"
#include "platform/render/SpriteFrameCache.h"
#include "platform/scene/MenuItemImage.h"
#include "tests/game/SceneFixture.h"

namespace {

using namespace ZENTOVALE;

// The tutorial level of the game's data, played in a game scene as the navigation builds it
// (without the fade), its pictures loaded as its loading screen loads them.
class TutorialTest : public zvtest::SceneFixture {
protected:
    // tutorialNextScene is static and outlives the fixture. Without the reset, the 1 set by the
    // test of the end board would decide where the tutorial leads in whichever test runs next.
    void TearDown() override {
        TutorialManager::tutorialNextScene = 0;
        SceneFixture::TearDown();
    }

    static GameScene* openTutorial(const std::string& map = files::LEVEL_TUTORIAL_TMX) {
        loadNow({std::string(files::worldResourcesPackage(0)), std::string(files::TUTORIAL_PACKAGE)});
        GameScene::resetGameScene();
        GameScene* scene = GameScene::scene();
        LevelManager::setCurrentLevel(-1);
        scene->getLevelManager()->loadLevel(
            std::make_unique<Level>(0, map, scene->getWorld(), scene->getScoreMechanism()));
        platform::Director::getInstance()->runWithScene(scene);
        frames(1);
        return scene;
    }
    // The tutorial's clock stopped, so that the test sets the time; the first boards shown and read.
    static TutorialManager* openAndReadStart() {
        openTutorial();
        TutorialManager* manager = TutorialManager::getInstance();
        manager->stop();
        manager->updateTime(2);
        pressNext(3);
        return manager;
    }

    static TutorialLayer* overlay() { return TutorialManager::getInstance()->getTutorialLayer(); }
    // Searches the children of the game scene instead of asking the manager, so it still finds a
    // board after the manager that opened it has been replaced. Null means either that no game
    // scene exists or that no overlay is on it.
    static TutorialLayer* shownOverlay() {
        GameScene* scene = game();
        if (!scene) return nullptr;
        for (const auto& child : scene->getChildren())
            if (auto* layer = dynamic_cast<TutorialLayer*>(child)) return layer;
        return nullptr;
    }
    // One frame before each press, as a finger is never quicker: a button shown in a frame is
    // ordered for touches when that frame is drawn.
    static void pressNext(int times = 1) {
        for (int i = 0; i < times; ++i) {
            frames(1);
            // Looked up again for each press, because the press before may have closed the
            // overlay. A failed ASSERT leaves this helper but not the calling test, which goes on
            // with its next statement.
            TutorialLayer* layer = shownOverlay();
            ASSERT_NE(layer, nullptr) << "no overlay to press on, press " << i + 1;
            ASSERT_NE(layer->getNextButton(), nullptr);
            tap(layer->getNextButton());
        }
    }
    // A missing sprite and a frame name absent from the cache both give false, so a picture that
    // was never loaded fails the expectation instead of crashing it.
    static bool shows(const platform::Sprite* sprite, const char* frame) {
        platform::SpriteFrame* wanted = platform::SpriteFrameCache::getInstance().getSpriteFrameByName(frame);
        return sprite && wanted && sprite->isFrameDisplayed(wanted);
    }
    static void pullHookDown() {
        // The start point is read once, so the whole drag is measured from where the hook was when
        // the finger came down, even if the hook moves meanwhile. The finger goes down 128 points
        // in two moves of 64 and lifts there; whether that fires depends on the controls
        // listening.
        const platform::Vec2 from = onScreen(hook()->getBody());
        down(from);
        move(from - platform::Vec2(0, 64));
        move(from - platform::Vec2(0, 128));
        up(from - platform::Vec2(0, 128));
    }
};

// --- the first boards ---------------------------------------------------------------------------

TEST_F(TutorialTest, OpensTwoSecondsAfterTheLevelWasPreparedAndHoldsTheGameUntilItsLastScreen) {
    GameScene* scene = openTutorial();
    TutorialManager* manager = TutorialManager::getInstance();
    ASSERT_TRUE(manager->isTutorialLevel());
    EXPECT_EQ(manager->getParent(), scene) << "its clock counts in the game scene";

    // Prepared: playing at once, without the clock's display, the start prompt or the pause menu,
    // and the controls still shut.
    EXPECT_EQ(GameScene::status, GameStatus::STATUS_PLAYING);
    EXPECT_EQ(scene->getStartGameLayer(), nullptr);
    EXPECT_EQ(scene->getMenuLayer(), nullptr);
    EXPECT_FALSE(scene->getScoreMechanism()->getTimeLabel()->isVisible());
    EXPECT_FALSE(controls()->isTouchEnabled());

    // With the frame from openTutorial this makes 101, about 1.7 s. The next 40 bring it to 141,
    // past the 120 frames that make two seconds.
    frames(100);
    EXPECT_EQ(shownOverlay(), nullptr) << "not before two seconds";
    // More than 90 steps in those frames show that the world was already moving before the boards
    // came, so the standstill checked below is the work of the overlay.
    const unsigned long long stepsBefore = scene->getStepCount();
    EXPECT_GT(stepsBefore, 90u);
    frames(40);
    TutorialLayer* layer = shownOverlay();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getLocalZOrder(), TutorialManager::LAYER_Z);
    EXPECT_EQ(layer->getStep(), TutorialStep::START_TUTORIAL);
    EXPECT_TRUE(shows(layer->getBoard(), files::TUTORIAL_BOX_START_TUTORIAL_1_PNG));
    EXPECT_TRUE(shows(layer->getCharacter(), files::TUTORIAL_SEC_1_PNG));
    EXPECT_NE(layer->getBoxArrow(), nullptr);
    EXPECT_EQ(layer->getOpacity(), TutorialLayer::OPACITY);
    EXPECT_EQ(GameScene::status, GameStatus::STATUS_PAUSED);
    EXPECT_TRUE(controls()->isTouchEnabled()) << "enabled for after the boards";
    const unsigned long long stepsAtOpen = scene->getStepCount();
    frames(30);
    EXPECT_EQ(scene->getStepCount(), stepsAtOpen) << "the world stands still under the overlay";

    // The game behind hears nothing: a pull on the docked hook neither aims nor fires.
    pullHookDown();
    frames(2);
    EXPECT_TRUE(gun()->wasRetract());
    EXPECT_EQ(controls()->getForce(), 0.0f);

    // Counted just before the press and compared as one more, so sounds played earlier in the
    // level do not matter.
    const size_t clicks = effects(KORVELAB3::Effect::FXTocLASER);
    // The presses change the pictures inside one and the same layer, which is why the pointer
    // taken above is still used here. After the third press the layer has left the scene, and only
    // shownOverlay is asked.
    pressNext();
    EXPECT_TRUE(shows(layer->getBoard(), files::TUTORIAL_BOX_START_TUTORIAL_2_PNG));
    EXPECT_TRUE(shows(layer->getCharacter(), files::TUTORIAL_SEC_2_PNG));
    EXPECT_EQ(effects(KORVELAB3::Effect::FXTocLASER), clicks + 1);
    pressNext();
    EXPECT_EQ(layer->getBoard(), nullptr) << "the launch hint is the hand alone";
    ASSERT_NE(layer->getHand(), nullptr);
    EXPECT_TRUE(layer->isLastScreen());
    EXPECT_EQ(GameScene::status, GameStatus::STATUS_PAUSED);

    pressNext();
    EXPECT_EQ(shownOverlay(), nullptr);
    EXPECT_EQ(GameScene::status, GameStatus::STATUS_PLAYING);
    frames(5);
    EXPECT_GT(scene->getStepCount(), stepsAtOpen);

    // Now the same pull fires.
    pullHookDown();
    frames(2);
    EXPECT_FALSE(gun()->wasRetract());
}

// --- hits and misses ----------------------------------------------------------------------------

TEST_F(TutorialTest, TheGunAndTheHookReportShotsDockingsAndGrips) {
    TutorialManager* manager = openAndReadStart();
    // The time fed last is what a shot is stamped with, hence 7 below. A shot time of -1 means
    // that no shot is waiting for an outcome, and docking brings it back to that.
    manager->updateTime(7);
    gun()->shoot(b2Vec2(0, 1), 10);
    EXPECT_EQ(manager->getShotTime(), 7.0f);
    // One call need not bring the hook all the way in, so it is repeated until the gun reports it
    // docked. The bound of 10 turns a hook that never docks into a failed assertion instead of an
    // endless loop.
    for (int i = 0; i < 10 && !gun()->wasRetract(); ++i)
        gun()->retractRope(false);
    ASSERT_TRUE(gun()->wasRetract());
    EXPECT_EQ(manager->getShotTime(), -1.0f);

    // A real pull at the astronaut: the grip shows the hit boards.
    pullHookDown();
    // The manager's clock is still stopped, so no miss can fall due during the flight, and the
    // wait ends with the grip or after 240 frames, four seconds. The step is checked afterwards
    // because other events open boards too.
    for (int i = 0; i < 240 && !shownOverlay(); ++i)
        frames(1);
    ASSERT_NE(shownOverlay(), nullptr) << "the hook never gripped the astronaut";
    EXPECT_EQ(shownOverlay()->getStep(), TutorialStep::HIT_HOOK_IN_ASTRONAUT);
    EXPECT_TRUE(shows(shownOverlay()->getBoard(), files::TUTORIAL_BOX_HIT_HOOK_ON_MONKEY_1_PNG));
    EXPECT_TRUE(manager->isHitShown());
    EXPECT_EQ(manager->getShotTime(), -1.0f);
    // The hit has three boards and a hint: two presses lead from the first board to the third, one
    // more to the retrieve hint, and the fourth closes the overlay.
    pressNext(2);
    EXPECT_TRUE(shows(shownOverlay()->getBoard(), files::TUTORIAL_BOX_HIT_HOOK_ON_MONKEY_3_PNG));
    pressNext();
    ASSERT_NE(shownOverlay()->getHintArrow(), nullptr) << "the retrieve hint";
    pressNext();
    EXPECT_EQ(shownOverlay(), nullptr);
    // The hook may go on touching the astronaut after the boards are read. The hit counts as shown
    // from the first grip on, so further contacts must not stop the game again.
    frames(10);
    EXPECT_EQ(shownOverlay(), nullptr) << "the tip still touching the astronaut shows nothing more";
}

TEST_F(TutorialTest, AShotThatNeitherGripsNorDocksWithinFiveSecondsIsAMiss) {
    enum class Then { NOTHING, DOCK, GRIP };
    struct Case {
        const char* what;
        Then then;
        // Left at 0 and not looked at when nothing happens, since both comparisons in the loop
        // test the kind of event first.
        float at;        // when it happens
        float lastTick;  // the clock ticks every second from the shot to here
        bool miss;
    };
    // The shot is made at 10, so the miss falls due at 15: 14 is the last second without it and 15
    // the first with it. The cases with an event run on to 16, one second past that point, to show
    // that the miss was called off and not merely late.
    const Case cases[] = {
        {"docked at 13", Then::DOCK, 13, 16, false},
        {"still out at 14", Then::NOTHING, 0, 14, false},
        {"still out at 15", Then::NOTHING, 0, 15, true},
        {"a second grip at 12, still out at 16", Then::GRIP, 12, 16, false},
        {"a second grip at 15, as the miss falls due", Then::GRIP, 15, 16, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TutorialManager* manager = openAndReadStart();
        // The first grip has been shown and read.
        manager->hitHookInAstronaut();
        // Three boards and the retrieve hint. They have to be out of the way first, because an
        // overlay left open would be taken for a miss or for boards of the second grip.
        pressNext(4);
        ASSERT_EQ(shownOverlay(), nullptr);

        manager->updateTime(10);
        // Takes no time of its own: the shot counts from the 10 fed on the line before, so the two
        // calls cannot change places.
        manager->shootHook();
        for (float t = 11; t <= c.lastTick; ++t) {
            // The event comes before the tick of the same second. A grip at 15 is therefore
            // reported while the clock still says 14, and the tick to 15 finds no shot waiting.
            // The times are small whole numbers, which a float holds exactly, so comparing with ==
            // is reliable.
            if (c.then == Then::DOCK && t == c.at) manager->hookRetracted();
            if (c.then == Then::GRIP && t == c.at) {
                manager->hitHookInAstronaut();
                EXPECT_EQ(shownOverlay(), nullptr) << "a second grip shows nothing";
            }
            manager->updateTime(t);
        }
        TutorialLayer* shown = shownOverlay();
        if (c.miss) {
            ASSERT_NE(shown, nullptr);
            EXPECT_EQ(shown->getStep(), TutorialStep::NO_HIT_HOOK_IN_ASTRONAUT);
            EXPECT_TRUE(shows(shown->getBoard(), files::TUTORIAL_BOX_NO_HIT_HOOK_ON_MONKEY_1_PNG));
            EXPECT_EQ(GameScene::status, GameStatus::STATUS_PAUSED);
            pressNext(2);
            EXPECT_NE(shownOverlay()->getHintArrow(), nullptr) << "then the retrieve hint";
            pressNext();
            EXPECT_EQ(GameScene::status, GameStatus::STATUS_PLAYING);
        } else {
            EXPECT_EQ(shown, nullptr);
            EXPECT_EQ(GameScene::status, GameStatus::STATUS_PLAYING);
        }
        close();
    }
}

// --- the end of the tutorial --------------------------------------------------------------------

TEST_F(TutorialTest, AfterItsEndOrItsGameOverTheNextLevelIsAnOrdinaryOne) {
    struct Case {
        const char* what;
        void (*end)();
        TutorialStep board;
        const char* picture;
    };
    const Case cases[] = {
        {"the last astronaut saved",
         [] {
             Level* played = level();
             played->removeAstronaut(played->astronauts.front());
             played->levelClear();
         },
         TutorialStep::END_TUTORIAL, files::TUTORIAL_BOX_END_TUTORIAL_PNG},
        {"the astronaut dead", [] { level()->astronauts.front()->die(); }, TutorialStep::GAME_OVER,
         files::TUTORIAL_BOX_GAME_OVER_PNG},
        {"the rope snapped",
         [] {
             // Paid out fully to the right, away from the astronaut, then pulled apart.
             gun()->minForce();
             gun()->shoot(b2Vec2(1, 0), 6);
             for (int i = 0; i < 300 && gun()->getSegmentCount() <= HookGun::SEGMENT_LIMIT; ++i)
                 frames(1);
             for (int i = 0; i < 60 && !shownOverlay(); ++i) {
                 hook()->getBody()->ApplyForceToCenter(b2Vec2(1000, 0), true);
                 frames(1);
             }
         },
         TutorialStep::GAME_OVER, files::TUTORIAL_BOX_GAME_OVER_PNG},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TutorialManager* manager = openAndReadStart();
        c.end();
        TutorialLayer* shown = shownOverlay();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->getStep(), c.board);
        EXPECT_TRUE(shows(shown->getBoard(), c.picture));
        EXPECT_EQ(shown->getBoxArrow(), nullptr) << "a board that leaves the scene has no next arrow";
        EXPECT_EQ(GameScene::status, GameStatus::STATUS_PAUSED)
            << "the board holds the game: no game-over scene or level-complete overlay in the tutorial";
        EXPECT_EQ(GameScene::lossReason, LossReason::UNKNOWN) << "the tutorial's loss is no level's";
        EXPECT_FALSE(manager->isTutorialLevel());
        TutorialManager* fresh = TutorialManager::getInstance();
        EXPECT_NE(fresh, manager) << "the instance is forgotten";
        EXPECT_FALSE(fresh->isTutorialLevel());
        frames(30);
        EXPECT_NE(dynamic_cast<GameScene*>(shownScene()), nullptr) << "the board waits for its button";

        // An ordinary level afterwards: its start prompt, pause menu and clock, and no tutorial.
        close();
        GameScene* ordinary = openWithPrompt("rescue.tmx");
        EXPECT_NE(ordinary->getStartGameLayer(), nullptr);
        EXPECT_NE(ordinary->getMenuLayer(), nullptr);
        EXPECT_TRUE(ordinary->getScoreMechanism()->getTimeLabel()->isVisible());
        tapStartPrompt();
        EXPECT_TRUE(controls()->isTouchEnabled());
        gun()->shoot(b2Vec2(1, 0), 10);
        frames(10);
        TutorialManager* now = TutorialManager::getInstance();
        EXPECT_FALSE(now->isTutorialLevel());
        EXPECT_EQ(now->getParent(), nullptr);
        EXPECT_EQ(now->getShotTime(), -1.0f) << "no tutorial events in an ordinary level";
        EXPECT_EQ(shownOverlay(), nullptr);
        close();
    }
}

TEST_F(TutorialTest, TheEndBoardLeadsWhereTheTutorialWasOpenedFrom) {
    struct Case {
        int nextScene;
        bool toMenu;
    };
    for (const Case c : {Case{0, true}, Case{1, false}}) {
        SCOPED_TRACE(c.nextScene);
        // Set before the tutorial opens, and once per pass: 0 leads back to the menu by way of a
        // loading scene, 1 goes on to the loader of the level with index 0.
        TutorialManager::tutorialNextScene = c.nextScene;
        openAndReadStart();
        TutorialManager::getInstance()->endTutorial();
        ASSERT_NE(shownOverlay(), nullptr);
        // One press is enough, since the end board is the first and the last screen of its step.
        pressNext();
        EXPECT_EQ(GameScene::gameScene, nullptr) << "the game scene is left";
        if (c.toMenu) {
            frames(2);
            auto* loading = dynamic_cast<LoadingScene*>(shownScene());
            ASSERT_NE(loading, nullptr);
            EXPECT_EQ(loading->getSceneIdentifier(), SceneIdentifier::MENU_SCENE);
        } else {
            auto* loader = waitFor<GameLoaderScene>();
            ASSERT_NE(loader, nullptr);
            EXPECT_EQ(loader->getLevelIndex(), 0);
        }
        // Lets the change of scene run its course before the next pass builds a new game scene, or
        // before the fixture is taken down.
        frames(zvtest::kSettleFrames);
    }
}

TEST_F(TutorialTest, TheGameOverBoardRestartsTheTutorialOnAFreshMap) {
    openAndReadStart();
    // Kept for the comparison of addresses below and not used to reach the scene once the restart
    // has replaced it.
    GameScene* first = game();
    level()->astronauts.front()->die();
    ASSERT_NE(shownOverlay(), nullptr);
    // The reference keeps the board alive after its scene has gone. Without it, the second call of
    // nextEvent would be made on an object that may already be destroyed.
    const platform::RefPtr<TutorialLayer> board(shownOverlay());
    pressNext();
    GameScene* second = game();
    board->nextEvent();  // pressed again: no second restart
    EXPECT_EQ(game(), second);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    // Compared again after the scene change has settled, because a second restart could also take
    // effect some frames after the call that caused it.
    frames(zvtest::kSettleFrames);
    EXPECT_EQ(second, game());
    EXPECT_EQ(shownScene(), second);
    ASSERT_NE(level(), nullptr);
    EXPECT_EQ(level()->getFileName(), files::LEVEL_TUTORIAL_TMX);
    // The astronaut died in the first scene, so finding exactly one here shows that the map was
    // read again and the old level was not carried over.
    EXPECT_EQ(level()->getAstronautCount(), 1);
    EXPECT_EQ(level()->astronauts.size(), 1u);
    TutorialManager* manager = TutorialManager::getInstance();
    EXPECT_TRUE(manager->isTutorialLevel());
    EXPECT_EQ(manager->getParent(), second);
    EXPECT_FALSE(manager->isHitShown());
    EXPECT_EQ(GameScene::status, GameStatus::STATUS_PLAYING);
    // The restart brought a new manager with a running clock, although the clock of the first had
    // been stopped by hand. 130 frames are ten more than its two seconds need.
    frames(2 * 60 + 10);
    ASSERT_NE(shownOverlay(), nullptr) << "the first boards again";
    EXPECT_EQ(shownOverlay()->getStep(), TutorialStep::START_TUTORIAL);
}

TEST_F(TutorialTest, AMissingOrBrokenTutorialMapOpensWithWhatLoads) {
    // Marked as the tutorial but without an astronaut: the boards still come, and with nobody to
    // rescue the tutorial never counts as done.
    openTutorial(mapPath("tutorial_empty.tmx"));
    EXPECT_NE(ship(), nullptr);
    // Together with the frame from openTutorial this is 141 frames, past the 120 after which the
    // first boards are due.
    frames(140);
    ASSERT_NE(shownOverlay(), nullptr);
    EXPECT_EQ(shownOverlay()->getStep(), TutorialStep::START_TUTORIAL);
    pressNext(3);
    frames(60);
    EXPECT_EQ(shownOverlay(), nullptr);
    EXPECT_TRUE(TutorialManager::getInstance()->isTutorialLevel());
    close();

    for (const char* map : {"no_such_tutorial.tmx", "not_a_map.tmx"}) {
        SCOPED_TRACE(map);
        GameScene* scene = openTutorial(mapPath(map));
        EXPECT_FALSE(TutorialManager::getInstance()->isTutorialLevel());
        // More than three seconds, well past the moment the first boards would open. The scene has
        // to stay as it is, without an overlay, although no usable map was loaded.
        frames(200);
        EXPECT_EQ(game(), scene);
        EXPECT_EQ(shownOverlay(), nullptr);
        close();
    }
}

// --- the screens --------------------------------------------------------------------------------

// Every board and both hints where they belong, on a wide and a narrow screen, some of them as
// their reference pictures in tests/data/render/screens show them (ZV_UPDATE_REFERENCES=1 writes
// new ones, see ReferencePicture.h).
TEST_F(TutorialTest, EveryScreenSitsInPlaceOnWideAndNarrowScreens) {
    struct Screen {
        TutorialStep step;
        int presses;  // next presses after the step opens
        const char* name;
        const char* board;  // null for a hint
        const char* character;
    };
    const Screen screens[] = {
        {TutorialStep::START_TUTORIAL, 0, "start_1", files::TUTORIAL_BOX_START_TUTORIAL_1_PNG,
         files::TUTORIAL_SEC_1_PNG},
        {TutorialStep::START_TUTORIAL, 1, "start_2", files::TUTORIAL_BOX_START_TUTORIAL_2_PNG,
         files::TUTORIAL_SEC_2_PNG},
        {TutorialStep::START_TUTORIAL, 2, "launch_hint", nullptr, nullptr},
        {TutorialStep::HIT_HOOK_IN_ASTRONAUT, 0, "hit_1", files::TUTORIAL_BOX_HIT_HOOK_ON_MONKEY_1_PNG,
         files::TUTORIAL_SEC_2_PNG},
        {TutorialStep::HIT_HOOK_IN_ASTRONAUT, 1, "hit_2", files::TUTORIAL_BOX_HIT_HOOK_ON_MONKEY_2_PNG,
         files::TUTORIAL_SEC_4_PNG},
        {TutorialStep::HIT_HOOK_IN_ASTRONAUT, 2, "hit_3", files::TUTORIAL_BOX_HIT_HOOK_ON_MONKEY_3_PNG,
         files::TUTORIAL_SEC_3_PNG},
        {TutorialStep::HIT_HOOK_IN_ASTRONAUT, 3, "retrieve_hint", nullptr, nullptr},
        {TutorialStep::NO_HIT_HOOK_IN_ASTRONAUT, 0, "miss_1", files::TUTORIAL_BOX_NO_HIT_HOOK_ON_MONKEY_1_PNG,
         files::TUTORIAL_SEC_2_PNG},
        {TutorialStep::NO_HIT_HOOK_IN_ASTRONAUT, 1, "miss_2", files::TUTORIAL_BOX_NO_HIT_HOOK_ON_MONKEY_2_PNG,
         files::TUTORIAL_SEC_3_PNG},
        {TutorialStep::END_TUTORIAL, 0, "end", files::TUTORIAL_BOX_END_TUTORIAL_PNG,
         files::TUTORIAL_SEC_5_PNG},
        {TutorialStep::GAME_OVER, 0, "game_over", files::TUTORIAL_BOX_GAME_OVER_PNG,
         files::TUTORIAL_SEC_1_PNG},
    };
    for (const platform::Size window : {platform::Size(960, 540), platform::Size(640, 480)}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(window.width)) + "x" +
                     std::to_string(static_cast<int>(window.height)));
        restart(window.width, window.height);
        const float x = KORVELAB3::GameMath::getScreenOffSet();
        const float w = visibleWidth();
        for (const Screen& s : screens) {
            SCOPED_TRACE(s.name);
            openTutorial();
            TutorialManager* manager = TutorialManager::getInstance();
            manager->stop();
            manager->showTutorialStep(s.step);
            pressNext(s.presses);
            TutorialLayer* layer = shownOverlay();
            ASSERT_NE(layer, nullptr);
            ASSERT_NE(layer->getNextButton(), nullptr);
            EXPECT_EQ(onScreen(layer->getNextButton()), platform::Vec2(w - 80, 440));
            const bool lastBoard = s.step == TutorialStep::END_TUTORIAL || s.step == TutorialStep::GAME_OVER;
            if (s.board) {
                EXPECT_TRUE(shows(layer->getBoard(), s.board));
                EXPECT_TRUE(shows(layer->getCharacter(), s.character));
                EXPECT_EQ(layer->getBoard()->getPosition(), platform::Vec2(x + 255, 100));
                EXPECT_EQ(layer->getCharacter()->getPosition(), platform::Vec2(x + 545, 150));
                EXPECT_EQ(layer->getHand(), nullptr);
                if (lastBoard) {
                    EXPECT_EQ(layer->getBoxArrow(), nullptr);
                    EXPECT_TRUE(layer->isLastScreen());
                } else {
                    ASSERT_NE(layer->getBoxArrow(), nullptr);
                    EXPECT_EQ(layer->getBoxArrow()->getPosition(), platform::Vec2(x + 450, 55));
                    EXPECT_EQ(layer->getBoxArrow()->getLocalZOrder(), TutorialLayer::BOX_ARROW_Z);
                    frames(30);
                    EXPECT_LT(layer->getBoxArrow()->getOpacity(), 200) << "it blinks";
                    EXPECT_FALSE(layer->isLastScreen());
                }
            } else if (s.step == TutorialStep::START_TUTORIAL) {
                // The hand pulls down from the gun, over and over.
                platform::Sprite* hand = layer->getHand();
                ASSERT_NE(hand, nullptr);
                const platform::Vec2 from = gun()->getSprite()->getPosition() + platform::Vec2(-10, 10);
                EXPECT_EQ(hand->getPosition(), from);
                EXPECT_EQ(hand->getAnchorPoint(), platform::Vec2(0, 1));
                frames(30);
                EXPECT_NEAR(hand->getPosition().y, from.y - 25, 3);
                EXPECT_NEAR(hand->getPosition().x, from.x, 0.01);
                frames(31);
                EXPECT_NEAR(hand->getPosition().y, from.y, 3) << "and back at once";
                EXPECT_TRUE(layer->isLastScreen());
            } else {
                // The arrow bobs over the reel button; the hand rubs circles on the right.
                ASSERT_NE(layer->getHintArrow(), nullptr);
                ASSERT_NE(layer->getHand(), nullptr);
                EXPECT_EQ(layer->getHintArrow()->getPosition(), platform::Vec2(45, 110));
                const platform::Vec2 centre(w - 160, 250);
                float lowest = 1e9f, highest = -1e9f;
                for (int i = 0; i < 60; ++i) {
                    frames(1);
                    const platform::Vec2 p = layer->getHand()->getPosition();
                    EXPECT_NEAR(std::hypot(p.x - centre.x, p.y - centre.y), 100, 1);
                    lowest = std::min(lowest, p.y);
                    highest = std::max(highest, p.y);
                }
                EXPECT_GT(highest - lowest, 100) << "it goes round";
                EXPECT_GT(layer->getHintArrow()->getPosition().y, 110);
                EXPECT_LE(layer->getHintArrow()->getPosition().y, 160);
                EXPECT_TRUE(layer->isLastScreen());
            }
            // The boards differ from one another only in their two pictures, checked above: the
            // first board, the end board (no arrow) and both hints are compared.
            const std::string name = s.name;
            if (name == "start_1" || name == "end" || name == "launch_hint" || name == "retrieve_hint")
                expectAsReference("tutorial_" + name);
            close();
        }
    }
}

}  // namespace

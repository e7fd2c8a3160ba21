// Leaving a level through its real ways out, again and again, in the middle of a rescue: the hook
// out with an astronaut gripped. Run under the dev preset's sanitizers, a use after free, a double
// free or a leak fails the run; the scenes left behind must be let go by everyone but us.
#include <vector>

#include "RescueFixture.h"
#include "game/scenes/GameOverScene.h"
#include "game/scenes/MenuLayer.h"
#include "game/scenes/NextLevelLayer.h"
#include "game/scenes/SharedActions.h"
#include "game/scenes/StartGameLayer.h"
#include "platform/core/Transition.h"

namespace rescue {

namespace {

enum class Way { RESTART, NEXT_LEVEL, GAME_OVER };

const char* name(Way way) {
    switch (way) {
        case Way::RESTART:
            return "restart from the pause menu";
        case Way::NEXT_LEVEL:
            return "next level after the end-of-level overlay";
        case Way::GAME_OVER:
            return "game over and retry";
    }
    return "";
}

constexpr int kRounds = 50;

}  // namespace

class PlayLoopStressTest : public RescueTest {
protected:
    // Aims at the first astronaut and fires; whether the hook holds it.
    static bool grip() {
        Astronaut* astronaut = level()->astronauts.front();
        const b2Vec2 aim = astronaut->getAstronautBody()->getWorldPosition() - gun()->getWorldPosition();
        gun()->setHookGunAngle(aim);
        frames(20);
        gun()->minForce();
        gun()->shoot(aim, 4.0f);
        for (int i = 0; i < 60 && !astronaut->isHooked(); ++i)
            frames(1);
        return astronaut->isHooked() && !gun()->wasRetract();
    }

    // The scene a switch brought in starts: entered at the end of the next frame, its prompt is
    // tapped. Touches wait for the fade to end, so the tap is the prompt's own call.
    static GameScene* startNext() {
        frames(1);
        GameScene* next = scene();
        if (!next || !next->getStartGameLayer()) return nullptr;
        next->getStartGameLayer()->startGame();
        return GameScene::status == GameStatus::STATUS_PLAYING ? next : nullptr;
    }

    // Leaves the running level the given way; the next level's scene, started, or null.
    static GameScene* leaveBy(Way way) {
        switch (way) {
            case Way::RESTART: {
                MenuLayer* menu = scene()->getMenuLayer();
                menu->pauseOrResumeEvent();
                frames(50);
                if (!menu->getRestartButton()->isEnabled()) return nullptr;
                menu->getRestartButton()->activate();
                break;
            }
            case Way::NEXT_LEVEL: {
                // The rescue completes with the hook still out.
                for (Astronaut* astronaut : level()->astronauts)
                    astronaut->saveAstronaut();
                level()->astronauts.clear();
                frames(1);
                auto* overlay = dynamic_cast<NextLevelLayer*>(scene()->getLayer(GameScene::NEXT_LEVEL_LAYER));
                if (!overlay || !overlay->isShown()) return nullptr;
                if (GameScene::status != GameStatus::STATUS_LEVEL_COMPLETE) return nullptr;
                // The pre-game screen of the next level ends in this switch.
                SharedActions::nextLevel();
                break;
            }
            case Way::GAME_OVER: {
                // As an astronaut dying in a laser would have it.
                GameScene* lost = scene();
                GameScene::status = GameStatus::STATUS_LOST;
                lost->gameOverScene();
                lost->gameOverScene();
                if (scene()) return nullptr;
                frames(1);
                platform::Scene* shown = platform::Director::getInstance()->getRunningScene();
                auto* fade = dynamic_cast<platform::TransitionScene*>(shown);
                auto* over = dynamic_cast<GameOverScene*>(fade ? fade->getInScene() : shown);
                if (!over) return nullptr;
                over->tryAgainEvent();
                over->tryAgainEvent();
                break;
            }
        }
        return startNext();
    }
};

TEST_F(PlayLoopStressTest, EachWayOutFiftyTimesInARowMidRescue) {
    MapSpec spec;
    spec.shipAt = {320, 60};
    spec.astronauts = {Placed{390, 100, 40}, Placed{40, 440, 40}};
    const std::string map = writeMap(spec);
    for (Way way : {Way::RESTART, Way::NEXT_LEVEL, Way::GAME_OVER}) {
        SCOPED_TRACE(name(way));
        std::vector<platform::RefPtr<GameScene>> left;
        GameScene* current = playMap(map);
        for (int round = 0; round < kRounds; ++round) {
            ASSERT_TRUE(grip()) << "round " << round;
            left.emplace_back(current);
            GameScene* next = leaveBy(way);
            ASSERT_NE(next, nullptr) << "round " << round;
            ASSERT_NE(next, current) << "round " << round;
            EXPECT_EQ(next->getCurrentLevel()->getFileName(), map);
            current = next;
        }
        leave();
        frames(200);  // the last fades end
        for (size_t i = 0; i < left.size(); ++i)
            ASSERT_EQ(left[i]->getReferenceCount(), 1u) << "scene " << i << " is still held";
    }
}

// A snap ends the level: the pause menu stays shut while the lost game runs its last second, and
// the game-over scene comes once.
TEST_F(PlayLoopStressTest, ASnappedRopeShutsThePauseMenuUntilTheGameOver) {
    GameScene* played = play(MapSpec());
    const platform::RefPtr<GameScene> held(played);
    fire(b2Vec2(0.0f, 1.0f), 6.0f, 200);
    for (int i = 0; i < 60 && GameScene::status == GameStatus::STATUS_PLAYING; ++i) {
        hook()->getBody()->ApplyForceToCenter(b2Vec2(0.0f, 1000.0f), true);
        frames(1);
    }
    ASSERT_EQ(GameScene::status, GameStatus::STATUS_LOST);
    MenuLayer* menu = played->getMenuLayer();
    EXPECT_FALSE(menu->getPauseButton()->isEnabled());

    platform::EventDispatcher& input = platform::Director::getInstance()->getEventDispatcher();
    input.dispatchTouch(platform::TouchPhase::BEGAN, 1, {28, 445});
    input.dispatchTouch(platform::TouchPhase::ENDED, 1, {28, 445});
    input.dispatchKey(platform::KeyCode::BACK, false);
    menu->pauseOrResumeEvent();
    EXPECT_EQ(GameScene::status, GameStatus::STATUS_LOST);
    EXPECT_FALSE(menu->getWindow()->isVisible());

    frames(70);
    EXPECT_EQ(GameScene::status, GameStatus::STATUS_GAME_OVER);
    EXPECT_EQ(GameScene::gameScene, nullptr);
    auto* fade =
        dynamic_cast<platform::TransitionCrossFade*>(platform::Director::getInstance()->getRunningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_NE(dynamic_cast<GameOverScene*>(fade->getInScene()), nullptr);
    EXPECT_EQ(audio->count(RecordingAudio::Kind::PLAY_MUSIC,
                           KORVELAB3::SoundManager::getPathMusic(KORVELAB3::Music::GAME_OVER)),
              1u);
}

}  // namespace rescue

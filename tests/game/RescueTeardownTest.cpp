// Leaving a level in the middle of anything frees everything once: run under the dev preset's
// sanitizers, a double free, a use after free or a leak fails the run.
#include <initializer_list>

#include "RescueFixture.h"
#include "framework/physics/PhParticleManager.h"

namespace rescue {

namespace {

enum class State { HOOK_OUT, GRIPPED, MID_REEL, SNAPPED };

const char* name(State state) {
    switch (state) {
        case State::HOOK_OUT:
            return "hook out";
        case State::GRIPPED:
            return "gripped";
        case State::MID_REEL:
            return "mid-reel";
        case State::SNAPPED:
            return "snapped";
    }
    return "";
}

}  // namespace

class RescueTeardownTest : public RescueTest {
protected:
    // Plays the map into the state; whether it got there.
    static bool reach(State state) {
        // The first astronaut is the target, so the map must list the one within reach of the gun
        // first.
        Astronaut* astronaut = level()->astronauts.front();
        gun()->minForce();
        if (state == State::HOOK_OUT) {
            fire(b2Vec2(0.0f, 1.0f), 6.0f, 20);
            return !gun()->wasRetract() && gun()->getSegmentCount() > 5;
        }
        if (state == State::SNAPPED) {
            fire(b2Vec2(0.0f, 1.0f), 6.0f, 200);
            for (int i = 0; i < 60 && GameScene::status == GameStatus::STATUS_PLAYING; ++i) {
                // Box2D clears forces after a step, so the pull is applied again before each
                // frame, for at most 60 frames.
                hook()->getBody()->ApplyForceToCenter(b2Vec2(0.0f, 1000.0f), true);
                frames(1);
            }
            return GameScene::status == GameStatus::STATUS_LOST;
        }
        // The aim is fixed before the 20 frames and reused for the shot, which works because the
        // map gives the astronaut no starting velocity.
        const b2Vec2 aim = astronaut->getAstronautBody()->getWorldPosition() - gun()->getWorldPosition();
        gun()->setHookGunAngle(aim);
        frames(20);
        gun()->shoot(aim, 4.0f);
        for (int i = 0; i < 60 && !astronaut->isHooked(); ++i)
            frames(1);
        if (!astronaut->isHooked()) return false;
        if (state == State::MID_REEL) {
            // One pull a frame, as in reelIn, but stopping after eight instead of going on until
            // the hook docks.
            for (int i = 0; i < 8; ++i) {
                gun()->maxForce();
                gun()->retractRope();
                frames(1);
            }
        }
        return true;
    }
};

TEST_F(RescueTeardownTest, FiftyLevelsLeftInEachStateFreeEverythingOnce) {
    MapSpec spec;
    // The target is 70 points right of the ship and 40 above it, about 2.2 by 1.25 metres at 32
    // points per metre. The second astronaut stays far off as a bystander.
    spec.shipAt = {320, 60};
    spec.astronauts = {Placed{390, 100, 20}, Placed{40, 440, 20}};
    const std::string map = writeMap(spec);
    for (State state : {State::HOOK_OUT, State::GRIPPED, State::MID_REEL, State::SNAPPED}) {
        SCOPED_TRACE(name(state));
        for (int round = 0; round < 50; ++round) {
            playMap(map);
            ASSERT_TRUE(reach(state)) << "round " << round;
            // Held across the teardown, owners first: once an owner is gone, nothing else may hold
            // what it owned.
            Astronaut* astronaut = level()->astronauts.front();
            // Each RefPtr adds a reference, which keeps the object alive through leave() so that
            // its count can still be read.
            std::vector<platform::RefPtr<platform::Ref>> held;
            for (platform::Ref* object : std::initializer_list<platform::Ref*>{
                     ship(), gun(), hook(), rope(), rope()->getRopePartA(), rope()->getRopePartB(), astronaut,
                     astronaut->getOxygenBubbles(), astronaut->getAstronautBody(), astronaut->getHead()})
                held.emplace_back(object);
            leave();
            ASSERT_EQ(GameScene::gameScene, nullptr);
            for (size_t i = 0; i < held.size(); ++i) {
                // A count of 1 means that only our own reference is left. Letting go inside the
                // loop matters: if the ship holds the gun, the gun's count falls to 1 only after
                // the ship, one place earlier, has been destroyed.
                ASSERT_EQ(held[i]->getReferenceCount(), 1u) << "round " << round << ", object " << i;
                held[i] = nullptr;
            }
        }
    }
}

}  // namespace rescue

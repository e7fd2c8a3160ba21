/*
 * Drives the hook gun through three experiments and prints measurements, with no expectations: a
 * full rescue, a rope under load and the launch speed at two hook weights. The first two read
 * their settings from environment variables, so one build can be run with many values. The path is
 * the same in each: lay out a map, let it settle for some frames, shoot, and then step on while
 * reading bodies and rope joints.
 */
#include "RescueFixture.h"

#include <cstdio>
#include <cstdlib>
#include <box2d/b2_distance.h>

namespace rescue {

TEST_F(RescueTest, ScratchRescue) {
    float dist = std::atof(getenv("D") ? getenv("D") : "200");
    float force = std::atof(getenv("F") ? getenv("F") : "5");
    MapSpec spec;
    spec.shipAt = {320, 60};
    float ax = std::atof(getenv("AX") ? getenv("AX") : "0");
    spec.astronauts = {Placed{320 + ax, 60 + dist, 0}};
    play(spec);
    Astronaut* a = level()->astronauts.front();
    printf("astro body mass %.2f head %.2f\n", a->getAstronautBody()->getBody()->GetMass(), a->getHead()->getBody()->GetMass());
    frames(10);
    gun()->minForce();
    // Map points are divided by 32 to get Box2D units, so (320, 260) becomes (10, 8.125); taking
    // off the gun's position leaves the direction to the astronaut.
    b2Vec2 dir = b2Vec2((320 + ax) / 32.0f, (60 + dist) / 32.0f) - gun()->getBody()->GetPosition();
    gun()->setHookGunAngle(dir);
    frames(20);
    gun()->shoot(dir, force);
    // Stays -1 if neither tip locks within 200 frames.
    int grip = -1;
    for (int i = 0; i < 200 && grip < 0; ++i) {
        frames(1);
        if (hook()->getUpperTip()->isLock() || hook()->getLowerTip()->isLock()) grip = i;
    }
    printf("grip at %d n=%d upper %d lower %d hooked %d\n", grip, gun()->getSegmentCount(), hook()->getUpperTip()->isLock(),
           hook()->getLowerTip()->isLock(), a->isHooked());
    float maxEver = 0;
    int c = 0;
    for (; c < 600; ++c) {
        // Both calls are repeated before each frame, up to 600 times, until the astronaut is saved
        // or play ends.
        gun()->maxForce();
        gun()->retractRope();
        frames(1);
        float maxLink = 0;
        for (RopePart* p : rope()->getSegments()) maxLink = std::max(maxLink, p->getForceJoint());
        maxEver = std::max(maxEver, maxLink);
        if (c % 10 == 0 && getenv("VERBOSE")) {
            b2Vec2 hp = hook()->getBody()->GetPosition(), ap = a->getAstronautBody()->getBody()->GetPosition(), sp = ship()->getBody()->GetPosition();
            b2Vec2 hd = a->getHead()->getBody()->GetPosition();
            printf("c%3d n=%2d hook(%.2f,%.2f a=%.2f) body(%.2f,%.2f) head(%.2f,%.2f) ship(%.2f,%.2f) gun a=%.2f docked %d\n", c, gun()->getSegmentCount(), hp.x, hp.y,
                   hook()->getBody()->GetAngle(), ap.x, ap.y, hd.x, hd.y, sp.x, sp.y, gun()->getBody()->GetAngle(), gun()->wasRetract());
        }
        if (a->isSaved() || GameScene::status != GameStatus::STATUS_PLAYING) break;
    }
    printf("after %d calls: saved %d status %d n=%d maxlink %.3f docked %d\n", c, a->isSaved(), (int)GameScene::status,
           gun()->getSegmentCount(), maxEver, gun()->wasRetract());
    {
        float best = 1e9;
        for (AstronautPart* part : {a->getAstronautBody(), a->getHead()})
            for (b2Fixture* f = part->getBody()->GetFixtureList(); f; f = f->GetNext())
                for (b2Fixture* g = ship()->getBody()->GetFixtureList(); g; g = g->GetNext()) {
                    // Shapes are compared pair by pair at their current places. With useRadii the
                    // rounded skin of the shapes counts, and a zero cache count makes b2Distance
                    // start without an earlier result.
                    b2DistanceInput in; in.proxyA.Set(f->GetShape(), 0); in.proxyB.Set(g->GetShape(), 0);
                    in.transformA = part->getBody()->GetTransform(); in.transformB = ship()->getBody()->GetTransform(); in.useRadii = true;
                    b2SimplexCache cache; cache.count = 0; b2DistanceOutput out; b2Distance(&out, &cache, &in);
                    best = std::min(best, out.distance);
                }
        printf("nearest astronaut-ship gap %.1f points\n", best * 32);
    }
    frames(70);
    printf("later: status %d list %zu\n", (int)GameScene::status, level()->astronauts.size());
}


TEST_F(RescueTest, ScratchStretch) {
    float force = std::atof(getenv("F") ? getenv("F") : "100");
    float speed = std::atof(getenv("V") ? getenv("V") : "0");
    int wait = std::atoi(getenv("W") ? getenv("W") : "200");
    MapSpec spec;
    spec.shipAt = {320, 60};
    play(spec);
    frames(10);
    gun()->minForce();
    gun()->shoot(b2Vec2(0, 1), 6);
    // Time for the rope to run out before the load starts.
    frames(wait);
    int n = gun()->getSegmentCount();
    float maxEver = 0;
    // firstSleep is the first frame in which a link passes 0.5, and snapped the first in which the
    // game is lost; -1 means it did not happen.
    int firstSleep = -1, snapped = -1;
    // The speed is given once, whereas the force below is applied before every frame because Box2D
    // clears forces after a step.
    if (speed > 0) hook()->getBody()->SetLinearVelocity(b2Vec2(0, speed));
    for (int i = 0; i < 180; ++i) {
        if (force > 0) hook()->getBody()->ApplyForceToCenter(b2Vec2(0, force), true);
        frames(1);
        float maxLink = 0;
        for (RopePart* p : rope()->getSegments()) maxLink = std::max(maxLink, p->getForceJoint());
        maxEver = std::max(maxEver, maxLink);
        if (maxLink > 0.5f && firstSleep < 0) firstSleep = i;
        if (GameScene::status == GameStatus::STATUS_LOST && snapped < 0) snapped = i;
    }
    printf("F=%.0f V=%.0f n=%d max link %.3f first>0.5 at %d snapped at %d\n", force, speed, n, maxEver, firstSleep, snapped);
}


TEST_F(RescueTest, ScratchMass) {
    play(MapSpec());
    frames(5);
    b2Body* h = hook()->getBody();
    float m6 = h->GetMass();
    hook()->lessDensity();
    float m3 = h->GetMass();
    // Put back before the first shot, so that one flies with the mass m6.
    hook()->moreDensity();
    printf("m6 %.4f m3 %.4f ratio %.4f\n", m6, m3, m3 / m6);
    float f = 6;
    gun()->shoot(b2Vec2(0, 1), f);
    frames(1);
    printf("heavy launch v=%.4f expected %.4f\n", h->GetLinearVelocity().Length(), 100 * f / 60);
    // The hook is brought back in before the second shot, so both launches start from the gun.
    reelIn(400);
    frames(10);
    hook()->lessDensity();
    gun()->shoot(b2Vec2(0, 1), f);
    frames(1);
    // The expected speed scales with the mass: if m3 were half of m6, 10 would become 5.
    printf("light launch v=%.4f expected %.4f\n", h->GetLinearVelocity().Length(), 100 * f * m3 / m6 / 60);
}

}  // namespace rescue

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
    b2Vec2 dir = b2Vec2((320 + ax) / 32.0f, (60 + dist) / 32.0f) - gun()->getBody()->GetPosition();
    gun()->setHookGunAngle(dir);
    frames(20);
    gun()->shoot(dir, force);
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

}  // namespace rescue

/*
 * Plays one rescue and prints it, without expectations: a drag on the hook fires it, the rope is
 * later pulled in by itself, and every twentieth frame a line gives rope length, grip and
 * positions. The map needs at least one astronaut, whose first entry is followed throughout.
 */
#include "game/play/Astronaut.h"
#include "game/play/AstronautPart.h"
#include "game/play/HookTip.h"
#include "game/play/Rope.h"
#include "game/play/RopePart.h"
#include "tests/game/GameFixture.h"
namespace {
using namespace ZENTOVALE;
class Scratch : public zvtest::GameFixture {};
TEST_F(Scratch, Reel) {
    open("rescue.tmx");
    Astronaut* a = level()->astronauts.front();
    const platform::Vec2 h = onScreen(hook()->getBody());
    printf("hook at %.1f %.1f  astro %.1f %.1f\n", h.x, h.y, onScreen(a->getAstronautBody()->getBody()).x, onScreen(a->getAstronautBody()->getBody()).y);
    // Press, pull 128 points to the left and let go.
    down(h); move(h - platform::Vec2(128, 0)); up(h - platform::Vec2(128, 0));
    for (int i = 0; i < 900; ++i) {
        frames(1);
        // The hook gets 60 frames to fly out before the pull starts.
        if (i == 60) controls()->autoRetractOn();
        if (i % 20 == 0) printf("%d n=%d hooked=%d saved=%d left=%zu status=%d tips=%d/%d hook(%.2f,%.2f) astro(%.2f,%.2f)\n", i, gun()->getSegmentCount(), a->isHooked(), a->isSaved(), level()->astronauts.size(), (int)GameScene::status,
          hook()->getUpperTip()->isLock(), hook()->getLowerTip()->isLock(), hook()->getBody()->GetPosition().x, hook()->getBody()->GetPosition().y, a->getAstronautBody()->getBody()->GetPosition().x, a->getAstronautBody()->getBody()->GetPosition().y);
        if (GameScene::status != ZENTOVALE::GameStatus::STATUS_PLAYING) break;
    }
}
}

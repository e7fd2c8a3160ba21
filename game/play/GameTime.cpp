/*
 * Two callbacks share the time: the per-frame update, scheduled from construction on, counts it,
 * and the one under kRefreshKey passes it to updateTime.
 */
#include "game/play/GameTime.h"

namespace ZENTOVALE {

namespace {
const char* const kRefreshKey = "GameTime::updateGameTime";
}

GameTime::GameTime() {
    scheduleUpdate();
}

void GameTime::start() {
    schedule([this](float dt) { updateGameTime(dt); }, REFRESH_INTERVAL, kRefreshKey);
}

void GameTime::stop() {
    // Only the reporting ends; frames are still counted.
    unschedule(kRefreshKey);
}

bool GameTime::isStarted() const {
    return isScheduled(kRefreshKey);
}

void GameTime::update(float /*dt*/) {
    if (++frameCount == FRAMES_PER_SECOND) {
        frameCount = 0;
        time += 1;
    }
}

void GameTime::updateGameTime(float /*dt*/) {
    updateTime(time);
}

}  // namespace ZENTOVALE

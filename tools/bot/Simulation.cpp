#include "tools/bot/Simulation.h"

#include "framework/physics/GameConfig.h"
#include "framework/physics/GameMath.h"
#include "framework/physics/PhWorld.h"
#include "game/levels/Level.h"
#include "game/play/Astronaut.h"
#include "game/play/AstronautPart.h"
#include "game/play/Hook.h"
#include "game/play/HookGun.h"
#include "game/play/InteractionLayer.h"
#include "game/play/SpaceShip.h"
#include "game/scenes/GameScene.h"
#include "platform/backend/headless/RecordingAudio.h"
#include "platform/backend/sdl/SdlImageCodec.h"
#include "platform/base/FileUtils.h"
#include "platform/core/Director.h"

namespace zvbot {

using ZENTOVALE::GameScene;
using ZENTOVALE::GameStatus;

namespace {

platform::Vec2 inPoints(b2Body* body) {
    const b2Vec2 p = body->GetPosition();
    return {p.x * KORVELAB3::PhWorld::POINTS_PER_METRE, p.y * KORVELAB3::PhWorld::POINTS_PER_METRE};
}

ZENTOVALE::HookGun* gun() {
    ZENTOVALE::Level* level = Simulation::level();
    ZENTOVALE::SpaceShip* ship = level ? level->getSpaceship() : nullptr;
    return ship ? ship->getHookGun() : nullptr;
}

}  // namespace

// The same steps, in the same order, as the game's own headless launch.
Simulation::Simulation(const std::string& dataDir, const std::string& saveDir, const std::string& mapPath,
                       int width, int height, unsigned seed) {
    platform::FileUtils& files = platform::FileUtils::getInstance();
    files.setDataRoot(dataDir);
    platform::FileUtils::createDirectories(saveDir);
    files.setWritablePath(saveDir);
    KORVELAB3::GameMath::setFixedSeed(static_cast<int>(seed));
    KORVELAB3::GameConfig::setDrawDebug(false);
    KORVELAB3::GameConfig::setMouseDebug(false);
    _options.windowWidth = width;
    _options.windowHeight = height;
    _options.seed = seed;
    _options.frames = -1;
    _app.setFirstMap(mapPath);

    platform::sdl::installImageCodec();
    platform::headless::installRecordingAudio();
    platform::Director* director = platform::Director::getInstance();
    director->getView().setFrameSize(static_cast<float>(width), static_cast<float>(height));
    director->getView().setViewName("Zentovale");
    director->setWaitForAsyncLoads(true);
    _loop.emplace(_app, _options);
    _launched = _loop->start() && _app.applicationDidFinishLaunching();
}

void Simulation::schedule(const std::vector<platform::InputEvent>& events) {
    _options.input.insert(_options.input.end(), events.begin(), events.end());
}

void Simulation::frame() {
    _loop->runIteration(nullptr);
    ++_framesRun;
}

ZENTOVALE::Level* Simulation::level() {
    return GameScene::gameScene ? GameScene::gameScene->getCurrentLevel() : nullptr;
}

Simulation::Snapshot Simulation::snapshot() const {
    Snapshot s;
    ZENTOVALE::Level* lv = level();
    if (!lv || !GameScene::gameScene) {
        s.lost = true;
        return s;
    }
    s.total = lv->getAstronautCount();
    s.saved = lv->getSavedAstronautCount();
    // Cleared once the last one has gone aboard, as the level itself decides.
    s.won = s.total > 0 && s.saved == s.total && lv->astronauts.empty();
    s.playing = GameScene::status == GameStatus::STATUS_PLAYING;
    s.lost = GameScene::status == GameStatus::STATUS_LOST ||
             GameScene::status == GameStatus::STATUS_GAME_OVER ||
             static_cast<int>(lv->astronauts.size()) + s.saved < s.total;
    if (ZENTOVALE::InteractionLayer* controls = GameScene::gameScene->getInteractionLayer()) {
        s.touchEnabled = controls->isTouchEnabled() && controls->getTouchListener();
        s.autoReeling = controls->isAutoRetract();
    }
    if (ZENTOVALE::HookGun* g = gun()) {
        s.docked = g->wasRetract();
        if (g->getHook() && g->getHook()->getBody()) s.hook = inPoints(g->getHook()->getBody());
    }
    return s;
}

std::vector<platform::Vec2> Simulation::astronautPositions() const {
    std::vector<platform::Vec2> out;
    if (ZENTOVALE::Level* lv = level()) {
        for (ZENTOVALE::Astronaut* a : lv->astronauts) {
            if (!a->isSaved() && !a->isDead() && a->getAstronautBody() && a->getAstronautBody()->getBody())
                out.push_back(inPoints(a->getAstronautBody()->getBody()));
        }
    }
    return out;
}

bool Simulation::anyHooked() const {
    if (ZENTOVALE::Level* lv = level()) {
        for (ZENTOVALE::Astronaut* a : lv->astronauts)
            if (a->isHooked()) return true;
    }
    return false;
}

platform::Size Simulation::visibleSize() const {
    return platform::Director::getInstance()->getVisibleSize();
}

}  // namespace zvbot

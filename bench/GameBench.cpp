// A busy moment of play: the ship with its rope paid out to the full 61 segments and ten astronauts
// breathing out their 400 bubbles. Budgets: one world update with every element step under 0.5 ms,
// and the whole frame (update, visit and render submission to a device that draws nothing, no
// present) under 2 ms.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "bench/GameStage.h"
#include "bench/SilentDevice.h"
#include "framework/physics/GameMath.h"
#include "framework/physics/PhParticleManager.h"
#include "framework/physics/PhWorld.h"
#include "game/GameFiles.h"
#include "game/levels/Level.h"
#include "game/levels/LevelManager.h"
#include "game/play/Astronaut.h"
#include "game/play/HookGun.h"
#include "game/play/Rope.h"
#include "game/play/SpaceShip.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/StartGameLayer.h"
#include "platform/base/FileUtils.h"
#include "platform/core/Director.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Scene.h"

namespace {

using namespace ZENTOVALE;

constexpr int kAstronauts = 10;
constexpr int kOxygenSeconds = 100000;  // no one runs short however long the run

using zvbench::SilentDevice;

// The ship low in the middle of a 640 x 480 map, the astronauts in two columns either side of the
// line the hook is fired along, at rest.
std::string mapXml() {
    // The level adds half a tile to an object's position, and the map counts y from its top.
    auto object = [](int id, const char* name, float x, float y, const std::string& properties) {
        std::string xml = "  <object id=\"" + std::to_string(id) + "\"";
        if (name) xml += std::string(" name=\"") + name + "\"";
        xml += " x=\"" + std::to_string(static_cast<int>(x - 16)) + "\" y=\"" +
               std::to_string(static_cast<int>(480 - (y - 16))) + "\">\n   <properties>\n" + properties +
               "   </properties>\n  </object>\n";
        return xml;
    };
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<map version=\"1.8\" orientation=\"orthogonal\" renderorder=\"right-down\" width=\"20\" "
        "height=\"15\" tilewidth=\"32\" tileheight=\"32\" infinite=\"0\">\n"
        " <objectgroup name=\"Objects\">\n" +
        object(1, "spaceship", 320, 100, "    <property name=\"angle\" value=\"0\"/>\n") +
        " </objectgroup>\n <objectgroup name=\"Astronauts\">\n";
    const float columns[4] = {64, 160, 480, 576};
    const std::string oxygen =
        "    <property name=\"oxygen\" type=\"int\" value=\"" + std::to_string(kOxygenSeconds) + "\"/>\n";
    for (int i = 0; i < kAstronauts; ++i) {
        const float x = columns[i % 4];
        const float y = 180 + 110 * static_cast<float>(i / 4);
        xml += object(2 + i, nullptr, x, y, oxygen);
    }
    xml += " </objectgroup>\n</map>\n";
    return xml;
}

// The level being played, from the engine's start to the scene's end.
class Playing {
    // First in, last out: the engine is staged before the level and taken down after it.
    zvbench::GameStage stage;

public:
    Playing() : scene(stage.playWithFullRope(mapXml(), "zv_game_bench")) {}

    ~Playing() { GameScene::resetGameScene(); }

    Level* level() const { return scene ? scene->getCurrentLevel() : nullptr; }
    HookGun* gun() const { return zvbench::GameStage::gunOf(scene); }

    int segments() const { return gun() && gun()->getRope() ? gun()->getRope()->getSegmentCount() : 0; }
    int bodies() const { return scene->getWorld()->getB2World()->GetBodyCount(); }
    int awakeBodies() const {
        int n = 0;
        for (b2Body* body = scene->getWorld()->getB2World()->GetBodyList(); body; body = body->GetNext())
            n += body->GetType() != b2_staticBody && body->IsAwake() ? 1 : 0;
        return n;
    }
    int livingAstronauts() const {
        int n = 0;
        for (Astronaut* a : level()->astronauts)
            n += a->isDead() || a->isSaved() ? 0 : 1;
        return n;
    }
    size_t bubbles() const {
        size_t n = 0;
        for (Astronaut* a : level()->astronauts) {
            if (KORVELAB3::PhParticleManager* manager = a->getOxygenBubbles())
                n += manager->getParticles().size();
        }
        return n;
    }

    // Null when the moment is as it should be, else what is wrong with it.
    const char* fault() const {
        if (!gun()) return "the level did not load a ship";
        if (GameScene::status != GameStatus::STATUS_PLAYING) return "play stopped";
        if (segments() != HookGun::SEGMENT_LIMIT + 1) return "the rope is not fully paid out";
        if (livingAstronauts() != kAstronauts) return "an astronaut was lost or saved";
        if (bubbles() != static_cast<size_t>(kAstronauts * Astronaut::BUBBLES)) return "bubbles missing";
        return nullptr;
    }

    void report(benchmark::State& state) const {
        state.counters["bodies"] = bodies();
        state.counters["awake"] = awakeBodies();
        state.counters["segments"] = segments();
        state.counters["bubbles"] = static_cast<double>(bubbles());
        state.counters["astronauts"] = livingAstronauts();
    }

    GameScene* scene = nullptr;
};

// The world's step with every element's own step: what the game's main loop calls once a frame.
void BM_GamePhWorldUpdate(benchmark::State& state) {
    Playing play;
    if (const char* why = play.fault()) {
        state.SkipWithError(why);
        return;
    }
    KORVELAB3::PhWorld* world = play.scene->getWorld();
    for (auto _ : state)
        world->update();
    play.report(state);
    if (const char* why = play.fault()) state.SkipWithError(why);
}
BENCHMARK(BM_GamePhWorldUpdate)->Iterations(1000)->Repetitions(3)->Unit(benchmark::kMicrosecond);

// The whole frame: timers and actions (the game's update among them, the bubbles' ticks), the scene
// visit and the batches handed to the device.
void BM_GameFrame(benchmark::State& state) {
    Playing play;
    if (const char* why = play.fault()) {
        state.SkipWithError(why);
        return;
    }
    platform::Director* director = platform::Director::getInstance();
    SilentDevice device;
    const unsigned long long before = play.scene->getStepCount();
    for (auto _ : state)
        director->mainLoop(&device);
    play.report(state);
    const double n = static_cast<double>(state.iterations());
    state.counters["batches"] = static_cast<double>(device.batches) / n;
    state.counters["triangles"] = static_cast<double>(device.triangles) / n;
    state.counters["world_steps"] = static_cast<double>(play.scene->getStepCount() - before) / n;
    if (const char* why = play.fault()) state.SkipWithError(why);
}
BENCHMARK(BM_GameFrame)->Iterations(1000)->Repetitions(3)->Unit(benchmark::kMicrosecond);

}  // namespace

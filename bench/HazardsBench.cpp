// A crowded hazard level: ten asteroids with gravity fields, six live laser beams, four patrolling
// aliens with repelling fields, ten astronauts and the rope paid out to its full 61 segments.
// Budgets: one world update under 1 ms; the beams' ray casts allocate nothing per frame beyond
// what their callback keeps from one cast to the next; a whole frame in steady play allocates
// nothing (the fields' rings are built once, primitives and custom commands reuse their room):
// allocs_per_frame stays well under 1, what is left being Box2D's own contacts coming and going.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "bench/GameStage.h"
#include "bench/SilentDevice.h"
#include "framework/physics/GameMath.h"
#include "framework/physics/PhWorld.h"
#include "game/GameFiles.h"
#include "game/levels/Alien.h"
#include "game/levels/AlienDistanceSensor.h"
#include "game/levels/Asteroid.h"
#include "game/levels/AsteroidGravitySensor.h"
#include "game/levels/LaserEmitter.h"
#include "game/levels/LaserWall.h"
#include "game/levels/Level.h"
#include "game/levels/LevelManager.h"
#include "game/play/Astronaut.h"
#include "game/play/AstronautOxygen.h"
#include "game/play/HookGun.h"
#include "game/play/Rope.h"
#include "game/play/SpaceShip.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/StartGameLayer.h"
#include "platform/base/FileUtils.h"
#include "platform/core/Director.h"
#include "platform/render/Renderer.h"

// Every heap allocation of the process, counted at malloc: operator new is already replaced for
// the whole program by the physics benchmarks (and ends in malloc), and Box2D allocates with
// malloc directly, so this sees both.
namespace {
std::atomic<long long> g_mallocs{0};
}  // namespace

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);

void* malloc(std::size_t size) noexcept {
    g_mallocs.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) noexcept {
    g_mallocs.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) noexcept {
    g_mallocs.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, size);
}
}

namespace {

using namespace ZENTOVALE;

constexpr int kAstronauts = 10;
constexpr int kAsteroids = 10;
constexpr int kBeams = 6;
constexpr int kAliens = 4;
constexpr int kOxygenSeconds = 100000;  // no one runs short however long the run
constexpr float kMapHeight = 480;

using zvbench::SilentDevice;

std::string property(const char* name, const char* type, const std::string& value) {
    std::string xml = std::string("    <property name=\"") + name + "\"";
    if (type) xml += std::string(" type=\"") + type + "\"";
    return xml + " value=\"" + value + "\"/>\n";
}

// An object whose centre lands on (x, y) in screen points, y up: the level adds half a tile, and
// the map counts y from its top.
std::string object(int id, const std::string& name, float x, float y, const std::string& properties) {
    std::string xml = "  <object id=\"" + std::to_string(id) + "\"";
    if (!name.empty()) xml += " name=\"" + name + "\"";
    xml += " x=\"" + std::to_string(static_cast<int>(x - Level::HALF_TILE)) + "\" y=\"" +
           std::to_string(static_cast<int>(kMapHeight - (y - Level::HALF_TILE))) + "\">\n";
    if (!properties.empty()) xml += "   <properties>\n" + properties + "   </properties>\n";
    return xml + "  </object>\n";
}

// Which hazards a bench level has, as a benchmark argument: a sum of these bits. Each kind alone
// shows its own share of the cost.
enum Hazard : int64_t {
    ROCKS = 1,       // ten fixed rocks with gravity fields
    ALIENS = 2,      // four patrolling aliens with repelling fields
    POSTS = 4,       // twelve laser posts stringing six beams
    BEAMS_LIVE = 8,  // the beams live from the start; without it they wait far beyond any run
    ALL_LIVE = ROCKS | ALIENS | POSTS | BEAMS_LIVE,
    ALL_IDLE = ROCKS | ALIENS | POSTS,
    NO_HAZARDS = 0,  // the ship, the rope and the astronauts alone, where they are in the others
};

// The ship low in the middle fires straight up through six horizontal beams strung between posts
// at x 180 and 460. Two aliens patrol up and down each side of the rope, crossing the beams (which
// stop at them); the astronauts sit in the side columns, each beside a fixed rock whose field pulls
// it in, away from every beam.
std::string mapXml(int64_t hazards) {
    int id = 1;
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<map version=\"1.8\" orientation=\"orthogonal\" renderorder=\"right-down\" width=\"20\" "
        "height=\"15\" tilewidth=\"32\" tileheight=\"32\" infinite=\"0\">\n"
        " <objectgroup name=\"Objects\">\n" +
        object(id++, "spaceship", 320, 70, property("angle", nullptr, "0")) + " </objectgroup>\n";

    const float columnY[5] = {110, 190, 270, 350, 430};
    xml += " <objectgroup name=\"Astronauts\">\n";
    for (int i = 0; i < kAstronauts; ++i) {
        const float x = i % 2 == 0 ? 45 : 595;
        xml += object(id++, "", x, columnY[i / 2], property("oxygen", "int", std::to_string(kOxygenSeconds)));
    }
    xml += " </objectgroup>\n";
    if (hazards & ROCKS) {
        xml += " <objectgroup name=\"Asteroids\">\n";
        for (int i = 0; i < kAsteroids; ++i) {
            const float x = i % 2 == 0 ? 110 : 530;
            const std::string rock =
                property("phDef", nullptr, "asteroid_small.xml") + property("kinematic", "bool", "true") +
                property("gravityRadius", "float", "70") + property("gravity", "float", "14");
            xml += object(id++, "", x, columnY[i / 2] + 40, rock);
        }
        xml += " </objectgroup>\n";
    }
    if (hazards & POSTS) {
        xml += " <objectgroup name=\"Lasers\">\n";
        for (int i = 0; i < kBeams; ++i) {
            const float y = 200 + 45 * static_cast<float>(i);
            const std::string n = std::to_string(i + 1);
            const std::string post = property("phDef", nullptr, "laser_post.xml");
            xml += object(id++, "emitter" + n, 180, y,
                          post + property("target1", nullptr, "target" + n) +
                              property("initialDelay1", "float", hazards & BEAMS_LIVE ? "0" : "100000") +
                              property("timeOn1", "float", "0") + property("timeOff1", "float", "0"));
            xml += object(id++, "target" + n, 460, y, post);
        }
        xml += " </objectgroup>\n";
    }
    if (hazards & ALIENS) {
        xml += " <objectgroup name=\"Aliens\">\n";
        const float alienX[kAliens] = {250, 250, 390, 390};
        const std::string field = property("force", "float", "15") + property("radius", "float", "30");
        for (int i = 0; i < kAliens; ++i)
            xml += object(id++, "patrol" + std::to_string(i + 1), alienX[i], 300, field);
        // Two of them fly their column upwards first, the other two downwards.
        xml += " </objectgroup>\n <objectgroup name=\"AliensMove\">\n";
        for (int i = 0; i < kAliens; ++i) {
            const int x = static_cast<int>(alienX[i]);
            const int low = static_cast<int>(kMapHeight) - 190, high = static_cast<int>(kMapHeight) - 430;
            const int first = i % 2 == 0 ? low : high, second = i % 2 == 0 ? high : low;
            xml += "  <object id=\"" + std::to_string(id++) + "\" name=\"patrol" + std::to_string(i + 1) +
                   "\" x=\"0\" y=\"0\">\n   <properties>\n" + property("mDefault", "int", "1") +
                   property("p1", "float", "0.5") + property("p2", "float", "0.5") + "   </properties>\n" +
                   "   <polygon points=\"" + std::to_string(x) + "," + std::to_string(first) + " " +
                   std::to_string(x) + "," + std::to_string(second) + "\"/>\n  </object>\n";
        }
        xml += " </objectgroup>\n";
    }
    return xml + "</map>\n";
}

// ZV_HAZARDS_MAP=FILE writes the crowded level (every hazard live) as a map, to play it in a window.
[[maybe_unused]] const bool g_mapWritten = [] {
    const char* path = std::getenv("ZV_HAZARDS_MAP");
    if (!path || !*path) return false;
    const bool written = platform::FileUtils::getInstance().writeStringToFile(mapXml(ALL_LIVE), path);
    std::fprintf(stderr, written ? "wrote %s\n" : "cannot write %s\n", path);
    return written;
}();

void frames(int n, platform::RenderDevice* device = nullptr) {
    zvbench::GameStage::frames(n, device);
}

// The level in play with the rope fully out and (unless asked otherwise) every beam live, from the
// engine's start to the scene's end.
class HazardLevel {
    // First in, last out: the engine is staged before the level and taken down after it.
    zvbench::GameStage stage;

public:
    explicit HazardLevel(int64_t hazards)
        : scene(stage.playWithFullRope(mapXml(hazards), "zv_hazards_bench")), hazards(hazards) {
        // The beams' charge is long over, the astronauts have come to rest on their rocks, and
        // every vector the frame uses has grown to its size.
        frames(180);
    }

    ~HazardLevel() { GameScene::resetGameScene(); }
    HazardLevel(const HazardLevel&) = delete;
    HazardLevel& operator=(const HazardLevel&) = delete;

    Level* level() const { return scene ? scene->getCurrentLevel() : nullptr; }
    HookGun* gun() const { return zvbench::GameStage::gunOf(scene); }
    KORVELAB3::PhWorld* world() const { return scene->getWorld(); }

    std::vector<LaserWall*> beams() const {
        std::vector<LaserWall*> all;
        for (LaserEmitter* post : level()->getLasers()) {
            for (const auto& wall : post->getWalls())
                all.push_back(wall.get());
        }
        return all;
    }
    int firingBeams() const {
        int n = 0;
        for (LaserWall* beam : beams())
            n += beam->isFiring() ? 1 : 0;
        return n;
    }
    // Beams that end short of their target: stopped by an alien (or anything else in the way).
    int blockedBeams() const {
        int n = 0;
        for (LaserWall* beam : beams())
            n += beam->isFiring() && beam->getBeamEnd() != beam->getEnd() ? 1 : 0;
        return n;
    }
    int segments() const { return gun() && gun()->getRope() ? gun()->getRope()->getSegmentCount() : 0; }
    int livingAstronauts() const {
        int n = 0;
        for (Astronaut* a : level()->astronauts)
            n += a->isDead() || a->isSaved() ? 0 : 1;
        return n;
    }
    int fields() const {
        int n = 0;
        for (Asteroid* rock : level()->getAsteroids())
            n += rock->hasGravity() && rock->getSensor() && rock->getSensor()->hasField() ? 1 : 0;
        return n;
    }
    int patrols() const {
        int n = 0;
        for (Alien* alien : level()->getAliens())
            n += alien->getSensor() && alien->getPositions().size() == 2 ? 1 : 0;
        return n;
    }
    // Contacts of the rocks' and aliens' fields, and those of them with an oxygen bubble.
    std::pair<int, int> fieldContacts() const {
        int fields = 0, bubbles = 0;
        for (b2Contact* c = world()->getB2World()->GetContactList(); c; c = c->GetNext()) {
            KORVELAB3::PhElement* a = KORVELAB3::PhElement::elementOf(c->GetFixtureA());
            KORVELAB3::PhElement* b = KORVELAB3::PhElement::elementOf(c->GetFixtureB());
            auto isField = [](KORVELAB3::PhElement* e) {
                return dynamic_cast<AsteroidGravitySensor*>(e) || dynamic_cast<AlienDistanceSensor*>(e);
            };
            auto isBubble = [](KORVELAB3::PhElement* e) {
                return dynamic_cast<AstronautOxygen*>(e) != nullptr;
            };
            if (!isField(a) && !isField(b)) continue;
            ++fields;
            bubbles += isBubble(a) || isBubble(b) ? 1 : 0;
        }
        return {fields, bubbles};
    }
    int awakeBodies() const {
        int n = 0;
        for (b2Body* body = world()->getB2World()->GetBodyList(); body; body = body->GetNext())
            n += body->GetType() != b2_staticBody && body->IsAwake() ? 1 : 0;
        return n;
    }

    // Null when the level is as it should be, else what is wrong with it.
    const char* fault() const {
        if (!gun()) return "the level did not load a ship";
        if (GameScene::status != GameStatus::STATUS_PLAYING) return "play stopped";
        if (segments() != HookGun::SEGMENT_LIMIT + 1) return "the rope is not fully paid out";
        if (livingAstronauts() != kAstronauts) return "an astronaut was lost or saved";
        if (fields() != (hazards & ROCKS ? kAsteroids : 0)) return "asteroid fields missing";
        if (patrols() != (hazards & ALIENS ? kAliens : 0)) return "aliens missing";
        if (static_cast<int>(beams().size()) != (hazards & POSTS ? kBeams : 0)) return "beams missing";
        const bool live = (hazards & POSTS) && (hazards & BEAMS_LIVE);
        if (firingBeams() != (live ? kBeams : 0)) return "the beams are not as asked";
        return nullptr;
    }

    void report(benchmark::State& state) const {
        b2World* b2 = world()->getB2World();
        state.counters["bodies"] = b2->GetBodyCount();
        state.counters["awake"] = awakeBodies();
        state.counters["contacts"] = b2->GetContactCount();
        state.counters["joints"] = b2->GetJointCount();
        const auto [fieldContacts, bubbleContacts] = this->fieldContacts();
        state.counters["field_contacts"] = fieldContacts;
        state.counters["field_bubble_contacts"] = bubbleContacts;
        state.counters["segments"] = segments();
        state.counters["beams_live"] = firingBeams();
        state.counters["beams_blocked"] = blockedBeams();
        state.counters["astronauts"] = livingAstronauts();
    }

    GameScene* scene = nullptr;

private:
    int64_t hazards;
    std::string mapPath;
};

// The world's step with every element's own step, as the game's main loop calls it once a frame.
// Each step is timed inside a real frame (the bubbles' ticks, the beams' timetables and drawing,
// the aliens' animations all go on around it), with the scene's own scheduled step taken out so
// that the world steps once per frame, as in play. The beams act in the drawing pass, not here.
// Argument: the hazards (a sum of Hazard bits): all live, each kind alone, and none.
void BM_HazardsPhWorldUpdate(benchmark::State& state) {
    HazardLevel play(state.range(0));
    if (const char* why = play.fault()) {
        state.SkipWithError(why);
        return;
    }
    GameScene* scene = play.scene;
    scene->unschedule("GameScene::updateGame");
    platform::Director* director = platform::Director::getInstance();
    SilentDevice device;
    const unsigned long long steps = scene->getStepCount();
    long long allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        director->mainLoop(&device);
        const long long before = g_mallocs.load();
        state.ResumeTiming();
        scene->updateGame(1.0f / 60);
        allocations += g_mallocs.load() - before;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["allocs_per_update"] = static_cast<double>(allocations) / n;
    play.report(state);
    if (scene->getStepCount() - steps != static_cast<unsigned long long>(state.iterations()))
        state.SkipWithError("the world did not step exactly once a frame");
    if (const char* why = play.fault()) state.SkipWithError(why);
}
BENCHMARK(BM_HazardsPhWorldUpdate)
    ->ArgName("hazards")
    ->Arg(ALL_LIVE)
    ->Arg(ROCKS)
    ->Arg(ALIENS)
    ->Arg(POSTS | BEAMS_LIVE)
    ->Arg(NO_HAZARDS)
    ->Iterations(1000)
    ->Repetitions(3)
    ->Unit(benchmark::kMicrosecond);

// The whole frame: timers and actions (the update among them, the beams' timetables), the visit,
// the beams' casts and drawing, and the batches handed to a device that draws nothing. Argument:
// the hazards (a sum of Hazard bits); all live against all idle is the live beams' own share.
void BM_HazardsFrame(benchmark::State& state) {
    HazardLevel play(state.range(0));
    if (const char* why = play.fault()) {
        state.SkipWithError(why);
        return;
    }
    platform::Director* director = platform::Director::getInstance();
    SilentDevice device;
    const long long before = g_mallocs.load();
    for (auto _ : state)
        director->mainLoop(&device);
    const double n = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = static_cast<double>(g_mallocs.load() - before) / n;
    state.counters["batches"] = static_cast<double>(device.batches) / n;
    play.report(state);
    if (const char* why = play.fault()) state.SkipWithError(why);
}
BENCHMARK(BM_HazardsFrame)
    ->ArgName("hazards")
    ->Arg(ALL_LIVE)
    ->Arg(ALL_IDLE)
    ->Arg(NO_HAZARDS)
    ->Iterations(1000)
    ->Repetitions(3)
    ->Unit(benchmark::kMicrosecond);

// The six beams' ray casts alone, as each live beam runs one per frame: the casts and the nearest
// stopping hit, with the allocations they make.
void BM_HazardsBeamCasts(benchmark::State& state) {
    HazardLevel play(ALL_LIVE);
    if (const char* why = play.fault()) {
        state.SkipWithError(why);
        return;
    }
    const std::vector<LaserWall*> beams = play.beams();
    size_t stopped = 0;
    const long long before = g_mallocs.load();
    for (auto _ : state) {
        stopped = 0;
        for (LaserWall* beam : beams) {
            const KORVELAB3::RayCastData* hit = beam->getFirstContact();
            benchmark::DoNotOptimize(hit);
            stopped += hit ? 1 : 0;
        }
    }
    state.counters["allocs_per_round"] =
        static_cast<double>(g_mallocs.load() - before) / static_cast<double>(state.iterations());
    state.counters["stopped"] = static_cast<double>(stopped);
    play.report(state);
}
BENCHMARK(BM_HazardsBeamCasts)->Iterations(10000)->Repetitions(3)->Unit(benchmark::kMicrosecond);

}  // namespace

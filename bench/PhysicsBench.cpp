// The physics world's per-frame update against the bare loop it wraps, and the contact query every
// element step runs. Budgets: update within 10 % of Step plus a hand walk over the bodies, with no
// allocation of its own; getContactListByType on 50 contacts under 2 us. The two update loops are
// best compared with --benchmark_enable_random_interleaving=true.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "framework/physics/PhElement.h"
#include "framework/physics/PhWorld.h"
#include "platform/base/Ref.h"
#include "platform/core/Director.h"
#include "platform/scene/Layer.h"
#include "platform/scene/Sprite.h"

// Counts operator new calls, so that a benchmark can tell how many allocations its loop made. Box2D
// allocates through malloc and is not counted.
namespace {
std::atomic<long long> g_allocations{0};
}  // namespace

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// GCC takes the replaced pair for a mismatch.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

namespace {

using namespace KORVELAB3;

constexpr int kBodies = 300;
constexpr int kRopeSegments = 61;
constexpr int kSteps = 2000;  // both loops replay the same stretch of simulation

// A body with a picture-less sprite and an empty step, as most game elements are between events.
class BenchElement : public PhElement {
public:
    BenchElement(Type type, b2BodyType bodyType) : type(type) {
        setBodyType(bodyType);
        _sprite = platform::Sprite::create();
    }
    Type getType() override { return type; }
    void step() override { ++steps; }
    Type type;
    long steps = 0;
};

struct Scene {
    platform::RefPtr<platform::Layer> layer;
    std::unique_ptr<PhWorld> world;
    std::vector<platform::RefPtr<BenchElement>> elements;
    std::vector<std::unique_ptr<b2Shape>> shapes;

    template <class S>
    S* shape() {
        shapes.emplace_back(new S());
        return static_cast<S*>(shapes.back().get());
    }
    BenchElement* add(Type type, b2BodyType bodyType, b2Shape* s, b2Vec2 at, float density) {
        platform::RefPtr<BenchElement> e(new BenchElement(type, bodyType));
        e->release();  // the RefPtr's reference is the one kept
        e->setDensity(density);
        e->addShape(s);
        e->setBodyPosition(at);
        world->addPhElement(e.get());
        elements.push_back(e);
        return e.get();
    }
};

// 300 dynamic circles bouncing in a walled 20 x 15 m field, and a 61-segment rope of revolute pivots
// and 0.23-m tethers tied to a static anchor, as the hook gun pays it out.
std::unique_ptr<Scene> buildScene() {
    platform::Director::reset();
    auto scene = std::make_unique<Scene>();
    scene->layer = platform::Layer::create();
    scene->world = std::make_unique<PhWorld>(b2Vec2(0, 0), scene->layer.get());
    scene->world->resume();

    auto* wall = scene->shape<b2ChainShape>();
    const b2Vec2 corners[4] = {{0, 0}, {20, 0}, {20, 15}, {0, 15}};
    wall->CreateLoop(corners, 4);
    scene->add(Type::GROUND, b2_staticBody, wall, {0, 0}, 0);

    auto* ball = scene->shape<b2CircleShape>();
    ball->m_radius = 0.2f;
    srand48(7);
    for (int i = 0; i < kBodies; ++i) {
        const b2Vec2 at(1 + (i % 20) * 0.9f, 1 + (i / 20) * 0.9f);
        BenchElement* e = scene->add(Type::ASTEROID, b2_dynamicBody, ball, at, 1);
        e->setLinearVelocity(
            b2Vec2(static_cast<float>(drand48() * 4 - 2), static_cast<float>(drand48() * 4 - 2)));
    }

    auto* segment = scene->shape<b2PolygonShape>();
    const float half = 6.0f * 0.5f / 32;  // 6-point segments
    segment->SetAsBox(half, 0.03f);
    BenchElement* previous = scene->add(Type::SPACESHIP, b2_staticBody, ball, {10, 14}, 0);
    for (int i = 0; i < kRopeSegments; ++i) {
        BenchElement* part =
            scene->add(Type::ROPE_PART, b2_dynamicBody, segment, {10 + 2 * half * (i + 1), 14}, 1);
        part->setFilterGroup(-1);
        b2RevoluteJointDef pivot;
        pivot.localAnchorA.Set(-half, 0);
        pivot.localAnchorB.Set(i == 0 ? 0 : half, 0);
        part->createRevoluteJoint(previous, pivot);
        PhRopeJointDef tether;
        tether.maxLength = i == 0 ? 0.1f : 0.23f;
        part->createRopeJoint(previous, tether);
        previous = part;
    }
    return scene;
}

void BM_PhWorldUpdate(benchmark::State& state) {
    auto scene = buildScene();
    const long long before = g_allocations.load();
    for (auto _ : state)
        scene->world->update();
    state.counters["allocs_per_update"] =
        static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations());
    state.counters["bodies"] = scene->world->getB2World()->GetBodyCount();
    state.counters["joints"] = scene->world->getB2World()->GetJointCount();
}
BENCHMARK(BM_PhWorldUpdate)->Iterations(kSteps)->Repetitions(5)->Unit(benchmark::kMicrosecond);

// What update does, written out: one step, then every body's sprite and step.
void BM_StepAndHandWalk(benchmark::State& state) {
    auto scene = buildScene();
    b2World* world = scene->world->getB2World();
    for (auto _ : state) {
        world->Step(1.0f / 60, 8, 4);
        for (b2Body* body = world->GetBodyList(); body; body = body->GetNext()) {
            auto* e = reinterpret_cast<PhElement*>(body->GetUserData().pointer);
            if (!e) continue;
            if (platform::Sprite* sprite = e->getSprite()) {
                const b2Vec2 p = body->GetPosition();
                sprite->setPosition(platform::Vec2(p.x * 32, p.y * 32));
                sprite->setRotation(-(body->GetAngle() * 57.29578f));
            }
            e->step();
        }
    }
}
BENCHMARK(BM_StepAndHandWalk)->Iterations(kSteps)->Repetitions(5)->Unit(benchmark::kMicrosecond);

// A body touched by 50 others of the asked type (and 10 of another).
void BM_GetContactListByType(benchmark::State& state) {
    platform::Director::reset();
    Scene scene;
    scene.layer = platform::Layer::create();
    scene.world = std::make_unique<PhWorld>(b2Vec2(0, 0), scene.layer.get());
    scene.world->resume();
    auto* plate = scene.shape<b2PolygonShape>();
    plate->SetAsBox(10, 1);
    BenchElement* asker = scene.add(Type::ASTEROID, b2_staticBody, plate, {0, 0}, 0);
    auto* ball = scene.shape<b2CircleShape>();
    ball->m_radius = 0.15f;
    for (int i = 0; i < 60; ++i)
        scene.add(i < 50 ? Type::HOOK : Type::SATELLITE, b2_dynamicBody, ball, {-9.5f + 0.32f * i, 0.9f}, 1);
    scene.world->update();
    size_t found = 0;
    for (auto _ : state) {
        std::vector<b2Contact*> contacts = asker->getContactListByType(Type::HOOK);
        found = contacts.size();
        benchmark::DoNotOptimize(contacts.data());
    }
    state.counters["contacts"] = static_cast<double>(found);
    if (found != 50) state.SkipWithError("expected 50 touching contacts");
}
BENCHMARK(BM_GetContactListByType)->Unit(benchmark::kNanosecond);

}  // namespace

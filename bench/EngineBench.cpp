// The engine's own cost of a frame when the game does little: scheduler, actions and the visit.
#include <benchmark/benchmark.h>

#include "platform/actions/CompositeActions.h"
#include "platform/actions/IntervalActions.h"
#include "platform/core/Director.h"
#include "platform/scene/Scene.h"

namespace {

using namespace platform;

// A scene shaped like a menu screen: a few layers of nodes, some moving, some timed.
void buildIdleScene() {
    Director::reset();
    Director* director = Director::getInstance();
    director->getView().setFrameSize(960, 540);
    director->getView().setDesignResolutionSize(640, 480, ResolutionPolicy::FIXED_HEIGHT);
    Scene* scene = Scene::create();
    for (int layer = 0; layer < 5; ++layer) {
        Node* group = Node::create();
        scene->addChild(group, layer);
        for (int i = 0; i < 10; ++i) {
            Node* node = Node::create();
            node->setPosition(i * 10.0f, layer * 10.0f);
            group->addChild(node, i % 3);
            if (i % 4 == 0) node->runAction(RepeatForever::create(MoveBy::create(1.0f, {1, 0})));
            if (i % 5 == 0) node->schedule([](float) {}, 0.1f, "tick");
        }
    }
    director->runWithScene(scene);
    director->mainLoop(nullptr);
}

void BM_IdleFrame(benchmark::State& state) {
    buildIdleScene();
    Director* director = Director::getInstance();
    for (auto _ : state)
        director->mainLoop(nullptr);
    Director::reset();
}
BENCHMARK(BM_IdleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

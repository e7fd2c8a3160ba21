#include "platform/core/Director.h"

#include <climits>

#include "platform/core/Transition.h"
#include "platform/render/SpriteFrameCache.h"
#include "platform/render/TextureCache.h"
#include "platform/scene/BMFont.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

namespace platform {

namespace {
// Never destroyed at exit: nodes released late (the autorelease pool, static holders) still
// reach their director.
Director* g_director = nullptr;
}  // namespace

Director* Director::getInstance() {
    if (!g_director) g_director = new Director();
    return g_director;
}

void Director::reset() {
    if (!g_director) return;
    if (g_director->_runningScene) {
        g_director->_runningScene->onExitTransitionDidStart();
        g_director->_runningScene->onExit();
        g_director->_runningScene->cleanup();
    }
    g_director->_runningScene = nullptr;
    g_director->_nextScene = nullptr;
    AutoreleasePool::getInstance().clear();
    Director* old = g_director;
    g_director = new Director();  // nodes freed by the old one's teardown talk to the new one
    delete old;
}

Director::Director()
    : _scheduler(std::make_unique<Scheduler>()),
      _actionManager(std::make_unique<ActionManager>()),
      _eventDispatcher(std::make_unique<EventDispatcher>()),
      _renderer(std::make_unique<Renderer>()) {
    // Actions advance before every other per-frame update and timer.
    ActionManager* actions = _actionManager.get();
    _scheduler->scheduleUpdate(actions, INT_MIN, false, [actions](float dt) { actions->update(dt); });
}

Director::~Director() = default;

void Director::runWithScene(Scene* scene) {
    replaceScene(scene);
}

void Director::replaceScene(Scene* scene) {
    if (!scene) return;
    _nextScene = scene;
    // No input until the new scene has heard that its entrance finished.
    _eventDispatcher->setEnabled(false);
}

void Director::pause() {
    _paused = true;
}
void Director::resume() {
    _paused = false;
}

void Director::setNextScene() {
    RefPtr<Scene> next = std::move(_nextScene);
    _nextScene = nullptr;
    _eventDispatcher->cancelAllTouches();
    auto* leavingTransition = dynamic_cast<TransitionScene*>(_runningScene.get());
    auto* arrivingTransition = dynamic_cast<TransitionScene*>(next.get());
    // A finished transition's incoming scene is already running: it is only swapped in.
    const bool alreadyEntered = leavingTransition && leavingTransition->getInScene() == next.get();

    if (arrivingTransition) {
        // The transition takes the shown scene over and tells it when it leaves. A transition
        // cut short by another hands its incoming scene on, still running.
        if (leavingTransition) {
            arrivingTransition->setOutScene(leavingTransition->getInScene());
            leavingTransition->onExit();
            leavingTransition->cleanup();
        } else {
            arrivingTransition->setOutScene(_runningScene.get());
        }
    } else if (_runningScene) {
        if (leavingTransition && !alreadyEntered) leavingTransition->abandon();
        if (!leavingTransition) _runningScene->onExitTransitionDidStart();
        _runningScene->onExit();
        _runningScene->cleanup();
    }
    _runningScene = next;
    if (!alreadyEntered) {
        _runningScene->onEnter();
        if (!arrivingTransition) _runningScene->onEnterTransitionDidFinish();
    }
    // Input comes back unless the scene that just arrived already asked for another.
    if (!arrivingTransition && !_nextScene) _eventDispatcher->setEnabled(true);
}

void Director::mainLoop(RenderDevice* device) {
    updateFrame();
    drawFrame(device);
}

void Director::updateFrame() {
    TextureCache::getInstance().processAsyncCompletions(_waitForAsyncLoads);
    _clockSeconds += _animationInterval;
    if (_paused) {
        _scheduler->runFunctionsFromOtherThreads();
    } else {
        _scheduler->update(static_cast<float>(_animationInterval));
    }
    // A replacement asked for during the frame happens here, after every call-back has returned.
    if (_nextScene) setNextScene();
}

void Director::drawFrame(RenderDevice* device) {
    if (_runningScene) {
        Node::resetVisitOrder();
        _runningScene->visit(*_renderer, Transform::identity(), 0);
    }
    _renderer->render(device, _clearColor);
    AutoreleasePool::getInstance().clear();
    ++_totalFrames;
}

void Director::purgeUnusedTextures() {
    // Fonts first: a font no label uses holds its page textures.
    BMFont::purgeCache();
    SpriteFrameCache::getInstance().removeUnusedSpriteFrames();
    TextureCache::getInstance().removeUnusedTextures();
}

}  // namespace platform

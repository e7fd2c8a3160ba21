/*
 * Plays the change between two scenes as a scene of its own, which holds references to both.
 * Entering it starts the incoming scene, update() adds up time until the duration is reached, and
 * finish() then asks the director to show the incoming scene. onExit() closes the outgoing scene
 * and, after a finished run, tells the incoming one that the transition is over. Each frame
 * visit() passes to the kind's draw(), which turns progress() into opacities. The outgoing scene
 * may be null, so it is tested before each use.
 */
#include "platform/core/Transition.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Director.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Layer.h"

namespace platform {

// --- TransitionScene --------------------------------------------------------------------------

bool TransitionScene::initWithDuration(float duration, Scene* inScene) {
    // A null incoming scene fails here, so the later methods use _inScene without testing it.
    if (!inScene || !Scene::init()) return false;
    // A negative duration becomes 0, for which progress() gives 1 and the first update finishes.
    _duration = std::max(0.0f, duration);
    _inScene = inScene;
    return true;
}

void TransitionScene::setOutScene(Scene* scene) {
    _outScene = scene;
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    if (_outScene) _outScene->onExitTransitionDidStart();
    _inScene->onEnter();
    scheduleUpdate();
}

void TransitionScene::update(float dt) {
    if (_finished) return;
    _elapsed += dt;
    // The small tolerance lets a sum of frame times that rounds to just under the duration end the
    // transition now and not a frame later.
    if (_elapsed + 1e-6 >= _duration) {
        _elapsed = _duration;
        finish();
    }
}

void TransitionScene::finish() {
    // Set before the director is called: onExit() reads the flag to tell a completed transition
    // from one that was cut short.
    _finished = true;
    // The incoming scene is already running: the director only swaps it in.
    Director::getInstance()->replaceScene(_inScene.get());
}

void TransitionScene::onExit() {
    Scene::onExit();
    // The flag keeps a second onExit() from closing the outgoing scene twice.
    if (_outScene && !_outExited) {
        _outExited = true;
        _outScene->onExit();
        _outScene->cleanup();
    }
    if (_finished) _inScene->onEnterTransitionDidFinish();
}

void TransitionScene::abandon() {
    // Clearing the flag stops a later onExit() from sending onEnterTransitionDidFinish to a scene
    // that has just been shut down here.
    _finished = false;
    if (_inScene->isRunning()) {
        _inScene->onExitTransitionDidStart();
        _inScene->onExit();
        _inScene->cleanup();
    }
}

void TransitionScene::cleanup() {
    Scene::cleanup();
    // Drops the reference only after onExit() has had its use of it; the draw methods accept null
    // from then on.
    _outScene = nullptr;
}

void TransitionScene::drawOutSceneAsLayer(Renderer& renderer, const Transform& transform,
                                          const LayerComposite& composite) {
    // The group keeps the layer brackets and the scene's commands together, so sorting by z in the
    // parent group cannot pull them apart.
    renderer.pushGroup(0);
    renderer.addLayerBegin();
    _outScene->visit(renderer, transform, 0);
    renderer.addLayerEnd(composite);
    renderer.popGroup();
}

void TransitionScene::visit(Renderer& renderer, const Transform& parentTransform, uint32_t /*parentFlags*/) {
    if (!_visible) return;
    // Only what draw() queues is shown; the scene's own children are not walked here.
    draw(renderer, parentTransform);
}

// --- TransitionFade ---------------------------------------------------------------------------

TransitionFade* TransitionFade::create(float duration, Scene* scene, Color3B color) {
    return makeAutoreleased<TransitionFade>(duration, scene, color);
}

bool TransitionFade::init(float duration, Scene* scene, Color3B color) {
    if (!initWithDuration(duration, scene)) return false;
    _overlay = LayerColor::create(Color4B(color, 0));
    return _overlay != nullptr;
}

void TransitionFade::draw(Renderer& renderer, const Transform& transform) {
    // First half: the colour covers the outgoing scene; second half: it uncovers the incoming one.
    const float p = progress();
    Scene* shown = p < 0.5f ? _outScene.get() : _inScene.get();
    // The cover rises from 0 to 1 and falls back. Progress 0.25 and 0.75 both give 0.5, or opacity
    // 128; at 0.5 the cover is complete, which hides the switch of scenes.
    const float cover = p < 0.5f ? p * 2 : (1 - p) * 2;
    if (shown) shown->visit(renderer, transform, 0);
    _overlay->setOpacity(static_cast<uint8_t>(std::lround(std::clamp(cover, 0.0f, 1.0f) * 255)));
    _overlay->visit(renderer, transform, 0);
}

// --- TransitionFadeBL -------------------------------------------------------------------------

TransitionFadeBL* TransitionFadeBL::create(float duration, Scene* scene) {
    return makeAutoreleased<TransitionFadeBL>(duration, scene);
}

bool TransitionFadeBL::init(float duration, Scene* scene) {
    return initWithDuration(duration, scene);
}

void TransitionFadeBL::draw(Renderer& renderer, const Transform& transform) {
    _inScene->visit(renderer, transform, 0);
    if (!_outScene) return;
    const Size visible = Director::getInstance()->getVisibleSize();
    LayerComposite composite;
    composite.rows = TILE_ROWS;
    // Keeps tiles nearly square: a visible area of 960 by 540 gives 12 * 960 / 540 = 21.3, so 21
    // columns. A very narrow area still gets one.
    composite.columns =
        std::max(1, static_cast<int>(std::lround(TILE_ROWS * visible.width / visible.height)));
    composite.area = Rect(Director::getInstance()->getVisibleOrigin(), visible);
    // A front that sweeps from the top right corner (column + row = columns + rows) to the bottom
    // left one (0); each tile fades over two steps of the front.
    const float front = (1 - progress()) * static_cast<float>(composite.columns + composite.rows);
    composite.tileOpacity.resize(static_cast<size_t>(composite.columns) * composite.rows);
    for (int row = 0; row < composite.rows; ++row) {
        for (int column = 0; column < composite.columns; ++column) {
            // With 21 columns and 12 rows the front starts at 33 and the farthest tile has row +
            // column = 31, so (33 - 31) / 2 = 1 and the whole scene starts opaque. Halfway the
            // front is 16.5: a tile at 15 has opacity 0.75, one at 17 has none.
            const float opacity = std::clamp((front - static_cast<float>(row + column)) / 2, 0.0f, 1.0f);
            composite.tileOpacity[static_cast<size_t>(row) * composite.columns + column] = opacity;
        }
    }
    drawOutSceneAsLayer(renderer, transform, composite);
}

// --- TransitionCrossFade ----------------------------------------------------------------------

TransitionCrossFade* TransitionCrossFade::create(float duration, Scene* scene) {
    return makeAutoreleased<TransitionCrossFade>(duration, scene);
}

bool TransitionCrossFade::init(float duration, Scene* scene) {
    return initWithDuration(duration, scene);
}

void TransitionCrossFade::draw(Renderer& renderer, const Transform& transform) {
    _inScene->visit(renderer, transform, 0);
    if (!_outScene) return;
    LayerComposite composite;
    composite.opacity = 1 - progress();
    drawOutSceneAsLayer(renderer, transform, composite);
}

}  // namespace platform

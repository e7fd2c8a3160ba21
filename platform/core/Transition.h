#pragma once

#include "platform/render/Renderer.h"
#include "platform/scene/Scene.h"

namespace platform {

class LayerColor;

// A scene that shows the change from the running scene to the next over a duration.
//
// The order the two scenes are told: when the transition starts, the outgoing scene hears
// onExitTransitionDidStart and the incoming one onEnter (its timers and actions run during the
// transition); when it ends, the outgoing scene hears onExit and is cleaned up, and the incoming
// one hears onEnterTransitionDidFinish. No touch or key reaches any scene in between.
class TransitionScene : public Scene {
public:
    float getDuration() const { return _duration; }
    Scene* getInScene() const { return _inScene.get(); }
    Scene* getOutScene() const { return _outScene.get(); }

    // The director hands over the scene it was showing when the transition starts.
    void setOutScene(Scene* scene);
    // Called by the director when it leaves the transition for another scene than its own
    // incoming one (a replacement asked for during the transition).
    void abandon();

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void update(float dt) override;
    void visit(Renderer& renderer, const Transform& parentTransform, uint32_t parentFlags) override;

protected:
    bool initWithDuration(float duration, Scene* inScene);
    // Progress 0..1 of the transition, for the kinds to draw.
    float progress() const { return _duration > 0 ? static_cast<float>(_elapsed / _duration) : 1.0f; }
    virtual void draw(Renderer& renderer, const Transform& transform) = 0;
    // Draws the outgoing scene apart and lays it over what is drawn so far as `composite` says.
    void drawOutSceneAsLayer(Renderer& renderer, const Transform& transform, const LayerComposite& composite);

    RefPtr<Scene> _inScene;
    RefPtr<Scene> _outScene;

private:
    void finish();

    float _duration = 0;
    double _elapsed = 0;
    bool _finished = false;
    bool _outExited = false;
};

// Fades the outgoing scene to a colour (black by default), then the incoming one in from it.
class TransitionFade : public TransitionScene {
public:
    static TransitionFade* create(float duration, Scene* scene, Color3B color = Color3B::BLACK);
    bool init(float duration, Scene* scene, Color3B color);

protected:
    void draw(Renderer& renderer, const Transform& transform) override;
    RefPtr<LayerColor> _overlay;
};

// The outgoing scene breaks into tiles that fade out, the wave running towards the bottom left
// corner, uncovering the incoming scene.
class TransitionFadeBL : public TransitionScene {
public:
    static TransitionFadeBL* create(float duration, Scene* scene);
    bool init(float duration, Scene* scene);

    static constexpr int TILE_ROWS = 12;

protected:
    void draw(Renderer& renderer, const Transform& transform) override;
};

// The outgoing scene fades out over the incoming one.
class TransitionCrossFade : public TransitionScene {
public:
    static TransitionCrossFade* create(float duration, Scene* scene);
    bool init(float duration, Scene* scene);

protected:
    void draw(Renderer& renderer, const Transform& transform) override;
};

}  // namespace platform

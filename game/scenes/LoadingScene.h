#pragma once

#include "game/scenes/SceneIdentifier.h"
#include "platform/base/Ref.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/Scene.h"

namespace platform {
class ProgressBar;
}

namespace ZENTOVALE {

// The animated loading screen: loads the resource packages its target needs, fills the progress
// bar after each finished resource and switches to its target through the scene table when
// the last one is in. It starts loading 0.1 s after its entering transition, once.
class LoadingScene : public platform::Scene {
public:
    static LoadingScene* create();

    // Create, set, and show with SharedActions::changeScene (FADE, 1 s, purge).
    static void load(SceneIdentifier target);
    static void load(SceneIdentifier target, int param1);
    static void load(SceneIdentifier target, int param1, int param2);
    // Created and set up, not shown.
    static LoadingScene* prepareLoadingScene(SceneIdentifier target);

    void setSceneIdentifier(SceneIdentifier target) { sceneIdentifier = target; }
    void setParam1(int value) { param1 = value; }
    void setParam2(int value) { param2 = value; }
    SceneIdentifier getSceneIdentifier() const { return sceneIdentifier; }
    int getParam1() const { return param1; }
    int getParam2() const { return param2; }
    platform::ProgressBar* getProgressBar() const { return progressBar; }

    bool init() override;
    void onEnterTransitionDidFinish() override;
    // A screen replaced before it has handed over neither loads nor switches any more.
    void onExitTransitionDidStart() override;

    // Starts the target's loads (the scheduled step).
    void loadNewScene(float dt);
    // Resource-manager listeners: one resource finished, everything finished.
    void resourceLoaded(platform::Ref* sender);
    void allResourcesLoaded(platform::Ref* sender);

    LoadingScene() = default;

private:
    SceneIdentifier sceneIdentifier = static_cast<SceneIdentifier>(0);
    int param1 = -1;
    int param2 = -1;
    platform::PixelFormat savedPixelFormat = platform::PixelFormat::RGBA8888;
    platform::ProgressBar* progressBar = nullptr;
    bool started = false;
    bool switched = false;
    bool leaving = false;
};

}  // namespace ZENTOVALE

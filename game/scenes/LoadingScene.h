#pragma once

#include "platform/base/Ref.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/Scene.h"

namespace platform {
class ProgressBar;
}

namespace ZENTOVALE {

// What a loading screen loads for and then shows. 0 and 4 have no target: such a screen loads
// nothing and stays.
enum class SceneIdentifier : int {
    MENU_SCENE = 1,
    SELECT_LEVEL_SCENE = 2,
    SELECT_WORLD_SCENE = 3,
    TRANSITION_PACKAGE_SCENE = 5,
    END_SCENE = 6,
    ABOUT_SCENE = 7,
    GAME_OVER_SCENE = 8,
    VOLUME_CONTROL_SCENE = 9,
    NEXT_PACKAGE_SCENE = 10,
    TUTORIAL_GAME_SCENE = 11,
    NARRATIVE_SCENE = 12,
};

// The animated loading screen: loads the resource packages its target needs, fills the progress
// bar after each finished resource and hands over to the target's SharedActions operation when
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

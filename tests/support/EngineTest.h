#pragma once

#include <gtest/gtest.h>

#include "platform/core/Director.h"
#include "platform/scene/Scene.h"

namespace platform::testing {

// A test that starts from a fresh engine: a 640 x 480 window showing the 640 x 480 design, and
// frames of the game's 1/60 s.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::reset();
        Director* director = Director::getInstance();
        director->getView().setFrameSize(640, 480);
        director->getView().setDesignResolutionSize(640, 480, ResolutionPolicy::SHOW_ALL);
        director->setAnimationInterval(static_cast<double>(1.0f / 60));
    }
    void TearDown() override { Director::reset(); }

    // Frames without rasterising.
    static void frames(int n = 1) {
        for (int i = 0; i < n; ++i)
            Director::getInstance()->mainLoop(nullptr);
    }
    // A new empty scene, running after one frame.
    static Scene* runScene() {
        Scene* scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        frames();
        return scene;
    }
};

}  // namespace platform::testing

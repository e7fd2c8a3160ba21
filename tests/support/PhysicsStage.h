#pragma once

#include <string>
#include <vector>

#include "framework/physics/PhWorld.h"
#include "platform/base/FileUtils.h"
#include "platform/scene/Layer.h"
#include "support/EngineTest.h"

namespace platform::testing {

// A running scene holding a physics layer (tagged `layerTag`), a world without gravity over it, and
// the definition files of `dataFolder` on the search paths. Elements the test made with `new` go in
// `owned`; they are released after the world is gone.
class PhysicsStage : public EngineTest {
protected:
    PhysicsStage(std::string dataFolder, int layerTag = Node::INVALID_TAG)
        : _dataFolder(std::move(dataFolder)), _layerTag(layerTag) {}

    void SetUp() override {
        EngineTest::SetUp();
        _savedPaths = FileUtils::getInstance().getSearchPaths();
        FileUtils::getInstance().setSearchPaths({_dataFolder});
        scene = runScene();
        layer = Layer::create();
        scene->addChild(layer, 0, _layerTag);
        world = new KORVELAB3::PhWorld(b2Vec2(0, 0), layer);
        resetCamera();
    }
    void TearDown() override {
        KORVELAB3::PhWorld::setDebugJointProvider(nullptr);
        resetCamera();
        delete world;
        world = nullptr;
        for (KORVELAB3::PhElement* e : owned)
            e->release();
        owned.clear();
        FileUtils::getInstance().setSearchPaths(_savedPaths);
        EngineTest::TearDown();
    }
    // The camera and the game field are class-wide: put them back for the next test.
    static void resetCamera() {
        KORVELAB3::PhWorld::setGameField(Size(1e6f, 1e6f));
        KORVELAB3::PhWorld::setCamPosition(Vec2(0, 0));
        KORVELAB3::PhWorld::setGameField(Size(0, 0));
    }

    Scene* scene = nullptr;
    Layer* layer = nullptr;
    KORVELAB3::PhWorld* world = nullptr;
    std::vector<KORVELAB3::PhElement*> owned;

private:
    std::string _dataFolder;
    int _layerTag;
    std::vector<std::string> _savedPaths;
};

}  // namespace platform::testing

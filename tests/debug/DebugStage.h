#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/physics/GameConfig.h"
#include "framework/physics/PhElement.h"
#include "framework/physics/PhElementDefManager.h"
#include "framework/physics/PhWorld.h"
#include "platform/base/FileUtils.h"
#include "platform/core/Director.h"
#include "platform/core/EventDispatcher.h"
#include "platform/scene/Layer.h"
#include "support/PhysicsStage.h"

namespace debugtest {

using KORVELAB3::PhElement;
using KORVELAB3::PhWorld;
using KORVELAB3::Type;
using platform::Vec2;

inline const std::string kDebugData = std::string(ZV_TEST_DATA_DIR) + "/debug";

// A body from a definition file that reports the type a test needs.
class TypedElement : public PhElement {
public:
    TypedElement(KORVELAB3::PhElementDef* def, Type type) : PhElement(def), type(type) {}
    Type getType() override { return type; }
    Type type;
};

// A running scene with a physics layer, a world without gravity and a static ground strip
// along the bottom, built from the definition files of tests/data/debug.
class DebugStage : public platform::testing::PhysicsStage {
protected:
    DebugStage() : PhysicsStage(kDebugData, 5000) {}

    void SetUp() override {
        PhysicsStage::SetUp();
        ground = add("ground.xml", Vec2(320, 12), Type::GROUND);
        world->setGround(ground);
        world->resume();
    }
    void TearDown() override {
        KORVELAB3::GameConfig::setDrawDebug(false);
        KORVELAB3::GameConfig::setMouseDebug(false);
        PhysicsStage::TearDown();
    }

    // An element of a definition file with its centre at `points`.
    TypedElement* add(const std::string& file, Vec2 points, Type type = Type::PH_ELEMENT) {
        KORVELAB3::PhElementDef* def = KORVELAB3::PhElementDefManager::getManager()->getPhElementDef(file);
        EXPECT_NE(def, nullptr) << file;
        auto* e = new TypedElement(def, type);
        e->setBodyPosition(points);
        owned.push_back(e);
        world->addPhElement(e);
        return e;
    }

    // World steps with a frame each, as the game scene's update runs them.
    void play(int steps) {
        for (int i = 0; i < steps; ++i) {
            world->update();
            frames(1);
        }
    }

    static void touch(platform::TouchPhase phase, Vec2 at) {
        platform::Director::getInstance()->getEventDispatcher().dispatchTouch(phase, 0, at);
    }

    static b2Vec2 metres(Vec2 points) { return b2Vec2(points.x / 32, points.y / 32); }
    static Vec2 pointsOf(b2Vec2 m) { return Vec2(m.x * 32, m.y * 32); }

    TypedElement* ground = nullptr;
};

// Records what a layer behind the overlay hears, as the game's controls would.
class TouchRecorder {
public:
    explicit TouchRecorder(platform::Node* node) {
        listener = platform::EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(true);
        listener->onTouchBegan = [this](platform::Touch*, platform::Event*) {
            log.push_back("began");
            return true;
        };
        listener->onTouchMoved = [this](platform::Touch*, platform::Event*) { log.push_back("moved"); };
        listener->onTouchEnded = [this](platform::Touch*, platform::Event*) { log.push_back("ended"); };
        platform::Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(
            listener, node);
    }
    platform::EventListenerTouchOneByOne* listener;
    std::vector<std::string> log;
};

}  // namespace debugtest

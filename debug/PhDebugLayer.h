#pragma once

#include <memory>
#include <vector>

#include <box2d/box2d.h>

#include "framework/physics/PhElement.h"
#include "framework/physics/PhWorld.h"
#include "platform/base/Ref.h"
#include "platform/core/EventDispatcher.h"
#include "platform/core/Touch.h"
#include "platform/scene/Layer.h"

namespace KORVELAB3 {

// Drag bodies with a finger: a touch on a body ties it to the ground with a mouse joint whose
// target follows the finger, and letting go destroys the joint. Touches are never swallowed, and
// a touch on an ignored type is not even taken, so the layers below (the controls) still get it.
//
// The physics world asks this layer (through PhWorld's debug joint provider) to forget the joint
// whenever Box2D destroys it with a body. The layer also forgets it when the world itself is
// gone, and destroys it when the layer leaves the stage.
class PhDebugLayer : public platform::Layer, public PhDebugJointOwner {
public:
    static constexpr float MAX_FORCE_PER_KG = 1000.0f;
    static constexpr float FREQUENCY_HZ = 5.0f;
    static constexpr float DAMPING_RATIO = 0.7f;
    static constexpr float QUERY_HALF_SIZE = 0.001f;  // metres around the touch

    static PhDebugLayer* create();
    bool init() override;
    ~PhDebugLayer() override;

    // Until a world is set the layer takes every touch and does nothing with it.
    void setPhWorld(PhWorld* world);
    PhWorld* getPhWorld() const;
    // Bodies of this type are passed by (the game ignores the hook, which the controls aim with).
    void addIgnoreType(Type type);

    b2MouseJoint* getMouseJoint() override { return _mouseJoint; }
    b2Fixture* getSelectedFixture() override { return _selectedFixture; }
    // Forgets the joint (and what it dragged) without destroying it: Box2D is doing that.
    void setMouseJointToNull() override;
    PhElement* getTouchedElement() const { return _touchedElement; }

    // Stops listening for touches.
    void removeEventListener();
    platform::EventListenerTouchOneByOne* getTouchListener() const { return _touchListener.get(); }

    // The touch in metres: ((x - camera x) / 32, (y - camera y) / 32), touch in scene points and
    // the camera as PhWorld::getCamPosition gives it.
    static b2Vec2 calcScreenPoint(platform::Touch* touch);

    bool onTouchBegan(platform::Touch* touch, platform::Event* event);
    void onTouchMoved(platform::Touch* touch, platform::Event* event);
    void onTouchEnded(platform::Touch* touch, platform::Event* event);

    void onExit() override;

private:
    // The world while it still exists; once it has gone, forgets the joint it took with it.
    PhWorld* liveWorld();
    // Destroys the joint while its world exists, and forgets it and what it dragged.
    void releaseJoint();

    std::vector<Type> _ignoreTypes;
    PhElement* _touchedElement = nullptr;
    b2Fixture* _selectedFixture = nullptr;
    b2MouseJoint* _mouseJoint = nullptr;
    platform::RefPtr<platform::EventListenerTouchOneByOne> _touchListener;
    PhWorld* _world = nullptr;
    std::weak_ptr<const void> _worldLife;
};

}  // namespace KORVELAB3

#pragma once

#include <functional>
#include <memory>

#include <box2d/box2d.h>

#include "platform/base/Types.h"
#include "platform/scene/Layer.h"

namespace KORVELAB3 {

class PhElement;
class PhWorld;

// What the physics world needs to see of the debug overlay's drag joint. The overlay lives above
// the framework, so it registers itself through PhWorld::setDebugJointProvider.
class PhDebugJointOwner {
public:
    // The drag joint, or null.
    virtual b2Joint* getMouseJoint() = 0;
    // The fixture the drag started on, or null.
    virtual b2Fixture* getSelectedFixture() = 0;
    // Forgets the joint without destroying it (Box2D is destroying it).
    virtual void setMouseJointToNull() = 0;

protected:
    ~PhDebugJointOwner() = default;
};

// Box2D calls this while it destroys a body: it tells the world's update walk that the body is
// going, and lets the debug overlay drop a drag joint or fixture that is about to dangle.
class DefaultDestructionListener : public b2DestructionListener {
public:
    explicit DefaultDestructionListener(PhWorld* world = nullptr) : _world(world) {}
    void SayGoodbye(b2Joint* joint) override;
    void SayGoodbye(b2Fixture* fixture) override;

private:
    PhWorld* _world;
};

// One Box2D world coupled to one layer: creates the bodies of elements, keeps their sprites in the
// layer, and advances everything one fixed 1/60-s step per update.
//
// The world owns its Box2D world and destruction listener and frees both with itself, after taking
// every element still in it out (bodies, nodes and sprites). Delete the physics world before its
// layer goes: it takes the elements off that layer.
class PhWorld {
public:
    static constexpr float POINTS_PER_METRE = 32.0f;
    static constexpr float STEP_RATE = 60.0f;  // steps per simulated second
    static constexpr int VELOCITY_ITERATIONS = 8;
    static constexpr int POSITION_ITERATIONS = 4;
    static constexpr float DEGREES_PER_RADIAN = 57.29578f;

    // Sleeping is off for the whole world; the world starts paused with time scale 1.
    PhWorld(b2Vec2 gravity, platform::Layer* layer);
    ~PhWorld();
    PhWorld(const PhWorld&) = delete;
    PhWorld& operator=(const PhWorld&) = delete;

    b2World* getB2World() const { return _world.get(); }
    platform::Layer* getLayer() const { return _layer; }
    // Where the layer stands beside the camera: a level built for one visible width keeps centred
    // on another by this much. Each step places the layer at the camera plus this.
    void setLayerShift(platform::Vec2 shift) {
        _layerShift = shift;
        if (_layer) _layer->setPosition(camPosition + shift);
    }
    PhElement* getGround() const { return _ground; }
    // Adds the element like addPhElement does and remembers it as the ground.
    void setGround(PhElement* element);

    // Creates the body and fixtures, adds the element node (z 0) and its sprite (z-order z) to the
    // layer and calls initElement. An element that already has a body is left alone.
    void addPhElement(PhElement* element, int z = 2);
    // Destroys the body, then takes the element node and its sprite off the layer. Null, or an
    // element without a body, only loses its node and sprite.
    void removePhElement(PhElement* element);

    void pause() { _paused = true; }
    void resume() { _paused = false; }
    bool isPaused() const { return _paused; }

    // One step of 1/(60/timeScale) s, then every element's sprite follows its body and its step runs.
    // An element removed during the walk before its turn is not stepped; one added during the walk
    // is first stepped in the next update.
    void update();

    // Also scales the engine scheduler, so timers and actions keep pace with the simulation.
    void setTimeScale(float scale);
    float getTimeScale() const { return _timeScale; }
    // Fast-forwards by seconds x 60 steps and leaves the world paused.
    void setTime(float seconds);

    // Camera in points; the layer is placed at the negated point at the next update. Each axis
    // follows only while the layer stays within the game field; otherwise that axis keeps its value.
    static void setCamPosition(platform::Vec2 position);
    static platform::Vec2 getCamPosition() { return camPosition; }
    static void setGameField(platform::Size size) { gameField = size; }
    static platform::Size getGameField() { return gameField; }

    // The debug overlay in charge of the drag joint right now, or null; registered by the game.
    using DebugJointProvider = std::function<PhDebugJointOwner*()>;
    static void setDebugJointProvider(DebugJointProvider provider);
    static PhDebugJointOwner* getDebugJointOwner();

    // Expires when this world is destroyed (for holders that may outlive it).
    std::weak_ptr<const void> getLifeToken() const { return _life; }

    // Called by the destruction listener and by removePhElement before a body goes.
    void bodyLeaving(b2Body* body);

private:
    bool _paused = true;
    PhElement* _ground = nullptr;
    platform::Layer* _layer = nullptr;
    platform::Vec2 _layerShift;
    float _timeScale = 1.0f;

    std::unique_ptr<DefaultDestructionListener> _listener;
    std::shared_ptr<const void> _life;
    // After the listener and the life token, so it goes before them. ~b2World calls no listener,
    // so nothing reaches back into this half-destroyed world.
    std::unique_ptr<b2World> _world;
    // The update walk: the body being stepped, or null once it has been destroyed, in which case
    // _walkResume is where the walk goes on.
    bool _walking = false;
    b2Body* _walkBody = nullptr;
    b2Body* _walkResume = nullptr;

    static platform::Vec2 camPosition;
    static platform::Size gameField;
};

}  // namespace KORVELAB3

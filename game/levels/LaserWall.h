#pragma once

#include "framework/physics/Draw.h"
#include "framework/physics/Element.h"
#include "game/levels/LaserRayCast.h"
#include "platform/base/Ref.h"
#include "platform/base/Types.h"
#include "platform/scene/Sprite.h"

namespace KORVELAB3 {
class PhWorld;
}

namespace ZENTOVALE {

class LaserEmitter;
class LaserTarget;

// One beam of a laser post. Every tenth of a second it compares itself with its timetable: when
// the timetable turns on, the post charges (half a second) and then fires; from then on the beam is
// live, traced through the world each frame, and stops at the first solid body in its way, where a
// sparkling marker shows. Live, it burns an astronaut it hits and, when the post has a push
// strength, pushes a hook or a dynamic asteroid back from the surface it hits. Sensors (fields,
// the hook's grab disc), ropes and posts let it through.
//
// The beam acts from the drawing pass, once per displayed frame, and only while the game is being
// played. It lives in the world's layer; its post holds it and detaches it before going.
class LaserWall : public KORVELAB3::Draw {
public:
    static constexpr float CHECK_INTERVAL = 0.1f;       // seconds between looks at the timetable
    static constexpr float CHARGING_FRAME_TIME = 0.1f;  // five frames: half a second of charging
    static constexpr float SHOOT_FRAME_TIME = 0.08f;
    static constexpr float POINT_FRAME_TIME = 0.08f;
    static constexpr int EFFECT_Z = 1;   // the charging and firing pictures on the post's picture
    static constexpr int MARKER_Z = 12;  // the impact marker in the world's layer

    // Start and end in the world layer's points.
    LaserWall(KORVELAB3::PhWorld* world, LaserEmitter* emitter, platform::Vec2 start, platform::Vec2 end);
    ~LaserWall() override;

    void setLaserForce(float force) { laserForce = force; }
    // Follows the timetable from now on.
    void repeatForeverCheckLaserChange(LaserTarget* target);

    // The switching chain; the node arguments are the nodes that ran the actions, unused.
    void checkOnOff(platform::Node* node);
    void laserOn(platform::Node* node);
    void laserOff(platform::Node* node);
    void chargingEffect();
    void shootEffect(platform::Node* node);

    void laserPointCreate();
    // The nearest hit of the beam that stops it, or null. Valid until the next call.
    const KORVELAB3::RayCastData* getFirstContact();
    void collideWith(const KORVELAB3::RayCastData* hit);
    void paint() override;

    // For good: no more checks and no more beam. Touches no other node, so it is safe while the
    // scene is being taken apart.
    void detach();
    // Detaches and takes the beam, its marker and its pictures on the post off their parents.
    void leaveLayer();

    bool isOn() const { return on; }
    bool isFiring() const { return firing; }
    float getLaserForce() const { return laserForce; }
    platform::Vec2 getStart() const { return start; }
    platform::Vec2 getEnd() const { return end; }
    // Where the beam was drawn to in the last frame it was drawn; the start when it was not.
    platform::Vec2 getBeamEnd() const { return beamEnd; }
    KORVELAB3::Element* getImpactPoint() const { return impactPoint.get(); }
    LaserTarget* getTarget() const { return target; }
    LaserEmitter* getEmitter() const { return emitter; }
    // The post's charging and firing pictures of this beam, or null.
    platform::Sprite* getChargingSprite() const { return charging.get(); }
    platform::Sprite* getShootingSprite() const { return shooting.get(); }

private:
    // What the charging and firing pictures sit on: the post's picture, or the beam itself for a
    // post without one (the timing stays the same).
    platform::Node* effectHost();
    void stopEffects();
    void removeEffects();

    bool on = false;
    bool firing = false;
    float laserForce = 0.0f;
    platform::Vec2 start;
    platform::Vec2 end;
    KORVELAB3::PhWorld* world;
    platform::RefPtr<KORVELAB3::Element> impactPoint;
    LaserRayCast rayCast;
    LaserTarget* target = nullptr;
    LaserEmitter* emitter;

    platform::Vec2 beamEnd;
    platform::RefPtr<platform::Sprite> charging;
    platform::RefPtr<platform::Sprite> shooting;
};

}  // namespace ZENTOVALE

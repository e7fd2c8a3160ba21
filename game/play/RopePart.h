#pragma once

#include <memory>

#include <box2d/box2d.h>

#include "framework/physics/PhElement.h"

namespace ZENTOVALE {

// One short rigid link of the rope. Its A end (-h, 0) points towards the gun, its B end (+h, 0)
// towards the hook. Each end is held by a free pivot plus a tether between the body centres, so the
// rope bends freely but stretches only a little; a link pulled too far apart snaps the rope.
class RopePart : public KORVELAB3::PhElement {
public:
    // Tether lengths by what the end is tied to (metres).
    static constexpr float TETHER_TO_HOOK = 0.9f;
    static constexpr float TETHER_TO_PART = 0.23f;
    static constexpr float TETHER_TO_OTHER = 0.1f;
    // Link distances (metres): beyond the first both links are stopped, beyond the second the rope snaps.
    static constexpr float SLEEP_DISTANCE = 0.5f;
    static constexpr float SNAP_DISTANCE = 0.8f;

    // `size` points long and 2 points thick; density 3, restitution 1, collision group -1.
    explicit RopePart(float size);

    void step() override;
    KORVELAB3::Type getType() override { return KORVELAB3::Type::ROPE_PART; }

    // Links this segment's A end or B end to `other` at otherAnchor (metres, other's frame).
    void createJointsRopePartA(KORVELAB3::PhElement* other, b2Vec2 otherAnchor);
    void createJointsRopePartB(KORVELAB3::PhElement* other, b2Vec2 otherAnchor);
    void unlockA();
    void unlockB();
    bool isLockedA();

    // Centre distance to the A-side neighbour, as the last step measured it.
    float getForceJoint() const { return _linkDistance; }
    // The A pivot's last impulse (its reaction force at an inverse step of 1); 0 without it.
    float getForceJointA();
    // Degrees, the body angle with its sign reversed, in (-180, 180].
    float getPartAngle();
    float getSize() const { return _size; }

    // The rope lets go of the segment: the joints are forgotten, never destroyed here (the world
    // destroys them with the bodies).
    void forgetJoints();
    // Set by the rope; the joints are only touched while that world exists.
    void setWorldLife(std::weak_ptr<const void> life) { _worldLife = std::move(life); }

private:
    struct Link {
        b2RevoluteJoint* pivot = nullptr;
        b2DistanceJoint* tether = nullptr;
        KORVELAB3::PhElement* other = nullptr;
    };

    void createJointsRopePart(KORVELAB3::PhElement* other, b2Vec2 otherAnchor, b2Vec2 ownAnchor, bool endA);
    // Whether the link's joints still exist: the world is there and neither body was destroyed
    // (removing an element from the world takes its joints with it). Forgets a link that went.
    bool linkAlive(Link& link);
    void destroyLink(Link& link);
    void snap();

    float _size;
    float _linkDistance = 0.0f;
    Link _a;
    Link _b;
    b2PolygonShape _shape;
    std::weak_ptr<const void> _worldLife;
};

}  // namespace ZENTOVALE

#pragma once

#include <vector>

#include "framework/physics/PhElement.h"
#include "platform/base/Ref.h"

namespace KORVELAB3 {
class PhElementDef;
class PhWorld;
}  // namespace KORVELAB3

namespace ZENTOVALE {

class LaserTarget;
class LaserWall;

// A laser post: a body in the level that fires one beam at each of its targets, each on its own
// timetable. Posts do not stop beams, so a post can stand between two others and be the target of
// several of them.
//
// The post holds its targets and beams; both are nodes of the world's layer once initEmitter has
// run. Whoever takes the post out of the world calls removeBeams first.
class LaserEmitter : public KORVELAB3::PhElement {
public:
    // Z-orders in the physics layer: the post's picture, and its beams and their timetables under it.
    static constexpr int WORLD_Z = 10;
    static constexpr int BEAM_Z = 9;

    // A null definition gives a post without picture or shapes. A push strength that is not a
    // number is none.
    LaserEmitter(KORVELAB3::PhWorld* world, KORVELAB3::PhElementDef* definition, float laserForce);
    ~LaserEmitter() override;

    KORVELAB3::Type getType() override { return KORVELAB3::Type::LASER_EMITTER; }

    // Takes a reference of its own; one beam per target, in the order added.
    void addTarget(LaserTarget* target);
    // Once every post of the level is in the world: one beam per target, from the post's picture to
    // the target, both added to the world's layer. Runs once.
    void initEmitter();
    // Takes the beams and timetables off the layer; the beams stop for good.
    void removeBeams();

    const std::vector<platform::RefPtr<LaserTarget>>& getTargets() const { return targets; }
    const std::vector<platform::RefPtr<LaserWall>>& getWalls() const { return walls; }
    float getLaserForce() const { return laserForce; }

private:
    std::vector<platform::RefPtr<LaserTarget>> targets;
    KORVELAB3::PhWorld* world;
    float laserForce;
    std::vector<platform::RefPtr<LaserWall>> walls;
    bool initialised = false;
};

}  // namespace ZENTOVALE

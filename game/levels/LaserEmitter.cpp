#include "game/levels/LaserEmitter.h"

#include <cmath>

#include "framework/physics/GameMath.h"
#include "framework/physics/PhWorld.h"
#include "game/levels/LaserTarget.h"
#include "game/levels/LaserWall.h"

namespace ZENTOVALE {

LaserEmitter::LaserEmitter(KORVELAB3::PhWorld* world, KORVELAB3::PhElementDef* definition, float laserForce)
    : PhElement(definition), world(world), laserForce(std::isfinite(laserForce) ? laserForce : 0.0f) {}

LaserEmitter::~LaserEmitter() {
    // The beams may outlive the post in the layer until the scene goes: they must not fire from it.
    for (auto& wall : walls)
        wall->detach();
}

void LaserEmitter::addTarget(LaserTarget* target) {
    if (target) targets.emplace_back(target);
}

void LaserEmitter::initEmitter() {
    if (initialised || !world) return;
    initialised = true;
    platform::Layer* layer = world->getLayer();
    // The beam starts where the post is drawn; a post without a picture fires from its body.
    platform::Vec2 origin;
    const auto s = static_cast<float>(static_cast<int>(KORVELAB3::GameMath::getScreenOffSet()));
    if (platform::Sprite* sprite = getSprite()) {
        origin = sprite->getPosition() + platform::Vec2(s, 0);
    } else if (b2Body* body = getBody()) {
        origin = platform::Vec2(body->GetPosition().x, body->GetPosition().y) *
                 KORVELAB3::PhWorld::POINTS_PER_METRE;
    }
    for (auto& target : targets) {
        const platform::Vec2 end = target->getTargetPosition() + platform::Vec2(s, 0);
        platform::RefPtr<LaserWall> wall = platform::makeRef<LaserWall>(world, this, origin, end);
        wall->setLaserForce(laserForce);
        if (layer) {
            layer->addChild(target.get(), BEAM_Z);
            layer->addChild(wall.get(), BEAM_Z);
        }
        wall->repeatForeverCheckLaserChange(target.get());
        walls.push_back(wall);
    }
}

void LaserEmitter::removeBeams() {
    for (auto& wall : walls)
        wall->leaveLayer();
    for (auto& target : targets)
        target->removeFromParentAndCleanup(true);
}

}  // namespace ZENTOVALE

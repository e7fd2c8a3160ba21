/*
 * Gives every particle the same image; tinting is skipped without a sprite.
 */
#include "framework/physics/PhParticle.h"

namespace KORVELAB3 {

PhParticle::PhParticle(int life) : PhElement(std::string(IMAGE)), _life(life) {}

void PhParticle::setColor(platform::Color3B color) {
    if (_sprite) _sprite->setColor(color);
}

}  // namespace KORVELAB3

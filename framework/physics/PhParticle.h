#pragma once

#include "framework/physics/PhElement.h"

namespace KORVELAB3 {

// A small element with a countdown life, relaunched when the life runs out, so that a fixed set of
// particles makes an endless stream. Ticked by its PhParticleManager.
class PhParticle : public PhElement {
public:
    static constexpr const char* IMAGE = "particle.png";

    explicit PhParticle(int life);

    // Every tick, after the countdown.
    virtual void refresh() = 0;
    // On a tick that leaves the life below 1: a new life, position and velocity.
    virtual void initialState() = 0;

    // One tick of the countdown (stops at 0).
    void updateParticle() {
        if (_life > 0) --_life;
    }
    int getLife() const { return _life; }
    void setLife(int life) { _life = life; }
    // Tints the sprite.
    void setColor(platform::Color3B color) override;

private:
    int _life;
};

}  // namespace KORVELAB3

#pragma once

#include "platform/render/Renderer.h"
#include "platform/scene/Node.h"

namespace platform {

class Sprite;

// Shows part of a sprite's picture as a bar that fills with the percentage. The bar grows from
// the midpoint (in 0..1 of the picture; (0, 0.5) grows from the left edge, (0.5, 0.5) from the
// centre both ways) along the axes the change rate names ((1, 0): in width only, the full height
// always shown). The sprite is drawn by the bar, not added as a child: its colour and opacity
// tint the bar, and sheet frames (trimmed, rotated, flipped) show as the sprite would show them.
// The bar takes the sprite's size and is anchored in the middle.
class ProgressBar : public Node {
public:
    static ProgressBar* create(Sprite* sprite);
    bool initWithSprite(Sprite* sprite);

    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return _sprite.get(); }

    // Clamped to 0..100.
    void setPercentage(float percentage);
    float getPercentage() const { return _percentage; }

    // Each component clamped to 0..1. The defaults make a bar that grows rightwards from the left.
    void setMidpoint(Vec2 midpoint);
    Vec2 getMidpoint() const { return _midpoint; }
    void setBarChangeRate(Vec2 rate);
    Vec2 getBarChangeRate() const { return _barChangeRate; }

    // The part of the picture shown now, in 0..1 of the picture, y up; empty at 0 percent.
    Rect getShownFraction() const;

    void draw(Renderer& renderer, const Transform& transform, uint32_t flags) override;

public:
    ProgressBar() = default;

protected:
    RefPtr<Sprite> _sprite;
    float _percentage = 0;
    Vec2 _midpoint{0, 0.5f};
    Vec2 _barChangeRate{1, 0};
};

}  // namespace platform

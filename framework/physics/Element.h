#pragma once

#include <string>

#include "platform/base/Ref.h"
#include "platform/scene/Node.h"
#include "platform/scene/Sprite.h"

namespace KORVELAB3 {

// A scene node that shows one sprite. The sprite is not a child of the element: the physics world
// puts it into its layer next to the element node, so the element forwards position, rotation and
// anchor to it.
//
// Like every node, an element is born holding one reference, which belongs to whoever created it
// with `new` (release it when done); a parent holds a reference of its own.
class Element : public platform::Node {
public:
    Element();
    // Loads the picture with SpriteUtil::loadSprite; without one the element simply shows nothing.
    explicit Element(std::string imageFile);
    ~Element() override;

    platform::Sprite* getSprite() const { return _sprite.get(); }
    bool spriteLoaded() const { return _sprite != nullptr; }

    virtual void setSpritePosition(platform::Vec2 position);
    platform::Vec2 getSpritePosition() const;
    // Degrees, clockwise; rotates the sprite, not the element node.
    void setRotation(float degrees) override;
    float getRotation() const;
    // The sprite's anchor.
    void setAnchorPoint(platform::Vec2 anchor) override;

    // Mirrors the sprite horizontally (again to undo it).
    void invertSprite();
    bool isReversed() const { return _reversed; }

    // Sprite position plus half its unscaled content size.
    platform::Vec2 getCenterPosition() const;

    // Shows another picture: a sprite frame of that name, else the picture file of that name
    // (keeping the texture rectangle).
    void updateImage(std::string name);
    const std::string& getImageFile() const { return _imageFile; }

protected:
    bool _reversed = false;
    platform::RefPtr<platform::Sprite> _sprite;
    std::string _imageFile;
};

}  // namespace KORVELAB3

#pragma once

#include <string>

#include "platform/render/Renderer.h"
#include "platform/scene/Node.h"
#include "platform/scene/SpriteFrame.h"

namespace platform {

class Texture2D;

// A textured quad: a whole picture file, a rectangle of a texture, or a sprite-sheet frame.
// A picture that cannot be found leaves no sprite (create returns null) and is counted as missing.
class Sprite : public Node {
public:
    static Sprite* create();  // no texture: draws nothing until given one
    static Sprite* create(const std::string& filename);
    static Sprite* create(const std::string& filename, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithSpriteFrameName(const std::string& frameName);

    bool init() override;
    bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated);

    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return _texture.get(); }
    // The part of the texture shown, in texture pixels; the content size follows it.
    void setTextureRect(const Rect& rect, bool rotated, Size untrimmedSize);
    void setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }
    const Rect& getTextureRect() const { return _rect; }
    void setSpriteFrame(SpriteFrame* frame);
    void setSpriteFrame(const std::string& frameName);
    SpriteFrame* getSpriteFrame() const;  // a frame of what the sprite shows now
    bool isFrameDisplayed(SpriteFrame* frame) const;

    void setFlippedX(bool flipped);
    void setFlippedY(bool flipped);
    bool isFlippedX() const { return _flippedX; }
    bool isFlippedY() const { return _flippedY; }

    void setBlendFunc(BlendFunc blend) { _blend = blend; }
    BlendFunc getBlendFunc() const { return _blend; }

    // Where the picture sits in the sprite's own space and which texture coordinates its
    // corners show (flips and rotated sheet frames applied): what draw() puts on screen.
    struct TexCoord {
        float u = 0, v = 0;
    };
    struct Quad {
        Rect area;
        TexCoord topLeft, bottomLeft, topRight, bottomRight;
    };
    Quad getQuad() const;

    void draw(Renderer& renderer, const Transform& transform, uint32_t flags) override;

public:
    Sprite() = default;

protected:
    RefPtr<Texture2D> _texture;
    RefPtr<SpriteFrame> _frame;  // the frame last set, if any
    Rect _rect;
    bool _rectRotated = false;
    Vec2 _offsetPosition;  // of the trimmed rectangle within the content size
    Vec2 _unflippedOffset;
    bool _flippedX = false, _flippedY = false;
    BlendFunc _blend = BlendFunc::ALPHA_NON_PREMULTIPLIED;
};

}  // namespace platform

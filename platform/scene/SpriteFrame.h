#pragma once

#include <string>

#include "platform/base/Ref.h"
#include "platform/base/Types.h"
#include "platform/render/Texture2D.h"

namespace platform {

// A rectangle of a texture, as a sprite-sheet frame list describes it.
// rect: in texture pixels (for a rotated frame, the unrotated size: the picture is stored turned
// 90 degrees clockwise in the texture); offset: of the trimmed picture's centre from the original
// centre, y up; originalSize: the untrimmed size.
class SpriteFrame : public Ref {
public:
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, Vec2 offset,
                                          Size originalSize);

    Texture2D* getTexture() const { return _texture.get(); }
    const Rect& getRect() const { return _rect; }
    bool isRotated() const { return _rotated; }
    Vec2 getOffset() const { return _offset; }
    Size getOriginalSize() const { return _originalSize; }

private:
    SpriteFrame() = default;
    RefPtr<Texture2D> _texture;
    Rect _rect;
    bool _rotated = false;
    Vec2 _offset;
    Size _originalSize;
};

}  // namespace platform

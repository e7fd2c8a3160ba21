#pragma once

#include <memory>

#include <box2d/box2d.h>

#include "debug/B2DebugRenderer.h"
#include "framework/physics/Draw.h"

namespace KORVELAB3 {

// Draws every body of a Box2D world as outlines, over whatever lies below the layer. It paints
// like any custom-draw layer: the model-view is captured when the layer is visited and Box2D's
// debug drawing runs in a custom render command at the layer's global z-order, in the layer's own
// coordinates (ratio points per metre).
//
// The world is not owned and must outlive the layer's drawing; the world keeps a pointer to this
// layer's renderer, so nothing else should call its DebugDraw once the layer is gone.
class B2DebugDrawLayer : public Draw {
public:
    // Box2D drawing flags for each mode: 1 shapes and centres of mass (what the game scene uses),
    // 2 also bounding boxes, 3 shapes, joints, boxes and pairs, 4 the same without shapes, 5 as 2,
    // 6 all but shapes, 7 shapes, joints, boxes and centres, 8 all but boxes, 9 everything; any
    // other mode shapes only.
    static uint32 flagsForMode(int mode);

    // Null without a world or with a ratio that is not a positive number.
    static B2DebugDrawLayer* create(b2World* world, float ratio, int mode);
    bool init(b2World* world, float ratio, int mode);

    b2World* getWorld() const { return _world; }
    float getRatio() const { return _ratio; }
    B2DebugRenderer* getDebugRenderer() const { return _renderer.get(); }
    uint32 getFlags() const { return _renderer ? _renderer->GetFlags() : 0; }

    // Box2D's debug drawing of the whole world.
    void paint() override;

private:
    b2World* _world = nullptr;
    std::unique_ptr<B2DebugRenderer> _renderer;
    float _ratio = 0;
};

}  // namespace KORVELAB3

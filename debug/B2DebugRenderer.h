#pragma once

#include <box2d/box2d.h>

namespace KORVELAB3 {

// Box2D's debug-draw interface over the engine's immediate primitives. Box2D hands over metres;
// every vertex and radius is multiplied by the ratio (points per metre) and then goes through the
// renderer's current model-view matrix, so this only draws inside a custom render command.
//
// The style is made to read over sprites: each outline is a bright version of Box2D's colour on
// a dark under-stroke, and solid shapes get a translucent fill, so the picture below still shows.
class B2DebugRenderer : public b2Draw {
public:
    static constexpr unsigned CIRCLE_SEGMENTS = 32;
    static constexpr float FILL_ALPHA = 0.3f;
    static constexpr float LINE_WIDTH = 2.0f;          // points
    static constexpr float UNDER_STROKE_WIDTH = 4.0f;  // points
    static constexpr float AXIS_LENGTH = 0.4f;         // metres, for transforms

    explicit B2DebugRenderer(float ratio) : _ratio(ratio) {}
    float getRatio() const { return _ratio; }

    void DrawPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) override;
    void DrawSolidPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) override;
    void DrawCircle(const b2Vec2& center, float radius, const b2Color& color) override;
    void DrawSolidCircle(const b2Vec2& center, float radius, const b2Vec2& axis,
                         const b2Color& color) override;
    void DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& color) override;
    // The x axis in red and the y axis in green, AXIS_LENGTH long.
    void DrawTransform(const b2Transform& xf) override;
    // size in points, as Box2D means it in pixels.
    void DrawPoint(const b2Vec2& p, float size, const b2Color& color) override;

private:
    float _ratio;
};

}  // namespace KORVELAB3

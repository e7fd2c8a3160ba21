#pragma once

#include <memory>
#include <vector>

#include <box2d/box2d.h>

#include "framework/physics/Draw.h"
#include "platform/base/Ref.h"
#include "platform/base/Types.h"

namespace KORVELAB3 {
class PhElement;
class PhWorld;
}  // namespace KORVELAB3

namespace ZENTOVALE {

class RopePart;

// The chain of segments between the hook gun (end A) and the hook (end B). It grows and shrinks at
// the gun end only; the hook-end segment stays for the rope's whole life. It draws itself as a
// thick polyline each frame and measures its mean stretch while doing so.
//
// The rope holds one reference to each of its segments; the world's layer holds its own. The gun
// calls dispose() before it lets go, so no segment is left pointing at a gun or hook that is gone.
class Rope : public KORVELAB3::Draw {
public:
    static constexpr int MAX_POINTS = 63;
    // Retraction: a far gun-end segment is pulled up to MAX_PULL_ATTEMPTS + 1 times before it
    // goes anyway, and the distances (metres) that decide.
    static constexpr int MAX_PULL_ATTEMPTS = 5;
    static constexpr float PULL_DISTANCE = 0.5f;
    static constexpr float LAST_SEGMENTS_DISTANCE = 0.3f;
    static constexpr float LAST_SEGMENTS_PULL = 160.0f;
    static constexpr float PULL_FORCE = 150.0f;
    static constexpr float SETTLE_FORCE = 12.0f;
    static constexpr float ALIGNED_DEGREES = 15.0f;

    explicit Rope(KORVELAB3::PhWorld* world);
    ~Rope() override;

    void setRopePartSize(float points) { _segmentSize = points; }
    // The first segment, placed on xf; it is both segment A and segment B.
    void initRope(b2Transform xf);

    void lockA(KORVELAB3::PhElement* element, b2Vec2 anchor);
    void lockB(KORVELAB3::PhElement* element, b2Vec2 anchor);
    void unLockA();
    void unLockB();

    // Both return the number of segments afterwards.
    int addRopePart();
    int removeRopePart();

    bool ropeAligned();
    float getRopeTension() const { return _tension; }
    RopePart* getRopePartA() const { return _segmentA; }
    RopePart* getRopePartB() const { return _segmentB; }
    int getSegmentCount() const { return static_cast<int>(_segments.size()); }
    const std::vector<platform::RefPtr<RopePart>>& getSegments() const { return _segments; }
    int getPullAttempts() const { return _pullAttempts; }

    void enableDraw() { _drawEnabled = true; }
    void disableDraw() { _drawEnabled = false; }
    bool isDrawEnabled() const { return _drawEnabled; }
    void setColor(platform::Color4B color) { _lineColor = color; }

    void paint() override;

    // Lets go of every segment and both ends (the gun is going). Touches no Box2D object.
    void dispose();

private:
    bool worldAlive() const;
    void removeSegmentA();
    void turnRetractIcon(float degrees);
    // Pushes the body of element at its centre, waking it; static bodies are left alone.
    static void push(KORVELAB3::PhElement* element, b2Vec2 force);

    bool _drawEnabled = false;
    float _segmentSize = 6.0f;
    float _tension = 0.0f;
    int _pullAttempts = 0;
    float _hookAngleAtReset = 0.0f;
    platform::Color4B _lineColor{255, 255, 255, 255};
    KORVELAB3::PhElement* _endA = nullptr;
    b2Vec2 _anchorA{0.0f, 0.0f};
    KORVELAB3::PhElement* _endB = nullptr;
    b2Vec2 _anchorB{0.0f, 0.0f};
    std::vector<platform::RefPtr<RopePart>> _segments;  // index 0 is the hook end
    RopePart* _segmentA = nullptr;
    RopePart* _segmentB = nullptr;
    KORVELAB3::PhWorld* _world;
    std::weak_ptr<const void> _worldLife;
    platform::Vec2 _points[MAX_POINTS];
    std::vector<platform::Vec2> _run;
    std::vector<platform::Vec2> _shifted;
};

}  // namespace ZENTOVALE

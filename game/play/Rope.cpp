#include "game/play/Rope.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "framework/physics/Element.h"
#include "framework/physics/GameMath.h"
#include "framework/physics/PhWorld.h"
#include "game/play/PlayContext.h"
#include "game/play/PlayEvents.h"
#include "game/play/RopePart.h"
#include "platform/render/Primitives.h"

using namespace KORVELAB3;

namespace ZENTOVALE {

namespace {
constexpr float kPointsPerMetre = 32.0f;
constexpr float kOneRadianInDegrees = 57.29578f;

// Nine passes around the line make it about three points wide.
constexpr platform::Vec2 kThickness[] = {{0.0f, -0.5f}, {-0.5f, 0.0f}, {0.0f, 0.0f},
                                         {0.5f, 0.0f},  {0.0f, 0.5f},  {0.0f, -1.0f},
                                         {-1.0f, 0.0f}, {1.0f, 0.0f},  {0.0f, 1.0f}};

platform::Vec2 toPoints(b2Vec2 metres) {
    return platform::Vec2(metres.x * kPointsPerMetre, metres.y * kPointsPerMetre);
}

float bodyAngle(PhElement* element) {
    return element && element->getBody() ? element->getBody()->GetAngle() : 0.0f;
}
}  // namespace

Rope::Rope(PhWorld* world) : _world(world) {
    if (_world) _worldLife = _world->getLifeToken();
    // paint() uses at most MAX_POINTS - 1 points, so with this room reserved its two buffers need
    // not grow while drawing.
    _run.reserve(MAX_POINTS);
    _shifted.reserve(MAX_POINTS);
}

Rope::~Rope() {
    dispose();
}

bool Rope::worldAlive() const {
    return _world && !_worldLife.expired();
}

void Rope::dispose() {
    // The rope's references go with this list, once no segment holds a joint.
    std::vector<platform::RefPtr<RopePart>> segments;
    segments.swap(_segments);
    _segmentA = _segmentB = nullptr;
    _endA = _endB = nullptr;
    for (RopePart* part : segments)
        part->forgetJoints();
}

void Rope::initRope(b2Transform xf) {
    if (!worldAlive() || !_segments.empty()) return;
    const platform::RefPtr<RopePart> part = platform::makeRef<RopePart>(_segmentSize);
    part->setWorldLife(_worldLife);
    _world->addPhElement(part);
    _segments.push_back(part);
    _segmentA = _segmentB = part;
    part->setTransform(xf);
}

// --- ends -----------------------------------------------------------------------------------------

void Rope::lockA(PhElement* element, b2Vec2 anchor) {
    // The end is stored even when there is no segment yet, because addRopePart() and
    // removeSegmentA() lock the new gun-end segment to it.
    _endA = element;
    _anchorA = anchor;
    if (_segmentA) _segmentA->createJointsRopePartA(element, anchor);
}

void Rope::lockB(PhElement* element, b2Vec2 anchor) {
    _endB = element;
    _anchorB = anchor;
    if (_segmentB) _segmentB->createJointsRopePartB(element, anchor);
}

void Rope::unLockA() {
    // Only the joint goes; _endA and its anchor stay stored for the next lock.
    if (_segmentA) _segmentA->unlockA();
}

void Rope::unLockB() {
    if (_segmentB) _segmentB->unlockB();
}

// --- growing and shrinking ------------------------------------------------------------------------

void Rope::push(PhElement* element, b2Vec2 force) {
    b2Body* body = element ? element->getBody() : nullptr;
    // Box2D applies forces to dynamic bodies only. The true wakes a sleeping body, which would
    // otherwise ignore the push.
    if (body && body->GetType() == b2_dynamicBody) body->ApplyForceToCenter(force, true);
}

void Rope::turnRetractIcon(float degrees) {
    if (PlayContext* play = PlayContext::current()) play->events().ropeReeled(degrees);
}

int Rope::addRopePart() {
    if (!worldAlive() || !_segmentA) return getSegmentCount();
    const platform::RefPtr<RopePart> part = platform::makeRef<RopePart>(_segmentSize);
    part->setWorldLife(_worldLife);
    _world->addPhElement(part);
    // The new segment starts exactly on top of the old gun-end segment.
    part->setTransform(_segmentA->getTransform());
    const float h = _segmentSize * 0.5f / kPointsPerMetre;
    _segmentA->unlockA();
    _segmentA->createJointsRopePartA(part, b2Vec2(h, 0.0f));
    _segmentA = part;
    lockA(_endA, _anchorA);
    _segments.push_back(part);
    turnRetractIcon(-kOneRadianInDegrees);
    return getSegmentCount();
}

// Returns the segment count. An unchanged count means that this call pulled or could do nothing,
// so callers have to call again to go on reeling.
int Rope::removeRopePart() {
    const int n = getSegmentCount();
    if (!worldAlive() || n <= 1 || !_endA || !_endA->getBody()) return n;
    const b2Vec2 pA = _segmentA->getWorldPosition();
    const b2Vec2 pE = _endA->getWorldPosition();
    const float d = GameMath::distance(pA, pE);

    // For the last two segments old forces are cleared first. While they are too far from the gun
    // they are only pulled, with no limit on the number of tries.
    if (n <= 2) {
        _segmentA->clearForces();
        _segmentB->clearForces();
        if (d > LAST_SEGMENTS_DISTANCE) {
            push(_segmentA, LAST_SEGMENTS_PULL * (pE - pA));
            return n;
        }
    }

    PhElement* far = _endB && _endB->getBody() ? _endB : nullptr;
    if (d > PULL_DISTANCE) {
        // Counting from zero, MAX_PULL_ATTEMPTS + 1 calls pull. The next one resets the counter
        // and removes the segment even though it is still far away, so a snagged rope does not
        // block reeling for good.
        if (_pullAttempts <= MAX_PULL_ATTEMPTS) {
            ++_pullAttempts;
            const b2Vec2 force = PULL_FORCE * (pE - pA);
            const float turned = bodyAngle(far) - _hookAngleAtReset;
            // The hook itself is pulled only while the rope is nearly straight and the hook has
            // not turned far from its angle at the last reset. The gun-end segment is pulled
            // either way.
            if (ropeAligned() && turned > -5.0f && turned < 5.0f) push(far, force);
            push(_segmentA, force);
            return n;
        }
        _pullAttempts = 0;
        _hookAngleAtReset = bodyAngle(far);
    } else if (_pullAttempts > MAX_PULL_ATTEMPTS) {
        _pullAttempts = 0;
        _hookAngleAtReset = bodyAngle(far);
    }
    removeSegmentA();
    return getSegmentCount();
}

void Rope::removeSegmentA() {
    RopePart* old = _segmentA;
    const b2Transform xf = old->getTransform();
    old->unlockA();
    // The rope's reference leaves the list with the segment and goes at the end of this call.
    const platform::RefPtr<RopePart> held = std::move(_segments.back());
    _segments.pop_back();
    _segmentA = _segments.back();
    _segmentA->unlockA();
    _world->removePhElement(old);

    lockA(_endA, _anchorA);
    push(_segmentA, SETTLE_FORCE * (xf.p - _segmentB->getWorldPosition()));
    // The new gun-end segment takes the removed one's place.
    _segmentA->setTransform(xf);
    turnRetractIcon(kOneRadianInDegrees);
}

bool Rope::ropeAligned() {
    if (_segments.empty()) return false;
    if (_segments.size() == 1) return true;
    // Angles are compared by size, so -90 counts as 90. Angles of 90, 85 and -92 add up to 5 + 2 =
    // 7 degrees. The sum is not averaged, so a longer rope must be straighter per segment to pass.
    const float a0 = std::fabs(_segments.front()->getPartAngle());
    float sum = 0.0f;
    for (size_t i = 1; i < _segments.size(); ++i)
        sum += std::fabs(std::fabs(_segments[i]->getPartAngle()) - a0);
    return sum <= ALIGNED_DEGREES;
}

// --- drawing --------------------------------------------------------------------------------------

void Rope::paint() {
    if (!_drawEnabled || !worldAlive() || _segments.empty()) return;
    platform::draw::setColor(_lineColor);
    platform::draw::setLineWidth(1.0f);

    // Points 0 to n are used: the hook anchor, the segments but the last, then the gun anchor.
    // Three segments give four points. The cap keeps index n inside the array.
    const int n = std::min(getSegmentCount(), MAX_POINTS - 2);
    std::fill(_points, _points + MAX_POINTS, platform::Vec2::ZERO);
    if (_segmentB && _segmentB->isLockedA() && _endB && _endB->getBody())
        _points[0] = toPoints(_endB->getBody()->GetWorldPoint(_anchorB));

    float tension = 0.0f;
    for (int i = 1; i <= n - 1; ++i) {
        RopePart* entry = _segments[i - 1];
        tension += entry->getForceJoint();
        if (entry->isLockedA()) _points[i] = toPoints(entry->getWorldPosition());
    }
    // There are n - 1 links but the sum is divided by n, so a single segment gives zero. The value
    // is refreshed only when the rope is painted.
    _tension = tension / static_cast<float>(n);

    if (_segmentA && _segmentA->isLockedA() && _endA && _endA->getBody())
        _points[n] = toPoints(_endA->getBody()->GetWorldPoint(_anchorA));

    // A missing link leaves a zero point, which splits the line.
    int from = 0;
    while (from <= n) {
        _run.clear();
        int k = from;
        while (k <= n && _points[k] != platform::Vec2::ZERO)
            _run.push_back(_points[k++]);
        // A lone point makes no line. If point 2 of 0 to 3 is missing, 0 and 1 are joined and 3 is
        // left out.
        if (_run.size() > 1) {
            _shifted.resize(_run.size());
            for (const platform::Vec2& offset : kThickness) {
                for (size_t i = 0; i < _run.size(); ++i)
                    _shifted[i] = _run[i] + offset;
                platform::draw::polyline(_shifted.data(), _shifted.size(), false);
            }
        }
        // k stands on the gap or just past the end, so the next run starts one further on.
        from = k + 1;
    }
}

}  // namespace ZENTOVALE

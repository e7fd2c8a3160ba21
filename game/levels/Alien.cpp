#include "game/levels/Alien.h"

#include <algorithm>
#include <cmath>

#include "framework/physics/GameMath.h"
#include "framework/physics/PhWorld.h"
#include "framework/physics/SpriteUtil.h"
#include "framework/services/AnimationHelper.h"
#include "game/GameFiles.h"
#include "game/levels/AlienDistanceDraw.h"
#include "game/levels/AlienDistanceSensor.h"
#include "platform/actions/Actions.h"

using namespace KORVELAB3;

namespace ZENTOVALE {

namespace {

const platform::Rect kFrame(0, 0, Alien::PICTURE_WIDTH, Alien::PICTURE_HEIGHT);
// The head stays open for 5 to 9 units, then blinks for one.
constexpr float kOpenUnitsMin = 5.0f;
// The draw is cut down to a whole number, so this upper bound yields 9 units at most.
constexpr float kOpenUnitsMax = 10.0f;

float finiteOrZero(float value) {
    return std::isfinite(value) ? value : 0.0f;
}

bool sameCell(b2Vec2 a, b2Vec2 b) {
    // Both sides are whole numbers after rounding, so comparing floats exactly is fine.
    // Coordinates 1.6 and 2.4 share cell 2, while 2.4 and 2.6 do not, although they are closer.
    const b2Vec2 ca = GameMath::round(a);
    const b2Vec2 cb = GameMath::round(b);
    return ca.x == cb.x && ca.y == cb.y;
}

b2Vec2 direction(b2Vec2 d) {
    // A vector too short to have a direction is returned as it is, so a body already on its target
    // gets practically no velocity.
    if (d.Length() >= b2_epsilon) d.Normalize();
    return d;
}

// Runs a frame animation for ever; nothing when none of its pictures loads.
void loop(platform::Sprite* sprite, const AnimationHelper& animation) {
    if (!sprite) return;
    platform::Animate* animate = animation.getAnimateAction();
    if (!animate || animate->getDuration() <= 0.0f) return;
    sprite->runAction(platform::RepeatForever::create(animate));
}

}  // namespace

Alien::Alien(PhWorld* world, PhElementDef* definition) : PhElement(definition), _phWorld(world) {
    // The token expires with the world, which lets worldAlive detect a dangling _phWorld without
    // dereferencing it.
    if (_phWorld) _worldLife = _phWorld->getLifeToken();
}

Alien::~Alien() {
    // The blink loop calls back into the alien; it must not outlive it.
    if (_headSprite) _headSprite->stopAllActions();
    // The field is an element of its own in the world: it goes with the alien.
    if (_sensor && worldAlive()) _phWorld->removePhElement(_sensor.get());
}

bool Alien::worldAlive() const {
    return _phWorld && !_worldLife.expired();
}

void Alien::setRadius(float radius) {
    // initAlien hands the radius to the rings when it creates them, so a later change does not
    // resize them.
    _radius = finiteOrZero(radius);
}

void Alien::setForce(float force) {
    _force = finiteOrZero(force);
}

void Alien::addPositionMove(b2Vec2 position, float speed, float pause) {
    // The three vectors run in parallel: index i in each describes the same point, so they must
    // grow and shrink together.
    _positions.push_back(
        b2Vec2(position.x / PhWorld::POINTS_PER_METRE, position.y / PhWorld::POINTS_PER_METRE));
    // A speed is a magnitude: a negative one would send the alien away from its point for good.
    _speeds.push_back(std::fabs(finiteOrZero(speed)));
    // An infinite pause becomes 0 here; otherwise the alien would never leave the point.
    _pauses.push_back(std::max(0.0f, finiteOrZero(pause)));
    _pathSettled = false;
}

// --- looks --------------------------------------------------------------------------------------

platform::Sprite* Alien::addOverlay(const char* frame) {
    platform::Sprite* overlay = SpriteUtil::loadSprite(frame);
    if (!overlay || !_sprite) return nullptr;
    overlay->setAnchorPoint(platform::Vec2(0, 0));
    _sprite->addChild(overlay);
    return overlay;
}

void Alien::initAlien() {
    if (_draw) return;
    _draw = platform::makeRef<AlienDistanceDraw>(_radius);
    if (_sprite) {
        const platform::Size size = _sprite->getContentSize();
        _draw->setPosition(std::floor(size.width * 0.5f), std::floor(size.height * 0.5f));
    }

    if (_radius > 0.0f && _body && worldAlive()) {
        _sensor = platform::makeRef<AlienDistanceSensor>(_radius, _force, _draw.get());
        _phWorld->addPhElement(_sensor.get());
        _sensor->active();
        _sensor->fixeSensor(this, b2Vec2(0.0f, 0.0f));
    }

    if (!_sprite) return;
    _sprite->addChild(_draw.get(), DRAW_Z);
    _headSprite = addOverlay(files::ALIEN_HEAD_2_PNG);
    executeHeadAnimation();
    executeBaseAnimation();
    executePropellantAnimation();
}

void Alien::executeHeadAnimation() {
    if (!_headSprite) return;
    // A draw of 7.8 becomes 7 open units, 1.4 seconds at 0.2 seconds each, followed by one closed
    // unit.
    const int open = static_cast<int>(GameMath::randomRange(kOpenUnitsMin, kOpenUnitsMax));
    AnimationHelper blink(HEAD_UNIT_SECONDS);
    blink.addAnimationSequence(files::ALIEN_HEAD_2_PNG, kFrame, open);
    blink.addAnimationSequence(files::ALIEN_HEAD_1_PNG, kFrame, 1);
    platform::Animate* animate = blink.getAnimateAction();
    if (!animate || animate->getDuration() <= 0.0f) return;
    // Each blink draws the next interval; the destructor stops the loop before the alien goes.
    _headSprite->runAction(
        platform::Sequence::create(animate, platform::CallFunc::create([this] { executeHeadAnimation(); })));
}

void Alien::executeBaseAnimation() {
    // The overlay is created once and reused. Without a body picture it stays null, and loop then
    // does nothing.
    if (!_baseSprite) _baseSprite = addOverlay(files::ALIEN_BASE_1_PNG);
    AnimationHelper saucer(BASE_FRAME_SECONDS);
    saucer.addAnimationSequence(files::ALIEN_BASE_1_PNG, kFrame, 1);
    saucer.addAnimationSequence(files::ALIEN_BASE_2_PNG, kFrame, 1);
    loop(_baseSprite.get(), saucer);
}

void Alien::executePropellantAnimation() {
    if (!_propellantSprite) _propellantSprite = addOverlay(files::ALIEN_PROPELLANT_1_PNG);
    AnimationHelper exhaust(PROPELLANT_FRAME_SECONDS);
    exhaust.addAnimationSequence(files::ALIEN_PROPELLANT_1_PNG, kFrame, 1);
    exhaust.addAnimationSequence(files::ALIEN_PROPELLANT_2_PNG, kFrame, 1);
    loop(_propellantSprite.get(), exhaust);
}

// --- patrol -------------------------------------------------------------------------------------

void Alien::step() {
    fly();
}

void Alien::settlePath() {
    if (_pathSettled) return;
    _pathSettled = true;
    struct Stop {
        b2Vec2 position;
        float speed;
        float pause;
    };
    std::vector<Stop> stops;
    for (size_t i = 0; i < _positions.size(); ++i) {
        const Stop stop{_positions[i], _speeds[i], _pauses[i]};
        if (!stops.empty() && sameCell(stops.back().position, stop.position)) {
            // Reached together: wait for both, then leave at the later point's speed.
            stops.back().pause += stop.pause;
            stops.back().speed = stop.speed;
        } else {
            stops.push_back(stop);
        }
    }
    // The lap closes from the last point to the first: the first one leaves that cell.
    while (stops.size() >= 2 && sameCell(stops.back().position, stops.front().position)) {
        stops.front().pause += stops.back().pause;
        stops.pop_back();
    }
    if (stops.size() < 2) stops.clear();

    _positions.clear();
    _speeds.clear();
    _pauses.clear();
    for (const Stop& stop : stops) {
        _positions.push_back(stop.position);
        _speeds.push_back(stop.speed);
        _pauses.push_back(stop.pause);
    }
    if (_currentIndex >= static_cast<int>(_positions.size())) _currentIndex = -1;
}

int Alien::getTargetPositionIndex() const {
    const int next = _currentIndex + 1;
    return next >= static_cast<int>(_positions.size()) ? 0 : next;
}

bool Alien::arrivedTarget() const {
    if (!_body || _positions.empty()) return false;
    return sameCell(_body->GetPosition(), _positions[getTargetPositionIndex()]);
}

void Alien::fly() {
    if (!_body) return;
    if (!_pathSettled) settlePath();
    // The first call only settles the path; arrivals are checked from the second step on.
    if (!_positions.empty() && !_firstStep) {
        if (arrivedTarget()) {
            const int target = getTargetPositionIndex();
            setCourse(b2Vec2(0.0f, 0.0f));
            _flying = false;
            runAction(platform::Sequence::create(platform::DelayTime::create(_pauses[target]),
                                                 platform::CallFunc::create([this] { move(); })));
            // Moves the target on at once, while the pause still runs. Otherwise the next step
            // would find the body at the same target and schedule another move. At the start the
            // index goes from -1 to 0, so point 0 is being left and point 1 is the target.
            ++_currentIndex;
        } else {
            keepCourse();
        }
    }
    _firstStep = false;
}

void Alien::move() {
    // An index of -1 means no point has been reached yet, so there is no leaving speed to read.
    if (!_body || _positions.empty() || _currentIndex < 0) return;
    const int target = getTargetPositionIndex();
    _legSpeed = _speeds[static_cast<size_t>(_currentIndex)];
    // Aims from where the body really is, because arriving only means sharing the target's cell,
    // not standing on the point.
    setCourse(_legSpeed * direction(_positions[target] - _body->GetPosition()));
    _flying = true;
    // On the closing leg the index goes back to -1. The target is still point 0, and the increment
    // on arrival then gives 0 instead of running past the end.
    if (target == 0) _currentIndex = -1;
}

void Alien::setCourse(b2Vec2 velocity) {
    _course = velocity;
    setLinearVelocity(velocity);
}

void Alien::keepCourse() {
    const b2Vec2 toTarget = _positions[getTargetPositionIndex()] - _body->GetPosition();
    // Compares the body's velocity with the one last ordered; differences up to the tolerance are
    // left alone, so rounding does not cause constant corrections.
    const bool knocked = (_body->GetLinearVelocity() - _course).Length() > COURSE_TOLERANCE;
    if (!_flying) {
        // Knocked while waiting: stand still again; the next leg aims from wherever it is.
        if (knocked) setCourse(b2Vec2(0.0f, 0.0f));
        return;
    }
    const float stepSeconds = (_phWorld ? _phWorld->getTimeScale() : 1.0f) / PhWorld::STEP_RATE;
    // With steps of 1/60 second, speed 60 covers 1 metre; a target 0.6 metres away gets 36 metres
    // per second instead, which ends exactly on it. The first test also prevents a division by
    // zero when the time scale is 0.
    if (stepSeconds > 0.0f && _legSpeed * stepSeconds >= toTarget.Length()) {
        // The next step would leap over the target: land on it instead.
        setCourse((1.0f / stepSeconds) * toTarget);
    } else if (knocked) {
        // Uses the leg's full speed and a fresh direction, since the knock may have pushed the
        // body off its old line.
        setCourse(_legSpeed * direction(toTarget));
    }
}

}  // namespace ZENTOVALE

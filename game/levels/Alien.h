#pragma once

#include <memory>
#include <vector>

#include <box2d/box2d.h>

#include "framework/physics/PhElement.h"
#include "platform/base/Ref.h"
#include "platform/scene/Sprite.h"

namespace KORVELAB3 {
class PhElementDef;
class PhWorld;
}  // namespace KORVELAB3

namespace ZENTOVALE {

class AlienDistanceDraw;
class AlienDistanceSensor;

// A patrolling alien: it flies a closed path of points, waiting at each, and may carry a repelling
// field (AlienDistanceSensor) that pushes the hook and astronauts away. Blinks, and its saucer and
// exhaust are animated.
//
// The patrol: the alien starts on point 1; each time its body reaches the whole-metre cell of the
// next point it stops, waits that point's pause and sets off for the following point at the speed
// given with the point it leaves; after the last point it returns to point 1, for ever.
//
// It always finds its way back: whatever changes its velocity during a leg (a collision, when the
// body is dynamic) is undone by aiming it at its target again, it stops again when knocked while it
// waits, and a leg fast enough to leap over the target's cell in one step is shortened to land on
// the point. A path is settled before the first leg: consecutive points in one cell (the last and
// the first included) are one stop (their pauses add up, and the speed is the one given with the
// later point, which leaves the cell); a path left with fewer than two stops is no path.
class Alien : public KORVELAB3::PhElement {
public:
    // Every picture of the alien is this big; the overlays cover the body picture.
    static constexpr float PICTURE_WIDTH = 81.0f;
    static constexpr float PICTURE_HEIGHT = 102.0f;
    static constexpr float HEAD_UNIT_SECONDS = 0.2f;
    static constexpr float BASE_FRAME_SECONDS = 1.0f;
    static constexpr float PROPELLANT_FRAME_SECONDS = 0.1f;
    static constexpr int WORLD_Z = 9;  // among the hazards in the physics layer
    static constexpr int DRAW_Z = -2;
    // Metres per second the body may differ from its course before it is set right.
    static constexpr float COURSE_TOLERANCE = 1e-3f;

    // The world is not owned; a null definition gives an alien without body shapes or picture.
    Alien(KORVELAB3::PhWorld* world, KORVELAB3::PhElementDef* definition);
    ~Alien() override;

    KORVELAB3::Type getType() override { return KORVELAB3::Type::ALIEN; }

    // Field radius in points (0: no field) and strength; a value that is not a finite number is 0.
    void setRadius(float radius);
    void setForce(float force);
    float getRadius() const { return _radius; }
    float getForce() const { return _force; }

    // A path point in screen points (the screen offset already added to x), the speed in metres
    // per second of the leg that leaves it (its magnitude), and the seconds to wait there (not
    // less than 0).
    void addPositionMove(b2Vec2 position, float speed, float pause);

    // Settles the path now rather than before the first leg (see above), so that a path that is no
    // path shows at once; once settled it stays.
    void settlePath();

    // Once the alien is in the world: the field, its look and the animations.
    void initAlien();
    void step() override;

    // The patrol, once per physics step.
    void fly();
    // Whether the body is in the whole-metre cell of the next point.
    bool arrivedTarget() const;
    // The point the alien is heading for (or waiting to leave for).
    int getTargetPositionIndex() const;
    // Sets off from the point just reached for the next one.
    void move();

    void executeHeadAnimation();
    void executeBaseAnimation();
    void executePropellantAnimation();

    // Null without a field.
    AlienDistanceSensor* getSensor() const { return _sensor.get(); }
    // Exists once initAlien ran, field or not.
    AlienDistanceDraw* getDistanceDraw() const { return _draw.get(); }
    platform::Sprite* getHeadSprite() const { return _headSprite.get(); }
    platform::Sprite* getBaseSprite() const { return _baseSprite.get(); }
    platform::Sprite* getPropellantSprite() const { return _propellantSprite.get(); }

    // The path as it is flown (metres, settled once the patrol began).
    const std::vector<b2Vec2>& getPositions() const { return _positions; }
    const std::vector<float>& getSpeeds() const { return _speeds; }
    const std::vector<float>& getPauses() const { return _pauses; }
    // The point reached last; -1 before the first and once a lap is complete.
    int getCurrentIndex() const { return _currentIndex; }
    // Between leaving a point and reaching the next.
    bool isFlying() const { return _flying; }

private:
    bool worldAlive() const;
    void keepCourse();
    void setCourse(b2Vec2 velocity);
    platform::Sprite* addOverlay(const char* frame);

    platform::RefPtr<platform::Sprite> _headSprite;
    platform::RefPtr<platform::Sprite> _baseSprite;
    platform::RefPtr<platform::Sprite> _propellantSprite;
    KORVELAB3::PhWorld* _phWorld;
    std::weak_ptr<const void> _worldLife;
    platform::RefPtr<AlienDistanceSensor> _sensor;
    platform::RefPtr<AlienDistanceDraw> _draw;
    float _radius = 0.0f;
    float _force = 0.0f;
    std::vector<float> _speeds;
    std::vector<b2Vec2> _positions;
    std::vector<float> _pauses;
    bool _firstStep = true;
    int _currentIndex = -1;

    bool _pathSettled = true;
    bool _flying = false;
    float _legSpeed = 0.0f;
    // The velocity the patrol gave the body: the leg's, or zero while it waits.
    b2Vec2 _course{0.0f, 0.0f};
};

}  // namespace ZENTOVALE

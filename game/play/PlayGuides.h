#pragma once

#include <vector>

#include "framework/physics/Draw.h"
#include "platform/base/Ref.h"
#include "platform/base/Types.h"

namespace ZENTOVALE {

class PlayContext;

// Drawing only: what these read from play, they never change, so a replay is the same with or
// without them.

// A marker at the nearest screen edge for each drifting astronaut outside the visible area,
// pointing at it and turning from amber to red as it nears the distance at which it is lost.
// It draws in the game scene's own (screen) coordinates.
class OffScreenMarkers : public KORVELAB3::Draw {
public:
    static constexpr float INSET = 18.0f;  // points from the edge to the marker's tip
    static constexpr float SIZE = 16.0f;   // points from the marker's tip to its base

    struct Marker {
        platform::Vec2 tip;
        platform::Vec2 towards;  // unit vector from the tip towards the astronaut
        float danger = 0;        // 0 just outside the edge, 1 where it is lost
    };

    static OffScreenMarkers* create(PlayContext* scene);
    // Recomputed on every paint; for tests.
    const std::vector<Marker>& getMarkers() const { return _markers; }
    void paint() override;

private:
    template <class T, class... Args>
    friend T* platform::makeAutoreleased(Args&&... args);
    OffScreenMarkers() = default;
    void collect();

    PlayContext* _scene = nullptr;  // the parent
    std::vector<Marker> _markers;
};

// The last shot's flight as a faint dotted line, in the physics layer's coordinates: recorded from
// the shot while the rope pays out, kept after the hook docks, replaced by the next shot.
class ShotTrail : public KORVELAB3::Draw {
public:
    static constexpr float DOT_SPACING = 9.0f;  // points between recorded dots
    static constexpr size_t MAX_DOTS = 400;

    static ShotTrail* create();
    const std::vector<platform::Vec2>& getDots() const { return _dots; }
    void paint() override;

private:
    template <class T, class... Args>
    friend T* platform::makeAutoreleased(Args&&... args);
    ShotTrail() = default;
    void record();

    std::vector<platform::Vec2> _dots;
    unsigned _seenShots = 0;
    bool _recording = false;
    int _longest = 0;  // the most rope paid out during this shot
};

}  // namespace ZENTOVALE

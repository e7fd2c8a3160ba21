#pragma once

#include <memory>

#include <box2d/box2d.h>

#include "framework/physics/PhElement.h"
#include "game/play/HookTip.h"
#include "platform/base/Ref.h"

namespace KORVELAB3 {
class PhWorld;
}

namespace ZENTOVALE {

// The claw at the end of the rope: a heavy body open towards +x with two tips that pin themselves to
// astronaut parts they touch, a large sensor disc that makes it easy to grab for aiming, and an
// aiming arrow on its sprite.
class Hook : public KORVELAB3::PhElement {
public:
    static constexpr float HEAVY_DENSITY = 6.0f;
    static constexpr float LIGHT_DENSITY = 3.0f;
    static constexpr float SENSOR_RADIUS = 2.5f;  // metres: 80 points
    static constexpr float SENSOR_DENSITY = 0.1f;
    static constexpr float BUMP_IMPULSE = 6.0f;

    explicit Hook(KORVELAB3::PhWorld* world);
    ~Hook() override;

    // Creates the upper tip, then the lower tip.
    void initHook();
    void step() override;
    bool compareFixture(void* fixtureData, void* data) override;
    KORVELAB3::Type getType() override { return KORVELAB3::Type::HOOK; }

    // Density of the claw's polygons (the sensor disc keeps its own), mass recomputed at once.
    void moreDensity();
    void lessDensity();

    bool isConnectedWithHookGun() const { return _connected; }
    void setConnectedInHookGun(bool connected) { _connected = connected; }

    void setArrowVisible(bool visible);
    // Vertical scale only.
    void setArrowScale(float scale);
    void setArrowColor(platform::Color3B color);
    KORVELAB3::Element* getArrow() const { return _arrow.get(); }

    HookTip* getUpperTip() const { return _upperTip.get(); }
    HookTip* getLowerTip() const { return _lowerTip.get(); }
    // Whether a fixture's user data marks the sensor disc (as opposed to the claw itself).
    bool isSensorDiscData(void* fixtureData) const { return fixtureData == &_markerSensor; }
    void* getUpperTipMarker() { return &_markerUpper; }
    void* getLowerTipMarker() { return &_markerLower; }

    // The gun is letting go: the tips forget their pins. Touches no Box2D object.
    void dispose();

private:
    platform::RefPtr<KORVELAB3::Element> _arrow;
    platform::RefPtr<HookTip> _upperTip;
    platform::RefPtr<HookTip> _lowerTip;
    int _markerUpper = 1;
    int _markerLower = 2;
    int _markerSensor = 3;
    bool _connected = true;
    KORVELAB3::PhWorld* _world;
    b2PolygonShape _claw[9];
    b2CircleShape _disc;
};

}  // namespace ZENTOVALE

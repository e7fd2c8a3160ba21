#include "game/play/PlayGuides.h"

#include <algorithm>
#include <cmath>

#include "game/levels/Level.h"
#include "game/play/Astronaut.h"
#include "game/play/Hook.h"
#include "game/play/HookGun.h"
#include "game/play/PlayContext.h"
#include "game/play/SpaceShip.h"
#include "platform/core/Director.h"
#include "platform/render/Primitives.h"
#include "platform/scene/Sprite.h"

namespace ZENTOVALE {

namespace {

constexpr platform::Color4F kCalm{1.0f, 0.78f, 0.24f, 0.95f};
constexpr platform::Color4F kLost{1.0f, 0.18f, 0.16f, 0.95f};
constexpr platform::Color4F kOutline{0.06f, 0.07f, 0.16f, 0.9f};
constexpr platform::Color4F kTrail{1.0f, 1.0f, 1.0f, 0.35f};
constexpr float kDotSize = 3.0f;

platform::Color4F mix(platform::Color4F a, platform::Color4F b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

HookGun* currentGun() {
    PlayContext* play = PlayContext::current();
    Level* level = play ? play->getCurrentLevel() : nullptr;
    SpaceShip* ship = level ? level->getSpaceship() : nullptr;
    return ship ? ship->getHookGun() : nullptr;
}

}  // namespace

// --- off-screen markers ---------------------------------------------------------------------------

OffScreenMarkers* OffScreenMarkers::create(PlayContext* scene) {
    OffScreenMarkers* markers = platform::makeAutoreleased<OffScreenMarkers>();
    if (markers) markers->_scene = scene;
    return markers;
}

void OffScreenMarkers::collect() {
    _markers.clear();
    Level* level = _scene ? _scene->getCurrentLevel() : nullptr;
    if (!level) return;
    const platform::Size size = platform::Director::getInstance()->getVisibleSize();
    for (Astronaut* astronaut : level->astronauts) {
        if (!astronaut || astronaut->isHooked() || astronaut->isSaved() || astronaut->isDead()) continue;
        const platform::Vec2 p = astronaut->visiblePosition();
        if (p.x >= 0 && p.x <= size.width && p.y >= 0 && p.y <= size.height) continue;
        Marker marker;
        marker.tip = platform::Vec2(std::clamp(p.x, INSET, size.width - INSET),
                                    std::clamp(p.y, INSET, size.height - INSET));
        const platform::Vec2 d = p - marker.tip;
        const float length = std::sqrt(d.x * d.x + d.y * d.y);
        marker.towards = length > 0 ? platform::Vec2(d.x / length, d.y / length) : platform::Vec2(1, 0);
        marker.danger = std::clamp(astronaut->beyondVisibleEdge() / Astronaut::OFF_SCREEN_MARGIN, 0.0f, 1.0f);
        _markers.push_back(marker);
    }
}

void OffScreenMarkers::paint() {
    collect();
    for (const Marker& m : _markers) {
        const platform::Vec2 back = m.tip - platform::Vec2(m.towards.x * SIZE, m.towards.y * SIZE);
        const platform::Vec2 side(-m.towards.y * SIZE * 0.6f, m.towards.x * SIZE * 0.6f);
        const platform::Vec2 triangle[3] = {m.tip, back + side, back - side};
        platform::draw::solidPoly(triangle, 3, mix(kCalm, kLost, m.danger));
        platform::draw::setColor(kOutline);
        platform::draw::setLineWidth(2.0f);
        platform::draw::polyline(triangle, 3, true);
    }
    platform::draw::resetState();
}

// --- the last shot's trail ------------------------------------------------------------------------

ShotTrail* ShotTrail::create() {
    return platform::makeAutoreleased<ShotTrail>();
}

void ShotTrail::record() {
    HookGun* gun = currentGun();
    if (!gun) return;
    if (gun->getShotCount() != _seenShots) {
        _seenShots = gun->getShotCount();
        _dots.clear();
        _recording = true;
        _longest = 0;
    }
    if (!_recording) return;
    // The flight ends when the hook docks again or the rope starts coming back in.
    if (gun->wasRetract() || gun->getSegmentCount() < _longest) {
        _recording = false;
        return;
    }
    _longest = gun->getSegmentCount();
    Hook* hook = gun->getHook();
    platform::Sprite* sprite = hook ? hook->getSprite() : nullptr;
    if (!sprite || _dots.size() >= MAX_DOTS) return;
    const platform::Vec2 p = sprite->getPosition();
    if (!_dots.empty()) {
        const platform::Vec2 d = p - _dots.back();
        if (d.x * d.x + d.y * d.y < DOT_SPACING * DOT_SPACING) return;
    }
    _dots.push_back(p);
}

void ShotTrail::paint() {
    record();
    if (_dots.empty()) return;
    platform::draw::setColor(kTrail);
    platform::draw::setPointSize(kDotSize);
    platform::draw::points(_dots.data(), _dots.size());
    platform::draw::resetState();
}

}  // namespace ZENTOVALE

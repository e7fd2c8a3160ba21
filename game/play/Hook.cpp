#include "game/play/Hook.h"
#include "game/GameFiles.h"

#include "framework/physics/PhWorld.h"
#include "framework/services/AchievementManager.h"
#include "framework/services/SoundManager.h"
#include "game/play/HookTip.h"
#include "game/play/PlayContext.h"
#include "game/play/PlayEvents.h"

using namespace KORVELAB3;

namespace ZENTOVALE {

namespace {
struct Outline {
    int count;
    b2Vec2 points[5];
};

// The claw in the hook's frame (metres), opening towards +x; the last two are the tips.
const Outline kClaw[9] = {
    {5,
     {{0.635082f, 0.371025f},
      {0.43017f, 0.312402f},
      {0.297653f, 0.171773f},
      {0.472617f, 0.127318f},
      {0.609704f, 0.202701f}}},
    {4, {{0.864798f, 0.276649f}, {0.635082f, 0.371025f}, {0.609704f, 0.202701f}, {0.779934f, 0.138026f}}},
    {4, {{0.472617f, 0.127318f}, {0.297653f, 0.171773f}, {0.269156f, -0.0689595f}, {0.445764f, 0.0272695f}}},
    {3, {{0.445764f, 0.0272695f}, {0.269156f, -0.0689595f}, {0.436197f, -0.063407f}}},
    {4,
     {{0.497564f, -0.222281f}, {0.436197f, -0.063407f}, {0.269156f, -0.0689595f}, {0.339431f, -0.297236f}}},
    {5,
     {{0.724087f, -0.411353f},
      {0.630122f, -0.269497f},
      {0.497564f, -0.222281f},
      {0.339431f, -0.297236f},
      {0.512425f, -0.421147f}}},
    {4, {{0.849475f, -0.340863f}, {0.784055f, -0.209602f}, {0.630122f, -0.269497f}, {0.724087f, -0.411353f}}},
    {4, {{0.951958f, -0.288324f}, {0.874624f, -0.160384f}, {0.784055f, -0.209602f}, {0.849475f, -0.340863f}}},
    {4, {{0.941154f, 0.233436f}, {0.864798f, 0.276649f}, {0.779934f, 0.138026f}, {0.866888f, 0.0922871f}}},
};
// These are positions in kClaw. Reordering the table would hand the tip markers, and with them the
// grip, to other polygons.
constexpr int kLowerTipPolygon = 7;
constexpr int kUpperTipPolygon = 8;

PhElement* astronautPartOf(b2Contact* contact) {
    PhElement* b = PhElement::elementOf(contact->GetFixtureB());
    if (b && b->getType() == Type::ASTRONAUT_PART) return b;
    PhElement* a = PhElement::elementOf(contact->GetFixtureA());
    if (a && a->getType() == Type::ASTRONAUT_PART) return a;
    return nullptr;
}

void gripped() {
    if (PlayContext* play = PlayContext::current()) play->events().hookGripped();
}
}  // namespace

Hook::Hook(PhWorld* world) : PhElement(files::HOOK_PNG), _world(world) {
    setAnchorPoint(platform::Vec2(-0.5f, 0.5f));
    setBodyType(b2_dynamicBody);
    setDensity(HEAVY_DENSITY);
    setFilterGroup(-1);
    for (int i = 0; i < 9; ++i) {
        _claw[i].Set(kClaw[i].points, kClaw[i].count);
        void* marker =
            i == kLowerTipPolygon ? &_markerLower : (i == kUpperTipPolygon ? &_markerUpper : nullptr);
        addShape(&_claw[i], marker);
    }

    _disc.m_p.SetZero();
    _disc.m_radius = SENSOR_RADIUS;
    b2FixtureDef* disc = createFixtureDef();
    disc->shape = &_disc;
    disc->isSensor = true;
    disc->friction = 0.2f;
    disc->restitution = 0.0f;
    disc->density = SENSOR_DENSITY;
    disc->filter.categoryBits = 1;
    disc->filter.maskBits = 0xFFFF;
    disc->filter.groupIndex = -1;
    disc->userData.pointer = reinterpret_cast<uintptr_t>(&_markerSensor);
    addFixture(disc);

    _arrow = platform::makeRef<Element>(files::ARROW_PNG);
    if (platform::Sprite* arrow = _arrow->getSprite()) {
        arrow->setOpacity(150);
        _arrow->setRotation(90.0f);
        _arrow->setSpritePosition(platform::Vec2(63.0f, 12.0f));
        if (getSprite()) getSprite()->addChild(arrow, -1);
        arrow->setVisible(false);
    }
}

Hook::~Hook() {
    dispose();
}

void Hook::dispose() {
    if (_upperTip) _upperTip->detach();
    if (_lowerTip) _lowerTip->detach();
}

void Hook::initHook() {
    _upperTip = platform::makeRef<HookTip>(_world);
    _lowerTip = platform::makeRef<HookTip>(_world);
}

// Compares the marker values, not the addresses, so both pointers must lead to an int. Null on
// either side is no match.
bool Hook::compareFixture(void* fixtureData, void* data) {
    return fixtureData && data && *static_cast<int*>(fixtureData) == *static_cast<int*>(data);
}

void Hook::moreDensity() {
    setDensity(HEAVY_DENSITY);
}

void Hook::lessDensity() {
    setDensity(LIGHT_DENSITY);
}

void Hook::step() {
    b2Contact* upper = getContactByType(Type::ASTRONAUT_PART, &_markerUpper);
    // Every step of contact: the pin is made once, the lighter claw and the tutorial's hit notice
    // on every step.
    if (upper && _upperTip) {
        _upperTip->lock(upper);
        lessDensity();
        gripped();
    }
    b2Contact* lower = getContactByType(Type::ASTRONAUT_PART, &_markerLower);
    if (lower && _lowerTip) {
        _lowerTip->lock(lower);
        lessDensity();
        gripped();
    }

    if (b2Contact* knock = getContactByType(Type::ASTEROID)) {
        const b2Manifold* manifold = knock->GetManifold();
        if (manifold->pointCount > 0 && manifold->points[0].normalImpulse > BUMP_IMPULSE &&
            !knock->GetFixtureA()->IsSensor() && !knock->GetFixtureB()->IsSensor())
            SoundManager::playEffect(Effect::FXBumpLow);
    }

    if (upper && lower && _upperTip && _lowerTip) {
        if (_upperTip->getLockedElement() != _lowerTip->getLockedElement())
            AchievementManager::unlock(Acvt::DOUBLE_CATCH);
        PhElement* first = astronautPartOf(upper);
        PhElement* second = astronautPartOf(lower);
        // Both tips on one part: the grip becomes rigid.
        if (first && first == second) {
            _upperTip->enableLimit();
            _lowerTip->enableLimit();
        }
    }

    if (_connected) awakeBody(false);
}

void Hook::setArrowVisible(bool visible) {
    if (platform::Sprite* arrow = _arrow ? _arrow->getSprite() : nullptr) arrow->setVisible(visible);
}

void Hook::setArrowScale(float scale) {
    if (platform::Sprite* arrow = _arrow ? _arrow->getSprite() : nullptr) arrow->setScaleY(scale);
}

void Hook::setArrowColor(platform::Color3B color) {
    if (platform::Sprite* arrow = _arrow ? _arrow->getSprite() : nullptr) arrow->setColor(color);
}

}  // namespace ZENTOVALE

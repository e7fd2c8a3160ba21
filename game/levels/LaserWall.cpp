#include "game/levels/LaserWall.h"

#include "framework/physics/PhWorld.h"
#include "framework/services/AnimationHelper.h"
#include "game/GameFiles.h"
#include "game/levels/LaserEmitter.h"
#include "game/levels/LaserTarget.h"
#include "game/play/Astronaut.h"
#include "game/play/AstronautPart.h"
#include "game/play/PlayContext.h"
#include "platform/actions/Actions.h"
#include "platform/render/Primitives.h"

namespace ZENTOVALE {

using KORVELAB3::PhElement;
using KORVELAB3::RayCastData;
using KORVELAB3::Type;

namespace {

constexpr float kPointsPerMetre = KORVELAB3::PhWorld::POINTS_PER_METRE;
const platform::Vec2 kEffectPosition(100, 100);
const platform::Rect kEffectFrame(0, 0, 200, 200);
const platform::Rect kPointFrame(0, 0, 30, 30);
const char* const kChargingFrames[] = {files::LASER_CHARGING_1_PNG, files::LASER_CHARGING_2_PNG,
                                       files::LASER_CHARGING_3_PNG, files::LASER_CHARGING_4_PNG,
                                       files::LASER_CHARGING_5_PNG};
const char* const kShootFrames[] = {files::LASER_SHOOT_1_PNG, files::LASER_SHOOT_2_PNG,
                                    files::LASER_SHOOT_3_PNG, files::LASER_SHOOT_4_PNG,
                                    files::LASER_EMITTER_ON_PNG};
const char* const kPointFrames[] = {files::LASER_POINT_1_PNG, files::LASER_POINT_2_PNG,
                                    files::LASER_POINT_3_PNG};
// The glow around the core, one point and two points out on each side.
const platform::Vec2 kGlowOffsets[] = {{0, -1}, {-1, 0}, {1, 0}, {0, 1}, {0, -2}, {-2, 0}, {2, 0}, {0, 2}};

// Alpha 0 under (one, one minus source alpha): the colour adds to what lies below, so the beam glows.
const platform::Color4B kGlowColor(255, 0, 0, 0);
const platform::Color4B kCoreColor(255, 255, 255, 0);

template <size_t N>
platform::Animate* animation(const char* const (&names)[N], float frameTime, platform::Rect frame) {
    KORVELAB3::AnimationHelper helper(frameTime);
    for (const char* name : names)
        helper.addAnimationSequence(name, frame, 1);
    return helper.getAnimateAction();
}

platform::Vec2 toPoints(b2Vec2 metres) {
    return platform::Vec2(metres.x, metres.y) * kPointsPerMetre;
}

b2Vec2 toMetres(platform::Vec2 points) {
    return b2Vec2(points.x / kPointsPerMetre, points.y / kPointsPerMetre);
}

}  // namespace

// laserPointCreate reads world, so it runs in the body, after the members are set. beamEnd equals
// start as long as nothing is fired.
LaserWall::LaserWall(KORVELAB3::PhWorld* world, LaserEmitter* emitter, platform::Vec2 start,
                     platform::Vec2 end)
    : start(start), end(end), world(world), emitter(emitter), beamEnd(start) {
    laserPointCreate();
}

LaserWall::~LaserWall() {
    // The pictures' actions call back into this beam: they stop with it.
    stopEffects();
}

// --- switching ----------------------------------------------------------------------------------

void LaserWall::repeatForeverCheckLaserChange(LaserTarget* laserTarget) {
    target = laserTarget;
    if (!target) return;
    // The check stands before the delay, so the first one does not wait out an interval. Each call
    // with a target adds another polling action.
    runAction(platform::RepeatForever::create(platform::Sequence::create(
        platform::CallFuncN::create([this](platform::Node* node) { checkOnOff(node); }),
        platform::DelayTime::create(CHECK_INTERVAL))));
}

// Comparing with on makes this act on changes only; otherwise each check would restart the
// charging pictures. Changes that come and go between two checks are not seen.
void LaserWall::checkOnOff(platform::Node* node) {
    if (!target || !target->initLaser()) return;
    if (target->checkOnLaser() && !on) {
        laserOn(node);
    } else if (!target->checkOnLaser() && on) {
        laserOff(node);
    }
}

void LaserWall::laserOn(platform::Node* /*node*/) {
    // on means the switch has been taken over from the timetable; the beam itself waits for
    // firing, which shootEffect sets after charging.
    on = true;
    chargingEffect();
}

void LaserWall::chargingEffect() {
    platform::Node* host = effectHost();
    if (!host) return;
    // Stops any earlier charging sequence too, so its callback cannot start the beam ahead of this
    // one.
    removeEffects();
    charging = platform::Sprite::create();
    charging->setPosition(kEffectPosition);
    host->addChild(charging.get(), EFFECT_Z);
    charging->runAction(platform::Sequence::create(
        animation(kChargingFrames, CHARGING_FRAME_TIME, kEffectFrame),
        platform::CallFuncN::create([this](platform::Node* node) { shootEffect(node); })));
}

void LaserWall::shootEffect(platform::Node* /*node*/) {
    // Set before the host is looked up, so the beam fires even when there is nowhere to put the
    // picture.
    firing = true;
    platform::Node* host = effectHost();
    if (!host) return;
    shooting = platform::Sprite::create();
    shooting->setPosition(kEffectPosition);
    host->addChild(shooting.get(), EFFECT_Z);
    shooting->runAction(animation(kShootFrames, SHOOT_FRAME_TIME, kEffectFrame));
}

void LaserWall::laserOff(platform::Node* /*node*/) {
    // Only this beam's pictures: another beam of the same post may be charging right now.
    removeEffects();
    // By now removeEffects has stopped the charging sequence, so a beam switched off while
    // charging does not get firing set again by a late callback.
    on = false;
    firing = false;
}

// The post's sprite carries the pictures if there is one, otherwise the beam does. A detached beam
// has no host.
platform::Node* LaserWall::effectHost() {
    if (!emitter) return nullptr;
    if (platform::Sprite* sprite = emitter->getSprite()) return sprite;
    return this;
}

// Stops the callbacks but leaves the pictures where they are; removeEffects also takes them away.
void LaserWall::stopEffects() {
    for (platform::Sprite* effect : {charging.get(), shooting.get()}) {
        if (effect) effect->stopAllActions();
    }
}

void LaserWall::removeEffects() {
    stopEffects();
    // Pointers to the members, not copies, so that the assignment below clears charging and
    // shooting themselves.
    for (platform::RefPtr<platform::Sprite>* effect : {&charging, &shooting}) {
        if (!*effect) continue;
        (*effect)->removeFromParentAndCleanup(true);
        *effect = nullptr;
    }
}

// Afterwards checkOnOff and paint both return early, on the null target and the cleared firing
// flag. A second call changes nothing, which matters because removeBeams and the post's destructor
// can both lead here.
void LaserWall::detach() {
    stopAllActions();
    stopEffects();
    on = false;
    firing = false;
    world = nullptr;
    emitter = nullptr;
    target = nullptr;
    beamEnd = start;
}

void LaserWall::leaveLayer() {
    detach();
    removeEffects();
    // The marker is a child of the world's layer, not of this beam, so removing the beam would
    // leave it behind.
    if (impactPoint && impactPoint->getSprite()) impactPoint->getSprite()->removeFromParentAndCleanup(true);
    removeFromParentAndCleanup(true);
}

// --- the beam -----------------------------------------------------------------------------------

void LaserWall::laserPointCreate() {
    platform::Sprite* sparkle = platform::Sprite::create();
    sparkle->setAnchorPoint(platform::Vec2(0, 0));
    sparkle->runAction(
        platform::RepeatForever::create(animation(kPointFrames, POINT_FRAME_TIME, kPointFrame)));

    impactPoint = platform::autoreleased(new KORVELAB3::Element(files::LASER_POINT_1_PNG));
    platform::Sprite* marker = impactPoint->getSprite();
    if (!marker) return;
    marker->setVisible(false);
    // As a child of the marker, the sparkle moves, shows and hides with it, so paint handles the
    // marker alone.
    marker->addChild(sparkle);
    if (world && world->getLayer()) world->getLayer()->addChild(marker, MARKER_Z);
}

// The result points into rayCast's hit list and is valid until the next cast.
const RayCastData* LaserWall::getFirstContact() {
    if (!world) return nullptr;
    rayCast.cast(world->getB2World(), toMetres(start), toMetres(end));
    return rayCast.nearest();
}

void LaserWall::collideWith(const RayCastData* hit) {
    if (!hit || !PlayContext::playing()) return;
    PhElement* element = PhElement::elementOf(hit->getFixture());
    if (!element) return;
    const b2Vec2 normal = hit->getNormal();
    switch (element->getType()) {
        case Type::ASTRONAUT_PART: {
            auto* part = dynamic_cast<AstronautPart*>(element);
            if (Astronaut* astronaut = part ? part->getAstronaut() : nullptr) astronaut->laserDie();
            return;
        }
        case Type::HOOK:
        case Type::ASTEROID: {
            b2Body* body = element->getBody();
            if (!(laserForce > 0.0f) || !body || body->GetType() != b2_dynamicBody) return;
            const float mass = body->GetMass();
            body->SetAwake(true);
            body->ApplyForce(b2Vec2(mass * -normal.x * laserForce, laserForce * (mass * -normal.y)),
                             body->GetWorldCenter(), true);
            return;
        }
        default:
            return;
    }
}

void LaserWall::paint() {
    platform::Sprite* marker = impactPoint ? impactPoint->getSprite() : nullptr;
    // Hidden first on each paint, so no marker stays behind once the beam stops firing or hits
    // nothing.
    if (marker) marker->setVisible(false);
    beamEnd = start;
    if (!firing || !world) return;

    platform::Vec2 tip = end;
    if (const RayCastData* hit = getFirstContact()) {
        tip = toPoints(hit->getPoint());
        collideWith(hit);
        if (marker) {
            marker->setPosition(tip);
            marker->setVisible(true);
        }
    }
    // Holds the end drawn in this frame: the hit point, or the full end when nothing blocks.
    beamEnd = tip;

    platform::draw::setBlendFunc(platform::BlendFunc::ALPHA_PREMULTIPLIED);
    platform::draw::setLineWidth(1.0f);
    platform::draw::setColor(kGlowColor);
    for (const platform::Vec2& offset : kGlowOffsets)
        platform::draw::line(start + offset, tip + offset);
    platform::draw::setColor(kCoreColor);
    platform::draw::line(start, tip);
    // Leaves non-premultiplied blending set for whatever is drawn next.
    platform::draw::setBlendFunc(platform::BlendFunc::ALPHA_NON_PREMULTIPLIED);
}

}  // namespace ZENTOVALE

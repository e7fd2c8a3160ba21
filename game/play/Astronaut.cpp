#include "game/play/Astronaut.h"

#include <algorithm>

#include "game/GameFiles.h"

#include "framework/physics/GameMath.h"
#include "framework/physics/PhElementDefManager.h"
#include "framework/physics/PhParticleManager.h"
#include "framework/physics/PhWorld.h"
#include "framework/services/AchievementManager.h"
#include "framework/services/AnimationHelper.h"
#include "framework/services/SoundManager.h"
#include "game/levels/Level.h"
#include "game/play/AstronautOxygen.h"
#include "game/play/AstronautPart.h"
#include "game/play/AstronautProximitySensor.h"
#include "game/play/HookTip.h"
#include "game/play/PlayContext.h"
#include "game/play/PlayEvents.h"
#include "platform/actions/Actions.h"
#include "platform/core/Director.h"
#include "platform/scene/Sprite.h"

using namespace KORVELAB3;

namespace ZENTOVALE {

namespace {
constexpr float kPointsPerMetre = 32.0f;
const b2Vec2 kNeckOnBody(0.0f, 0.34375f);
const b2Vec2 kNeckOnHead(0.0f, -0.15625f);
constexpr float kNeckMotorSpeed = 5.0f;
constexpr float kNeckMotorTorque = 5.0f;
constexpr float kFullBubbleForce = 2.5f;
constexpr float kBubbleForceBase = 0.2f;
constexpr float kBurnFrameDelay = 0.08f;
const platform::Rect kBurnFrame(0, 0, 155, 155);
const platform::Rect kEmptyFrame(0, 0, 2, 2);

platform::RefPtr<AstronautPart> makePart(const char* definition, Astronaut* astronaut) {
    PhElementDef* def = PhElementDefManager::getManager()->getPhElementDef(definition);
    if (!def) return nullptr;
    return platform::makeRef<AstronautPart>(def, astronaut);
}
}  // namespace

Astronaut::Astronaut(PhWorld* world) : _world(world) {
    if (_world) _worldLife = _world->getLifeToken();
    _body = makePart(files::ASTRONAUT_BODY_XML, this);
    _head = makePart(files::ASTRONAUT_HEAD_XML, this);
    // Half an astronaut is no astronaut: without both parts there is nothing to place.
    if (!_body || !_head) {
        _body = nullptr;
        _head = nullptr;
    }
}

Astronaut::~Astronaut() {
    // The parts may outlive the astronaut in the world's layer.
    if (_body) _body->forgetAstronaut();
    if (_head) _head->forgetAstronaut();
}

bool Astronaut::worldAlive() const {
    return _world && !_worldLife.expired();
}

b2RevoluteJoint* Astronaut::getNeck() {
    // Box2D destroys a joint along with either of its bodies, so the pointer is dropped as soon as
    // the world or one body is gone.
    if (_neck && (!worldAlive() || !_body->getBody() || !_head->getBody())) _neck = nullptr;
    return _neck;
}

void Astronaut::setOxygen(int seconds) {
    seconds = std::clamp(seconds, 0, MAX_OXYGEN_SECONDS);
    _oxygen = _fullOxygen = seconds * STEPS_PER_SECOND;
    if (seconds != 0) _oxygenEnabled = true;
}

// --- setting up -----------------------------------------------------------------------------------

void Astronaut::initAstronaut() {
    if (!worldAlive() || !hasParts() || _body->getBody()) return;
    _world->addPhElement(_body);
    _world->addPhElement(_head);
    _head->setTransform(_body->getTransform());

    _sensor = platform::makeRef<AstronautProximitySensor>();
    _world->addPhElement(_sensor);
    _sensor->fixeSensor(_body, b2Vec2(0.0f, 0.0f));

    b2RevoluteJointDef neck;
    neck.localAnchorA = kNeckOnBody;
    neck.localAnchorB = kNeckOnHead;
    neck.referenceAngle = 0.0f;
    neck.enableLimit = true;
    neck.lowerAngle = -NECK_LIMIT;
    neck.upperAngle = NECK_LIMIT;
    neck.enableMotor = false;
    neck.motorSpeed = kNeckMotorSpeed;
    neck.maxMotorTorque = kNeckMotorTorque;
    neck.collideConnected = false;
    _neck = _body->createRevoluteJoint(_head, neck);

    if (_oxygenEnabled) {
        _bubbles = platform::makeRef<PhParticleManager>(_world);
        const float force = GameMath::rangeTransform(static_cast<float>(_oxygen),
                                                     static_cast<float>(_fullOxygen), kFullBubbleForce) +
                            kBubbleForceBase;
        for (int i = 0; i < BUBBLES; ++i) {
            const platform::RefPtr<AstronautOxygen> bubble =
                platform::makeRef<AstronautOxygen>(_world, _head);
            if (platform::Sprite* sprite = bubble->getSprite()) sprite->setScale(2.0f);
            bubble->setForce(force);
            _bubbles->addParticle(bubble);  // the manager's reference outlives this one
        }
        _bubbles->start();
    }

    _voices = {Effect::FXMonkey1, Effect::FXMonkey2, Effect::FXMonkey3, Effect::FXMonkey4};
}

// --- every step -----------------------------------------------------------------------------------

void Astronaut::step() {
    if (_dead || _saved || !hasParts()) return;
    // This can kill the astronaut in mid-step, which is why lessOxygen() tests _dead again.
    lostInSpace();
    pauseOxigenEffect();
    lessOxygen();
    soundEffects();
    panic();
}

platform::Vec2 Astronaut::bodyScreenPosition() const {
    if (platform::Sprite* sprite = _body->getSprite()) return sprite->getPosition();
    const b2Vec2 p = _body->getWorldPosition();
    return platform::Vec2(p.x * kPointsPerMetre, p.y * kPointsPerMetre);
}

platform::Vec2 Astronaut::visiblePosition() const {
    const platform::Vec2 p = bodyScreenPosition();
    platform::Sprite* sprite = _body ? _body->getSprite() : nullptr;
    return sprite && sprite->getParent() ? sprite->getParent()->convertToWorldSpace(p) : p;
}

float Astronaut::beyondVisibleEdge() const {
    const platform::Vec2 p = visiblePosition();
    const platform::Size window = platform::Director::getInstance()->getVisibleSize();
    return std::max({p.x - window.width, -p.x, p.y - window.height, -p.y});
}

void Astronaut::lostInSpace() {
    if (_hooked || _dead || !_body) return;
    if (beyondVisibleEdge() > OFF_SCREEN_MARGIN) die(LossReason::DRIFTED_AWAY);
}

void Astronaut::pauseOxigenEffect() {
    if (_bubbles) _bubbles->setPause(!PlayContext::playing());
}

void Astronaut::lessOxygen() {
    if (!_oxygenEnabled || _dead || _saved) return;
    --_oxygen;
    if (_oxygen > PANIC_OXYGEN) return;
    if (!_panicking) {
        _panicking = true;
        playRandomEffect();
    }
    if (_oxygen < 0) die(LossReason::OUT_OF_AIR);
}

void Astronaut::soundEffects() {
    // The countdown starts at 1, so the first step takes a sample, and then every 30th does.
    // Velocities are compared across that whole gap: from (8, 0) to (-4, 0) is a change of 12,
    // above JOLT_SPEED, and brings a cry.
    if (--_joltCountdown > 0) return;
    _joltCountdown = JOLT_INTERVAL;
    b2Body* body = _body->getBody();
    if (!body) return;
    const b2Vec2 velocity = body->GetLinearVelocity();
    if ((velocity - _lastVelocity).Length() > JOLT_SPEED) playRandomEffect();
    _lastVelocity = velocity;
}

void Astronaut::panic() {
    if (!_panicking) return;
    if (--_panicCountdown > 0) return;
    _panicCountdown = static_cast<int>(GameMath::randomRange(10.0f, 15.0f));
    b2RevoluteJoint* neck = getNeck();
    if (!neck) return;
    neck->EnableMotor(true);
    float speed = 1.0f + GameMath::random(2.0f);
    // Turns against the current motor speed, so the head shakes from side to side. The neck is
    // built with speed 5, so a first draw of 1.5 becomes -1.5 and the next one stays positive.
    if (neck->GetMotorSpeed() > 0.0f) speed = -speed;
    neck->SetMotorSpeed(speed);
}

void Astronaut::playRandomEffect() {
    // Cries asked for within the second are dropped, not queued. The flag comes back through an
    // action run on the astronaut itself.
    if (!_voiceReady) return;
    _voiceReady = false;
    runAction(platform::Sequence::create(platform::DelayTime::create(1.0f),
                                         platform::CallFunc::create([this] { _voiceReady = true; })));
    SoundManager::playRandomEffect(_voices);
}

// --- the ends -------------------------------------------------------------------------------------

void Astronaut::addHookTip(HookTip* tip) {
    if (tip) _tips.emplace_back(tip);
}

void Astronaut::desactiveProximitySensor() {
    if (_sensor) _sensor->desactive();
}

void Astronaut::stopPartForces() {
    for (AstronautPart* part : {_body.get(), _head.get()}) {
        if (!part) continue;
        // Box2D never lets fixtures with the same negative group collide, so the two parts no
        // longer touch each other or anything else in group -1.
        part->setFilterGroup(-1);
        part->clearForces();
    }
}

void Astronaut::stopBubbles() {
    if (_bubbles) _bubbles->stop();
}

void Astronaut::removeFromLevel() {
    if (PlayContext* play = PlayContext::current()) {
        if (Level* level = play->getCurrentLevel()) level->removeAstronaut(this);
    }
}

void Astronaut::saveAstronaut() {
    if (!hasParts()) return;
    _body->updateImage(files::ASTRONAUT_COMPLETE_PNG);
    if (platform::Sprite* head = _head->getSprite()) head->setOpacity(0);
    if (!PlayContext::playing() || _saved) return;

    _saved = true;
    stopPartForces();
    desactiveProximitySensor();
    if (_sensor && worldAlive()) _world->removePhElement(_sensor);
    _body->activeBody(false);
    _head->activeBody(false);
    stopBubbles();

    AchievementManager::unlock(Acvt::FIRST_RESCUE);
    AchievementManager::increment(Acvt::RESCUES_1);
    AchievementManager::increment(Acvt::RESCUES_2);
    AchievementManager::increment(Acvt::RESCUES_3);
    playRandomEffect();

    if (!PlayContext::current()) return;
    platform::RefPtr<Astronaut> self(this);
    auto* finished = platform::CallFunc::create([self] { self->saveEffectFinished(); });
    // Without its picture the astronaut still leaves after the same second.
    if (platform::Sprite* sprite = _body->getSprite())
        sprite->runAction(platform::Sequence::create(platform::FadeOut::create(1.0f), finished));
    else
        runAction(platform::Sequence::create(platform::DelayTime::create(1.0f), finished));
}

void Astronaut::saveEffectFinished() {
    for (auto& tip : _tips)
        tip->unlock();
    _tips.clear();
    if (!PlayContext::current()) return;
    removeFromLevel();
    if (worldAlive()) {
        _world->removePhElement(_head);
        _world->removePhElement(_body);
    }
}

void Astronaut::die(LossReason reason) {
    PlayContext* play = PlayContext::current();
    if (!play || _saved || _dead) return;
    // The tutorial shows its own game-over board instead, and restarts from it with this
    // astronaut as it is.
    if (!play->isTutorialLevel()) {
        _dead = true;
        stopBubbles();
        removeFromLevel();
    }
    play->events().astronautDied(reason);
}

void Astronaut::laserDie() {
    if (_laserDeathStarted || !hasParts()) return;
    _laserDeathStarted = true;
    PlayContext::status = GameStatus::STATUS_LOST;
    if (PlayContext* play = PlayContext::current()) play->events().astronautHit(LossReason::HIT_BY_LASER);
    stopPartForces();

    platform::Sprite* burn = platform::Sprite::create();
    if (platform::Sprite* body = _body->getSprite()) {
        burn->setPosition(platform::Vec2(20.0f, 10.0f));
        body->addChild(burn, 5);
    } else {
        addChild(burn, 5);
    }

    AnimationHelper flames(kBurnFrameDelay);
    flames.addAnimationSequence(files::ASTRONAUT_LASER_DIE_1_PNG, kBurnFrame, 1);
    flames.addAnimationSequence(files::ASTRONAUT_LASER_DIE_2_PNG, kBurnFrame, 1);
    flames.addAnimationSequence(files::ASTRONAUT_LASER_DIE_3_PNG, kBurnFrame, 1);
    AnimationHelper ashes(kBurnFrameDelay);
    ashes.addAnimationSequence(files::ASTRONAUT_LASER_DIE_4_PNG, kBurnFrame, 1);
    ashes.addAnimationSequence(files::ASTRONAUT_LASER_DIE_5_PNG, kBurnFrame, 1);
    ashes.addAnimationSequence(files::ASTRONAUT_LASER_DIE_6_PNG, kBurnFrame, 1);
    ashes.addAnimationSequence(files::EMPTY_PNG, kEmptyFrame, 1);

    platform::RefPtr<Astronaut> self(this);
    burn->runAction(platform::Sequence::create(
        flames.getAnimateAction(), platform::CallFunc::create([self] { self->laserDieFinish1(); }),
        ashes.getAnimateAction(), platform::DelayTime::create(0.3f),
        platform::CallFunc::create([self] { self->laserDieFinish2(); })));
}

void Astronaut::laserDieFinish1() {
    for (AstronautPart* part : {_body.get(), _head.get()}) {
        // Needs no null test: laserDie() checked both parts, and they are not reset after the
        // constructor.
        part->updateImage(files::EMPTY_PNG);
        part->activeBody(false);
    }
}

void Astronaut::laserDieFinish2() {
    die(LossReason::HIT_BY_LASER);
}

}  // namespace ZENTOVALE

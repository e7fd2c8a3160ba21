#pragma once

#include <cstdint>
#include <vector>

#include "platform/base/Ref.h"
#include "platform/base/Types.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Node.h"

namespace platform {

class Texture2D;

// A particle emitter in gravity mode: textured quads that are born at the source, fly off at an
// angle, accelerate (gravity, radial, tangential), and change size, colour and spin over their life.
//
// Colours are kept exactly as given, components outside 0..1 included, and interpolated that way;
// they are clamped only when the quads are built. Every random draw comes from the emitter's own
// generator (never the process-wide one the game seeds), so a run with a fixed seed stays exact.
// All particles of one emitter go to the renderer as one batch.
class ParticleSystem : public Node {
public:
    // Where living particles live when the emitter (or what holds it) moves.
    enum class PositionType {
        FREE,      // in the world: they stay where they were born
        RELATIVE,  // in the emitter's parent: they follow the parent, not the emitter's own moves
        GROUPED,   // in the emitter: they move with it
    };

    static constexpr float DURATION_INFINITY = -1;
    static constexpr float SIZE_SAME_AS_START = -1;  // as an end size
    // Four vertices a particle, and one batch addresses at most 65536 of them.
    static constexpr int MAX_PARTICLES = 16384;
    static constexpr uint32_t DEFAULT_RANDOM_SEED = 0x2545F491u;

    // An emitter of `totalParticles` (clamped to 0..MAX_PARTICLES) with neutral settings:
    // infinite, one-second white particles of 10 points, no texture (flat quads).
    static ParticleSystem* create(int totalParticles);
    // Fire: 250 additive orange blobs rising from a 80 x 40 area and fading to black.
    static ParticleSystem* createFire();
    // The soft round white blob (32 x 32, alpha falling off from the centre) the presets draw;
    // made once and shared.
    static Texture2D* getBuiltInTexture();

    bool initWithTotalParticles(int totalParticles);

    // Capacity. Particles beyond a smaller new capacity are dropped.
    void setTotalParticles(int totalParticles);
    int getTotalParticles() const { return _totalParticles; }
    int getParticleCount() const { return static_cast<int>(_particles.size()); }
    bool isFull() const { return getParticleCount() >= _totalParticles; }

    // Particles a second. Until set, totalParticles / life (a full system at steady state).
    void setEmissionRate(float rate) { _emissionRate = rate; }
    float getEmissionRate() const;

    // Seconds of emission; DURATION_INFINITY for ever.
    void setDuration(float seconds) { _duration = seconds; }
    float getDuration() const { return _duration; }

    // Each "Var" is the largest random deviation either side of its value.
    void setLife(float seconds) { _life = seconds; }
    float getLife() const { return _life; }
    void setLifeVar(float seconds) { _lifeVar = seconds; }
    float getLifeVar() const { return _lifeVar; }

    void setSpeed(float pointsPerSecond) { _speed = pointsPerSecond; }
    float getSpeed() const { return _speed; }
    void setSpeedVar(float pointsPerSecond) { _speedVar = pointsPerSecond; }
    float getSpeedVar() const { return _speedVar; }

    // Direction of flight in degrees: 0 is right, 90 is up (counter-clockwise).
    void setAngle(float degrees) { _angle = degrees; }
    float getAngle() const { return _angle; }
    void setAngleVar(float degrees) { _angleVar = degrees; }
    float getAngleVar() const { return _angleVar; }

    // Side of the quad in points.
    void setStartSize(float points) { _startSize = points; }
    float getStartSize() const { return _startSize; }
    void setStartSizeVar(float points) { _startSizeVar = points; }
    float getStartSizeVar() const { return _startSizeVar; }
    void setEndSize(float points) { _endSize = points; }  // SIZE_SAME_AS_START: no change
    float getEndSize() const { return _endSize; }
    void setEndSizeVar(float points) { _endSizeVar = points; }
    float getEndSizeVar() const { return _endSizeVar; }

    void setStartColor(Color4F color) { _startColor = color; }
    Color4F getStartColor() const { return _startColor; }
    void setStartColorVar(Color4F color) { _startColorVar = color; }
    Color4F getStartColorVar() const { return _startColorVar; }
    void setEndColor(Color4F color) { _endColor = color; }
    Color4F getEndColor() const { return _endColor; }
    void setEndColorVar(Color4F color) { _endColorVar = color; }
    Color4F getEndColorVar() const { return _endColorVar; }

    // Points a second squared, in the emitter's axes.
    void setGravity(Vec2 gravity) { _gravity = gravity; }
    Vec2 getGravity() const { return _gravity; }
    // Away from the source (negative: towards it).
    void setRadialAccel(float accel) { _radialAccel = accel; }
    float getRadialAccel() const { return _radialAccel; }
    void setRadialAccelVar(float accel) { _radialAccelVar = accel; }
    float getRadialAccelVar() const { return _radialAccelVar; }
    // Perpendicular to the radial direction, counter-clockwise around the source.
    void setTangentialAccel(float accel) { _tangentialAccel = accel; }
    float getTangentialAccel() const { return _tangentialAccel; }
    void setTangentialAccelVar(float accel) { _tangentialAccelVar = accel; }
    float getTangentialAccelVar() const { return _tangentialAccelVar; }

    // Quad rotation in degrees, clockwise like node rotation, from birth to death.
    void setStartSpin(float degrees) { _startSpin = degrees; }
    float getStartSpin() const { return _startSpin; }
    void setStartSpinVar(float degrees) { _startSpinVar = degrees; }
    float getStartSpinVar() const { return _startSpinVar; }
    void setEndSpin(float degrees) { _endSpin = degrees; }
    float getEndSpin() const { return _endSpin; }
    void setEndSpinVar(float degrees) { _endSpinVar = degrees; }
    float getEndSpinVar() const { return _endSpinVar; }

    // Particles are born at sourcePosition (in the emitter's space) plus up to posVar either way.
    void setSourcePosition(Vec2 position) { _sourcePosition = position; }
    Vec2 getSourcePosition() const { return _sourcePosition; }
    void setPosVar(Vec2 variance) { _posVar = variance; }
    Vec2 getPosVar() const { return _posVar; }

    void setPositionType(PositionType type) { _positionType = type; }
    PositionType getPositionType() const { return _positionType; }

    void setBlendFunc(BlendFunc blend) { _blend = blend; }
    BlendFunc getBlendFunc() const { return _blend; }
    void setTexture(Texture2D* texture);  // null: flat-coloured quads
    Texture2D* getTexture() const { return _texture.get(); }

    // Once emission has stopped and the last particle died, the emitter removes itself.
    void setAutoRemoveOnFinish(bool remove) { _autoRemoveOnFinish = remove; }
    bool isAutoRemoveOnFinish() const { return _autoRemoveOnFinish; }

    // Emitting now (false after the duration or stopSystem). Living particles play out either way.
    bool isActive() const { return _active; }
    void stopSystem();
    // Kills every particle and starts emitting from the beginning.
    void resetSystem();

    // Restarts the emitter's own random sequence.
    void setRandomSeed(uint32_t seed);

    void onEnter() override;
    void update(float dt) override;
    void draw(Renderer& renderer, const Transform& transform, uint32_t flags) override;

public:
    ParticleSystem() = default;

private:
    struct Particle {
        Vec2 pos;     // from the birth point, in the emitter's units and axes
        Vec2 origin;  // birth point in the position type's space (world, parent or emitter)
        Vec2 velocity;
        float radialAccel = 0, tangentialAccel = 0;
        Color4F color, deltaColor;
        float size = 0, deltaSize = 0;
        float rotation = 0, deltaRotation = 0;
        float timeToLive = 0;
    };

    void emitParticles(float seconds);
    void addParticle(const Transform& toSpace);
    Transform emitterToSpace() const;
    float random11();  // uniform in -1..1
    // Spreads nearby seeds apart; never zero, which would stall the generator.
    static constexpr uint32_t mixSeed(uint32_t seed) {
        uint32_t z = seed + 0x9E3779B9u;
        z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
        z = (z ^ (z >> 13)) * 0xC2B2AE35u;
        z ^= z >> 16;
        return z ? z : 0x6D2B79F5u;
    }

    std::vector<Particle> _particles;
    std::vector<Vertex> _vertices;
    std::vector<uint16_t> _indices;  // for the whole capacity, built once

    int _totalParticles = 0;
    float _emissionRate = -1;  // negative: follow totalParticles / life
    float _emitCounter = 0;    // fractional particles owed
    float _elapsed = 0;
    float _duration = DURATION_INFINITY;
    bool _active = true;
    bool _autoRemoveOnFinish = false;

    float _life = 1, _lifeVar = 0;
    float _speed = 0, _speedVar = 0;
    float _angle = 90, _angleVar = 0;
    float _startSize = 10, _startSizeVar = 0;
    float _endSize = SIZE_SAME_AS_START, _endSizeVar = 0;
    Color4F _startColor{1, 1, 1, 1}, _startColorVar{0, 0, 0, 0};
    Color4F _endColor{1, 1, 1, 1}, _endColorVar{0, 0, 0, 0};
    Vec2 _gravity;
    float _radialAccel = 0, _radialAccelVar = 0;
    float _tangentialAccel = 0, _tangentialAccelVar = 0;
    float _startSpin = 0, _startSpinVar = 0;
    float _endSpin = 0, _endSpinVar = 0;
    Vec2 _sourcePosition;
    Vec2 _posVar;
    PositionType _positionType = PositionType::FREE;

    BlendFunc _blend = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    RefPtr<Texture2D> _texture;

    uint32_t _randomState = mixSeed(DEFAULT_RANDOM_SEED);
};

}  // namespace platform

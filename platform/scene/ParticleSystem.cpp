#include "platform/scene/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/render/Texture2D.h"

namespace platform {

namespace {

constexpr float kDegreesToRadians = 3.14159265358979323846f / 180.0f;

// fmax prefers the number when the other argument is NaN, so a NaN input comes out as 0.
float clamp01(float v) {
    return std::fmin(std::fmax(v, 0.f), 1.f);
}

// These do not clamp, because colour changes per second may be negative.
Color4F operator+(Color4F x, Color4F y) {
    return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
}
Color4F operator-(Color4F x, Color4F y) {
    return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a};
}
Color4F operator*(Color4F x, float s) {
    return {x.r * s, x.g * s, x.b * s, x.a * s};
}

}  // namespace

// --- creation ---------------------------------------------------------------------------------

ParticleSystem* ParticleSystem::create(int totalParticles) {
    auto* system = new ParticleSystem();
    if (!system->initWithTotalParticles(totalParticles)) {
        delete system;
        return nullptr;
    }
    system->autorelease();
    return system;
}

bool ParticleSystem::initWithTotalParticles(int totalParticles) {
    if (!Node::init()) return false;
    setTotalParticles(totalParticles);
    // A fixed default seed makes each new system repeat the same sequence until another seed is
    // set.
    setRandomSeed(DEFAULT_RANDOM_SEED);
    return true;
}

ParticleSystem* ParticleSystem::createFire() {
    ParticleSystem* fire = create(250);
    fire->setDuration(DURATION_INFINITY);
    fire->setGravity({0, 0});
    fire->setRadialAccel(0);
    fire->setRadialAccelVar(0);
    fire->setSpeed(60);
    fire->setSpeedVar(20);
    fire->setAngle(90);
    fire->setAngleVar(10);
    fire->setPosVar({40, 20});
    fire->setLife(3);
    fire->setLifeVar(0.25f);
    fire->setStartSize(54);
    fire->setStartSizeVar(10);
    fire->setEndSize(SIZE_SAME_AS_START);
    // Needs the life set first: 250 particles over 3 seconds is about 83.3 a second, which
    // replaces particles about as fast as they die.
    fire->setEmissionRate(fire->getTotalParticles() / fire->getLife());
    fire->setStartColor({0.76f, 0.25f, 0.12f, 1.0f});
    fire->setStartColorVar({0, 0, 0, 0});
    fire->setEndColor({0, 0, 0, 1});
    fire->setEndColorVar({0, 0, 0, 0});
    fire->setBlendFunc(BlendFunc::ADDITIVE);
    fire->setTexture(getBuiltInTexture());
    return fire;
}

Texture2D* ParticleSystem::getBuiltInTexture() {
    // Kept for the whole run: emitters come and go, and the blob costs nothing to hold.
    static RefPtr<Texture2D> texture;
    if (!texture) {
        constexpr int kSide = 32;
        Image image;
        image.width = kSide;
        image.height = kSide;
        image.rgba.resize(size_t(kSide) * kSide * 4);
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                const float dx = (x + 0.5f) / (kSide / 2.0f) - 1;
                const float dy = (y + 0.5f) / (kSide / 2.0f) - 1;
                const float fall = std::fmax(0.f, 1 - (dx * dx + dy * dy));
                uint8_t* p = &image.rgba[(size_t(y) * kSide + x) * 4];
                p[0] = p[1] = p[2] = 255;
                // Squared falloff: a bright core with an edge that fades to nothing.
                p[3] = static_cast<uint8_t>(std::lround(fall * fall * 255));
            }
        }
        // Full colour whatever the scene that asks first loads in: one alpha bit would cut the
        // soft edge off every flame for the rest of the run.
        texture = Texture2D::createWithImage(std::move(image), PixelFormat::RGBA8888);
        if (texture) texture->setPath("<particle>");
    }
    return texture.get();
}

// --- settings ---------------------------------------------------------------------------------

void ParticleSystem::setTotalParticles(int totalParticles) {
    _totalParticles = std::clamp(totalParticles, 0, MAX_PARTICLES);
    // Lowering the total drops the surplus living particles at once.
    if (_particles.size() > size_t(_totalParticles)) _particles.resize(_totalParticles);
    _particles.reserve(_totalParticles);
    _vertices.reserve(size_t(_totalParticles) * 4);
    // The index pattern depends only on the quad number, so it is built here for the full capacity
    // and draw uses as much of it as it needs.
    _indices.resize(size_t(_totalParticles) * 6);
    for (int i = 0; i < _totalParticles; ++i) {
        // Indices are 16 bits wide, which covers at most 16384 quads: the last would use 65532 to
        // 65535. A higher particle limit would wrap around.
        const auto base = static_cast<uint16_t>(i * 4);
        uint16_t* q = &_indices[size_t(i) * 6];
        // Two triangles sharing a diagonal and wound the same way: quad 1 gives 4, 5, 6 and 7, 6,
        // 5.
        q[0] = base;
        q[1] = uint16_t(base + 1);
        q[2] = uint16_t(base + 2);
        q[3] = uint16_t(base + 3);
        q[4] = uint16_t(base + 2);
        q[5] = uint16_t(base + 1);
    }
}

float ParticleSystem::getEmissionRate() const {
    if (_emissionRate >= 0) return _emissionRate;
    return _life > 0 ? _totalParticles / _life : 0;
}

void ParticleSystem::setTexture(Texture2D* texture) {
    _texture = texture;
}

void ParticleSystem::setRandomSeed(uint32_t seed) {
    _randomState = mixSeed(seed);
}

float ParticleSystem::random11() {
    // xorshift32: small, fast, and independent of every other generator in the process.
    uint32_t x = _randomState;
    // Zero maps to itself under these shifts, so the state must start out nonzero.
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    _randomState = x;
    // The top 24 bits fit a float exactly and give values from -1 up to just below 1; 8388608
    // gives 0.
    return static_cast<float>(x >> 8) * (2.0f / 16777216.0f) - 1.0f;
}

// Ends emission only; living particles play out.
void ParticleSystem::stopSystem() {
    _active = false;
    _emitCounter = 0;
}

void ParticleSystem::resetSystem() {
    _active = true;
    _elapsed = 0;
    _emitCounter = 0;
    // Unlike stopping, a restart throws away the living particles as well.
    _particles.clear();
}

// --- simulation -------------------------------------------------------------------------------

void ParticleSystem::onEnter() {
    Node::onEnter();
    // Comes after the base call, when the node already counts as running, so the update does not
    // start paused.
    scheduleUpdate();
}

// FREE records birth points in world space and RELATIVE in the parent's space. GROUPED leaves them
// in the emitter's own space, so its particles follow each move of the emitter.
Transform ParticleSystem::emitterToSpace() const {
    switch (_positionType) {
        case PositionType::FREE:
            return getNodeToWorldTransform();
        case PositionType::RELATIVE:
            return getNodeToParentTransform();
        case PositionType::GROUPED:
            break;
    }
    return Transform::identity();
}

void ParticleSystem::update(float dt) {
    for (size_t i = 0; i < _particles.size();) {
        Particle& p = _particles[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) {
            // The last particle fills the gap, which avoids shifting the rest. The index stays put
            // so that the moved particle is aged in its turn; the list is therefore not in order
            // of birth.
            p = _particles.back();
            _particles.pop_back();
            continue;
        }
        // The position is an offset from the birth point, so radial points away from it and
        // tangential is that direction a quarter turn counter-clockwise.
        Vec2 radial = p.pos.normalized();
        const Vec2 tangential = Vec2(-radial.y, radial.x) * p.tangentialAccel;
        radial *= p.radialAccel;
        // Velocity changes before position: from rest, an acceleration of -100 over 0.1 s gives a
        // speed of -10 and a move of -1 in the same step.
        p.velocity += (_gravity + radial + tangential) * dt;
        p.pos += p.velocity * dt;
        p.color = p.color + p.deltaColor * dt;
        p.size = std::fmax(0.f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }

    // Emitting after the ageing loop lets newborns use places freed in this frame, and they are
    // first aged in the next.
    emitParticles(dt);

    if (!_active && _particles.empty() && _autoRemoveOnFinish) {
        // Removal only autoreleases us, so returning from here is safe.
        unscheduleUpdate();
        removeFromParent();
    }
}

void ParticleSystem::emitParticles(float dt) {
    if (!_active) return;
    // Emit only for the part of the frame that was still inside the duration.
    float emitTime = dt;
    // With a duration of 1, 0.95 elapsed and dt 0.1, only 0.05 s emits. dt must not be negative,
    // as the clamp needs its bounds in order. A negative duration never ends.
    if (_duration >= 0) emitTime = std::clamp(_duration - _elapsed, 0.f, dt);
    _elapsed += dt;

    const float rate = getEmissionRate();
    if (rate > 0 && !isFull()) {
        // Fractions carry over between frames: at 83.3 a second and 60 frames a second, each frame
        // adds about 1.39, so three frames give one, one and two particles.
        _emitCounter += emitTime * rate;
        if (_emitCounter >= 1) {
            const Transform toSpace = emitterToSpace();
            while (_emitCounter >= 1 && !isFull()) {
                addParticle(toSpace);
                _emitCounter -= 1;
            }
        }
        // A full system does not save up a burst for when particles die.
        if (isFull()) _emitCounter = 0;
    }

    // Checked last, so the final partial frame still emits its share.
    if (_duration >= 0 && _elapsed >= _duration) stopSystem();
}

void ParticleSystem::addParticle(const Transform& toSpace) {
    // The order of the random draws is part of what a seed reproduces.
    Particle p;
    // A variance larger than the life could go negative; such a particle gets zero life and goes
    // at the next update.
    p.timeToLive = std::fmax(0.f, _life + _lifeVar * random11());
    p.pos = {_posVar.x * random11(), _posVar.y * random11()};
    p.origin = toSpace.apply(_sourcePosition);

    auto vary = [this](Color4F value, Color4F var) {
        // Separate declarators are evaluated left to right, which fixes the order of the draws;
        // operands of a single expression would not guarantee it.
        const float r = var.r * random11(), g = var.g * random11(), b = var.b * random11(),
                    a = var.a * random11();
        return Color4F{value.r + r, value.g + g, value.b + b, value.a + a};
    };
    const Color4F start = vary(_startColor, _startColorVar);
    const Color4F end = vary(_endColor, _endColorVar);
    // Turns a whole-life change into one per second: red from 0.76 to 0 over 2 s becomes -0.38.
    // Zero life gives no change instead of a division by zero.
    const float inverseLife = p.timeToLive > 0 ? 1 / p.timeToLive : 0;
    p.color = start;
    p.deltaColor = (end - start) * inverseLife;

    p.size = std::fmax(0.f, _startSize + _startSizeVar * random11());
    // Keeping the start size skips a random draw, so switching this setting also changes the spin,
    // angle and speed that the same seed yields.
    if (_endSize != SIZE_SAME_AS_START) {
        const float endSize = std::fmax(0.f, _endSize + _endSizeVar * random11());
        p.deltaSize = (endSize - p.size) * inverseLife;
    }

    const float startSpin = _startSpin + _startSpinVar * random11();
    const float endSpin = _endSpin + _endSpinVar * random11();
    p.rotation = startSpin;
    p.deltaRotation = (endSpin - startSpin) * inverseLife;

    const float angle = (_angle + _angleVar * random11()) * kDegreesToRadians;
    const float speed = _speed + _speedVar * random11();
    p.velocity = Vec2(std::cos(angle), std::sin(angle)) * speed;
    p.radialAccel = _radialAccel + _radialAccelVar * random11();
    p.tangentialAccel = _tangentialAccel + _tangentialAccelVar * random11();

    _particles.push_back(p);
}

// --- drawing ----------------------------------------------------------------------------------

void ParticleSystem::draw(Renderer& renderer, const Transform& transform, uint32_t /*flags*/) {
    if (_particles.empty()) return;

    // Birth points back into the emitter's space as it stands now; FREE particles thereby keep
    // their place in the world while the emitter moves.
    Transform fromSpace;
    // Undoes emitterToSpace with the current transforms. A FREE particle born at world x 100 whose
    // emitter has moved to 130 gets a local origin of -30 and still appears at 100.
    switch (_positionType) {
        case PositionType::FREE:
            fromSpace = getWorldToNodeTransform();
            break;
        case PositionType::RELATIVE:
            fromSpace = getNodeToParentTransform().inverse();
            break;
        case PositionType::GROUPED:
            break;
    }
    const float opacity = getDisplayedOpacity() / 255.0f;

    _vertices.resize(_particles.size() * 4);
    Vertex* v = _vertices.data();
    for (const Particle& p : _particles) {
        // The offset is added after the birth point is mapped back, so it follows the emitter's
        // present rotation and scale even for FREE particles.
        const Vec2 centre = transform.apply(fromSpace.apply(p.origin) + p.pos);
        const float half = p.size / 2;
        // Half-extent vectors of the quad's own axes, turned clockwise by its spin, then through
        // the linear part of the model-view.
        float hx = half, hy = 0;  // x axis: (half, 0) turned
        if (p.rotation != 0) {
            const float r = p.rotation * kDegreesToRadians;
            hx = half * std::cos(r);
            hy = -half * std::sin(r);
        }
        // The y axis is the x axis a quarter turn counter-clockwise: (-hy, hx).
        const Vec2 ex{transform.a * hx + transform.c * hy, transform.b * hx + transform.d * hy};
        const Vec2 ey{transform.a * -hy + transform.c * hx, transform.b * -hy + transform.d * hx};

        Color4F shown = p.color;
        // Clamped before the node's opacity is applied: an alpha of 1.2 at half opacity gives 0.5,
        // not 0.6.
        shown.a = clamp01(shown.a) * opacity;
        const Color4B color = shown.toColor4B();

        // Upper left, lower left, upper right, lower right: this order must match the index
        // pattern built in setTotalParticles.
        v[0] = {centre - ex + ey, color, 0, 0};
        v[1] = {centre - ex - ey, color, 0, 1};
        v[2] = {centre + ex + ey, color, 1, 0};
        v[3] = {centre + ex - ey, color, 1, 1};
        v += 4;
    }
    // Passes six indices for each living particle, a prefix of the full-capacity array, so the
    // living must not outnumber the total.
    renderer.addTriangles(_globalZOrder, _texture.get(), _blend, _vertices.data(), _vertices.size(),
                          _indices.data(), _particles.size() * 6);
}

}  // namespace platform

#include "game/levels/AlienDistanceDraw.h"

#include "framework/services/SoundManager.h"
#include "game/play/PlayContext.h"
#include "platform/render/Primitives.h"

namespace ZENTOVALE {

namespace {

constexpr float kLineWidth = 3.0f;
constexpr float kStartAngle = 1.5707964f;  // radians: the circles start at the top
constexpr unsigned kSegments = 50;

}  // namespace

AlienDistanceDraw::AlienDistanceDraw(float radius)
    : _radius(radius),
      _staticRings(2 * RING_COUNT, kStartAngle, kSegments),
      _waves(2, kStartAngle, kSegments) {
    // Pairs of rings a little apart at the edge, fading towards the inside; the last pair's alpha
    // is 0, and that is the wave's colour beyond the edge, where it therefore vanishes. A ring of
    // a tiny field, like a wave that has not started yet, is no circle at all.
    for (int i = 1; i <= RING_COUNT; ++i) {
        const platform::Color4B colour(_ringColour, static_cast<uint8_t>(50 - 10 * i));
        _rings[2 * i - 2] = {_radius - RING_SPACING * static_cast<float>(i), colour};
        _rings[2 * i - 1] = {static_cast<float>(static_cast<double>(_radius) - (2.34 - 0.1 * i)), colour};
    }
}

void AlienDistanceDraw::paint() {
    platform::draw::setBlendFunc(platform::BlendFunc::ALPHA_NON_PREMULTIPLIED);
    platform::draw::setLineWidth(kLineWidth);
    _staticRings.draw(_rings, 2 * RING_COUNT);

    if (_active) {
        if (_soundArmed) {
            KORVELAB3::SoundManager::playEffect(KORVELAB3::Effect::FXForceField);
            _soundArmed = false;
        }
        const bool paused = PlayContext::status == GameStatus::STATUS_PAUSED;
        float w = _wave;
        if (!paused) {
            w = _wave + _radius / WAVE_SPEED;
            if (static_cast<double>(w) >= _radius * WAVE_END) {
                // The cycle is over; the next contact starts a new one, with its sound.
                _wave = _trailingWave = 0.0f;
                _active = false;
                _soundArmed = true;
            } else {
                _wave = w;
            }
        }
        const platform::Color4B colour = _radius > w ? _waveColour : _rings[2 * RING_COUNT - 1].color;
        platform::draw::Rings::Ring waves[2] = {{_wave, colour}, {0.0f, colour}};
        if (_wave > _radius * TRAILING_START && _radius > _trailingWave) {
            if (!paused) _trailingWave += _radius / TRAILING_SPEED;
            waves[1].radius = _trailingWave - _radius * TRAILING_START;
        }
        _waves.draw(waves, 2);
    }
    if (!_active) _wave = _trailingWave = 0.0f;

    platform::draw::setLineWidth(1.0f);
    platform::draw::setBlendFunc(platform::BlendFunc::ALPHA_PREMULTIPLIED);
}

}  // namespace ZENTOVALE

#include "game/levels/AlienDistanceDraw.h"

#include "framework/services/SoundManager.h"
#include "game/play/GameScene.h"
#include "platform/render/Primitives.h"

namespace ZENTOVALE {

namespace {

constexpr float kLineWidth = 3.0f;
constexpr float kStartAngle = 1.5707964f;  // radians: the circles start at the top
constexpr unsigned kSegments = 50;

}  // namespace

AlienDistanceDraw::AlienDistanceDraw(float radius) : _radius(radius) {}

void AlienDistanceDraw::circle(float radius) {
    // A wave that has not started yet, or a ring of a tiny field, is no circle at all.
    if (!(radius > 0.0f)) return;
    platform::draw::circle(platform::Vec2(0, 0), radius, kStartAngle, kSegments, false);
}

void AlienDistanceDraw::paint() {
    platform::draw::setBlendFunc(platform::BlendFunc::ALPHA_NON_PREMULTIPLIED);
    platform::draw::setLineWidth(kLineWidth);

    // Pairs of rings a little apart at the edge, fading towards the inside; the last pair's alpha
    // is 0 and stays the colour beyond the edge, where the wave therefore vanishes.
    for (int i = 1; i <= RING_COUNT; ++i) {
        platform::draw::setColor(platform::Color4B(_ringColour, static_cast<uint8_t>(50 - 10 * i)));
        circle(_radius - RING_SPACING * static_cast<float>(i));
        circle(static_cast<float>(static_cast<double>(_radius) - (2.34 - 0.1 * i)));
    }

    if (_active) {
        if (_soundArmed) {
            KORVELAB3::SoundManager::playEffect(KORVELAB3::Effect::FXForceField);
            _soundArmed = false;
        }
        const bool paused = GameScene::status == GameStatus::STATUS_PAUSED;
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
        if (_radius > w) platform::draw::setColor(_waveColour);
        platform::draw::setLineWidth(kLineWidth);
        circle(_wave);
        if (_wave > _radius * TRAILING_START && _radius > _trailingWave) {
            if (!paused) _trailingWave += _radius / TRAILING_SPEED;
            circle(_trailingWave - _radius * TRAILING_START);
        }
    }
    if (!_active) _wave = _trailingWave = 0.0f;

    platform::draw::setLineWidth(1.0f);
    platform::draw::setBlendFunc(platform::BlendFunc::ALPHA_PREMULTIPLIED);
}

}  // namespace ZENTOVALE

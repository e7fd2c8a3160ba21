#include "game/levels/AlienDistanceDraw.h"

#include "framework/services/SoundManager.h"
#include "game/play/PlayContext.h"
#include "platform/render/Primitives.h"

namespace ZENTOVALE {

AlienDistanceDraw::AlienDistanceDraw(float radius)
    : _radius(radius),
      // The innermost pair's alpha is 0, and that is the wave's colour beyond the edge, where it
      // therefore vanishes.
      _edge(radius, _ringColour, 50, 10),
      _waves(2, FieldEdge::START_ANGLE, FieldEdge::SEGMENTS) {}

void AlienDistanceDraw::paint() {
    platform::draw::setBlendFunc(platform::BlendFunc::ALPHA_NON_PREMULTIPLIED);
    _edge.draw();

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
        const platform::Color4B colour = _radius > w ? _waveColour : _edge.innermostColour();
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

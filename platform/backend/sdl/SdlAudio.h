#pragma once

#include <memory>

#include "platform/audio/AudioEngine.h"

namespace platform::sdl {

// The audio engine over SDL2_mixer: 44.1 kHz stereo, OGG (and WAV) music streamed from disk,
// effects decoded once and cached by full path, mixed on up to MAX_CHANNELS channels.
//
// Effect ids map to mixer channels only while the effect plays: the mixer reports a finished
// channel from its audio thread and the mapping is dropped there, so an old id never reaches an
// effect that later reuses its channel.
class SdlAudioEngine final : public AudioEngine {
public:
    static constexpr int INITIAL_CHANNELS = 16;
    static constexpr int MAX_CHANNELS = 256;

    // Opens the audio device; null when there is none (or another engine holds it). Silent on
    // failure: a machine without a sound card is normal.
    static std::unique_ptr<SdlAudioEngine> open();
    ~SdlAudioEngine() override;

    void preloadBackgroundMusic(const std::string& file) override;
    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic(bool releaseData) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override;
    void setBackgroundMusicVolume(float volume) override;
    float getBackgroundMusicVolume() const override { return _musicVolume; }

    void preloadEffect(const std::string& file) override;
    unsigned playEffect(const std::string& file, bool loop) override;
    void pauseEffect(unsigned id) override;
    void resumeEffect(unsigned id) override;
    void stopEffect(unsigned id) override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void stopAllEffects() override;
    void unloadEffect(const std::string& file) override;
    void setEffectsVolume(float volume) override;
    float getEffectsVolume() const override { return _effectsVolume; }

    // What the mixer holds, for checks: the channel an effect plays on (-1 once it has finished
    // or was never played), whether it is paused, and the applied volumes (0..128).
    int channelOf(unsigned id) const;
    bool isEffectPaused(unsigned id) const;
    int appliedMusicVolume() const;
    int appliedEffectsVolume() const;

private:
    struct Impl;
    SdlAudioEngine();

    std::unique_ptr<Impl> _impl;
    unsigned _nextEffectId = 1;
    float _musicVolume = 1.0f;
    float _effectsVolume = 1.0f;
};

// A 0..1 volume as SDL_mixer's 0..128, clamped (NaN is silence).
int mixerVolume(float volume);

// Installs the SDL engine, or the silent one when no device opens. True when a device opened.
bool installAudio();

}  // namespace platform::sdl

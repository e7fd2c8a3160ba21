/*
 * Passes sound requests to the platform's audio engine, with two mute flags and the last requested
 * music held as static state. Requests by enum value are turned into file names through the
 * SoundManagerConfig tables and end in the overloads that take a path, where mute and missing
 * files are checked. The volume setters drive the mute toggles, so volume and mute move together.
 * Until init has filled the tables, enum values resolve to an empty path and nothing starts.
 */
#include "framework/services/SoundManager.h"

#include "framework/physics/GameMath.h"
#include "platform/audio/AudioEngine.h"

namespace KORVELAB3 {

namespace {

platform::AudioEngine& audio() {
    return platform::AudioEngine::get();
}

}  // namespace

bool SoundManager::mMusic = false;
bool SoundManager::mEffect = false;
Music SoundManager::latestMusicPlaying = Music::NO_MUSIC;

void SoundManager::init() {
    SoundManagerConfig::init();
}

std::string SoundManager::getPathMusic(Music music) {
    // Looks up with find because operator[] would insert an empty name, which the emplace in
    // addMusic would then never replace.
    auto it = SoundManagerConfig::musicFile.find(music);
    return it == SoundManagerConfig::musicFile.end() ? std::string() : it->second;
}

std::string SoundManager::getPathEffect(Effect effect) {
    auto it = SoundManagerConfig::effectFile.find(effect);
    return it == SoundManagerConfig::effectFile.end() ? std::string() : it->second;
}

void SoundManager::playMusic(Music music, bool loop) {
    // Recorded before the path overload can return early, so isThisMusicPlaying also answers true
    // for music requested while muted.
    latestMusicPlaying = music;
    playMusic(getPathMusic(music), loop);
}

void SoundManager::playMusic(const std::string& path, bool loop) {
    if (mMusic || path.empty()) return;
    audio().stopBackgroundMusic(false);
    audio().playBackgroundMusic(path, loop);
}

bool SoundManager::isThisMusicPlaying(Music music) {
    return music == latestMusicPlaying;
}

void SoundManager::stopMusic() {
    latestMusicPlaying = Music::NO_MUSIC;
    if (!mMusic) audio().stopBackgroundMusic(false);
}

void SoundManager::pauseMusic() {
    audio().pauseBackgroundMusic();
}

void SoundManager::resumeMusic() {
    if (!mMusic) audio().resumeBackgroundMusic();
}

bool SoundManager::backgroundMusicPlaying() {
    return audio().isBackgroundMusicPlaying();
}

unsigned SoundManager::playEffect(Effect effect) {
    return playEffect(effect, false);
}

unsigned SoundManager::playEffect(Effect effect, bool loop) {
    return playEffect(getPathEffect(effect), loop);
}

unsigned SoundManager::playEffect(const std::string& path, bool loop) {
    if (mEffect || audio().getEffectsVolume() == 0.0f || path.empty()) return 0;
    return audio().playEffect(path, loop);
}

unsigned SoundManager::playRandomEffect(const std::vector<Effect>& effects) {
    if (effects.empty()) return 0;
    // The cast drops the fraction: with three effects, 1.7 picks index 1, and a result of exactly
    // 3.0 is pulled back to 2.
    size_t index = static_cast<size_t>(GameMath::random(static_cast<float>(effects.size())));
    if (index >= effects.size()) index = effects.size() - 1;  // float rounding at the top end
    return playEffect(effects[index]);
}

void SoundManager::pauseEffect(unsigned id) {
    audio().pauseEffect(id);
}

void SoundManager::stopEffect(unsigned id) {
    audio().stopEffect(id);
}

void SoundManager::pauseAllEffects() {
    audio().pauseAllEffects();
}

void SoundManager::resumeAllEffects() {
    // Muting only pauses effects, so resuming them while muted would make them audible again.
    if (!mEffect) audio().resumeAllEffects();
}

void SoundManager::stopAllEffects() {
    audio().stopAllEffects();
}

void SoundManager::muteMusic() {
    mMusic = !mMusic;
    if (mMusic) {
        audio().pauseBackgroundMusic();
    } else {
        audio().resumeBackgroundMusic();
    }
}

void SoundManager::muteEffect() {
    mEffect = !mEffect;
    if (mEffect) {
        audio().pauseAllEffects();
    } else {
        audio().resumeAllEffects();
    }
}

void SoundManager::setMusicVolume(float volume) {
    audio().setBackgroundMusicVolume(volume);
    // muteMusic is a toggle, so the flag is tested first: going from 0.5 to 0 mutes, a second 0
    // changes nothing, and 0.3 unmutes.
    if (volume == 0.0f && !mMusic) {
        muteMusic();
    } else if (volume > 0.0f && mMusic) {
        muteMusic();
    }
}

void SoundManager::setEffectVolume(float volume) {
    audio().setEffectsVolume(volume);
    if (volume == 0.0f && !mEffect) {
        muteEffect();
    } else if (volume > 0.0f && mEffect) {
        muteEffect();
    }
}

float SoundManager::getVolumeMusic() {
    return audio().getBackgroundMusicVolume();
}

float SoundManager::getVolumeEffects() {
    return audio().getEffectsVolume();
}

}  // namespace KORVELAB3

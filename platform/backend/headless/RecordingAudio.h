#pragma once

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/audio/AudioEngine.h"

namespace platform::headless {

// The headless audio engine: plays nothing, keeps every command in order and tracks state the way
// a real engine would, so that tests can ask what the game did with its sound.
//
// It has no clock: music and effects, looping or not, go on until stopped, unless a test calls
// finishNonLooping() to stand for the time that would have ended them. Queries (is playing, the
// volume getters) are not recorded.
class RecordingAudio : public AudioEngine {
public:
    enum class Kind {
        PRELOAD_MUSIC,
        PLAY_MUSIC,
        STOP_MUSIC,
        PAUSE_MUSIC,
        RESUME_MUSIC,
        SET_MUSIC_VOLUME,
        PRELOAD_EFFECT,
        PLAY_EFFECT,
        PAUSE_EFFECT,
        RESUME_EFFECT,
        STOP_EFFECT,
        PAUSE_ALL_EFFECTS,
        RESUME_ALL_EFFECTS,
        STOP_ALL_EFFECTS,
        UNLOAD_EFFECT,
        SET_EFFECTS_VOLUME,
    };

    // One command as it was asked for; fields a command has no use for keep their defaults.
    struct Call {
        Kind kind;
        std::string file;
        std::string path;  // what FileUtils found for `file` ("" when missing)
        bool loop = false;
        unsigned id = 0;  // the effect's id: returned by play, given to pause/resume/stop
        float volume = 0;
        bool releaseData = false;
    };

    // AudioEngine.
    void preloadBackgroundMusic(const std::string& file) override;
    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic(bool releaseData) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override { return isMusicPlaying(); }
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

    // By default every name counts as playable, so tests need no sound files. Strict, a name that
    // FileUtils cannot find plays nothing, as on a real device (the call is still recorded).
    void setStrictFiles(bool strict) { _strictFiles = strict; }

    // The log.
    const std::vector<Call>& calls() const { return _calls; }
    size_t count(Kind kind) const;
    size_t count(Kind kind, const std::string& file) const;
    // The file of the latest playBackgroundMusic, "" when none was asked for.
    std::string lastMusic() const;
    // Forgets the log; the state stays.
    void clearCalls() { _calls.clear(); }

    // The state.
    const std::string& currentMusic() const { return _music; }  // playing or paused; "" when stopped
    bool isMusicPlaying() const { return !_music.empty() && !_musicPaused; }
    bool isMusicPaused() const { return !_music.empty() && _musicPaused; }
    bool isMusicLoaded(const std::string& file) const { return _loadedMusic.count(file) > 0; }
    bool isEffectActive(unsigned id) const { return _effects.count(id) > 0; }  // playing or paused
    bool isEffectPaused(unsigned id) const;
    size_t activeEffectCount() const { return _effects.size(); }
    bool isEffectLoaded(const std::string& file) const { return _loadedEffects.count(file) > 0; }

    // The time that ends sounds: non-looping music and effects finish.
    void finishNonLooping();

private:
    struct Effect {
        std::string file;
        bool loop = false;
        bool paused = false;
    };

    Call& record(Kind kind, const std::string& file = std::string());
    bool playable(const Call& call) const { return !_strictFiles || !call.path.empty(); }

    std::vector<Call> _calls;
    bool _strictFiles = false;

    std::string _music;
    bool _musicLoop = false;
    bool _musicPaused = false;
    std::set<std::string> _loadedMusic;
    float _musicVolume = 1.0f;

    std::map<unsigned, Effect> _effects;  // by id, in the order they started
    std::set<std::string> _loadedEffects;
    unsigned _nextEffectId = 1;
    float _effectsVolume = 1.0f;
};

const char* toString(RecordingAudio::Kind kind);

// Installs a fresh recorder as the audio engine and returns it (headless runs do this).
RecordingAudio& installRecordingAudio();
// The installed recorder, or null when the engine is something else.
RecordingAudio* installedRecordingAudio();

}  // namespace platform::headless

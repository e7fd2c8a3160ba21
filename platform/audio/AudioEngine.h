#pragma once

#include <memory>
#include <string>

namespace platform {

// Game audio: one background music at a time, and any number of mixed effects.
//
// File names are bare names found through FileUtils' search paths; a file that cannot be found
// or decoded plays nothing, and the engine says which once through the log. Volumes are 0..1 and
// start at 1; an engine keeps a volume exactly as it was set (1.5 reads back as 1.5) and clamps
// only where it hands it to the mixer.
//
// All calls belong to the main thread.
class AudioEngine {
public:
    virtual ~AudioEngine() = default;

    // The installed engine; until something is installed, a silent one (NullAudioEngine).
    // Do not keep the reference across an install: the old engine is destroyed.
    static AudioEngine& get();
    // Replaces the engine (null: back to the silent one).
    static void install(std::unique_ptr<AudioEngine> engine);

    // Background music. Playing a new file replaces the current one (a missing file leaves
    // silence). "Playing" means started and not yet stopped, paused or finished.
    virtual void preloadBackgroundMusic(const std::string& file) = 0;
    virtual void playBackgroundMusic(const std::string& file, bool loop = false) = 0;
    // `releaseData` also frees the decoded music, preloaded ones included.
    virtual void stopBackgroundMusic(bool releaseData = false) = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    virtual bool isBackgroundMusicPlaying() const = 0;
    virtual void setBackgroundMusicVolume(float volume) = 0;
    virtual float getBackgroundMusicVolume() const = 0;

    // Effects. playEffect returns an id unique for the engine's life, never 0 for an effect that
    // plays; 0 means it could not play. Calls with an id that finished or never played do nothing.
    virtual void preloadEffect(const std::string& file) = 0;
    virtual unsigned playEffect(const std::string& file, bool loop = false) = 0;
    virtual void pauseEffect(unsigned id) = 0;
    virtual void resumeEffect(unsigned id) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void stopAllEffects() = 0;
    // Stops every effect playing the file and frees its data.
    virtual void unloadEffect(const std::string& file) = 0;
    virtual void setEffectsVolume(float volume) = 0;
    virtual float getEffectsVolume() const = 0;
};

// Plays nothing and tracks nothing but the volumes (so a settings screen reads back what it set).
// It is the engine before any install and where no audio device can be opened. Effects cannot
// play here, so playEffect returns 0; music never counts as playing.
class NullAudioEngine : public AudioEngine {
public:
    void preloadBackgroundMusic(const std::string&) override {}
    void playBackgroundMusic(const std::string&, bool) override {}
    void stopBackgroundMusic(bool) override {}
    void pauseBackgroundMusic() override {}
    void resumeBackgroundMusic() override {}
    bool isBackgroundMusicPlaying() const override { return false; }
    void setBackgroundMusicVolume(float volume) override { _musicVolume = volume; }
    float getBackgroundMusicVolume() const override { return _musicVolume; }

    void preloadEffect(const std::string&) override {}
    unsigned playEffect(const std::string&, bool) override { return 0; }
    void pauseEffect(unsigned) override {}
    void resumeEffect(unsigned) override {}
    void stopEffect(unsigned) override {}
    void pauseAllEffects() override {}
    void resumeAllEffects() override {}
    void stopAllEffects() override {}
    void unloadEffect(const std::string&) override {}
    void setEffectsVolume(float volume) override { _effectsVolume = volume; }
    float getEffectsVolume() const override { return _effectsVolume; }

private:
    float _musicVolume = 1.0f;
    float _effectsVolume = 1.0f;
};

}  // namespace platform

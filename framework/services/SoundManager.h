#pragma once

#include <string>
#include <vector>

#include "framework/services/SoundManagerConfig.h"

namespace KORVELAB3 {

// The game's only way to play sound: one background music at a time and any number of effects,
// through the platform's audio engine, behind two mute switches. Remembers the music started last
// (even while muted) so that scenes do not restart a music that is already on.
// The audio engine holds the volumes; the settings scene keeps them in settings.xml and the launch
// sets them again. Main thread only.
class SoundManager {
public:
    static bool mMusic;   // music muted
    static bool mEffect;  // effects muted
    static Music latestMusicPlaying;

    SoundManager() = delete;

    // Registers and preloads the sound tables (SoundManagerConfig::init).
    static void init();

    // What the audio engine is given for a value: its file name, which the engine finds through
    // the search paths. Empty for a value that has no file.
    static std::string getPathMusic(Music music);
    static std::string getPathEffect(Effect effect);

    static void playMusic(Music music, bool loop);
    static void playMusic(const std::string& path, bool loop);
    // Compares with latestMusicPlaying only; the audio engine is not asked.
    static bool isThisMusicPlaying(Music music);
    static void stopMusic();
    static void pauseMusic();
    static void resumeMusic();
    static bool backgroundMusicPlaying();

    // The effect's id, or 0 when nothing plays (effects muted, effects volume 0, no file).
    static unsigned playEffect(Effect effect);
    static unsigned playEffect(Effect effect, bool loop);
    static unsigned playEffect(const std::string& path, bool loop);
    // One of them, each with the same chance (GameMath::random); 0 for an empty list.
    static unsigned playRandomEffect(const std::vector<Effect>& effects);
    static void pauseEffect(unsigned id);
    static void stopEffect(unsigned id);
    static void pauseAllEffects();
    static void resumeAllEffects();
    static void stopAllEffects();

    // Toggles: muting pauses, unmuting resumes.
    static void muteMusic();
    static void muteEffect();
    static bool isMuteMusic() { return mMusic; }
    static bool isMuteEffect() { return mEffect; }

    // 0.0 also mutes, anything above unmutes.
    static void setMusicVolume(float volume);
    static void setEffectVolume(float volume);
    static float getVolumeMusic();
    static float getVolumeEffects();
};

}  // namespace KORVELAB3

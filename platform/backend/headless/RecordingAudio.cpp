#include "platform/backend/headless/RecordingAudio.h"

#include <algorithm>
#include <memory>

#include "platform/base/FileUtils.h"
#include "platform/base/Log.h"

namespace platform::headless {

RecordingAudio::Call& RecordingAudio::record(Kind kind, const std::string& file) {
    Call call;
    call.kind = kind;
    call.file = file;
    if (!file.empty()) call.path = FileUtils::getInstance().fullPathForFilename(file);
    // What would play is said missing as the mixer would say it; a headless run checks the data too.
    const bool music = kind == Kind::PRELOAD_MUSIC || kind == Kind::PLAY_MUSIC;
    const bool effect = kind == Kind::PRELOAD_EFFECT || kind == Kind::PLAY_EFFECT;
    if (call.path.empty() && !file.empty() && (music || effect))
        log::warning(file, music ? "music file not found" : "sound effect file not found");
    _calls.push_back(std::move(call));
    return _calls.back();
}

void RecordingAudio::preloadBackgroundMusic(const std::string& file) {
    if (playable(record(Kind::PRELOAD_MUSIC, file))) _loadedMusic.insert(file);
}

void RecordingAudio::playBackgroundMusic(const std::string& file, bool loop) {
    Call& call = record(Kind::PLAY_MUSIC, file);
    call.loop = loop;
    // The old music stops whether or not the new one can play.
    _music.clear();
    // A pause belongs to the music it was applied to; left set, it would make the new music start
    // paused.
    _musicPaused = false;
    if (!playable(call)) return;
    _music = file;
    _musicLoop = loop;
    _loadedMusic.insert(file);
}

void RecordingAudio::stopBackgroundMusic(bool releaseData) {
    record(Kind::STOP_MUSIC).releaseData = releaseData;
    _music.clear();
    _musicPaused = false;
    if (releaseData) _loadedMusic.clear();
}

void RecordingAudio::pauseBackgroundMusic() {
    record(Kind::PAUSE_MUSIC);
    if (!_music.empty()) _musicPaused = true;
}

void RecordingAudio::resumeBackgroundMusic() {
    record(Kind::RESUME_MUSIC);
    _musicPaused = false;
}

void RecordingAudio::setBackgroundMusicVolume(float volume) {
    record(Kind::SET_MUSIC_VOLUME).volume = volume;
    _musicVolume = volume;
}

void RecordingAudio::preloadEffect(const std::string& file) {
    if (playable(record(Kind::PRELOAD_EFFECT, file))) _loadedEffects.insert(file);
}

unsigned RecordingAudio::playEffect(const std::string& file, bool loop) {
    Call& call = record(Kind::PLAY_EFFECT, file);
    call.loop = loop;
    if (!playable(call)) return 0;
    if (_nextEffectId == 0) _nextEffectId = 1;  // wrapped: 0 means "did not play"
    // Written through the reference, so the log shows the id too. The first effect gets 1, the
    // next 2; a refused one has already returned, keeps id 0 in the log and uses up no number.
    call.id = _nextEffectId++;
    _effects[call.id] = Effect{file, loop, false};
    _loadedEffects.insert(file);
    return call.id;
}

void RecordingAudio::pauseEffect(unsigned id) {
    record(Kind::PAUSE_EFFECT).id = id;
    auto it = _effects.find(id);
    if (it != _effects.end()) it->second.paused = true;
}

void RecordingAudio::resumeEffect(unsigned id) {
    record(Kind::RESUME_EFFECT).id = id;
    auto it = _effects.find(id);
    if (it != _effects.end()) it->second.paused = false;
}

void RecordingAudio::stopEffect(unsigned id) {
    record(Kind::STOP_EFFECT).id = id;
    _effects.erase(id);
}

void RecordingAudio::pauseAllEffects() {
    record(Kind::PAUSE_ALL_EFFECTS);
    // Marks only the effects active now; one started later begins unpaused.
    for (auto& entry : _effects)
        entry.second.paused = true;
}

void RecordingAudio::resumeAllEffects() {
    record(Kind::RESUME_ALL_EFFECTS);
    for (auto& entry : _effects)
        entry.second.paused = false;
}

void RecordingAudio::stopAllEffects() {
    record(Kind::STOP_ALL_EFFECTS);
    _effects.clear();
}

void RecordingAudio::unloadEffect(const std::string& file) {
    record(Kind::UNLOAD_EFFECT, file);
    for (auto it = _effects.begin(); it != _effects.end();) {
        // Erasing returns the next valid iterator, so the loop header must not advance as well.
        // Effects match by the name given to playEffect, not by resolved path.
        it = it->second.file == file ? _effects.erase(it) : std::next(it);
    }
    _loadedEffects.erase(file);
}

void RecordingAudio::setEffectsVolume(float volume) {
    record(Kind::SET_EFFECTS_VOLUME).volume = volume;
    _effectsVolume = volume;
}

size_t RecordingAudio::count(Kind kind) const {
    return static_cast<size_t>(
        std::count_if(_calls.begin(), _calls.end(), [&](const Call& c) { return c.kind == kind; }));
}

size_t RecordingAudio::count(Kind kind, const std::string& file) const {
    return static_cast<size_t>(std::count_if(
        _calls.begin(), _calls.end(), [&](const Call& c) { return c.kind == kind && c.file == file; }));
}

// Searches the log backwards, so it tells what was last asked for, even if that was refused or has
// stopped since. After "a" and then a missing "b" in strict mode, this gives "b" while
// currentMusic() is empty.
std::string RecordingAudio::lastMusic() const {
    for (auto it = _calls.rbegin(); it != _calls.rend(); ++it) {
        if (it->kind == Kind::PLAY_MUSIC) return it->file;
    }
    return "";
}

bool RecordingAudio::isEffectPaused(unsigned id) const {
    auto it = _effects.find(id);
    return it != _effects.end() && it->second.paused;
}

// Paused sounds finish too. Nothing is logged, since no command caused this, and loaded data stays
// loaded.
void RecordingAudio::finishNonLooping() {
    if (!_music.empty() && !_musicLoop) {
        _music.clear();
        _musicPaused = false;
    }
    for (auto it = _effects.begin(); it != _effects.end();) {
        it = it->second.loop ? std::next(it) : _effects.erase(it);
    }
}

const char* toString(RecordingAudio::Kind kind) {
    using Kind = RecordingAudio::Kind;
    switch (kind) {
        case Kind::PRELOAD_MUSIC:
            return "PRELOAD_MUSIC";
        case Kind::PLAY_MUSIC:
            return "PLAY_MUSIC";
        case Kind::STOP_MUSIC:
            return "STOP_MUSIC";
        case Kind::PAUSE_MUSIC:
            return "PAUSE_MUSIC";
        case Kind::RESUME_MUSIC:
            return "RESUME_MUSIC";
        case Kind::SET_MUSIC_VOLUME:
            return "SET_MUSIC_VOLUME";
        case Kind::PRELOAD_EFFECT:
            return "PRELOAD_EFFECT";
        case Kind::PLAY_EFFECT:
            return "PLAY_EFFECT";
        case Kind::PAUSE_EFFECT:
            return "PAUSE_EFFECT";
        case Kind::RESUME_EFFECT:
            return "RESUME_EFFECT";
        case Kind::STOP_EFFECT:
            return "STOP_EFFECT";
        case Kind::PAUSE_ALL_EFFECTS:
            return "PAUSE_ALL_EFFECTS";
        case Kind::RESUME_ALL_EFFECTS:
            return "RESUME_ALL_EFFECTS";
        case Kind::STOP_ALL_EFFECTS:
            return "STOP_ALL_EFFECTS";
        case Kind::UNLOAD_EFFECT:
            return "UNLOAD_EFFECT";
        case Kind::SET_EFFECTS_VOLUME:
            return "SET_EFFECTS_VOLUME";
    }
    return "?";
}

RecordingAudio& installRecordingAudio() {
    auto recorder = std::make_unique<RecordingAudio>();
    // Taken before the move, which empties the pointer but leaves the object where it is. The
    // reference is good until the next install destroys the recorder.
    RecordingAudio& ref = *recorder;
    AudioEngine::install(std::move(recorder));
    return ref;
}

RecordingAudio* installedRecordingAudio() {
    // The pointer form of the cast gives null for another engine, the silent one included, where a
    // reference cast would throw.
    return dynamic_cast<RecordingAudio*>(&AudioEngine::get());
}

}  // namespace platform::headless

#include "platform/backend/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/base/FileUtils.h"
#include "platform/base/Log.h"

namespace platform::sdl {

namespace {

// Which effect id plays on each mixer channel (0: none). The mixer reports finished channels from
// its audio thread, with its own lock held; we never call the mixer while holding this mutex, so
// the two locks are always taken in the same order. Never destroyed: an engine left installed is
// destroyed at exit, after ordinary statics may be gone.
struct ChannelTable {
    std::mutex mutex;
    std::vector<unsigned> ids;
};

ChannelTable& channelTable() {
    static ChannelTable* table = new ChannelTable();
    return *table;
}

// The mixer is one per process.
bool g_deviceOpen = false;

void SDLCALL onChannelFinished(int channel) {
    ChannelTable& table = channelTable();
    std::lock_guard<std::mutex> lock(table.mutex);
    if (channel >= 0 && static_cast<size_t>(channel) < table.ids.size()) table.ids[channel] = 0;
}

#if defined(__linux__) && !defined(__ANDROID__)
// Without a sound card, ALSA writes its failed probes to stderr on its own. Silence it while we
// try the device: having no sound is not worth a word.
void quietAlsaError(const char*, int, const char*, int, const char*, ...) {}

class QuietAlsa {
public:
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);

    QuietAlsa() {
        _library = SDL_LoadObject("libasound.so.2");
        if (_library)
            _set = reinterpret_cast<SetHandler>(SDL_LoadFunction(_library, "snd_lib_error_set_handler"));
        if (_set) _set(quietAlsaError);
        SDL_ClearError();
    }
    ~QuietAlsa() {
        if (_set) _set(nullptr);  // back to ALSA's own handler
        if (_library) SDL_UnloadObject(_library);
    }
    QuietAlsa(const QuietAlsa&) = delete;
    QuietAlsa& operator=(const QuietAlsa&) = delete;

private:
    void* _library = nullptr;
    SetHandler _set = nullptr;
};
#else
struct QuietAlsa {};
#endif

// The file's full path; "" (and a warning, once) when no search path holds it.
std::string resolve(const std::string& file, const char* kind) {
    std::string path = FileUtils::getInstance().fullPathForFilename(file);
    if (path.empty() && !file.empty()) log::warning(file, std::string(kind) + " file not found");
    return path;
}

std::string mixerError() {
    std::string why = Mix_GetError();
    SDL_ClearError();
    return why.empty() ? "unknown reason" : why;
}

}  // namespace

struct SdlAudioEngine::Impl {
    std::map<std::string, Mix_Music*> music;             // by full path, preloaded or played
    std::unordered_map<std::string, Mix_Chunk*> chunks;  // by full path
    int channelCount = 0;

    Mix_Music* loadMusic(const std::string& path) {
        auto it = music.find(path);
        if (it != music.end()) return it->second;
        Mix_Music* loaded = Mix_LoadMUS(path.c_str());
        if (loaded) {
            music.emplace(path, loaded);
        } else {
            log::warning(path, "music cannot be decoded: " + mixerError());
        }
        return loaded;
    }

    void freeMusic() {
        for (auto& entry : music)
            Mix_FreeMusic(entry.second);
        music.clear();
    }

    Mix_Chunk* loadChunk(const std::string& path) {
        auto it = chunks.find(path);
        if (it != chunks.end()) return it->second;
        Mix_Chunk* loaded = Mix_LoadWAV(path.c_str());
        if (loaded) {
            chunks.emplace(path, loaded);
        } else {
            log::warning(path, "sound effect cannot be decoded: " + mixerError());
        }
        return loaded;
    }

    // More channels when every one is busy, up to the cap.
    bool growChannels(int volume) {
        if (channelCount >= MAX_CHANNELS) return false;
        channelCount = channelCount > 0 ? std::min(channelCount * 2, MAX_CHANNELS) : INITIAL_CHANNELS;
        Mix_AllocateChannels(channelCount);
        {
            ChannelTable& table = channelTable();
            std::lock_guard<std::mutex> lock(table.mutex);
            table.ids.resize(static_cast<size_t>(channelCount), 0);
        }
        Mix_Volume(-1, volume);  // the new channels start at full volume
        return true;
    }
};

int mixerVolume(float volume) {
    if (!(volume > 0.0f)) return 0;  // NaN too
    if (volume >= 1.0f) return MIX_MAX_VOLUME;
    return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME));
}

std::unique_ptr<SdlAudioEngine> SdlAudioEngine::open() {
    if (g_deviceOpen) return nullptr;
    QuietAlsa quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log::warning("", "no audio device (" + mixerError() + "): the game plays without sound");
        return nullptr;
    }
    // Without OGG support WAV still plays: go on either way.
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
        log::warning("", "no audio device (" + mixerError() + "): the game plays without sound");
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    g_deviceOpen = true;
    // The mixer marks a paused channel with the tick count, so a pause in SDL's first
    // millisecond would not hold. At most a millisecond, once.
    while (SDL_GetTicks() == 0)
        SDL_Delay(1);

    std::unique_ptr<SdlAudioEngine> engine(new SdlAudioEngine());
    engine->_impl->channelCount = Mix_AllocateChannels(INITIAL_CHANNELS);
    {
        ChannelTable& table = channelTable();
        std::lock_guard<std::mutex> lock(table.mutex);
        table.ids.assign(static_cast<size_t>(engine->_impl->channelCount), 0);
    }
    Mix_ChannelFinished(onChannelFinished);
    Mix_Volume(-1, MIX_MAX_VOLUME);
    Mix_VolumeMusic(MIX_MAX_VOLUME);
    return engine;
}

SdlAudioEngine::SdlAudioEngine() : _impl(std::make_unique<Impl>()) {}

SdlAudioEngine::~SdlAudioEngine() {
    Mix_ChannelFinished(nullptr);
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& entry : _impl->chunks)
        Mix_FreeChunk(entry.second);
    _impl->chunks.clear();
    _impl->freeMusic();
    {
        ChannelTable& table = channelTable();
        std::lock_guard<std::mutex> lock(table.mutex);
        table.ids.clear();
    }
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_deviceOpen = false;
}

// Music.

void SdlAudioEngine::preloadBackgroundMusic(const std::string& file) {
    const std::string path = resolve(file, "music");
    if (!path.empty()) _impl->loadMusic(path);
}

void SdlAudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    Mix_HaltMusic();
    const std::string path = resolve(file, "music");
    if (path.empty()) return;
    Mix_Music* music = _impl->loadMusic(path);
    if (!music) return;
    Mix_VolumeMusic(mixerVolume(_musicVolume));
    Mix_PlayMusic(music, loop ? -1 : 1);
}

void SdlAudioEngine::stopBackgroundMusic(bool releaseData) {
    Mix_HaltMusic();
    if (releaseData) _impl->freeMusic();
}

void SdlAudioEngine::pauseBackgroundMusic() {
    Mix_PauseMusic();
}

void SdlAudioEngine::resumeBackgroundMusic() {
    Mix_ResumeMusic();
}

bool SdlAudioEngine::isBackgroundMusicPlaying() const {
    return Mix_PlayingMusic() && !Mix_PausedMusic();
}

void SdlAudioEngine::setBackgroundMusicVolume(float volume) {
    _musicVolume = volume;
    Mix_VolumeMusic(mixerVolume(volume));
}

int SdlAudioEngine::appliedMusicVolume() const {
    return Mix_VolumeMusic(-1);
}

// Effects.

void SdlAudioEngine::preloadEffect(const std::string& file) {
    const std::string path = resolve(file, "sound effect");
    if (!path.empty()) _impl->loadChunk(path);
}

unsigned SdlAudioEngine::playEffect(const std::string& file, bool loop) {
    const std::string path = resolve(file, "sound effect");
    if (path.empty()) return 0;
    Mix_Chunk* chunk = _impl->loadChunk(path);
    if (!chunk) return 0;
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    while (channel < 0 && _impl->growChannels(mixerVolume(_effectsVolume))) {
        channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    }
    if (channel < 0) return 0;

    if (_nextEffectId == 0) _nextEffectId = 1;  // wrapped: 0 means "did not play"
    const unsigned id = _nextEffectId++;
    ChannelTable& table = channelTable();
    {
        std::lock_guard<std::mutex> lock(table.mutex);
        table.ids[static_cast<size_t>(channel)] = id;
    }
    // A very short effect may have finished before it was mapped: its finish went by unseen.
    if (!Mix_Playing(channel)) {
        std::lock_guard<std::mutex> lock(table.mutex);
        if (table.ids[static_cast<size_t>(channel)] == id) table.ids[static_cast<size_t>(channel)] = 0;
    }
    return id;
}

int SdlAudioEngine::channelOf(unsigned id) const {
    if (id == 0) return -1;
    ChannelTable& table = channelTable();
    std::lock_guard<std::mutex> lock(table.mutex);
    auto it = std::find(table.ids.begin(), table.ids.end(), id);
    return it == table.ids.end() ? -1 : static_cast<int>(it - table.ids.begin());
}

bool SdlAudioEngine::isEffectPaused(unsigned id) const {
    const int channel = channelOf(id);
    return channel >= 0 && Mix_Paused(channel);
}

// Only the main thread starts effects, so a channel found here still holds the effect, or
// nothing at all, when the mixer is told.
void SdlAudioEngine::pauseEffect(unsigned id) {
    const int channel = channelOf(id);
    if (channel >= 0) Mix_Pause(channel);
}

void SdlAudioEngine::resumeEffect(unsigned id) {
    const int channel = channelOf(id);
    if (channel >= 0) Mix_Resume(channel);
}

void SdlAudioEngine::stopEffect(unsigned id) {
    const int channel = channelOf(id);
    if (channel >= 0) Mix_HaltChannel(channel);
}

void SdlAudioEngine::pauseAllEffects() {
    Mix_Pause(-1);
}

void SdlAudioEngine::resumeAllEffects() {
    Mix_Resume(-1);
}

void SdlAudioEngine::stopAllEffects() {
    Mix_HaltChannel(-1);
}

void SdlAudioEngine::unloadEffect(const std::string& file) {
    auto it = _impl->chunks.find(FileUtils::getInstance().fullPathForFilename(file));
    if (it == _impl->chunks.end()) return;
    // Halting reports the finish (freeing the chunk alone would not), so the ids go too.
    for (int channel = 0; channel < _impl->channelCount; ++channel) {
        if (Mix_Playing(channel) && Mix_GetChunk(channel) == it->second) Mix_HaltChannel(channel);
    }
    Mix_FreeChunk(it->second);
    _impl->chunks.erase(it);
}

void SdlAudioEngine::setEffectsVolume(float volume) {
    _effectsVolume = volume;
    Mix_Volume(-1, mixerVolume(volume));
}

int SdlAudioEngine::appliedEffectsVolume() const {
    return Mix_Volume(-1, -1);
}

bool installAudio() {
    AudioEngine::install(nullptr);  // an engine already installed gives the device back first
    std::unique_ptr<SdlAudioEngine> engine = SdlAudioEngine::open();
    if (!engine) {
        AudioEngine::install(std::make_unique<NullAudioEngine>());
        return false;
    }
    AudioEngine::install(std::move(engine));
    return true;
}

}  // namespace platform::sdl

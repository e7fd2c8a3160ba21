/*
 * Loads each sound through SDL2_mixer and measures the decoded samples, not the file's own header.
 * The constructor joins an open mixer or opens one, and records which parts it started so that the
 * destructor closes just those. A failed start is kept as text and handed out by every later
 * probe.
 */
#include "tools/datacheck/SoundProbe.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdint>
#include <cstdlib>

namespace zvtools {

struct SoundProbe::State {
    bool startedAudio = false;  // we initialised SDL's audio, so we close it again
    bool openedMixer = false;
    bool ready = false;
    std::string error;
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
};

SoundProbe::SoundProbe() : _state(std::make_unique<State>()) {
    State& s = *_state;
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        // A check must not need (or make noise on) a sound card.
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            s.error = SDL_GetError();
            return;
        }
        s.startedAudio = true;
    }
    Mix_Init(MIX_INIT_OGG);
    // Zero means that no mixer is open yet. An open one is used with whatever format it has, so
    // lengths must be worked out from the queried values.
    if (Mix_QuerySpec(&s.frequency, &s.format, &s.channels) == 0) {
        if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
            s.error = Mix_GetError();
            return;
        }
        s.openedMixer = true;
        Mix_QuerySpec(&s.frequency, &s.format, &s.channels);
    }
    s.ready = s.frequency > 0 && s.channels > 0;
    if (!s.ready) s.error = "the mixer reports no output format";
}

SoundProbe::~SoundProbe() {
    if (_state->openedMixer) Mix_CloseAudio();
    Mix_Quit();
    if (_state->startedAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SoundProbe::ready() const {
    return _state->ready;
}

SoundFacts SoundProbe::probe(const std::string& fullPath) const {
    SoundFacts facts;
    const State& s = *_state;
    if (!s.ready) {
        facts.error = "no mixer to decode with (" + s.error + ")";
        return facts;
    }
    SDL_RWops* file = SDL_RWFromFile(fullPath.c_str(), "rb");
    if (!file) {
        facts.error = SDL_GetError();
        return facts;
    }
    // The 1 makes the mixer close the file, on failure too.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(file, 1);
    if (!chunk) {
        facts.error = Mix_GetError();
        return facts;
    }
    const int bytesPerSample = SDL_AUDIO_BITSIZE(s.format) / 8;
    // One frame is a sample for each channel: 16-bit stereo takes 4 bytes, so 176400 bytes at
    // 44100 Hz last one second.
    const int frameBytes = bytesPerSample * s.channels;
    facts.decoded = chunk->alen > 0;
    if (!facts.decoded) facts.error = "decodes to no samples";
    if (frameBytes > 0) facts.seconds = double(chunk->alen) / frameBytes / s.frequency;
    // The mixer hands 16-bit samples to the device by default; count those at the limit.
    if (s.format == AUDIO_S16SYS) {
        const auto* samples = reinterpret_cast<const int16_t*>(chunk->abuf);
        // Counts samples, not frames, so a stereo moment at the limit on both sides adds two.
        const size_t count = chunk->alen / sizeof(int16_t);
        for (size_t i = 0; i < count; ++i) {
            if (samples[i] >= 32767 || samples[i] <= -32768) ++facts.fullScaleSamples;
        }
    }
    Mix_FreeChunk(chunk);
    return facts;
}

}  // namespace zvtools

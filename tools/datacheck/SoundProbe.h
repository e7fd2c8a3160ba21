#pragma once

#include <memory>
#include <string>

namespace zvtools {

struct SoundFacts {
    bool decoded = false;
    std::string error;         // why it did not decode
    double seconds = 0;        // length once decoded
    int fullScaleSamples = 0;  // samples at the limit of 16 bits: the file clips there
};

// Decodes sound files the way the game's audio engine does (SDL2_mixer), on SDL's dummy audio
// driver when no device is open yet, so it runs on machines without sound.
class SoundProbe {
public:
    SoundProbe();
    ~SoundProbe();
    SoundProbe(const SoundProbe&) = delete;
    SoundProbe& operator=(const SoundProbe&) = delete;

    // False when the mixer could not be opened at all; probe() then reports that for each file.
    bool ready() const;
    SoundFacts probe(const std::string& fullPath) const;

private:
    struct State;
    std::unique_ptr<State> _state;
};

}  // namespace zvtools

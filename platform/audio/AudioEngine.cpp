#include "platform/audio/AudioEngine.h"

namespace platform {

namespace {
std::unique_ptr<AudioEngine>& installedEngine() {
    static std::unique_ptr<AudioEngine> engine;
    return engine;
}

// Stands in whenever nothing is installed, so callers never check for null.
NullAudioEngine& silentEngine() {
    static NullAudioEngine engine;
    return engine;
}
}  // namespace

AudioEngine& AudioEngine::get() {
    std::unique_ptr<AudioEngine>& engine = installedEngine();
    return engine ? *engine : silentEngine();
}

void AudioEngine::install(std::unique_ptr<AudioEngine> engine) {
    // The old engine is gone before the new one shows: code run by its teardown sees silence.
    installedEngine().reset();
    installedEngine() = std::move(engine);
}

}  // namespace platform

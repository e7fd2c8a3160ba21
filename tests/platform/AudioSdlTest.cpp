#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/AudioEngine.h"
#include "platform/backend/sdl/SdlAudio.h"
#include "platform/base/FileUtils.h"
#include "platform/base/Log.h"

namespace {

namespace fs = std::filesystem;
using platform::sdl::SdlAudioEngine;

// A mono 16-bit 44.1 kHz WAV of a quiet tone, `millis` long.
void writeWav(const fs::path& path, int millis) {
    // Multiplying before dividing keeps the precision: 30 ms gives 44100 * 30 / 1000 = 1323
    // samples. The product fits in 32 bits up to 97391 ms.
    const uint32_t samples = 44100u * static_cast<uint32_t>(millis) / 1000u;
    std::vector<char> bytes;
    // Appends the lowest byte first, as WAV requires: 44100 is 0xAC44, so four bytes go out as 44
    // AC 00 00.
    auto put = [&](uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
    };
    auto tag = [&](const char* text) { bytes.insert(bytes.end(), text, text + 4); };
    tag("RIFF");
    // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the format chunk and 8
    // for the data header make 36, plus two bytes a sample. For 30 ms that is 36 + 2646 = 2682.
    put(36 + samples * 2, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(1, 2);  // PCM
    put(1, 2);  // mono
    put(44100, 4);
    put(44100 * 2, 4);
    put(2, 2);
    put(16, 2);
    tag("data");
    put(samples * 2, 4);
    for (uint32_t i = 0; i < samples; ++i) {
        const auto sample = static_cast<int16_t>(1000 * std::sin(i * 0.06));
        put(static_cast<uint16_t>(sample), 2);
    }
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The dummy driver mixes in real time without a sound card, so the mixer's own finishing and
// channel reuse run as on a device.
class SdlAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL reads the variable when audio is initialised, so it must be set before open().
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        dir = fs::temp_directory_path() / ("zv-audio-sdl-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        writeWav(dir / "blip.wav", 30);
        writeWav(dir / "hum.wav", 500);
        std::ofstream(dir / "broken.wav") << "RIFF but not really";
        saved = platform::FileUtils::getInstance().getSearchPaths();
        platform::FileUtils::getInstance().setSearchPaths({dir.string()});
        engine = SdlAudioEngine::open();
        // A skip here also skips the test body, but TearDown still runs, so it has to cope with a
        // null engine; reset() does.
        if (!engine) GTEST_SKIP() << "SDL_mixer's dummy driver did not open";
    }
    void TearDown() override {
        // The engine goes first so that the device is closed before the files it played are
        // deleted.
        engine.reset();
        platform::FileUtils::getInstance().setSearchPaths(saved);
        fs::remove_all(dir);
    }

    // Waits for the audio thread (generous: the sanitisers slow it down).
    static bool waitFor(const std::function<bool()>& condition) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The condition is tested before the deadline, and a timeout returns false, so a stuck
        // test fails instead of hanging.
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    fs::path dir;
    std::vector<std::string> saved;
    std::unique_ptr<SdlAudioEngine> engine;
};

TEST_F(SdlAudioTest, IdsAreUniqueAndZeroMeansNothingPlays) {
    std::set<unsigned> ids;
    for (int i = 0; i < 40; ++i) {  // past the first channel allocation: the mixer grows
        // Looping keeps all 40 effects alive to the end, so each must hold a channel of its own.
        const unsigned id = engine->playEffect("hum.wav", true);
        ASSERT_NE(id, 0u);
        ids.insert(id);
        EXPECT_GE(engine->channelOf(id), 0);
    }
    EXPECT_EQ(ids.size(), 40u);
    std::set<int> channels;
    for (unsigned id : ids)
        channels.insert(engine->channelOf(id));
    EXPECT_EQ(channels.size(), 40u);

    EXPECT_EQ(engine->playEffect("missing.wav", false), 0u);
    EXPECT_EQ(engine->playEffect("broken.wav", false), 0u);
    EXPECT_EQ(engine->playEffect("", false), 0u);
    EXPECT_EQ(engine->channelOf(0), -1);
}

// However an effect ends, its id lets go of the channel: commands with the old id must not
// reach the effect that plays there next.
TEST_F(SdlAudioTest, StaleIdsNeverReachAnEffectOnTheReusedChannel) {
    struct Case {
        const char* name;
        bool loop;
        // How the effect is ended; null means the test just waits for the 30 ms blip to run out.
        std::function<void(SdlAudioEngine&, unsigned)> end;
    };
    const std::vector<Case> cases = {
        {"finished by itself", false, nullptr},
        {"stopped", true, [](SdlAudioEngine& e, unsigned id) { e.stopEffect(id); }},
        {"stopped with all", true, [](SdlAudioEngine& e, unsigned) { e.stopAllEffects(); }},
        {"unloaded", true, [](SdlAudioEngine& e, unsigned) { e.unloadEffect("blip.wav"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const unsigned old = engine->playEffect("blip.wav", c.loop);
        ASSERT_NE(old, 0u);
        const int channel = engine->channelOf(old);
        ASSERT_GE(channel, 0);
        if (c.end) c.end(*engine, old);
        ASSERT_TRUE(waitFor([&] { return engine->channelOf(old) == -1; }));

        const unsigned next = engine->playEffect("hum.wav", true);
        // The rest proves something only if the new effect really sits on the old one's channel,
        // hence the ASSERT.
        ASSERT_EQ(engine->channelOf(next), channel);  // the mixer takes the lowest free channel

        engine->pauseEffect(old);
        EXPECT_FALSE(engine->isEffectPaused(next));
        engine->stopEffect(old);
        EXPECT_EQ(engine->channelOf(next), channel);

        engine->stopEffect(next);
        // A stop takes effect at once, with no waiting, and leaves the channel free for the next
        // case.
        EXPECT_EQ(engine->channelOf(next), -1);
    }
}

TEST_F(SdlAudioTest, PauseAndResumeEffects) {
    const unsigned a = engine->playEffect("hum.wav", true);
    const unsigned b = engine->playEffect("hum.wav", true);
    engine->pauseEffect(a);
    EXPECT_TRUE(engine->isEffectPaused(a));
    EXPECT_FALSE(engine->isEffectPaused(b));
    engine->resumeEffect(a);
    EXPECT_FALSE(engine->isEffectPaused(a));

    engine->pauseAllEffects();
    EXPECT_TRUE(engine->isEffectPaused(a));
    EXPECT_TRUE(engine->isEffectPaused(b));
    engine->resumeAllEffects();
    EXPECT_FALSE(engine->isEffectPaused(a));
    EXPECT_FALSE(engine->isEffectPaused(b));
}

TEST_F(SdlAudioTest, UnloadStopsOnlyThatFile) {
    const unsigned blip = engine->playEffect("blip.wav", true);
    const unsigned hum = engine->playEffect("hum.wav", true);
    engine->unloadEffect("blip.wav");
    EXPECT_EQ(engine->channelOf(blip), -1);
    EXPECT_GE(engine->channelOf(hum), 0);
    // Played again, the file loads again.
    EXPECT_GE(engine->channelOf(engine->playEffect("blip.wav", true)), 0);
}

TEST_F(SdlAudioTest, VolumesAreKeptAsSetAndClampedWhenApplied) {
    struct Case {
        float set;
        int applied;
    };
    // The applied value is on the mixer's 0 to 128 scale: 0.5 * 128 = 64, while 1.5 is cut to 1
    // and -0.5 to 0. The getters still return the number that was set.
    const std::vector<Case> cases = {{1.5f, 128}, {-0.5f, 0}, {1.0f, 128}, {0.5f, 64}, {0.0f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        engine->setBackgroundMusicVolume(c.set);
        engine->setEffectsVolume(c.set);
        EXPECT_EQ(engine->getBackgroundMusicVolume(), c.set);
        EXPECT_EQ(engine->getEffectsVolume(), c.set);
        EXPECT_EQ(engine->appliedMusicVolume(), c.applied);
        EXPECT_EQ(engine->appliedEffectsVolume(), c.applied);
    }
    // Channels added later start at the volume in force.
    engine->setEffectsVolume(0.25f);
    for (int i = 0; i < 20; ++i)
        engine->playEffect("hum.wav", true);
    EXPECT_EQ(engine->appliedEffectsVolume(), 32);
}

TEST_F(SdlAudioTest, MusicPlaysOneAtATime) {
    EXPECT_FALSE(engine->isBackgroundMusicPlaying());
    engine->preloadBackgroundMusic("hum.wav");
    engine->playBackgroundMusic("hum.wav", true);
    EXPECT_TRUE(engine->isBackgroundMusicPlaying());
    engine->pauseBackgroundMusic();
    EXPECT_FALSE(engine->isBackgroundMusicPlaying());
    engine->resumeBackgroundMusic();
    EXPECT_TRUE(engine->isBackgroundMusicPlaying());
    engine->stopBackgroundMusic(true);
    EXPECT_FALSE(engine->isBackgroundMusicPlaying());

    // A missing file replaces the music with silence.
    engine->playBackgroundMusic("hum.wav", true);
    engine->playBackgroundMusic("missing.ogg", true);
    EXPECT_FALSE(engine->isBackgroundMusicPlaying());

    // Without a loop it ends by itself.
    engine->playBackgroundMusic("blip.wav", false);
    EXPECT_TRUE(waitFor([&] { return !engine->isBackgroundMusicPlaying(); }));
}

TEST_F(SdlAudioTest, OneDeviceAtATime) {
    // The fixture already holds the device, so a second open gives null until that engine is
    // destroyed. The engine opened last is a temporary and is destroyed at once.
    EXPECT_EQ(SdlAudioEngine::open(), nullptr);
    engine.reset();
    EXPECT_NE(SdlAudioEngine::open(), nullptr);
}

// A sound that is missing or does not decode plays nothing and says which file, once.
TEST_F(SdlAudioTest, MissingAndUndecodableSoundsSayWhichFile) {
    platform::log::Capture capture;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(engine->playEffect("absent.wav", false), 0u);
        EXPECT_EQ(engine->playEffect("broken.wav", false), 0u);
        engine->playBackgroundMusic("absent.ogg", true);
        engine->playBackgroundMusic("broken.wav", true);
    }
    EXPECT_FALSE(engine->isBackgroundMusicPlaying());
    EXPECT_TRUE(capture.has({"warning: absent.wav: sound effect file not found"})) << capture.text();
    EXPECT_TRUE(capture.has({"warning: absent.ogg: music file not found"})) << capture.text();
    EXPECT_TRUE(capture.has({"broken.wav: sound effect cannot be decoded: "})) << capture.text();
    EXPECT_TRUE(capture.has({"broken.wav: music cannot be decoded: "})) << capture.text();
    EXPECT_EQ(capture.entries().size(), 4u) << capture.text();
}

TEST(SdlAudio, MixerVolumeClamps) {
    struct Case {
        float volume;
        int mixer;
    };
    // The product is rounded, not cut: 0.999 * 128 = 127.87 gives 128 and 0.004 * 128 = 0.51 gives
    // 1. NaN needs care because an ordered comparison with it is false, so a plain clamp could let
    // it through; it must give 0.
    const std::vector<Case> cases = {
        {0.0f, 0},
        {0.5f, 64},
        {1.0f, 128},
        {0.999f, 128},
        {0.004f, 1},
        {1.5f, 128},
        {-1.0f, 0},
        {std::numeric_limits<float>::quiet_NaN(), 0},
        {std::numeric_limits<float>::infinity(), 128},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::sdl::mixerVolume(c.volume), c.mixer) << c.volume;
}

// No device is one line through the log, then silence; nothing else reaches stderr.
TEST(SdlAudio, NoDeviceFallsBackToSilenceWithOneLine) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    platform::log::Capture capture;
    ::testing::internal::CaptureStderr();
    const bool opened = platform::sdl::installAudio();
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(opened);
    EXPECT_EQ(said, "");
    ASSERT_EQ(capture.entries().size(), 1u) << capture.text();
    EXPECT_TRUE(capture.has({"warning: no audio device (", "): the game plays without sound"}))
        << capture.text();
    EXPECT_NE(dynamic_cast<platform::NullAudioEngine*>(&platform::AudioEngine::get()), nullptr);
    EXPECT_EQ(platform::AudioEngine::get().playEffect("blip.wav", false), 0u);
    EXPECT_EQ(capture.entries().size(), 1u) << capture.text();  // the silent engine looks nothing up
    platform::AudioEngine::install(nullptr);
}

// The real drivers probe what the machine has (on one without a sound card, ALSA would complain
// on stderr by itself); opened or not, at most our one line is said.
TEST(SdlAudio, ProbingTheMachinesDevicesSaysAtMostOneLine) {
    unsetenv("SDL_AUDIODRIVER");
    platform::log::Capture capture;
    ::testing::internal::CaptureStderr();
    platform::sdl::installAudio();
    platform::AudioEngine::install(nullptr);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_LE(capture.entries().size(), 1u) << capture.text();
}

TEST(SdlAudio, InstallsTheDeviceWhenOneOpens) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!platform::sdl::installAudio()) GTEST_SKIP() << "SDL_mixer's dummy driver did not open";
    EXPECT_NE(dynamic_cast<SdlAudioEngine*>(&platform::AudioEngine::get()), nullptr);
    // Installing again gives the device back first instead of failing on it.
    EXPECT_TRUE(platform::sdl::installAudio());
    // Puts the silent engine back so later tests do not inherit an open device.
    platform::AudioEngine::install(nullptr);
}

}  // namespace

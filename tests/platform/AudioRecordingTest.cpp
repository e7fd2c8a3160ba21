/*
 * Checks the two audio engines that make no sound: the null engine, which answers when nothing is
 * installed, and the recorder, which logs commands and keeps a simulated player state. The first
 * test goes through the global holder; the others drive a local engine directly. Recorder tests
 * issue commands and then read either the log (calls, count, lastMusic) or the state (playing,
 * paused, loaded, active ids), two views that can differ. The last fixture points the shared
 * FileUtils search paths at a temporary directory to test how missing files are treated.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/audio/AudioEngine.h"
#include "platform/backend/headless/RecordingAudio.h"
#include "platform/base/FileUtils.h"

namespace {

using platform::AudioEngine;
using platform::NullAudioEngine;
using platform::headless::RecordingAudio;
using Kind = RecordingAudio::Kind;

TEST(AudioEngineHolder, SilentUntilInstalledAndAfterUninstall) {
    // The holder is global to the process, so the test first clears whatever an earlier test may
    // have installed.
    AudioEngine::install(nullptr);
    EXPECT_NE(dynamic_cast<NullAudioEngine*>(&AudioEngine::get()), nullptr);
    EXPECT_EQ(AudioEngine::get().playEffect("tap.ogg", false), 0u);

    RecordingAudio& recorder = platform::headless::installRecordingAudio();
    EXPECT_EQ(&AudioEngine::get(), &recorder);
    EXPECT_EQ(platform::headless::installedRecordingAudio(), &recorder);
    AudioEngine::get().playEffect("tap.ogg");
    // The count is 1 although tap.ogg was played twice: the first call went to the silent engine
    // before the recorder was installed.
    EXPECT_EQ(recorder.count(Kind::PLAY_EFFECT, "tap.ogg"), 1u);

    AudioEngine::install(nullptr);
    // The lookup follows the holder, so it gives null once the recorder is no longer the installed
    // engine.
    EXPECT_EQ(platform::headless::installedRecordingAudio(), nullptr);
    EXPECT_NE(dynamic_cast<NullAudioEngine*>(&AudioEngine::get()), nullptr);
}

TEST(AudioEngineHolder, SilentEngineKeepsVolumesAsSet) {
    NullAudioEngine silent;
    EXPECT_EQ(silent.getBackgroundMusicVolume(), 1.0f);
    EXPECT_EQ(silent.getEffectsVolume(), 1.0f);
    // Both values lie outside 0 to 1 on purpose. The getters must return them unclamped, so a
    // caller reads back exactly what it stored.
    silent.setBackgroundMusicVolume(1.5f);
    silent.setEffectsVolume(-0.25f);
    EXPECT_EQ(silent.getBackgroundMusicVolume(), 1.5f);
    EXPECT_EQ(silent.getEffectsVolume(), -0.25f);
    silent.playBackgroundMusic("menu.ogg", true);
    EXPECT_FALSE(silent.isBackgroundMusicPlaying());
}

TEST(RecordingAudio, KeepsEveryCommandInOrderWithItsArguments) {
    RecordingAudio audio;
    audio.preloadBackgroundMusic("menu.ogg");
    audio.playBackgroundMusic("menu.ogg", true);
    audio.setBackgroundMusicVolume(0.4f);
    // The ids are kept because the table below compares against whatever the recorder assigned,
    // not against fixed numbers.
    const unsigned tap = audio.playEffect("tap.ogg", false);
    const unsigned hum = audio.playEffect("hum.ogg", true);
    audio.pauseEffect(hum);
    audio.stopEffect(tap);
    audio.setEffectsVolume(1.5f);
    audio.stopBackgroundMusic(true);
    audio.unloadEffect("hum.ogg");
    // Queries leave no trace.
    (void)audio.isBackgroundMusicPlaying();
    (void)audio.getEffectsVolume();

    // One expected log entry. Fields a command does not use must hold their defaults: an empty
    // file, false, or 0.
    struct Expected {
        Kind kind;
        std::string file;
        bool loop;
        unsigned id;
        float volume;
        bool releaseData;
    };
    const std::vector<Expected> expected = {
        {Kind::PRELOAD_MUSIC, "menu.ogg", false, 0, 0, false},
        {Kind::PLAY_MUSIC, "menu.ogg", true, 0, 0, false},
        {Kind::SET_MUSIC_VOLUME, "", false, 0, 0.4f, false},
        {Kind::PLAY_EFFECT, "tap.ogg", false, tap, 0, false},
        {Kind::PLAY_EFFECT, "hum.ogg", true, hum, 0, false},
        {Kind::PAUSE_EFFECT, "", false, hum, 0, false},
        {Kind::STOP_EFFECT, "", false, tap, 0, false},
        {Kind::SET_EFFECTS_VOLUME, "", false, 0, 1.5f, false},
        {Kind::STOP_MUSIC, "", false, 0, 0, true},
        {Kind::UNLOAD_EFFECT, "hum.ogg", false, 0, 0, false},
    };
    // Ten commands must give ten entries; if the two queries were logged there would be twelve.
    // This is an ASSERT because the loop indexes calls() by the size of the expected list and
    // would read past the end of a shorter log.
    ASSERT_EQ(audio.calls().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const RecordingAudio::Call& call = audio.calls()[i];
        SCOPED_TRACE(std::to_string(i) + ": " + platform::headless::toString(call.kind));
        EXPECT_EQ(call.kind, expected[i].kind);
        EXPECT_EQ(call.file, expected[i].file);
        EXPECT_EQ(call.loop, expected[i].loop);
        EXPECT_EQ(call.id, expected[i].id);
        EXPECT_EQ(call.volume, expected[i].volume);
        EXPECT_EQ(call.releaseData, expected[i].releaseData);
    }
    EXPECT_EQ(audio.count(Kind::PLAY_EFFECT), 2u);
    EXPECT_EQ(audio.count(Kind::PLAY_EFFECT, "hum.ogg"), 1u);
    EXPECT_EQ(audio.lastMusic(), "menu.ogg");

    audio.clearCalls();
    EXPECT_TRUE(audio.calls().empty());
    // lastMusic answers from the log, so it still named menu.ogg after the stop above and turns
    // empty once the log is cleared.
    EXPECT_EQ(audio.lastMusic(), "");
    EXPECT_EQ(audio.getEffectsVolume(), 1.5f);  // the state outlives the log
}

TEST(RecordingAudio, MusicStateFollowsARealEngine) {
    using Script = std::function<void(RecordingAudio&)>;
    // A script runs on a fresh recorder, then the three state queries are compared. A paused music
    // is not playing but still has a current name; a stopped one has lost its name too.
    struct Case {
        const char* name;
        Script script;
        bool playing;
        bool paused;
        std::string current;
    };
    const std::vector<Case> cases = {
        {"play", [](RecordingAudio& a) { a.playBackgroundMusic("menu.ogg", true); }, true, false, "menu.ogg"},
        {"pause",
         [](RecordingAudio& a) {
             a.playBackgroundMusic("menu.ogg", true);
             a.pauseBackgroundMusic();
         },
         false, true, "menu.ogg"},
        {"pause then resume",
         [](RecordingAudio& a) {
             a.playBackgroundMusic("menu.ogg", true);
             a.pauseBackgroundMusic();
             a.resumeBackgroundMusic();
         },
         true, false, "menu.ogg"},
        {"a new music replaces a paused one",
         [](RecordingAudio& a) {
             a.playBackgroundMusic("menu.ogg", true);
             a.pauseBackgroundMusic();
             a.playBackgroundMusic("level.ogg", false);
         },
         true, false, "level.ogg"},
        {"stop",
         [](RecordingAudio& a) {
             a.playBackgroundMusic("menu.ogg", true);
             a.stopBackgroundMusic(false);
         },
         false, false, ""},
        {"pause and resume with nothing playing",
         [](RecordingAudio& a) {
             a.pauseBackgroundMusic();
             a.resumeBackgroundMusic();
         },
         false, false, ""},
        {"a stopped music does not resume",
         [](RecordingAudio& a) {
             a.playBackgroundMusic("menu.ogg", true);
             a.pauseBackgroundMusic();
             // The stop has to drop the pause as well, or the resume that follows would bring
             // menu.ogg back.
             a.stopBackgroundMusic(false);
             a.resumeBackgroundMusic();
         },
         false, false, ""},
        {"one-shot music ends with time",
         [](RecordingAudio& a) {
             a.playBackgroundMusic("win.ogg", false);
             a.finishNonLooping();
         },
         false, false, ""},
        {"looping music outlasts time",
         [](RecordingAudio& a) {
             a.playBackgroundMusic("menu.ogg", true);
             a.finishNonLooping();
         },
         true, false, "menu.ogg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingAudio audio;
        c.script(audio);
        EXPECT_EQ(audio.isBackgroundMusicPlaying(), c.playing);
        EXPECT_EQ(audio.isMusicPaused(), c.paused);
        EXPECT_EQ(audio.currentMusic(), c.current);
    }
}

TEST(RecordingAudio, ReleasingMusicForgetsPreloads) {
    RecordingAudio audio;
    audio.preloadBackgroundMusic("menu.ogg");
    audio.playBackgroundMusic("level.ogg", true);
    // A stop with false keeps the data, both of the preloaded file and of the one that was played.
    // The later stop with true releases both, even though nothing is playing by then.
    audio.stopBackgroundMusic(false);
    EXPECT_TRUE(audio.isMusicLoaded("menu.ogg"));
    EXPECT_TRUE(audio.isMusicLoaded("level.ogg"));
    audio.stopBackgroundMusic(true);
    EXPECT_FALSE(audio.isMusicLoaded("menu.ogg"));
    EXPECT_FALSE(audio.isMusicLoaded("level.ogg"));
}

TEST(RecordingAudio, EffectIdsAreUniqueAndNeverZero) {
    RecordingAudio audio;
    std::set<unsigned> ids;
    // The loop mixes live and stopped effects: i % 3 stops 167 of them singly and i % 50 clears
    // everything ten times, so there are plenty of freed ids that a careless counter could reuse.
    for (int i = 0; i < 500; ++i) {
        const unsigned id = audio.playEffect(i % 2 ? "tap.ogg" : "boom.ogg", false);
        EXPECT_NE(id, 0u);
        ids.insert(id);
        if (i % 3 == 0) audio.stopEffect(id);  // a freed id is not handed out again
        if (i % 50 == 0) audio.stopAllEffects();
    }
    EXPECT_EQ(ids.size(), 500u);
}

TEST(RecordingAudio, EffectStateByIdAndForAll) {
    RecordingAudio audio;
    const unsigned tap = audio.playEffect("tap.ogg", false);
    const unsigned hum = audio.playEffect("hum.ogg", true);
    // Two effects share hum.ogg, so the checks can tell state kept per id from state kept per
    // file.
    const unsigned hum2 = audio.playEffect("hum.ogg", true);
    EXPECT_EQ(audio.activeEffectCount(), 3u);

    audio.pauseEffect(hum);
    EXPECT_TRUE(audio.isEffectPaused(hum));
    EXPECT_FALSE(audio.isEffectPaused(tap));
    audio.resumeEffect(hum);
    EXPECT_FALSE(audio.isEffectPaused(hum));

    audio.pauseAllEffects();
    EXPECT_TRUE(audio.isEffectPaused(tap) && audio.isEffectPaused(hum) && audio.isEffectPaused(hum2));
    audio.resumeAllEffects();
    EXPECT_FALSE(audio.isEffectPaused(tap) || audio.isEffectPaused(hum) || audio.isEffectPaused(hum2));

    // Time ends the one-shot; the loops go on.
    audio.finishNonLooping();
    EXPECT_FALSE(audio.isEffectActive(tap));
    EXPECT_TRUE(audio.isEffectActive(hum));

    // An id that finished touches nothing.
    audio.pauseEffect(tap);
    audio.stopEffect(tap);
    // Only hum and hum2 are left; the finished tap must neither be revived nor lower the count
    // again.
    EXPECT_EQ(audio.activeEffectCount(), 2u);

    // Unloading a file stops every effect playing it.
    EXPECT_TRUE(audio.isEffectLoaded("hum.ogg"));
    audio.unloadEffect("hum.ogg");
    EXPECT_EQ(audio.activeEffectCount(), 0u);
    EXPECT_FALSE(audio.isEffectLoaded("hum.ogg"));
    EXPECT_TRUE(audio.isEffectLoaded("tap.ogg"));

    audio.playEffect("boom.ogg", true);
    audio.stopAllEffects();
    EXPECT_EQ(audio.activeEffectCount(), 0u);
}

TEST(RecordingAudio, VolumesAreKeptAsSet) {
    RecordingAudio audio;
    EXPECT_EQ(audio.getBackgroundMusicVolume(), 1.0f);
    EXPECT_EQ(audio.getEffectsVolume(), 1.0f);
    for (float volume : {0.0f, 0.3f, 1.5f, -0.25f}) {
        audio.setBackgroundMusicVolume(volume);
        audio.setEffectsVolume(volume);
        EXPECT_EQ(audio.getBackgroundMusicVolume(), volume);
        EXPECT_EQ(audio.getEffectsVolume(), volume);
        EXPECT_EQ(audio.calls().back().volume, volume);
    }
}

// Strict, the recorder plays only what FileUtils can find, like a device would.
class RecordingAudioFiles : public ::testing::Test {
protected:
    // The process id in the name keeps apart test processes that run at the same time. The search
    // paths are replaced, not extended, so a bare name can only be found in this directory.
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("zv-audio-rec-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        std::ofstream(dir / "tap.ogg") << "not decoded by the recorder";
        saved = platform::FileUtils::getInstance().getSearchPaths();
        platform::FileUtils::getInstance().setSearchPaths({dir.string()});
    }
    void TearDown() override {
        // FileUtils is shared by the whole process; without this, later tests would search a
        // deleted directory.
        platform::FileUtils::getInstance().setSearchPaths(saved);
        std::filesystem::remove_all(dir);
    }

    std::filesystem::path dir;
    std::vector<std::string> saved;
};

TEST_F(RecordingAudioFiles, StrictMissingFilesPlayNothingButAreRecorded) {
    RecordingAudio audio;
    audio.setStrictFiles(true);
    EXPECT_NE(audio.playEffect("tap.ogg", false), 0u);
    EXPECT_EQ(audio.calls().back().path, (dir / "tap.ogg").string());

    // A missing file gives id 0 and an empty path, yet the request is still logged.
    EXPECT_EQ(audio.playEffect("missing.ogg", false), 0u);
    EXPECT_EQ(audio.calls().back().path, "");
    EXPECT_EQ(audio.activeEffectCount(), 1u);

    audio.playBackgroundMusic("tap.ogg", true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.playBackgroundMusic("missing.ogg", true);  // replaces the old one with silence
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    // The log holds the request, not the outcome, so lastMusic names the file that could not play
    // and both plays are counted.
    EXPECT_EQ(audio.lastMusic(), "missing.ogg");
    EXPECT_EQ(audio.count(Kind::PLAY_MUSIC), 2u);
}

TEST_F(RecordingAudioFiles, LenientByDefault) {
    RecordingAudio audio;
    // Without strict mode a missing file gets a real id, so tests need no audio files on disk.
    EXPECT_NE(audio.playEffect("missing.ogg", false), 0u);
    EXPECT_EQ(audio.calls().back().path, "");  // still tells a test the file is missing
    audio.playBackgroundMusic("missing.ogg", true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
}

}  // namespace

#include "framework/services/SoundManager.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "framework/physics/GameMath.h"
#include "platform/backend/headless/RecordingAudio.h"
#include "platform/base/FileUtils.h"
#include "platform/base/Log.h"

namespace {

using KORVELAB3::Effect;
using KORVELAB3::Music;
using KORVELAB3::SoundManager;
using KORVELAB3::SoundManagerConfig;
using Kind = platform::headless::RecordingAudio::Kind;

class SoundManagerTest : public ::testing::Test {
protected:
    // The recorder goes in before init(), otherwise the preloads would not be in the log. Both
    // flags at false mean unmuted, the state in which the tests expect the first play to reach the
    // engine.
    void SetUp() override {
        audio = &platform::headless::installRecordingAudio();
        SoundManager::mMusic = false;
        SoundManager::mEffect = false;
        SoundManager::latestMusicPlaying = Music::NO_MUSIC;
        SoundManagerConfig::musicFile.clear();
        SoundManagerConfig::effectFile.clear();
        SoundManager::init();
    }
    void TearDown() override { platform::AudioEngine::install(nullptr); }

    // Keeps the order of the calls and any duplicates, so a comparison also pins how often a file
    // was used.
    std::vector<std::string> files(Kind kind) const {
        std::vector<std::string> out;
        for (const auto& call : audio->calls())
            if (call.kind == kind) out.push_back(call.file);
        return out;
    }
    // Lists calls of every kind, so comparing the whole list also proves that nothing else reached
    // the engine since the last clearCalls().
    std::vector<Kind> kinds() const {
        std::vector<Kind> out;
        for (const auto& call : audio->calls())
            out.push_back(call.kind);
        return out;
    }

    platform::headless::RecordingAudio* audio = nullptr;
    // These tests' search paths hold no sounds: SetUp's registration reports each one.
    platform::log::Capture missing;
};

TEST_F(SoundManagerTest, TablesArePreloadedInOrder) {
    EXPECT_EQ(
        files(Kind::PRELOAD_MUSIC),
        (std::vector<std::string>{"TitleScreen.ogg", "MoveOn.ogg", "MainTheme.ogg", "GameOver.ogg",
                                  "Fanfarre.ogg", "BummerFanfarre.ogg", "Narrative.ogg", "LobbyRadio.ogg"}));
    // 21 preloads for 20 different files: FXLaserHit.ogg comes up twice. The effect table itself
    // ends up with 20 entries, as the next test checks.
    EXPECT_EQ(
        files(Kind::PRELOAD_EFFECT),
        (std::vector<std::string>{
            "FXTocLASER.ogg",          "FXTocLASERlow.ogg", "FXElevator.ogg",      "FXLaserOn.ogg",
            "FXLaserHit.ogg",          "FXChangeWorld.ogg", "FXRetractedRope.ogg", "FXLaserHit.ogg",
            "FXAsteroidFast.ogg",      "FXCatch.ogg",       "FXMonkey1.ogg",       "FXMonkey2.ogg",
            "FXMonkey3.ogg",           "FXMonkey4.ogg",     "FXShoot.ogg",         "FXSnap.ogg",
            "FXRetract.ogg",           "FXForceField.ogg",  "FXBumpLow.ogg",       "FXMovePauseWindow.ogg",
            "FXMovePauseWindowEnd.ogg"}));
}

TEST_F(SoundManagerTest, EachSoundTheDataLacksIsReportedOnce) {
    EXPECT_TRUE(missing.has({"zentovale: warning: FXLaserHit.ogg: ", "not found"})) << missing.text();
    EXPECT_TRUE(missing.has({"LobbyRadio.ogg: ", "not found"})) << missing.text();
    EXPECT_EQ(missing.entries().size(), 28u) << "8 musics and 20 effects, FXLaserHit registered twice\n"
                                             << missing.text();

    platform::FileUtils& files = platform::FileUtils::getInstance();
    const std::vector<std::string> saved = files.getSearchPaths();
    files.setSearchPaths(
        {ZV_GAME_DATA_DIR "/resources/sounds/music", ZV_GAME_DATA_DIR "/resources/sounds/effect"});
    platform::log::Capture shipped;
    SoundManagerConfig::musicFile.clear();
    SoundManagerConfig::effectFile.clear();
    SoundManager::init();
    EXPECT_TRUE(shipped.empty()) << "the game's data has every sound\n" << shipped.text();
    files.setSearchPaths(saved);
}

TEST_F(SoundManagerTest, EveryValueMapsToItsKeyFile) {
    const std::pair<Music, const char*> music[] = {
        {Music::TITLE_SCREEN, "TitleScreen.ogg"},
        {Music::MOVE_ON, "MoveOn.ogg"},
        {Music::MAIN_THEME, "MainTheme.ogg"},
        {Music::GAME_OVER, "GameOver.ogg"},
        {Music::FANFARRE, "Fanfarre.ogg"},
        {Music::BUMMER_FANFARRE, "BummerFanfarre.ogg"},
        {Music::LOBBY_RADIO, "LobbyRadio.ogg"},
        {Music::NARRATIVE, "Narrative.ogg"},
        {Music::NO_MUSIC, ""},
    };
    for (const auto& [value, file] : music)
        EXPECT_EQ(SoundManager::getPathMusic(value), file);

    // Effects are listed by number, so renumbering the enum fails here even if the names still
    // match. Values 0, 1 and 13 have no file and give an empty path.
    const std::pair<int, const char*> effects[] = {
        {0, ""},
        {1, ""},
        {2, "FXAsteroidFast.ogg"},
        {3, "FXCatch.ogg"},
        {4, "FXMonkey1.ogg"},
        {7, "FXMonkey4.ogg"},
        {8, "FXRetract.ogg"},
        {9, "FXShoot.ogg"},
        {10, "FXSnap.ogg"},
        {11, "FXForceField.ogg"},
        {12, "FXBumpLow.ogg"},
        {13, ""},
        {14, "FXMovePauseWindow.ogg"},
        {15, "FXMovePauseWindowEnd.ogg"},
        {16, "FXChangeWorld.ogg"},
        {17, "FXRetractedRope.ogg"},
        {18, "FXLaserOn.ogg"},
        {19, "FXLaserHit.ogg"},
        {20, "FXTocLASER.ogg"},
        {21, "FXTocLASERlow.ogg"},
        {22, "FXElevator.ogg"},
    };
    for (const auto& [value, file] : effects)
        EXPECT_EQ(SoundManager::getPathEffect(static_cast<Effect>(value)), file) << value;
    // Counted after the lookups, so asking for 0, 1 or 13 must not have added entries to the
    // table.
    EXPECT_EQ(SoundManagerConfig::effectFile.size(), 20u);
}

TEST_F(SoundManagerTest, PlayingMusicReplacesTheCurrentOne) {
    // Drops the preloads from the log; the exact list and the indexes 0 and 1 below count from
    // here.
    audio->clearCalls();
    SoundManager::playMusic(Music::MAIN_THEME, true);
    // The stop is sent even though no music was playing before.
    EXPECT_EQ(kinds(), (std::vector<Kind>{Kind::STOP_MUSIC, Kind::PLAY_MUSIC}));
    EXPECT_FALSE(audio->calls()[0].releaseData);
    EXPECT_TRUE(audio->calls()[1].loop);
    EXPECT_EQ(audio->lastMusic(), "MainTheme.ogg");
    EXPECT_TRUE(SoundManager::isThisMusicPlaying(Music::MAIN_THEME));
    EXPECT_TRUE(SoundManager::backgroundMusicPlaying());

    // Stopping also resets the remembered music to NO_MUSIC, which is what both queries below
    // reflect.
    SoundManager::stopMusic();
    EXPECT_TRUE(SoundManager::isThisMusicPlaying(Music::NO_MUSIC));
    EXPECT_FALSE(SoundManager::backgroundMusicPlaying());
}

// While muted, the manager and the engine disagree on the current music: the manager remembers the
// last request, the engine still holds the track it paused.
TEST_F(SoundManagerTest, MutedMusicIsRememberedButNotPlayed) {
    SoundManager::playMusic(Music::TITLE_SCREEN, true);
    SoundManager::muteMusic();
    EXPECT_TRUE(audio->isMusicPaused());
    audio->clearCalls();

    // None of these three calls may reach the engine while muted; the empty log covers them
    // together.
    SoundManager::playMusic(Music::LOBBY_RADIO, true);
    SoundManager::resumeMusic();
    SoundManager::stopMusic();
    EXPECT_TRUE(audio->calls().empty());
    // Asked for again because of the stop above, so that the check sees a request made while
    // muted.
    SoundManager::playMusic(Music::LOBBY_RADIO, true);
    EXPECT_TRUE(SoundManager::isThisMusicPlaying(Music::LOBBY_RADIO));

    // Unmuting resumes what the engine had paused.
    SoundManager::muteMusic();
    // Unmuting sends a single resume and no play. The engine therefore goes on with
    // TitleScreen.ogg, although the manager was last asked for LobbyRadio.ogg.
    EXPECT_EQ(kinds(), (std::vector<Kind>{Kind::RESUME_MUSIC}));
    EXPECT_EQ(audio->currentMusic(), "TitleScreen.ogg");
    EXPECT_TRUE(audio->isMusicPlaying());
}

TEST_F(SoundManagerTest, EffectsPlayUnlessMutedOrSilent) {
    // playEffect() returns the id of the started sound, or 0 when nothing was played.
    const unsigned id = SoundManager::playEffect(Effect::FXShoot);
    EXPECT_NE(id, 0u);
    EXPECT_EQ(audio->count(Kind::PLAY_EFFECT, "FXShoot.ogg"), 1u);
    EXPECT_FALSE(audio->calls().back().loop);
    // The second argument asks for a loop; without it, as in the call before, the effect plays
    // once.
    EXPECT_NE(SoundManager::playEffect(Effect::FXSnap, true), 0u);
    EXPECT_TRUE(audio->calls().back().loop);

    // Volume 0 without the mute switch.
    platform::AudioEngine::get().setEffectsVolume(0.0f);
    // Setting the volume on the engine directly bypasses setEffectVolume() and leaves the mute
    // flag alone, so here the refusal can only come from the volume.
    EXPECT_FALSE(SoundManager::isMuteEffect());
    EXPECT_EQ(SoundManager::playEffect(Effect::FXShoot), 0u);
    // Back to full volume, so that the next refusal is due to the mute flag alone.
    platform::AudioEngine::get().setEffectsVolume(1.0f);

    SoundManager::muteEffect();
    EXPECT_EQ(SoundManager::playEffect(Effect::FXShoot), 0u);
    // Still the first shot only: the attempts at volume 0 and while muted left no play in the log.
    EXPECT_EQ(audio->count(Kind::PLAY_EFFECT, "FXShoot.ogg"), 1u);
    // Values without a file play nothing.
    SoundManager::muteEffect();
    EXPECT_EQ(SoundManager::playEffect(Effect::NONE), 0u);
    // One FXShoot and one looping FXSnap make 2; the three refused calls add nothing.
    EXPECT_EQ(audio->count(Kind::PLAY_EFFECT), 2u);
}

// Muting pauses an effect that is already playing instead of stopping it, so its id stays valid
// for the unmute.
TEST_F(SoundManagerTest, MuteSwitchesPauseAndResume) {
    const unsigned id = SoundManager::playEffect(Effect::FXCatch);
    SoundManager::muteEffect();
    EXPECT_TRUE(SoundManager::isMuteEffect());
    EXPECT_TRUE(audio->isEffectPaused(id));
    audio->clearCalls();
    SoundManager::resumeAllEffects();  // not while muted
    EXPECT_TRUE(audio->calls().empty());
    SoundManager::muteEffect();
    EXPECT_FALSE(audio->isEffectPaused(id));
    EXPECT_EQ(kinds(), (std::vector<Kind>{Kind::RESUME_ALL_EFFECTS}));
}

// Runs the same steps on music and effects through function pointers, since both switches must
// follow the same rule.
TEST_F(SoundManagerTest, VolumeZeroMutesAndAboveZeroUnmutes) {
    const struct {
        void (*set)(float);
        bool (*muted)();
        float (*volume)();
        const char* name;
    } switches[] = {
        {SoundManager::setMusicVolume, SoundManager::isMuteMusic, SoundManager::getVolumeMusic, "music"},
        {SoundManager::setEffectVolume, SoundManager::isMuteEffect, SoundManager::getVolumeEffects,
         "effects"},
    };
    for (const auto& s : switches) {
        SCOPED_TRACE(s.name);
        const struct {
            float volume;
            // 0.7 leaves the sound on, the first 0 mutes, the second 0 must not toggle it back,
            // 0.5 unmutes and 0.2 changes the volume only.
            bool muted;
        } steps[] = {{0.7f, false}, {0.0f, true}, {0.0f, true}, {0.5f, false}, {0.2f, false}};
        for (const auto& step : steps) {
            s.set(step.volume);
            EXPECT_EQ(s.muted(), step.muted) << step.volume;
            // The volume set is reported back unchanged, also when it is 0 and the switch is
            // muted.
            EXPECT_FLOAT_EQ(s.volume(), step.volume);
        }
    }
    // Five volume changes per switch cross zero once in each direction, hence one pause and one
    // resume; more would mean that a repeated value toggled the mute again.
    EXPECT_EQ(audio->count(Kind::PAUSE_MUSIC), 1u);
    EXPECT_EQ(audio->count(Kind::RESUME_MUSIC), 1u);
    EXPECT_EQ(audio->count(Kind::PAUSE_ALL_EFFECTS), 1u);
    EXPECT_EQ(audio->count(Kind::RESUME_ALL_EFFECTS), 1u);
}

TEST_F(SoundManagerTest, RandomEffectCanPlayEachOfTheList) {
    // A fixed seed makes the 200 draws the same on each run, so the test cannot fail by chance now
    // and then.
    KORVELAB3::GameMath::setSeed(7);
    const std::vector<Effect> monkeys = {Effect::FXMonkey1, Effect::FXMonkey2, Effect::FXMonkey3,
                                         Effect::FXMonkey4};
    for (int i = 0; i < 200; ++i)
        EXPECT_NE(SoundManager::playRandomEffect(monkeys), 0u);
    // The set folds the 200 plays into distinct names: a file never drawn or one from outside the
    // list would both show.
    std::set<std::string> played;
    for (const std::string& file : files(Kind::PLAY_EFFECT))
        played.insert(file);
    EXPECT_EQ(played,
              (std::set<std::string>{"FXMonkey1.ogg", "FXMonkey2.ogg", "FXMonkey3.ogg", "FXMonkey4.ogg"}));
    // An empty list leaves nothing to draw from and reports 0, like any effect not played.
    EXPECT_EQ(SoundManager::playRandomEffect({}), 0u);
}

}  // namespace

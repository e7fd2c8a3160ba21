// The volumes last from one launch to the next in settings.xml, beside the fullscreen choice; a
// settings file that cannot be used never stops the game.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "AppLaunchFixture.h"
#include "app/AppDelegate.h"
#include "framework/services/SoundManager.h"
#include "game/formats/SettingsData.h"
#include "game/scenes/VolumeControlScene.h"
#include "platform/base/Log.h"
#include "platform/core/Director.h"
#include "platform/scene/Slider.h"
#include "support/ProgramRun.h"

namespace {

namespace fs = std::filesystem;
using KORVELAB3::SoundManager;
using ZENTOVALE::SceneIdentifier;
using ZENTOVALE::SettingsData;

std::string readText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(SettingsDataTest, VolumesReadFromZeroToOneAndAnythingElseIsLeftUnset) {
    const struct {
        const char* text;
        std::optional<float> volume;
        bool problem;
    } cases[] = {
        {"0.4", 0.4f, false}, {"0", 0.0f, false},         {"1", 1.0f, false}, {"1.0001", {}, true},
        {"-0.1", {}, true},   {"loud", {}, true},         {"", {}, true},     {"nan", {}, true},
        {"inf", {}, true},    {"0.5 and more", {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string text = std::string("<settings>\n<fullscreen>true</fullscreen>\n<music_volume>") +
                                 c.text + "</music_volume>\n<effect_volume>0.25</effect_volume></settings>";
        SettingsData settings;
        platform::FormatProblem error;
        std::vector<platform::FormatProblem> problems;
        ASSERT_TRUE(ZENTOVALE::parseSettings(text, settings, error, problems));
        ASSERT_EQ(settings.musicVolume.has_value(), c.volume.has_value());
        if (c.volume) {
            EXPECT_FLOAT_EQ(*settings.musicVolume, *c.volume);
        }
        ASSERT_EQ(problems.size(), c.problem ? 1u : 0u);
        if (c.problem) {
            EXPECT_EQ(problems[0].line, 3);
            EXPECT_NE(problems[0].message.find("<music_volume>"), std::string::npos) << problems[0].message;
        }
        // The other settings read as if the bad one were not there.
        EXPECT_TRUE(settings.fullscreen);
        ASSERT_TRUE(settings.effectVolume.has_value());
        EXPECT_FLOAT_EQ(*settings.effectVolume, 0.25f);
    }
}

TEST(SettingsDataTest, WritingKeepsEverySettingAndGivesNoVolumeThatWasNotSet) {
    SettingsData settings;
    settings.fullscreen = true;
    settings.musicVolume = 0.0f;
    settings.effectVolume = 0.333f;
    settings.others = {{"language", "fr"}};
    SettingsData again;
    platform::FormatProblem error;
    std::vector<platform::FormatProblem> problems;
    ASSERT_TRUE(ZENTOVALE::parseSettings(ZENTOVALE::formatSettings(settings), again, error, problems));
    EXPECT_TRUE(problems.empty());
    EXPECT_TRUE(again.fullscreen);
    ASSERT_TRUE(again.musicVolume && again.effectVolume);
    EXPECT_FLOAT_EQ(*again.musicVolume, 0.0f);
    EXPECT_FLOAT_EQ(*again.effectVolume, 0.33f) << "kept to the slider's whole steps";
    EXPECT_EQ(again.others, settings.others);

    const std::string plain = ZENTOVALE::formatSettings(SettingsData());
    EXPECT_EQ(plain.find("volume"), std::string::npos) << plain;
}

class VolumePersistenceTest : public zvtest::AppLaunchTest {
protected:
    void TearDown() override {
        // Later tests in this process start at full volume, unmuted.
        SoundManager::setMusicVolume(1);
        SoundManager::setEffectVolume(1);
        AppLaunchTest::TearDown();
    }
    fs::path settingsFile() const { return saveDir / "settings.xml"; }
    ZENTOVALE::VolumeControlScene* launchSettings() {
        const bool launched = launchApp(
            [](ZENTOVALE::AppDelegate& a) {
                a.setFirstScene({SceneIdentifier::VOLUME_CONTROL_SCENE, {}});
            },
            zvtest::LaunchOptions{960, 540, true, false});
        EXPECT_TRUE(launched);
        frames(2);
        return dynamic_cast<ZENTOVALE::VolumeControlScene*>(
            platform::Director::getInstance()->getRunningScene());
    }
};

TEST_F(VolumePersistenceTest, VolumesSetInTheSettingsComeBackAtTheNextLaunchAndZeroIsMuted) {
    // A file from the window: its fullscreen choice, and a setting this version does not know.
    std::ofstream(settingsFile())
        << "<settings><fullscreen>true</fullscreen><language>fr</language></settings>\n";

    ZENTOVALE::VolumeControlScene* scene = launchSettings();
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(scene->getMusicSlider(), nullptr);
    scene->getMusicSlider()->setValue(0);
    scene->getEffectSlider()->setValue(40);
    EXPECT_EQ(readText(settingsFile()).find("volume"), std::string::npos)
        << "kept when confirmed, not per move";
    scene->confirmEvent();

    SettingsData saved;
    platform::FormatProblem error;
    std::vector<platform::FormatProblem> problems;
    ASSERT_TRUE(ZENTOVALE::parseSettings(readText(settingsFile()), saved, error, problems)) << error.message;
    EXPECT_TRUE(saved.fullscreen);
    ASSERT_TRUE(saved.musicVolume && saved.effectVolume) << readText(settingsFile());
    EXPECT_FLOAT_EQ(*saved.musicVolume, 0.0f);
    EXPECT_FLOAT_EQ(*saved.effectVolume, 0.4f);
    EXPECT_EQ(saved.others, (std::vector<std::pair<std::string, std::string>>{{"language", "fr"}}));

    // A new launch, as at the next start: the audio engine back at its defaults first.
    SoundManager::setMusicVolume(1);
    SoundManager::setEffectVolume(1);
    scene = launchSettings();
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(SoundManager::isMuteMusic()) << "a volume of 0 restores as muted";
    EXPECT_FLOAT_EQ(SoundManager::getVolumeMusic(), 0.0f);
    EXPECT_FALSE(SoundManager::isMuteEffect());
    EXPECT_NEAR(SoundManager::getVolumeEffects(), 0.4f, 1e-6);
    EXPECT_NEAR(scene->getEffectSlider()->getValue(), 40, 0.01) << "the slider shows the restored volume";
}

TEST_F(VolumePersistenceTest, LeavingTheSettingsWithoutAChangeWritesNothing) {
    ZENTOVALE::VolumeControlScene* scene = launchSettings();
    ASSERT_NE(scene, nullptr);
    scene->confirmEvent();
    EXPECT_FALSE(fs::exists(settingsFile()));
}

TEST_F(VolumePersistenceTest, ASettingsFileThatCannotBeUsedIsReportedAndTheDefaultsPlay) {
    const struct {
        const char* name;
        void (*make)(const fs::path&);
        const char* report;
    } cases[] = {
        {"not XML", [](const fs::path& f) { std::ofstream(f) << "<settings><music_volume>0.2"; },
         "settings.xml:"},
        {"another root",
         [](const fs::path& f) { std::ofstream(f) << "<save><music_volume>0.2</music_volume></save>"; },
         "the root is <save>"},
        {"a folder", [](const fs::path& f) { fs::create_directories(f); }, "cannot be read"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(settingsFile());
        c.make(settingsFile());
        platform::log::Capture log;
        ASSERT_NE(launchSettings(), nullptr) << "the game goes on";
        EXPECT_TRUE(log.has({c.report, "using the default settings"})) << log.text();
        EXPECT_FLOAT_EQ(SoundManager::getVolumeMusic(), 1.0f) << "no volume is taken from it";
    }
}

// The same through the program: a broken file is one warning, and the run reaches its scene.
TEST_F(VolumePersistenceTest, TheProgramStartsWithABrokenSettingsFile) {
    fs::create_directories(saveDir / "save");
    std::ofstream(saveDir / "save" / "settings.xml") << "\x01\x02 not settings";
    const zvtest::ProgramRun run =
        zvtest::runProgram("--headless --frames 10 --scene menu --save-dir " + (saveDir / "save").string(), 0,
                           zvtest::Errors::APART);
    EXPECT_TRUE(zvtest::outcomeHas(run.outcome, {{"scene", "MenuScene"}})) << run.out;
    EXPECT_NE(run.errors.find("settings.xml"), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find("using the default settings"), std::string::npos) << run.errors;
}

}  // namespace

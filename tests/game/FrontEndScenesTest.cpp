// The scenes around play: title menu, story, volume settings, credits and the ending.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/services/AchievementManager.h"
#include "framework/services/SoundManager.h"
#include "game/bridge/PlatformBridge.h"
#include "game/progress/GameData.h"
#include "game/scenes/AboutScene.h"
#include "game/scenes/CloseGameLayer.h"
#include "game/scenes/EndSceneFirstScreen.h"
#include "game/scenes/EndSceneSecondScreen.h"
#include "game/scenes/LoadingScene.h"
#include "game/scenes/MenuScene.h"
#include "game/scenes/NarrativeScene.h"
#include "game/scenes/SharedActions.h"
#include "game/scenes/VolumeControlScene.h"
#include "platform/backend/headless/RecordingAudio.h"
#include "platform/core/Transition.h"
#include "platform/render/SpriteFrameCache.h"
#include "platform/render/TextureCache.h"
#include "platform/scene/Label.h"
#include "platform/scene/Menu.h"
#include "platform/scene/MenuItemImage.h"
#include "platform/scene/Slider.h"
#include "platform/scene/Sprite.h"
#include "tests/game/SceneFixture.h"

namespace {

using namespace ZENTOVALE;
using KORVELAB3::Music;
using KORVELAB3::SoundManager;
using platform::headless::RecordingAudio;

// Frames in a second of game time. The tests turn seconds into frame counts with it and never wait
// on a real clock.
constexpr int kFps = 60;
// Length of the one-second fade most screens come in with. The credits' tile fade takes twice as
// long.
constexpr int kFadeFrames = 60;

// The games service is class-wide: each test leaves it as it found it.
class FrontEndScenesTest : public zvtest::SceneFixture {
protected:
    void TearDown() override {
        MenuScene::googleButton = nullptr;
        onGooglePlusSignOut();
        setGooglePlusListener(nullptr);
        SceneFixture::TearDown();
    }

    // The first child of the shown scene of that class, or null.
    template <class T>
    static T* shownLayer() {
        // Looks only at the scene's direct children, not deeper, and returns the first that is a T
        // or derives from it.
        platform::Scene* scene = shownScene();
        if (!scene) return nullptr;
        for (platform::Node* child : scene->getChildren())
            if (auto* layer = dynamic_cast<T*>(child)) return layer;
        return nullptr;
    }
    // The target of the loading screen on show, or 0 when something else shows.
    static int loadingTarget() {
        auto* screen = loadingScreen();
        return screen ? static_cast<int>(screen->getSceneIdentifier()) : 0;
    }
};

// --- switching ---------------------------------------------------------------------------------

TEST_F(FrontEndScenesTest, EachScreenComesInWithItsOwnTransitionAndPurge) {
    // What one screen's opening should look like: the function that opens it, the kind and length
    // of its transition, and whether unused textures are thrown out on the way.
    struct Case {
        const char* name;
        void (*open)();
        bool tiles;  // FADE_BOTTOM_LEFT rather than FADE
        float seconds;
        bool purges;
    };
    const Case cases[] = {
        {"menu", &SharedActions::mainMenuScene, false, 1.0f, false},
        {"credits", &SharedActions::aboutScene, true, 2.0f, true},
        {"volume", &SharedActions::volumeControlScene, false, 1.0f, true},
        {"story", &SharedActions::narrativeScene, false, 1.0f, true},
        {"ending 1", &SharedActions::endSceneFirstScreen, false, 1.0f, true},
        {"ending 2", &SharedActions::endSceneSecondScreen, false, 1.0f, true},
    };
    platform::TextureCache& textures = platform::TextureCache::getInstance();
    platform::Director* director = platform::Director::getInstance();
    for (const Case& c : cases) {
        // This picture serves as a probe: none of the screens opened here shows it, so whether it
        // is still cached after open() tells whether that call purged the unused textures.
        ASSERT_NE(textures.addImage(files::GAME_OVER_SCREEN_PNG), nullptr);
        frames(1);  // only the cache holds it now
        c.open();
        // The switch is only pending until the next frame, so the transition can be read from the
        // director before it starts.
        auto* transition = dynamic_cast<platform::TransitionScene*>(director->getNextScene());
        ASSERT_NE(transition, nullptr) << c.name;
        EXPECT_EQ(dynamic_cast<platform::TransitionFadeBL*>(transition) != nullptr, c.tiles) << c.name;
        EXPECT_EQ(dynamic_cast<platform::TransitionFade*>(transition) != nullptr, !c.tiles) << c.name;
        EXPECT_FLOAT_EQ(transition->getDuration(), c.seconds) << c.name;
        EXPECT_EQ(textures.getTextureForKey(files::GAME_OVER_SCREEN_PNG) == nullptr, c.purges) << c.name;
        // Lets the transition run out before the next case opens its screen: 62 frames for a
        // one-second fade, 122 for the credits.
        frames(c.seconds * kFps + 2);
    }
}

// --- title menu ---------------------------------------------------------------------------------

TEST_F(FrontEndScenesTest, MenuButtonsSitAtTheirPlacesShiftedByTheScreenOffset) {
    struct Case {
        float width, height;
        float offset;  // visible width / 2 - 320
    };
    // The visible height stays 480. A 960 by 540 window therefore shows 480 * 960 / 540 = 853.33
    // points across, and half of that less 320 gives an offset of 106.67. The start button then
    // belongs at x 526.67 instead of 420.
    for (Case c : {Case{640, 480, 0}, Case{960, 540, 480.0f * 960 / 540 / 2 - 320}}) {
        restart(c.width, c.height);
        loadNow({files::MENU_SCENE_PACKAGE, files::SELECT_WORLD_SCENE_PACKAGE, files::GOOGLE_BUTTON_PACKAGE});
        // The scene is built but not run, so the places are read without a transition or a frame
        // in between.
        MenuScene* menu = MenuScene::scene();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->getTag(), 333) << "the bridge finds the menu by it";
        struct Button {
            const char* name;
            platform::MenuItem* item;
            float x, y;
        };
        // Places on a screen 640 points wide. Only x gets the offset, since the height is the same
        // at both shapes.
        const Button buttons[] = {{"start", menu->getStartButton(), 420, 140},
                                  {"tutorial", menu->getTutorialButton(), 340, 40},
                                  {"settings", menu->getConfigButton(), 420, 40},
                                  {"credits", menu->getAboutButton(), 500, 40}};
        for (const Button& b : buttons) {
            ASSERT_NE(b.item, nullptr) << b.name;
            const platform::Vec2 at = onScreen(b.item);
            EXPECT_NEAR(at.x, c.offset + b.x, 0.01) << b.name << " at " << c.width;
            EXPECT_NEAR(at.y, b.y, 0.01) << b.name;
            auto* image = dynamic_cast<platform::MenuItemImage*>(b.item);
            ASSERT_NE(image, nullptr);
            EXPECT_NE(image->getNormalImage(), nullptr)
                << b.name << ": its picture is in the menu's packages";
        }
    }
}

TEST_F(FrontEndScenesTest, MenuButtonsOpenTheirScreens) {
    struct Case {
        const char* name;
        platform::MenuItem* (MenuScene::*button)() const;
        SceneIdentifier target;
    };
    const Case cases[] = {{"tutorial", &MenuScene::getTutorialButton, SceneIdentifier::TUTORIAL_GAME_SCENE},
                          {"settings", &MenuScene::getConfigButton, SceneIdentifier::VOLUME_CONTROL_SCENE},
                          {"credits", &MenuScene::getAboutButton, SceneIdentifier::ABOUT_SCENE}};
    for (const Case& c : cases) {
        // Each button leaves the menu, so every case starts from a newly opened one.
        openAndSettle([] { SharedActions::mainMenuScene(); });
        auto* menu = dynamic_cast<MenuScene*>(shownScene());
        ASSERT_NE(menu, nullptr);
        // Forgets the sounds made while the menu opened, so that exactly one click can be expected
        // from the button.
        audio->clearCalls();
        (menu->*c.button)()->activate();
        frames(1);
        EXPECT_EQ(loadingTarget(), static_cast<int>(c.target)) << c.name;
        EXPECT_EQ(audio->count(RecordingAudio::Kind::PLAY_EFFECT,
                               SoundManager::getPathEffect(KORVELAB3::Effect::FXTocLASER)),
                  1u)
            << c.name << " clicks";
    }

    openAndSettle([] { SharedActions::mainMenuScene(); });
    // The start button has no loading target to check here. The world selection is recognised by
    // the music it starts, which is already recorded when activate() returns.
    static_cast<MenuScene*>(shownScene())->getStartButton()->activate();
    EXPECT_EQ(audio->lastMusic(), SoundManager::getPathMusic(Music::LOBBY_RADIO))
        << "start goes to the world selection";
}

TEST_F(FrontEndScenesTest, BackKeyOnTheMenuAsksWhetherToQuit) {
    loadNow({files::MENU_SCENE_PACKAGE, files::SELECT_WORLD_SCENE_PACKAGE, files::GOOGLE_BUTTON_PACKAGE});
    openAndSettle([] { SharedActions::mainMenuScene(); });
    auto* menu = dynamic_cast<MenuScene*>(shownScene());
    ASSERT_NE(menu, nullptr);
    CloseGameLayer* dialog = shownLayer<CloseGameLayer>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_GT(dialog->getLocalZOrder(), menu->getContentLayer()->getLocalZOrder()) << "above the menu";
    EXPECT_FALSE(dialog->isShown());

    backKey();
    EXPECT_TRUE(dialog->isShown());
    frames(1);
    // While it asks, the menu's buttons below do not react.
    const platform::Vec2 start = onScreen(menu->getStartButton());
    // Had the tap reached the start button, the lobby music would have begun as it does in the
    // test above, so the music is checked as well as the scene.
    tap(start);
    frames(1);
    EXPECT_EQ(shownScene(), menu);
    EXPECT_NE(audio->lastMusic(), SoundManager::getPathMusic(Music::LOBBY_RADIO));
}

TEST_F(FrontEndScenesTest, SignInStateFollowsTheGamesServiceWhateverIsRunning) {
    openAndSettle([] { SharedActions::mainMenuScene(); });
    // The test calls the bridge's functions itself, in place of the games service. They have to
    // cope with googleButton being null, as it is here.
    onGooglePlusSignIn();
    EXPECT_TRUE(MenuScene::isGooglePlusConnected) << "the menu has no such button: only the flag changes";

    // Were a button given to the menu, its look would follow while the menu runs...
    platform::RefPtr<platform::MenuItemImage> button(platform::MenuItemImage::create());
    // No menu adopts this button, so the local reference is what keeps it alive while the static
    // points to it.
    MenuScene::googleButton = button.get();
    onGooglePlusSignOut();
    EXPECT_FALSE(MenuScene::isGooglePlusConnected);
    EXPECT_FALSE(button->isSelected());
    onGooglePlusSignIn();
    EXPECT_TRUE(button->isSelected());

    // ...but not while another scene runs; a menu built later shows the state at once.
    platform::Director::getInstance()->replaceScene(platform::Scene::create());
    frames(1);
    onGooglePlusSignOut();
    EXPECT_FALSE(MenuScene::isGooglePlusConnected);
    EXPECT_TRUE(button->isSelected()) << "off the menu only the flag changes";
    onGooglePlusSignIn();
    // The look is put out of step with the flag by hand. If the button is selected afterwards,
    // only the building of the new menu can have done it.
    button->unselected();
    MenuScene::scene();
    EXPECT_TRUE(button->isSelected());
}

// --- story --------------------------------------------------------------------------------------

TEST_F(FrontEndScenesTest, StoryShowsEightPagesToItsOwnMusicThenTheMenu) {
    loadNow({files::NARRATIVE_PACKAGE});
    SharedActions::narrativeScene();
    frames(1);
    auto* story = dynamic_cast<NarrativeScene*>(shownScene());
    ASSERT_NE(story, nullptr);
    // The first page may take a few frames to appear, so up to three are allowed. The page times
    // below are counted from the frame in which it is seen.
    for (int frame = 0; story->getPictureCounter() == 0 && frame < 3; ++frame)
        frames(1);
    ASSERT_EQ(story->getPictureCounter(), 1) << "the first page comes with the scene";
    ASSERT_EQ(audio->count(RecordingAudio::Kind::PLAY_MUSIC), 1u);
    for (const RecordingAudio::Call& call : audio->calls()) {
        if (call.kind != RecordingAudio::Kind::PLAY_MUSIC) continue;
        EXPECT_EQ(call.file, SoundManager::getPathMusic(Music::NARRATIVE));
        EXPECT_TRUE(call.loop);
    }

    // Page k at (k - 1) * 6.7 s, give or take a frame of rounding.
    const int pageFrames = static_cast<int>(NarrativeScene::PAGE_SECONDS * kFps + 0.5f);
    int elapsed = 0;
    for (int page = 2; page <= NarrativeScene::PAGE_COUNT; ++page) {
        // Stops two frames before the page is due, then steps two frames past it. For page 2 that
        // is 400 frames, still showing page 1, then 4 more to frame 404. For page 3 it is 804 - 2
        // - 404 = 398. Subtracting the elapsed frames keeps the margins from adding up over the
        // pages.
        frames((page - 1) * pageFrames - 2 - elapsed);
        EXPECT_EQ(story->getPictureCounter(), page - 1);
        frames(4);
        elapsed = (page - 1) * pageFrames + 2;
        EXPECT_EQ(story->getPictureCounter(), page);
    }
    // Every page is on screen, the last on top, faded in.
    std::vector<platform::Sprite*> pages;
    for (platform::Node* child : story->getChildren())
        if (auto* sprite = dynamic_cast<platform::Sprite*>(child)) pages.push_back(sprite);
    // The eighth page has only just appeared, so its fade-in has to run out before its opacity can
    // be 255. These frames count towards the wait for the menu too.
    frames(static_cast<int>(NarrativeScene::FADE_IN_SECONDS * kFps) + 2);
    elapsed += static_cast<int>(NarrativeScene::FADE_IN_SECONDS * kFps) + 2;
    ASSERT_EQ(pages.size(), 8u);
    for (size_t i = 0; i < pages.size(); ++i) {
        EXPECT_EQ(pages[i]->getDisplayedOpacity(), 255) << i;
        if (i > 0) {
            // A higher visit order means drawn later, so each page covers the one before it.
            EXPECT_GT(pages[i]->getVisitOrder(), pages[i - 1]->getVisitOrder()) << i;
        }
    }
    EXPECT_GT(story->getSkipButton()->getVisitOrder(), pages.back()->getVisitOrder()) << "skip stays on top";

    // 6.7 s after the eighth page: the music stops and the menu loads.
    frames(NarrativeScene::PAGE_COUNT * pageFrames - 2 - elapsed);
    EXPECT_EQ(loadingTarget(), 0);
    EXPECT_TRUE(audio->isMusicPlaying());
    frames(4);
    EXPECT_FALSE(audio->isMusicPlaying());
    EXPECT_EQ(loadingTarget(), static_cast<int>(SceneIdentifier::MENU_SCENE));
}

TEST_F(FrontEndScenesTest, SkippingTheStoryStopsItsMusicAndLoadsTheMenu) {
    loadNow({files::NARRATIVE_PACKAGE});
    openAndSettle([] { SharedActions::narrativeScene(); });
    frames(3 * kFps);
    auto* story = dynamic_cast<NarrativeScene*>(shownScene());
    ASSERT_NE(story, nullptr);
    ASSERT_NE(story->getSkipButton(), nullptr);
    const platform::Vec2 skip = onScreen(story->getSkipButton());
    // The button's position is its middle, so half its width is added to reach its right edge,
    // which must be 20 points from the edge of the visible area at any width.
    EXPECT_NEAR(skip.x + story->getSkipButton()->getContentSize().width / 2, visibleWidth() - 20, 0.01);

    tap(skip);
    EXPECT_FALSE(audio->isMusicPlaying());
    EXPECT_EQ(SoundManager::latestMusicPlaying, Music::NO_MUSIC);
    frames(1);
    EXPECT_EQ(loadingTarget(), static_cast<int>(SceneIdentifier::MENU_SCENE));
    // 130 frames: one fade to the loading screen, ten frames to spare, and one fade to the menu.
    frames(kFadeFrames + 10 + kFadeFrames);
    EXPECT_NE(dynamic_cast<MenuScene*>(shownScene()), nullptr) << "through the loading screen to the menu";
    EXPECT_EQ(audio->lastMusic(), SoundManager::getPathMusic(Music::TITLE_SCREEN));
}

// --- volume settings ----------------------------------------------------------------------------

TEST_F(FrontEndScenesTest, VolumeSlidersShowTheVolumesAndAreHeardAsTheyMove) {
    // The volumes are set before the scene is built, because the sliders read them as they are
    // created: 0.3 becomes 30 and 0.6 becomes 60.
    SoundManager::setMusicVolume(0.3f);
    SoundManager::setEffectVolume(0.6f);
    loadNow({files::VOLUME_CONTROL_SCENE_PACKAGE});
    // Drops the calls made by the two lines that set the volumes, so the counts of zero below
    // speak only of opening the screen.
    audio->clearCalls();
    SharedActions::volumeControlScene();
    frames(1);
    auto* settings = dynamic_cast<VolumeControlScene*>(shownScene());
    ASSERT_NE(settings, nullptr);
    platform::Slider* music = settings->getMusicSlider();
    platform::Slider* effects = settings->getEffectSlider();
    ASSERT_NE(music, nullptr);
    ASSERT_NE(effects, nullptr);
    EXPECT_NEAR(music->getValue(), 30, 0.01);
    EXPECT_NEAR(effects->getValue(), 60, 0.01);
    EXPECT_EQ(audio->count(RecordingAudio::Kind::SET_MUSIC_VOLUME), 0u) << "opening changes no volume";
    EXPECT_EQ(audio->count(RecordingAudio::Kind::SET_EFFECTS_VOLUME), 0u);

    // Above the screen for a second, then in place half a second later.
    const float h = 480;
    // One part of the panel and the height at which it comes to rest. Each starts 500 points
    // higher.
    struct Piece {
        const char* name;
        platform::Node* node;
        float y;
    };
    const Piece pieces[] = {{"display", settings->getDisplay(), h / 2 - 35},
                            {"confirm", settings->getConfirmButton(), 75},
                            {"music", music, 275},
                            {"effects", effects, 170}};
    for (const Piece& p : pieces) {
        ASSERT_NE(p.node, nullptr) << p.name;
        EXPECT_NEAR(onScreen(p.node).y, p.y + 500, 0.01) << p.name;
    }
    // Together with the frame run after opening, 57 frames have passed, just short of the second.
    // The next 36 make 93, just past the 90 at which the pieces have landed.
    frames(kFps - 4);
    for (const Piece& p : pieces)
        EXPECT_NEAR(onScreen(p.node).y, p.y + 500, 0.01) << p.name << " waits a second";
    frames(kFps / 2 + 6);
    for (const Piece& p : pieces) {
        EXPECT_NEAR(onScreen(p.node).y, p.y, 0.01) << p.name;
        EXPECT_NEAR(onScreen(p.node).x, visibleWidth() / 2, 0.01) << p.name;
    }

    // A drag to the left end mutes the music at once; back to the middle it plays again.
    const platform::Vec2 middle = onScreen(music);
    down(middle);
    // The screen's left edge is as far as the finger can go, and the slider stops at its lowest
    // value there. No frame runs between the move and the check, so the volume must follow inside
    // the touch event itself.
    move({0, middle.y});
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 0.0f);
    EXPECT_TRUE(SoundManager::isMuteMusic());
    move(middle);
    up(middle);
    // The middle of the slider is 50 of 100, so the volume is 0.5. The tolerance leaves room for
    // where exactly the finger meets the knob.
    EXPECT_NEAR(audio->getBackgroundMusicVolume(), 0.5f, 0.02f);
    EXPECT_FALSE(SoundManager::isMuteMusic());
    EXPECT_NEAR(audio->getEffectsVolume(), 0.6f, 0.001f) << "the other slider's volume stays";

    // A value set from code takes the same path to the sound manager as a drag does.
    effects->setValue(75);
    EXPECT_NEAR(audio->getEffectsVolume(), 0.75f, 0.001f);
    effects->setValue(0);
    EXPECT_TRUE(SoundManager::isMuteEffect());
    // A muted effect is not played, and 0 is returned in place of a sound's number.
    EXPECT_EQ(SoundManager::playEffect(KORVELAB3::Effect::FXShoot), 0u);

    settings->getConfirmButton()->activate();
    frames(1);
    EXPECT_EQ(loadingTarget(), static_cast<int>(SceneIdentifier::MENU_SCENE));
}

TEST_F(FrontEndScenesTest, BackKeyLeavesTheSettingsAndTheCreditsAtOnce) {
    struct Case {
        const char* name;
        const char* package;
        void (*open)();
        int fadeFrames;
    };
    const Case cases[] = {
        {"settings", files::VOLUME_CONTROL_SCENE_PACKAGE, &SharedActions::volumeControlScene, kFadeFrames},
        {"credits", files::ABOUT_SCENE_PACKAGE, &SharedActions::aboutScene, 2 * kFadeFrames},
    };
    for (const Case& c : cases) {
        // Starts afresh for each screen, so the loading screen left by the case before cannot pass
        // for this one's.
        restart(960, 540);
        loadNow({c.package});
        c.open();
        // Waits out the screen's own fade, 62 frames for the settings and 122 for the credits. The
        // check that follows makes sure nothing was loading before the key was pressed.
        frames(c.fadeFrames + 2);
        ASSERT_EQ(loadingTarget(), 0) << c.name;
        backKey();
        frames(1);
        EXPECT_EQ(loadingTarget(), static_cast<int>(SceneIdentifier::MENU_SCENE)) << c.name;
    }
}

// --- credits ------------------------------------------------------------------------------------

TEST_F(FrontEndScenesTest, CreditsUnlockTheirAchievementOncePerRun) {
    std::vector<std::string> unlocked;
    KORVELAB3::AchievementReporter reporter;
    // The reporter writes to a local of this test and must not be used after it. TearDown puts an
    // empty one in its place.
    reporter.unlock = [&unlocked](const std::string& code) { unlocked.push_back(code); };
    KORVELAB3::AchievementManager::setReporter(reporter);
    // Fills the table of achievements that the next statement reads. at() throws if the credits'
    // entry is missing.
    KORVELAB3::AchievementManager::init();
    const std::string code =
        KORVELAB3::AchievementManager::achievements.at(KORVELAB3::Acvt::CREDITS_VIEWED)->getCode();

    // Building the scene is enough to unlock the achievement. The second build must report
    // nothing, so the list holds the code once.
    AboutScene::scene();
    AboutScene::scene();
    EXPECT_EQ(unlocked, std::vector<std::string>{code});
}

TEST_F(FrontEndScenesTest, CreditsScrollFasterUnderAFingerAndReturnSixSecondsAfterTheEnd) {
    loadNow({files::ABOUT_SCENE_PACKAGE});
    SharedActions::aboutScene();
    frames(1);
    AboutLayer* credits = shownLayer<AboutLayer>();
    ASSERT_NE(credits, nullptr);
    ASSERT_FALSE(credits->getItems().empty());
    platform::Node* first = credits->getItems().front();
    platform::Node* last = credits->getItems().back();
    EXPECT_LT(onScreen(first).y, 2.0f) << "the credits start from the bottom edge";
    frames(2 * kFps + 2);  // touches wait for the two-second tile fade

    // Points a frame: 0.8 alone, 3 under a finger, 0.1 more a move, 0.8 again once lifted.
    const auto step = [first] {
        const float before = first->getPositionY();
        frames(1);
        return first->getPositionY() - before;
    };
    EXPECT_NEAR(step(), 0.8f, 0.001f);
    const platform::Vec2 finger(visibleWidth() / 2, 240);
    down(finger);
    EXPECT_NEAR(step(), 3.0f, 0.001f);
    move(finger + platform::Vec2(0, 10));
    move(finger + platform::Vec2(0, 20));
    // Two moves of the finger, each worth 0.1 however far it went: 3.0 + 2 * 0.1 = 3.2.
    EXPECT_NEAR(step(), 3.2f, 0.001f);
    up(finger);
    EXPECT_NEAR(step(), 0.8f, 0.001f);

    // Until the closing picture passes y 220; six seconds later, the menu.
    int guard = 0;
    // The guard ends the loop after 3600 frames, a minute of play, if the credits never get there.
    // The assertion after it then fails instead of the test hanging.
    while (onScreen(last).y <= AboutLayer::END_Y && guard++ < 60 * kFps)
        frames(1);
    ASSERT_GT(onScreen(last).y, AboutLayer::END_Y);
    const float stopped = onScreen(last).y;
    // 357 of the 360 frames pass with nothing loading. The four after them bring it to 361, just
    // past the six seconds.
    frames(6 * kFps - 3);
    EXPECT_EQ(loadingTarget(), 0);
    EXPECT_FLOAT_EQ(onScreen(last).y, stopped) << "the scrolling has stopped";
    frames(4);
    EXPECT_EQ(loadingTarget(), static_cast<int>(SceneIdentifier::MENU_SCENE));
}

TEST_F(FrontEndScenesTest, EveryCreditLetterIsInTheCreditsFont) {
    AboutLayer* credits = AboutLayer::create();
    ASSERT_NE(credits, nullptr);
    ASSERT_FALSE(credits->getTexts().empty());
    for (const std::string& text : credits->getTexts()) {
        platform::Label* label = platform::Label::createWithBMFont(files::YANONE_KAFFEESATZ_BOLD_1_FNT, text);
        ASSERT_NE(label, nullptr);
        size_t letters = 0;
        // In UTF-8 every byte of a character after its first has 10 as its top bits, so those are
        // skipped. An e with an acute accent is C3 A9: C3 counts, A9 does not, which makes one
        // letter. Spaces are left out because the label does not count them as glyphs.
        for (unsigned char c : text)
            if (c != ' ' && (c & 0xC0) != 0x80) ++letters;  // one per UTF-8 character
        EXPECT_EQ(label->getGlyphCount(), letters) << "a letter the font lacks in \"" << text << "\"";
    }
}

// --- ending ---------------------------------------------------------------------------------------

TEST_F(FrontEndScenesTest, EndingPicturesFollowTheBatteryPoints) {
    // Gives 140 points: 44 levels at 3 and four at 2, so 132 + 8. All 48 at 3 make 144, and 44
    // alone make 132.
    std::vector<int> silver(48, FULL);
    std::fill(silver.begin() + 44, silver.end(), MIDDLE);
    const struct Case {
        int points;
        std::vector<int> grades;
        const char* first;
        const char* second;
    } cases[] = {
        {144, std::vector<int>(48, FULL), files::FINAL_GOLD_PNG, files::FINAL_SCREEN_1_PNG},
        {140, silver, files::FINAL_SILVER_PNG, files::FINAL_SCREEN_2_PNG},
        {132, std::vector<int>(44, FULL), files::FINAL_BRONZE_PNG, files::FINAL_SCREEN_2_PNG},
        {0, {}, files::FINAL_BRONZE_PNG, files::FINAL_SCREEN_2_PNG},
    };
    platform::TextureCache& textures = platform::TextureCache::getInstance();
    for (const Case& c : cases) {
        // The save has to be written before the screens are created, because they choose their
        // pictures from the points at that moment.
        writeSave(c.grades);
        ASSERT_EQ(GameData::getTotalBatteryPoints(), c.points);
        EndSceneFirstScreen* first = EndSceneFirstScreen::create();
        EndSceneSecondScreen* second = EndSceneSecondScreen::create();
        for (platform::Sprite* picture : {first->getPicture(), second->getPicture()}) {
            ASSERT_NE(picture, nullptr) << c.points;
            EXPECT_NEAR(picture->getPosition().x, visibleWidth() / 2, 0.01);
            EXPECT_NEAR(picture->getPosition().y, 240, 0.01);
        }
        // The cache hands out one texture per file, so comparing the pointers is enough to tell
        // which picture is shown.
        EXPECT_EQ(first->getPicture()->getTexture(), textures.addImage(c.first)) << c.points;
        EXPECT_EQ(second->getPicture()->getTexture(), textures.addImage(c.second)) << c.points;
    }
}

TEST_F(FrontEndScenesTest, EndingScreensHandOverAfterFifteenSecondsAndIgnoreInput) {
    writeSave(std::vector<int>(48, FULL));
    SharedActions::endSceneFirstScreen();
    frames(1);
    ASSERT_NE(shownLayer<EndSceneFirstScreen>(), nullptr);
    frames(kFadeFrames + 2);
    // The input comes after the fade has ended, so it is the ending screen that ignores it and not
    // the transition that holds it back.
    tap({visibleWidth() / 2, 240});
    backKey();

    const int showFrames = static_cast<int>(EndSceneFirstScreen::SHOW_SECONDS * kFps);
    // Counted from the opening, 1 + 62 + (900 - 60 - 6) makes 897 frames, just before the fifteen
    // seconds are up. Six more take it past the change.
    frames(showFrames - kFadeFrames - 6);
    EXPECT_NE(shownLayer<EndSceneFirstScreen>(), nullptr) << "neither a tap nor the back key moves on";
    frames(6);
    ASSERT_NE(shownLayer<EndSceneSecondScreen>(), nullptr);

    audio->clearCalls();
    // The second screen has been up for a few frames already, so the wait is cut by four to stay
    // within its time. The six frames after that cross over into the credits.
    frames(showFrames - 4);
    EXPECT_NE(shownLayer<EndSceneSecondScreen>(), nullptr);
    frames(6);
    AboutLayer* credits = shownLayer<AboutLayer>();
    ASSERT_NE(credits, nullptr) << "the credits follow";
    // The tile fade is still the running scene at this point, and the credits are found inside it.
    EXPECT_NE(dynamic_cast<platform::TransitionFadeBL*>(platform::Director::getInstance()->getRunningScene()),
              nullptr);
    EXPECT_EQ(audio->lastMusic(), SoundManager::getPathMusic(Music::TITLE_SCREEN));
    // With no loading screen in front of them, the credits still have their Earth behind them.
    const std::string backgroundHalf = files::inGameBackground(0, false);
    EXPECT_NE(platform::SpriteFrameCache::getInstance().getSpriteFrameByName(backgroundHalf), nullptr);
    size_t pictures = 0;
    // Whatever lies behind the credits has a negative order, and the two halves of the background
    // are children of such a node.
    for (platform::Node* child : credits->getChildren())
        if (child->getLocalZOrder() < 0) pictures += child->getChildrenCount();
    EXPECT_EQ(pictures, 2u) << "both halves of the background";
}

// --- screenshots ----------------------------------------------------------------------------------

// Every screen at 16:9 and 4:3 as its reference picture in tests/data/render/screens shows it.
// After an intended change, new references are written by
//   ZV_UPDATE_REFERENCES=1 build/dev/tests/test_game --gtest_filter='*EveryScreenRendersAtBothShapes'
// (look at each picture before committing it). A frame that differs is kept in
// <build>/render-actual.
TEST_F(FrontEndScenesTest, EveryScreenRendersAtBothShapes) {
    struct Size {
        float width, height;
    };
    for (Size size : {Size{960, 540}, Size{640, 480}}) {
        restart(size.width, size.height);

        // Each package as its loading screen would load it, just before the switch.
        loadNow({files::MENU_SCENE_PACKAGE, files::SELECT_WORLD_SCENE_PACKAGE, files::GOOGLE_BUTTON_PACKAGE});
        openAndSettle([] { SharedActions::mainMenuScene(); });
        expectAsReference("frontend_menu");
        backKey();
        frames(1);
        expectAsReference("frontend_menu_quit");

        loadNow({files::NARRATIVE_PACKAGE});
        openAndSettle([] { SharedActions::narrativeScene(); });
        frames(3 * kFps);
        expectAsReference("frontend_story");

        loadNow({files::VOLUME_CONTROL_SCENE_PACKAGE});
        openAndSettle([] { SharedActions::volumeControlScene(); });
        frames(2 * kFps);
        expectAsReference("frontend_volume");

        loadNow({files::ABOUT_SCENE_PACKAGE});
        openAndSettle([] { SharedActions::aboutScene(); });
        frames(kFps);  // the tile fade takes two seconds
        for (int part = 1; part <= 4; ++part) {
            frames(8 * kFps);
            expectAsReference("frontend_credits_" + std::to_string(part));
        }

        writeSave(std::vector<int>(48, FULL));
        openAndSettle([] { SharedActions::endSceneFirstScreen(); });
        expectAsReference("frontend_ending_1");
        openAndSettle([] { SharedActions::endSceneSecondScreen(); });
        expectAsReference("frontend_ending_2");
    }
}

}  // namespace

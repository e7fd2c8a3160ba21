// The whole game as a player meets it: from a fresh save and a plain launch, through the logo, the
// story, the menu, the world and level selections and each pre-game screen, every level of the
// catalogue played in order by its committed 960x540 solution, each world opened by the batteries
// the levels before it earned, on to the ending. One frame loop runs it all, as a headless run
// does; each solution is fed from the frame its level's scene comes on.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/AppLaunchFixture.h"
#include "framework/physics/GameMath.h"
#include "game/levels/LevelData.h"
#include "game/progress/GameData.h"
#include "game/progress/WorldData.h"
#include "game/progress/WorldDataManager.h"
#include "game/scenes/GameLoaderScene.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/MenuScene.h"
#include "game/scenes/NarrativeScene.h"
#include "game/scenes/NextLevelLayer.h"
#include "game/scenes/NextPackageScene.h"
#include "game/scenes/SelectLevelScene.h"
#include "game/scenes/SelectWorldScene.h"
#include "game/scenes/TransitionPackageScene.h"
#include "game/tutorial/TutorialDialog.h"
#include "platform/core/Director.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/Transition.h"
#include "platform/formats/InputScript.h"
#include "platform/scene/Layer.h"
#include "platform/scene/Menu.h"
#include "tools/bot/SolutionFile.h"

namespace {

using namespace platform;
using ZENTOVALE::GameScene;
using ZENTOVALE::GameStatus;

// Generous for the front end between two levels (fades, loads, the panel sliding in, the flight).
constexpr long long kFramesBetweenLevels = 3000;

using zvtest::inTransition;
using zvtest::nameOf;
using zvtest::shownScene;

template <class T>
T* shown() {
    return inTransition() ? nullptr : dynamic_cast<T*>(shownScene());
}

struct CatalogueLevel {
    int id;
    int world;
    std::string solution;  // empty: none committed
};

class PlayThroughTest : public zvtest::AppLaunchTest {
protected:
    // One iteration of the loop; false once the run has used up its frames.
    bool step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            if (static_cast<long long>(loop->getIteration()) >= budget) return false;
            loop->runIteration(nullptr);
        }
        return true;
    }
    bool settleOn(const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done() && !inTransition()) return true;
            if (!step()) return false;
        }
        return false;
    }
    // A finger on the middle of the button for one frame, as a script would have it.
    void tap(MenuItem* button) {
        ASSERT_NE(button, nullptr);
        ASSERT_NE(button->getParent(), nullptr);
        const Vec2 at = button->getParent()->convertToWorldSpace(button->getPosition());
        const unsigned long long now = loop->getIteration();
        options.input.push_back(event(InputEvent::Kind::TOUCH_DOWN, now, at));
        options.input.push_back(event(InputEvent::Kind::TOUCH_UP, now + 1, at));
        step(2);
    }
    static InputEvent event(InputEvent::Kind kind, unsigned long long frame, Vec2 at) {
        InputEvent e;
        e.kind = kind;
        e.frame = frame;
        e.position = at;
        return e;
    }

    RunOptions options;
    std::unique_ptr<FrameLoop> loop;
    long long budget = 0;
};

TEST_F(PlayThroughTest, EverySolutionInTurnOpensEveryWorldFromAPlainLaunchToTheEnding) {
    zvtest::LaunchOptions launchOptions;
    launchOptions.recordAudio = true;
    launchOptions.decodeAndWait = true;
    ASSERT_TRUE(launchApp([](ZENTOVALE::AppDelegate&) {}, launchOptions));
    ASSERT_EQ(ZENTOVALE::GameData::loadGame().size(), 0u);

    // The catalogue's levels in play order, each with its solution for this window's shape.
    std::vector<CatalogueLevel> levels;
    long long solutionFrames = 0;
    for (ZENTOVALE::WorldData* world : ZENTOVALE::WorldDataManager::getManager()->getWorlds()) {
        for (ZENTOVALE::LevelData* data : world->getLevels()) {
            const std::string stem = std::filesystem::path(data->getFile()).stem().string();
            const std::string path = std::string(ZV_TEST_DATA_DIR) + "/solutions/" + stem + ".960x540.txt";
            levels.push_back({data->getId(), world->getIndex(), std::filesystem::exists(path) ? path : ""});
        }
    }
    ASSERT_FALSE(levels.empty());
    for (size_t i = 0; i < levels.size(); ++i)
        ASSERT_EQ(levels[i].id, static_cast<int>(i) + 1) << "the catalogue's levels are not in play order";

    loop = std::make_unique<FrameLoop>(*app, options);
    ASSERT_TRUE(loop->start());
    budget = kFramesBetweenLevels;

    size_t cleared = 0;
    int lastWorld = 0;
    std::string path;  // the screens met, for the failure messages
    std::string lastName;
    for (;;) {
        ASSERT_TRUE(settleOn([] { return true; }, 600))
            << "no screen settled in the frames allowed; screens so far: " << path;
        const std::string name = nameOf(shownScene());
        if (name != lastName) path += (path.empty() ? "" : " > ") + name;
        lastName = name;
        SCOPED_TRACE("on " + name + " with " + std::to_string(cleared) + " levels cleared");

        if (name == "LogoScene" || name == "LoadingScene") {
            ASSERT_TRUE(step()) << "stuck on " << path;
        } else if (auto* story = shown<ZENTOVALE::NarrativeScene>()) {
            ASSERT_TRUE(step(20));
            tap(story->getSkipButton());
        } else if (auto* menu = shown<ZENTOVALE::MenuScene>()) {
            ASSERT_TRUE(step(20));
            tap(menu->getStartButton());
        } else if (auto* worlds = shown<ZENTOVALE::SelectWorldScene>()) {
            // Only a fresh game comes here; later, it would mean a world stayed shut.
            ASSERT_EQ(cleared, 0u) << "world " << lastWorld + 2 << " did not open after level " << cleared
                                   << " with " << ZENTOVALE::GameData::getTotalBatteryPoints()
                                   << " battery points";
            ASSERT_EQ(worlds->getCurrentWorld(), 0);
            ASSERT_TRUE(step(20));
            tap(worlds->getWorldButton(0));
        } else if (auto* list = shown<ZENTOVALE::SelectLevelScene>()) {
            ASSERT_EQ(cleared, 0u);
            ASSERT_TRUE(step(20));
            tap(list->getLevelButton(0));
            // Level 1 asks about the tutorial first: no thanks.
            ASSERT_TRUE(settleOn([&] { return list->getTutorialDialog() != nullptr; }, 60));
            ASSERT_TRUE(step(30));
            tap(list->getTutorialDialog()->getNoButton());
        } else if (auto* loader = shown<ZENTOVALE::GameLoaderScene>()) {
            ASSERT_LT(cleared, levels.size()) << "a pre-game screen after the last level";
            ASSERT_EQ(loader->getLevelIndex(), static_cast<int>(cleared));
            const CatalogueLevel& next = levels[cleared];
            ASSERT_FALSE(next.solution.empty())
                << "level " << next.id
                << " has no committed solution at 960x540 (tests/data/solutions/): the "
                << "run stops there, " << cleared << " of " << levels.size() << " levels played";
            ASSERT_TRUE(settleOn(
                [&] { return loader->getPlayButton() && loader->getPlayButton()->isEnabled(); }, 600));
            ASSERT_TRUE(step(30));
            // The game scene seeds its draws from the fixed seed when it is built, as the recording's did.
            InputScript script;
            std::string error;
            ASSERT_TRUE(script.load(next.solution, error)) << error;
            ASSERT_TRUE(script.window && *script.window == std::make_pair(960, 540)) << next.solution;
            KORVELAB3::GameMath::setFixedSeed(static_cast<int>(script.seed.value_or(1)));
            tap(loader->getPlayButton());
        } else if (auto* game = shown<GameScene>()) {
            ASSERT_LT(cleared, levels.size());
            const CatalogueLevel& level = levels[cleared];
            ASSERT_EQ(game->getCurrentLevelNumber(), level.id);
            SCOPED_TRACE(level.solution);
            InputScript script;
            std::string error;
            ASSERT_TRUE(script.load(level.solution, error)) << error;
            // The script's frame 1 is the first after its scene came on.
            const unsigned long long base = loop->getIteration() - 1;
            long long length = 0;
            for (InputEvent e : script.events) {
                e.frame += base;
                options.input.push_back(e);
                length = std::max(length, static_cast<long long>(e.frame - base));
            }
            const long long frames = std::max(length, zvbot::solutionFrames(level.solution));
            budget = static_cast<long long>(base) + frames + kFramesBetweenLevels;
            solutionFrames += frames;
            ASSERT_TRUE(settleOn(
                [] {
                    return GameScene::status != GameStatus::STATUS_PLAYING &&
                           GameScene::status != GameStatus::STATUS_PAUSED;
                },
                static_cast<int>(frames) + 60))
                << "level " << level.id << " did not end within its solution's frames";
            ASSERT_EQ(GameScene::status, GameStatus::STATUS_LEVEL_COMPLETE)
                << "level " << level.id << " was lost playing " << level.solution;
            ++cleared;
            ASSERT_EQ(ZENTOVALE::GameData::loadGame().size(), cleared);
            auto* overlay =
                dynamic_cast<ZENTOVALE::NextLevelLayer*>(game->getChildByTag(GameScene::NEXT_LEVEL_LAYER));
            ASSERT_NE(overlay, nullptr);
            ASSERT_TRUE(settleOn([&] { return overlay->isShown(); }, 300));
            ASSERT_TRUE(step(90));  // the panel slides in
            tap(overlay->getNextLevelButton());
            budget = static_cast<long long>(loop->getIteration()) + kFramesBetweenLevels;
        } else if (auto* summary = shown<ZENTOVALE::NextPackageScene>()) {
            ASSERT_EQ(cleared % 12, 0u);
            ASSERT_EQ(summary->getOriginWorldData()->getIndex(), lastWorld);
            ASSERT_TRUE(step(30));
            tap(summary->getButton());
        } else if (auto* flight = shown<ZENTOVALE::TransitionPackageScene>()) {
            ASSERT_TRUE(step(60));
            if (flight->getTargetWorld() && flight->getTargetWorld()->getIndex() != 0)
                lastWorld = flight->getTargetWorld()->getIndex();
            tap(flight->getFinishButton());
        } else if (name == "EndSceneFirstScreen") {
            break;
        } else {
            FAIL() << "an unexpected screen: " << path;
        }
    }
    EXPECT_EQ(cleared, levels.size());
    EXPECT_EQ(lastWorld, levels.back().world);
    EXPECT_EQ(ZENTOVALE::GameData::loadGame().size(), levels.size());
    std::printf("played %zu levels, %lld frames of solutions, %llu frames in all\n", cleared, solutionFrames,
                loop->getIteration());
}

}  // namespace

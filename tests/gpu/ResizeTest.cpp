// A window that changes size lays the running screen out again exactly as a build at the new
// size places it: each screen is built in one window, resized, laid out, and its frame compared
// with the same screen built in the second window from the start. Drawn in software, so no
// display is needed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "app/FirstScene.h"
#include "app/LogoScene.h"
#include "game/layout/Relayout.h"
#include "game/play/ScoreMechanism.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/MenuLayer.h"
#include "game/scenes/NextLevelLayer.h"
#include "platform/core/Director.h"
#include "platform/render/ImageCodec.h"
#include "platform/render/SoftwareRasterizer.h"
#include "platform/scene/Menu.h"
#include "tests/game/SceneFixture.h"

namespace {

using namespace platform;
using ZENTOVALE::SceneIdentifier;

struct Window {
    int width, height;
};

Image drawFrame() {
    const View& view = Director::getInstance()->getView();
    SoftwareRasterizer software(int(view.getFrameSize().width), int(view.getFrameSize().height));
    software.setProjection(view.getScaleX(), view.getScaleY(), view.getViewportRect().origin.x,
                           view.getViewportRect().origin.y);
    Director::getInstance()->mainLoop(&software);
    return software.getImage();
}

// Pixels of `a` with no pixel of like colour at or next to them in `b`. A node moved by a fraction
// of a point (a build truncates some centre offsets to whole points, a resize moves by the exact
// difference) blends its edges differently, nothing more; a misplaced one leaves its whole area.
size_t differing(const Image& a, const Image& b) {
    if (a.width != b.width || a.height != b.height) return size_t(a.width) * a.height;
    auto close = [&](size_t i, int x, int y) {
        if (x < 0 || y < 0 || x >= b.width || y >= b.height) return false;
        const size_t j = (size_t(y) * b.width + x) * 4;
        for (int c = 0; c < 3; ++c)
            if (std::abs(a.rgba[i + c] - b.rgba[j + c]) > 40) return false;
        return true;
    };
    size_t count = 0;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            const size_t i = (size_t(y) * a.width + x) * 4;
            bool found = false;
            for (int dy = -1; dy <= 1 && !found; ++dy)
                for (int dx = -1; dx <= 1 && !found; ++dx)
                    found = close(i, x + dx, y + dy);
            count += !found;
        }
    }
    return count;
}

class ResizeTest : public zvtest::SceneFixture {
protected:
    // The screen built by `build` in `from`, settled, resized to `to` and laid out, against the
    // same screen built in `to`; pictures kept when they differ.
    // With `then`, it runs after the resize (and after the build in `to`): a screen resized in the
    // middle of its animation lands as the one built at the new size.
    void expectSameAsBuilt(const std::string& name, const std::function<void()>& build, Window from,
                           Window to, const std::function<void()>& then = nullptr) {
        SCOPED_TRACE(name + " " + std::to_string(from.width) + "x" + std::to_string(from.height) + " -> " +
                     std::to_string(to.width) + "x" + std::to_string(to.height));
        restart(float(to.width), float(to.height));
        build();
        if (then) then();
        const Image fresh = drawFrame();

        restart(float(from.width), float(from.height));
        build();
        Director::getInstance()->getView().setFrameSize(float(to.width), float(to.height));
        ZENTOVALE::Relayout::layOutAll(Director::getInstance()->getRunningScene());
        if (then) then();
        const Image resized = drawFrame();

        ASSERT_EQ(fresh.width, resized.width);
        // A stray twinkle or two; a misplaced button alone leaves thousands.
        const size_t allowed = size_t(fresh.width) * fresh.height / 2000;
        const size_t bad = differing(fresh, resized);
        EXPECT_LE(bad, allowed);
        if (bad > allowed || std::getenv("ZV_RESIZE_PICTURES")) {
            const std::string stem = std::string(ZV_BINARY_DIR) + "/resize_" + name + "_" +
                                     std::to_string(from.width) + "_" + std::to_string(to.width) + "_";
            savePng(fresh, stem + "built.png");
            savePng(resized, stem + "resized.png");
        }
    }

    // A front-end screen as the command line opens it, after `settle` frames.
    std::function<void()> screen(SceneIdentifier scene, std::vector<int> args, int settle, int save = 0) {
        return [this, scene, args, settle, save] {
            if (save) writeSave(std::vector<int>(size_t(save), FULL));
            std::string error;
            Scene* built = ZENTOVALE::frontScene({scene, args}, error);
            ASSERT_NE(built, nullptr) << error;
            Director::getInstance()->replaceScene(built);
            frames(settle);
        };
    }

    // Level 1 in play, after `then` has run on it.
    std::function<void()> level(std::function<void()> then) {
        return [then] {
            std::string error;
            Scene* built = ZENTOVALE::levelScene(1, error);
            ASSERT_NE(built, nullptr) << error;
            Director::getInstance()->replaceScene(built);
            frames(30);
            tapStartPrompt();
            frames(5);
            then();
        };
    }
};

// 16:9 to 21:9 and back, 4:3 to 16:9; and below 4:3, where the view keeps its width.
const Window kResizes[][2] = {
    {{960, 540}, {1260, 540}},
    {{1260, 540}, {960, 540}},
    {{640, 480}, {960, 540}},
    {{960, 540}, {600, 540}},
};

TEST_F(ResizeTest, FrontEndScreens) {
    struct Case {
        const char* name;
        SceneIdentifier scene;
        std::vector<int> args;
        int settle;
        int save;
    };
    const Case cases[] = {
        {"menu", SceneIdentifier::MENU_SCENE, {}, 30, 0},
        {"worlds", SceneIdentifier::SELECT_WORLD_SCENE, {}, 30, 12},
        {"levels", SceneIdentifier::SELECT_LEVEL_SCENE, {0}, 30, 6},
        {"loader", SceneIdentifier::GAME_LOADER_SCENE, {0}, 60, 6},
        {"settings", SceneIdentifier::VOLUME_CONTROL_SCENE, {}, 120, 0},
        {"credits", SceneIdentifier::ABOUT_SCENE, {}, 120, 0},
        {"story", SceneIdentifier::NARRATIVE_SCENE, {}, 90, 0},
        {"gameover", SceneIdentifier::GAME_OVER_SCENE, {}, 30, 0},
        {"summary", SceneIdentifier::NEXT_PACKAGE_SCENE, {0, 1}, 30, 12},
        {"ending", SceneIdentifier::END_SCENE, {}, 60, 48},
        {"loading", SceneIdentifier::LOADING_SCENE, {}, 30, 0},
    };
    for (const Case& c : cases)
        for (const auto& resize : kResizes)
            expectSameAsBuilt(c.name, screen(c.scene, c.args, c.settle, c.save), resize[0], resize[1]);
}

TEST_F(ResizeTest, DialogsOverTheMenu) {
    // The close-game question, as the back key opens it.
    auto question = [this] {
        screen(SceneIdentifier::MENU_SCENE, {}, 30)();
        Director::getInstance()->getEventDispatcher().dispatchKey(KeyCode::BACK, true);
        Director::getInstance()->getEventDispatcher().dispatchKey(KeyCode::BACK, false);
        frames(2);
    };
    for (const auto& resize : kResizes)
        expectSameAsBuilt("close_question", question, resize[0], resize[1]);
}

TEST_F(ResizeTest, LevelHudPauseAndEndOfLevel) {
    using ZENTOVALE::GameScene;
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"hud", [] {}},
        {"paused",
         [] {
             GameScene::gameScene->getMenuLayer()->pauseOrResumeEvent();
             frames(90);
         }},
        {"level_complete",
         [] {
             dynamic_cast<ZENTOVALE::NextLevelLayer*>(
                 GameScene::gameScene->getLayer(GameScene::NEXT_LEVEL_LAYER))
                 ->show();
             frames(120);
         }},
    };
    for (const auto& [name, then] : cases)
        for (const auto& resize : kResizes)
            expectSameAsBuilt(name, level(then), resize[0], resize[1]);
}

// Moves to places worked out from the width at their start land where a build at the new width
// puts them when the window changes during the move: the logo's ship, the flight's background and
// arriving planet, the end-of-level panel.
TEST_F(ResizeTest, AnimationsResizedOnTheirWayLandRight) {
    using ZENTOVALE::GameScene;
    auto logo = [] {
        Director::getInstance()->replaceScene(ZENTOVALE::LogoScene::create());
        frames(25);  // the ship halfway across
    };
    const std::function<void()> completed = [] {
        dynamic_cast<ZENTOVALE::NextLevelLayer*>(GameScene::gameScene->getLayer(GameScene::NEXT_LEVEL_LAYER))
            ->show();
        frames(20);  // the panel on its way down
    };
    struct Case {
        const char* name;
        std::function<void()> build, then;
    };
    const Case cases[] = {
        {"logo_moving", logo, [] { frames(40); }},
        // Ten seconds in: the background halfway, the planet arriving; done at twelve and a half.
        {"flight_moving", screen(SceneIdentifier::TRANSITION_PACKAGE_SCENE, {0, 1}, 600, 12),
         [] { frames(150); }},
        {"panel_moving", level(completed), [] { frames(120); }},
    };
    for (const Case& c : cases)
        for (const auto& resize : {kResizes[0], kResizes[1]})
            expectSameAsBuilt(c.name, c.build, resize[0], resize[1], c.then);
}

// After a resize the buttons answer where they are drawn: the pause button, then resume in the
// panel it opens.
TEST_F(ResizeTest, ButtonsAnswerWhereTheyAreDrawn) {
    using ZENTOVALE::GameScene;
    level([] {})();
    Director::getInstance()->getView().setFrameSize(1260, 540);
    ZENTOVALE::Relayout::layOutAll(Director::getInstance()->getRunningScene());
    ZENTOVALE::MenuLayer* menu = GameScene::gameScene->getMenuLayer();
    auto centre = [](Node* node) { return node->getParent()->convertToWorldSpace(node->getPosition()); };
    auto tap = [](Vec2 p) {
        down(p);
        up(p);
    };
    tap(centre(menu->getPauseButton()));
    frames(90);
    ASSERT_EQ(GameScene::status, ZENTOVALE::GameStatus::STATUS_PAUSED);
    const Vec2 resume = centre(menu->getResumeButton());
    EXPECT_GT(resume.x, 320 + (1260.0f * 480 / 540 - 640) / 2 - 200);
    tap(resume);
    frames(90);
    EXPECT_EQ(GameScene::status, ZENTOVALE::GameStatus::STATUS_PLAYING);
}

}  // namespace

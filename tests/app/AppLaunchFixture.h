#pragma once

// The application launched in this process as a headless run launches it, with the engine reset
// around each test, and a simple player that can clear a level by itself.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "app/AppDelegate.h"
#include "framework/physics/GameMath.h"
#include "framework/physics/PhWorld.h"
#include "framework/services/SoundManager.h"
#include "game/levels/Level.h"
#include "game/levels/LevelManager.h"
#include "game/play/Astronaut.h"
#include "game/play/AstronautPart.h"
#include "game/play/Hook.h"
#include "game/play/HookGun.h"
#include "game/play/SpaceShip.h"
#include "game/progress/GameData.h"
#include "game/scenes/GameScene.h"
#include "platform/backend/headless/RecordingAudio.h"
#include "platform/backend/sdl/SdlImageCodec.h"
#include "platform/base/FileUtils.h"
#include "platform/core/Director.h"
#include "platform/core/Transition.h"
#include "platform/render/SpriteFrameCache.h"
#include "platform/render/TextureCache.h"
#include "platform/scene/Layer.h"
#include "platform/scene/Menu.h"
#include "support/ProgramRun.h"

namespace zvtest {

// The scene on show: a transition stands for the scene it brings in.
inline platform::Scene* shownScene() {
    platform::Scene* scene = platform::Director::getInstance()->getRunningScene();
    if (auto* transition = dynamic_cast<platform::TransitionScene*>(scene)) {
        if (transition->getInScene()) return transition->getInScene();
    }
    return scene;
}

// Its class; a plain scene built around a layer of its own (credits, ending) goes by that layer.
inline std::string nameOf(platform::Scene* scene) {
    if (!scene) return "";
    const std::string name = scene->getClassName();
    if (name != "Scene") return name;
    for (platform::Node* child : scene->getChildren()) {
        if (dynamic_cast<platform::Layer*>(child) && child->getClassName() != "Layer")
            return child->getClassName();
    }
    return name;
}

inline bool inTransition() {
    return dynamic_cast<platform::TransitionScene*>(platform::Director::getInstance()->getRunningScene()) !=
               nullptr ||
           platform::Director::getInstance()->getNextScene() != nullptr;
}

struct LaunchOptions {
    float width = 960;
    float height = 540;
    // A recording audio engine installed afresh; off, the one installed before stays.
    bool recordAudio = false;
    // Pictures decoded, and each load finished before the next frame, as a headless run does.
    bool decodeAndWait = false;
};

class AppLaunchTest : public ::testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override {
        ZENTOVALE::GameScene::resetGameScene();
        reset();
        app.reset();
        KORVELAB3::GameMath::clearFixedSeed();
    }

    // A fresh engine over the game's data, with the save file in this test's own folder and
    // nothing left of the last run's progress or music.
    void reset() {
        platform::Director::reset();
        platform::SpriteFrameCache::getInstance().removeSpriteFrames();
        platform::TextureCache::getInstance().removeAllTextures();
        platform::FileUtils::getInstance().setDataRoot(ZV_GAME_DATA_DIR);
        platform::FileUtils::getInstance().setWritablePath(saveDir.string() + "/");
        ZENTOVALE::GameData::clearCache();
        ZENTOVALE::LevelManager::setCurrentLevel(-1);
        KORVELAB3::SoundManager::stopMusic();
    }
    // Named, so the launch keeps this size rather than the desktop default.
    static void openWindow(float width, float height) {
        platform::View& view = platform::Director::getInstance()->getView();
        view.setViewName("test");
        view.setFrameSize(width, height);
    }
    // A new application on a fresh engine; `choose` picks where it starts. One application at a
    // time: the last one goes first.
    bool launchApp(const std::function<void(ZENTOVALE::AppDelegate&)>& choose,
                   const LaunchOptions& options = {}) {
        ZENTOVALE::GameScene::resetGameScene();
        reset();
        if (options.recordAudio) platform::headless::installRecordingAudio();
        if (options.decodeAndWait) {
            platform::sdl::installImageCodec();
            platform::Director::getInstance()->setWaitForAsyncLoads(true);
        }
        openWindow(options.width, options.height);
        app.reset();
        app = std::make_unique<ZENTOVALE::AppDelegate>();
        choose(*app);
        return app->applicationDidFinishLaunching();
    }
    static platform::headless::RecordingAudio& audio() {
        return *platform::headless::installedRecordingAudio();
    }

    static void frames(int n) {
        for (int i = 0; i < n; ++i)
            platform::Director::getInstance()->mainLoop(nullptr);
    }
    static void touch(platform::TouchPhase phase, platform::Vec2 p) {
        platform::Director::getInstance()->getEventDispatcher().dispatchTouch(phase, 1, p);
    }
    // A tap in one frame each for down and up.
    static void tap(platform::Vec2 p) {
        touch(platform::TouchPhase::BEGAN, p);
        frames(1);
        touch(platform::TouchPhase::ENDED, p);
        frames(1);
    }
    // A tap on the middle of a button, wherever its parents have put it.
    static void tap(platform::MenuItem* button) {
        ASSERT_NE(button, nullptr);
        ASSERT_NE(button->getParent(), nullptr);
        tap(button->getParent()->convertToWorldSpace(button->getPosition()));
    }
    // Away from the hook and the controls: the top middle of the screen.
    static platform::Vec2 harmlessPoint() {
        return platform::Vec2(platform::Director::getInstance()->getVisibleSize().width / 2, 440);
    }

    static ZENTOVALE::Level* level() {
        return ZENTOVALE::GameScene::gameScene ? ZENTOVALE::GameScene::gameScene->getCurrentLevel() : nullptr;
    }
    static ZENTOVALE::HookGun* gun() {
        ZENTOVALE::SpaceShip* ship = level() ? level()->getSpaceship() : nullptr;
        return ship ? ship->getHookGun() : nullptr;
    }
    static platform::Vec2 onScreen(b2Body* body) {
        const b2Vec2 p = body->GetPosition();
        return platform::Vec2(p.x * KORVELAB3::PhWorld::POINTS_PER_METRE,
                              p.y * KORVELAB3::PhWorld::POINTS_PER_METRE);
    }

    // A simple player: taps the start prompt, then for each astronaut in turn a full-strength pull
    // away from it from the docked hook, a wait for the grip, and a finger rubbing the rope in until
    // the hook docks. A missed shot is reeled in and fired again. Returns once the level is no
    // longer playing or `frameLimit` frames have passed.
    static void playLikeABot(int frameLimit) {
        using platform::TouchPhase;
        using platform::Vec2;
        using ZENTOVALE::GameScene;
        using ZENTOVALE::GameStatus;
        int used = 0;
        auto step = [&](int n) {
            frames(n);
            used += n;
        };
        tap(harmlessPoint());
        while (used < frameLimit && GameScene::status == GameStatus::STATUS_PLAYING) {
            ZENTOVALE::HookGun* g = gun();
            ASSERT_NE(g, nullptr);
            ZENTOVALE::Astronaut* target = nullptr;
            for (ZENTOVALE::Astronaut* a : level()->astronauts) {
                if (!a->isSaved() && !a->isDead()) {
                    target = a;
                    break;
                }
            }
            if (!target || !g->wasRetract()) {
                step(1);  // a saved astronaut fading out, or the hook still docking
                continue;
            }
            const Vec2 hook = onScreen(g->getHook()->getBody());
            const Vec2 away = (hook - onScreen(target->getAstronautBody()->getBody())).normalized();
            touch(TouchPhase::BEGAN, hook);
            step(1);
            touch(TouchPhase::MOVED, hook + away * 64);
            step(1);
            touch(TouchPhase::MOVED, hook + away * 128);
            step(1);
            touch(TouchPhase::ENDED, hook + away * 128);
            for (int wait = 0;
                 wait < 90 && !target->isHooked() && GameScene::status == GameStatus::STATUS_PLAYING; ++wait)
                step(1);
            // Rub 40 points a frame, each stroke reeling in one segment.
            const Vec2 finger(600, 100);
            touch(TouchPhase::BEGAN, finger);
            for (int stroke = 0; gun() && !gun()->wasRetract() && used < frameLimit &&
                                 GameScene::status == GameStatus::STATUS_PLAYING;
                 ++stroke) {
                touch(TouchPhase::MOVED, finger + Vec2(0, stroke % 2 ? 40.0f : 0.0f));
                step(1);
            }
            touch(TouchPhase::ENDED, finger);
            step(20);
        }
    }

    std::unique_ptr<ZENTOVALE::AppDelegate> app;
    ScratchDir saveDir;
};

}  // namespace zvtest

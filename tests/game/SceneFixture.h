#pragma once

// Scene tests: the game's data and catalogue, a save folder of the test's own, sounds recorded,
// packages loaded as the loading screens would load them, and frames kept as pictures for a look.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "framework/services/ResourceManager.h"
#include "framework/services/SoundManager.h"
#include "game/play/Battery.h"
#include "game/progress/GameData.h"
#include "game/progress/WorldDataManager.h"
#include "game/scenes/LoadingScene.h"
#include "platform/backend/headless/RecordingAudio.h"
#include "platform/core/Transition.h"
#include "platform/render/ImageCodec.h"
#include "platform/render/SoftwareRasterizer.h"
#include "platform/render/Texture2D.h"
#include "tests/support/ReferencePicture.h"
#include "tests/support/SandboxTest.h"

namespace zvtest {

// A one-second fade, with the frame that starts it and one to spare.
inline constexpr int kSettleFrames = 62;

// One level's line in save.xml.
struct Result {
    int grade;
    int seconds;
};

// A running empty scene in a fresh engine, with save.xml (none until a test writes one) in a
// temporary writable folder and, once a test asks for it, a catalogue of its own searched first.
class SceneFixture : public SandboxTest {
protected:
    static constexpr int FULL = static_cast<int>(ZENTOVALE::BatteryType::FULL);
    static constexpr int MIDDLE = static_cast<int>(ZENTOVALE::BatteryType::MIDDLE);
    static constexpr int LOW = static_cast<int>(ZENTOVALE::BatteryType::LOW);

    void SetUp() override {
        SandboxTest::SetUp();
        folder = scratch();
        std::filesystem::create_directories(writable());
        std::filesystem::create_directories(catalogue());
        prepare();
    }

    // What the scene tests add to a fresh engine: their own catalogue searched first, packages
    // loaded before a scene shows, and a first scene.
    virtual void prepare() {
        if (ownCatalogue) searchFirst(catalogue());
        platform::Director* director = platform::Director::getInstance();
        director->setWaitForAsyncLoads(true);
        director->runWithScene(platform::Scene::create());
        frames(1);
    }

    // A fresh engine in a window of that size.
    void restart(float width, float height) {
        SandboxTest::restart(width, height);
        prepare();
    }

    std::filesystem::path writable() const { return folder / "writable"; }
    std::filesystem::path catalogue() const { return folder / "catalogue"; }

    static void searchFirst(const std::filesystem::path& dir) {
        platform::FileUtils& files = platform::FileUtils::getInstance();
        std::vector<std::string> paths = files.getSearchPaths();
        if (!paths.empty() && paths.front() == dir.string()) return;
        paths.insert(paths.begin(), dir.string());
        files.setSearchPaths(paths);
    }

    // A catalogue of (gold, number of levels) per world, level ids in order from 1, in place of
    // the game's.
    void useCatalogue(const std::vector<std::pair<int, int>>& worlds) {
        static const char* const names[] = {"earth", "moon", "mars", "jupiter"};
        std::string xml = "<zentovale><worlds>";
        int id = 1;
        for (size_t w = 0; w < worlds.size(); ++w) {
            xml += std::string("<world name=\"") + names[w % 4] + "\" gold=\"" +
                   std::to_string(worlds[w].first) + "\"><levels>";
            for (int k = 0; k < worlds[w].second; ++k, ++id)
                xml += "<level id=\"" + std::to_string(id) + "\"><file>level" + std::to_string(id) +
                       ".tmx</file></level>";
            xml += "</levels></world>";
        }
        std::ofstream(catalogue() / "levels.xml") << xml + "</worlds></zentovale>";
        ownCatalogue = true;
        searchFirst(catalogue());
        ZENTOVALE::WorldDataManager::reset();
        ZENTOVALE::GameData::clearCache();
    }

    // save.xml as the game writes it, one result per level from level 1.
    void writeResults(const std::vector<Result>& results) {
        std::string xml =
            "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<zentovale>\n"
            "<version value=\"1.0\"/>\n<levels>\n";
        for (size_t i = 0; i < results.size(); ++i)
            xml += "<level id=\"" + std::to_string(i + 1) + "\"><score>" + std::to_string(results[i].grade) +
                   "</score><time>" + std::to_string(results[i].seconds) + "</time></level>\n";
        xml += "</levels>\n</zentovale>\n";
        std::ofstream(writable() / "save.xml") << xml;
        ZENTOVALE::GameData::clearCache();
    }
    // One result per grade, each of the same time.
    void writeSave(const std::vector<int>& grades, int seconds = 20) {
        std::vector<Result> results;
        for (int grade : grades)
            results.push_back({grade, seconds});
        writeResults(results);
    }

    // Packages loaded at once, as a loading screen leaves them.
    static void loadNow(std::initializer_list<std::string> ids) {
        for (const std::string& id : ids)
            KORVELAB3::ResourceManager::getManager()->loadResourcePackageNow(id);
    }
    template <class Ids>
    static void loadNow(const Ids& ids) {
        for (const auto& id : ids)
            KORVELAB3::ResourceManager::getManager()->loadResourcePackageNow(id);
    }

    // The scene on screen once any transition has finished; the transition's incoming one while it
    // runs.
    static platform::Scene* shownScene() {
        platform::Scene* running = platform::Director::getInstance()->getRunningScene();
        if (auto* transition = dynamic_cast<platform::TransitionScene*>(running))
            return transition->getInScene();
        return running;
    }
    // The loading screen on show (the incoming one while its fade runs), or null.
    static ZENTOVALE::LoadingScene* loadingScreen() {
        return dynamic_cast<ZENTOVALE::LoadingScene*>(shownScene());
    }
    // Shows the scene that `open` switches to and waits until its fade has finished.
    template <class T = platform::Scene>
    static T* openAndSettle(const std::function<void()>& open) {
        open();
        frames(kSettleFrames);
        return dynamic_cast<T*>(platform::Director::getInstance()->getRunningScene());
    }
    // Frames until a scene of that class runs with its entrance finished, or null.
    template <class T>
    static T* waitFor(int maxFrames = 200) {
        for (int i = 0; i < maxFrames; ++i) {
            if (auto* scene = dynamic_cast<T*>(platform::Director::getInstance()->getRunningScene()))
                return scene;
            frames(1);
        }
        return nullptr;
    }

    using SandboxPlay::onScreen;
    static platform::Vec2 onScreen(const platform::Node* node) {
        return node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition())
                                 : node->getPosition();
    }
    static void tap(platform::Vec2 p) {
        down(p);
        up(p);
    }
    static void tap(const platform::Node* node) { tap(onScreen(node)); }
    static void backKey() {
        platform::EventDispatcher& input = platform::Director::getInstance()->getEventDispatcher();
        input.dispatchKey(platform::KeyCode::BACK, true);
        input.dispatchKey(platform::KeyCode::BACK, false);
    }
    static float visibleWidth() { return platform::Director::getInstance()->getVisibleSize().width; }

    // Every part inside the visible area, whole.
    static void expectOnScreen(const std::vector<platform::Node*>& parts, const std::string& where) {
        const platform::Size visible = platform::Director::getInstance()->getVisibleSize();
        const platform::Rect screen(0, 0, visible.width, visible.height);
        for (platform::Node* part : parts) {
            ASSERT_NE(part, nullptr) << where;
            const platform::Rect box = part->getBoundingBox();
            EXPECT_TRUE(screen.containsPoint(box.origin) &&
                        screen.containsPoint({box.getMaxX(), box.getMaxY()}))
                << where << ": " << part->getClassName() << " at " << box.origin.x << ", " << box.origin.y;
        }
    }

    // The next frame, rendered at the window's size.
    static platform::Image render() {
        platform::Director* director = platform::Director::getInstance();
        const platform::View& view = director->getView();
        const platform::Size frame = view.getFrameSize();
        platform::SoftwareRasterizer rasterizer(static_cast<int>(frame.width),
                                                static_cast<int>(frame.height));
        rasterizer.setProjection(view.getScaleX(), view.getScaleY(), view.getViewportRect().origin.x,
                                 view.getViewportRect().origin.y);
        director->mainLoop(&rasterizer);
        return rasterizer.getImage();
    }
    // "<stem>_<w>x<h>", the window's size in pixels.
    static std::string atWindowSize(const std::string& stem) {
        const platform::Size frame = platform::Director::getInstance()->getView().getFrameSize();
        return stem + "_" + std::to_string(static_cast<int>(frame.width)) + "x" +
               std::to_string(static_cast<int>(frame.height));
    }
    // Renders the next frame to <build>/<stem>_<w>x<h>.png.
    static void screenshot(const std::string& stem) {
        const std::string path = std::string(ZV_BINARY_DIR) + "/" + atWindowSize(stem) + ".png";
        EXPECT_TRUE(platform::savePng(render(), path)) << path;
    }
    // The next frame as tests/data/render/screens/<stem>_<w>x<h>.png shows it (see ReferencePicture.h).
    static void expectAsReference(const std::string& stem) {
        EXPECT_TRUE(matchesReference(render(), atWindowSize(stem)));
    }

    size_t plays(KORVELAB3::Music music) const {
        return audio->count(platform::headless::RecordingAudio::Kind::PLAY_MUSIC,
                            KORVELAB3::SoundManager::getPathMusic(music));
    }
    size_t effects(KORVELAB3::Effect effect) const {
        return audio->count(platform::headless::RecordingAudio::Kind::PLAY_EFFECT,
                            KORVELAB3::SoundManager::getPathEffect(effect));
    }

    std::filesystem::path folder;

private:
    bool ownCatalogue = false;
};

}  // namespace zvtest

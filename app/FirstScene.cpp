#include "app/FirstScene.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "framework/services/ResourceManager.h"
#include "framework/services/SoundManager.h"
#include "game/GameFiles.h"
#include "game/levels/Level.h"
#include "game/levels/LevelData.h"
#include "game/levels/LevelManager.h"
#include "game/play/GameScene.h"
#include "game/progress/WorldData.h"
#include "game/progress/WorldDataManager.h"
#include "game/scenes/AboutScene.h"
#include "game/scenes/EndSceneFirstScreen.h"
#include "game/scenes/GameLoaderScene.h"
#include "game/scenes/GameOverScene.h"
#include "game/scenes/LoadingScene.h"
#include "game/scenes/MenuScene.h"
#include "game/scenes/NarrativeScene.h"
#include "game/scenes/NextPackageScene.h"
#include "game/scenes/ScenePackages.h"
#include "game/scenes/SelectLevelScene.h"
#include "game/scenes/SelectWorldScene.h"
#include "game/scenes/SharedActions.h"
#include "game/scenes/TransitionPackageScene.h"
#include "game/scenes/VolumeControlScene.h"
#include "game/tutorial/TutorialManager.h"
#include "platform/base/FileUtils.h"
#include "platform/base/Log.h"
#include "platform/core/Director.h"
#include "platform/formats/TMXMapInfo.h"
#include "platform/render/Texture2D.h"

namespace ZENTOVALE {

namespace {

// What a level shows comes in its world's resource package. Loaded at once, as no loading
// screen stands in front of a first scene.
void loadWorldPictures(int world) {
    KORVELAB3::ResourceManager::getManager()->loadResourcePackageNow(files::worldResourcesPackage(world));
}

// The catalogue's map of the level with that id; empty when the catalogue has no such level.
std::string catalogueMap(int levelId) {
    for (WorldData* world : WorldDataManager::getManager()->getWorlds()) {
        for (LevelData* level : world->getLevels()) {
            if (level->getId() == levelId) return level->getFile();
        }
    }
    return "";
}

// Loads at once what the loading screen for that target would load.
void loadAsLoadingScreen(SceneIdentifier target, int param1 = -1, int param2 = -1) {
    const auto ids = loadingScreenPackages(target, param1, param2);
    if (!ids) return;
    for (const std::string& id : *ids)
        KORVELAB3::ResourceManager::getManager()->loadResourcePackageNow(id);
}

// The pixel format a loading screen picks for its target, while the scene is loaded and built.
class LoadingPixelFormat {
public:
    explicit LoadingPixelFormat(SceneIdentifier target)
        : saved(platform::Texture2D::getDefaultAlphaPixelFormat()) {
        if (loadsInHalfColour(target))
            platform::Texture2D::setDefaultAlphaPixelFormat(platform::PixelFormat::RGB5A1);
    }
    ~LoadingPixelFormat() { platform::Texture2D::setDefaultAlphaPixelFormat(saved); }
    LoadingPixelFormat(const LoadingPixelFormat&) = delete;
    LoadingPixelFormat& operator=(const LoadingPixelFormat&) = delete;

private:
    platform::PixelFormat saved;
};

// The engine's map reader on `path`: "" when it reads the map, else why not ("FILE:LINE: what").
// When the map fails, its reason goes into the one line that refuses the launch; when it reads,
// the reader's lines are passed on (the level's own load of the same map does not repeat them).
std::string mapReadError(const std::string& path) {
    platform::log::Hold hold;
    platform::TMXMapInfo info;
    if (!info.initWithTMXFile(path))
        return info.getError().empty() ? path + ": not a Tiled map" : info.getError();
    hold.release();
    return "";
}

}  // namespace

std::string mapFault(const std::string& mapFile) {
    namespace fs = std::filesystem;
    // A path is judged where it points; only a regular file is found through the search paths.
    const platform::FileUtils& files = platform::FileUtils::getInstance();
    const std::string path = files.isAbsolutePath(mapFile) ? mapFile : files.fullPathForFilename(mapFile);
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    const std::string option = "--map ";
    if (path.empty() || !fs::exists(status))
        return option + mapFile + ": no such file, here or in the data's levels";
    if (fs::is_directory(status)) return option + path + ": a folder, not a map";
    if (!fs::is_regular_file(status)) return option + path + ": not a regular file";
    const std::string unread = mapReadError(path);
    return unread.empty() ? "" : option + unread;
}

platform::Scene* mapScene(const std::string& mapFile, std::string& error) {
    if (std::string fault = mapFault(mapFile); !fault.empty()) {
        error = std::move(fault);
        return nullptr;
    }
    loadWorldPictures(0);
    GameScene* scene = GameScene::scene();
    if (!scene) return nullptr;
    LevelManager::setCurrentLevel(-1);
    scene->getLevelManager()->loadLevel(new Level(0, mapFile, scene->getWorld(), scene->getScoreMechanism()));
    return scene;
}

platform::Scene* levelScene(int levelId, std::string& error) {
    // A level without its map would play an empty field.
    const std::string map = catalogueMap(levelId);
    if (map.empty() || !platform::FileUtils::getInstance().isFileExist(map)) {
        error = "level " + std::to_string(levelId) + " has no map" +
                (map.empty() ? std::string(" in the catalogue") : ": " + map + " is not in the data");
        return nullptr;
    }
    const int index = levelId - 1;
    loadWorldPictures(index / LevelManager::LEVELS_PER_WORLD);
    LevelManager::setCurrentLevel(index);
    GameScene* scene = GameScene::scene();
    if (!scene) return nullptr;
    scene->getLevelManager()->loadCurrentLevel();
    KORVELAB3::SoundManager::playMusic(KORVELAB3::Music::MAIN_THEME, true);
    return scene;
}

platform::Scene* tutorialScene() {
    loadAsLoadingScreen(SceneIdentifier::TUTORIAL_GAME_SCENE);
    TutorialManager::tutorialNextScene = 0;
    KORVELAB3::SoundManager::playMusic(KORVELAB3::Music::MAIN_THEME, true);
    GameScene::resetGameScene();
    GameScene* scene = GameScene::scene();
    if (!scene) return nullptr;
    LevelManager::setCurrentLevel(-1);
    scene->getLevelManager()->loadLevel(
        new Level(0, files::LEVEL_TUTORIAL_TMX, scene->getWorld(), scene->getScoreMechanism()));
    return scene;
}

platform::Scene* frontScene(const SceneChoice& choice, std::string& error) {
    // Arguments the command line always gives; a caller that leaves one out gets the first
    // world or level, or no second world.
    auto arg = [&choice](size_t i, int fallback) {
        return i < choice.args.size() ? choice.args[i] : fallback;
    };
    bool missingWorld = false;
    auto world = [&](int index) -> WorldData* {
        if (index < 0) return nullptr;
        WorldData* found = WorldDataManager::getManager()->getWorldByIndex(index);
        if (!found && !missingWorld) {
            missingWorld = true;
            error = "the world catalogue has no world " + std::to_string(index);
        }
        return found;
    };
    const int first = arg(0, 0);

    switch (choice.scene) {
        case FrontScene::NONE:
            break;
        case FrontScene::STORY:
            // The story starts its own music.
            loadAsLoadingScreen(SceneIdentifier::NARRATIVE_SCENE);
            return NarrativeScene::create();
        case FrontScene::MENU:
            loadAsLoadingScreen(SceneIdentifier::MENU_SCENE);
            SharedActions::playTitleScreenMusicIfNotPlaying();
            return MenuScene::scene();
        case FrontScene::WORLDS: {
            const int shown = arg(0, -1);
            if (shown >= 0 && !world(shown)) return nullptr;
            loadAsLoadingScreen(SceneIdentifier::SELECT_WORLD_SCENE, shown);
            SharedActions::playLobbyMusicIfNotPlaying();
            SelectWorldScene* scene = SelectWorldScene::scene();
            if (!scene) return nullptr;
            if (shown < 0)
                scene->showLastWorld();
            else
                scene->show(shown);
            return scene;
        }
        case FrontScene::LEVELS: {
            WorldData* shown = world(first);
            if (!shown) return nullptr;
            loadAsLoadingScreen(SceneIdentifier::SELECT_LEVEL_SCENE, first);
            SharedActions::playLobbyMusicIfNotPlaying();
            SelectLevelScene* scene = SelectLevelScene::scene();
            if (!scene) return nullptr;
            // As for the world alone: level position 0.
            scene->createSelectLevelButtons(shown);
            scene->setLevelVisible(0);
            return scene;
        }
        case FrontScene::LOADER: {
            const int levelWorld = first / LevelManager::LEVELS_PER_WORLD;
            if (!world(levelWorld)) return nullptr;
            // Reached from the level selection, whose packages bring the screen's pictures.
            loadAsLoadingScreen(SceneIdentifier::SELECT_LEVEL_SCENE, first, levelWorld);
            SharedActions::playLobbyMusicIfNotPlaying();
            return GameLoaderScene::scene(first);
        }
        case FrontScene::SUMMARY: {
            WorldData* origin = world(first);
            WorldData* target = world(arg(1, -1));
            if (missingWorld) return nullptr;
            loadAsLoadingScreen(SceneIdentifier::NEXT_PACKAGE_SCENE, first, arg(1, -1));
            return NextPackageScene::scene(origin, target);
        }
        case FrontScene::FLIGHT: {
            WorldData* origin = world(first);
            WorldData* target = world(arg(1, -1));
            if (missingWorld) return nullptr;
            const LoadingPixelFormat format(SceneIdentifier::TRANSITION_PACKAGE_SCENE);
            loadAsLoadingScreen(SceneIdentifier::TRANSITION_PACKAGE_SCENE, first, arg(1, -1));
            return TransitionPackageScene::scene(origin, target);
        }
        case FrontScene::SETTINGS:
            loadAsLoadingScreen(SceneIdentifier::VOLUME_CONTROL_SCENE);
            return VolumeControlScene::create();
        case FrontScene::CREDITS:
            loadAsLoadingScreen(SceneIdentifier::ABOUT_SCENE);
            SharedActions::playTitleScreenMusicIfNotPlaying();
            return AboutScene::scene();
        case FrontScene::ENDING: {
            // Straight after the flight back to the first world, whose pictures it shows.
            {
                const LoadingPixelFormat format(SceneIdentifier::TRANSITION_PACKAGE_SCENE);
                loadAsLoadingScreen(SceneIdentifier::TRANSITION_PACKAGE_SCENE);
            }
            loadAsLoadingScreen(SceneIdentifier::END_SCENE);
            return EndSceneFirstScreen::scene();
        }
        case FrontScene::LOADING:
            // Without a target it loads nothing and stays.
            return LoadingScene::create();
        case FrontScene::GAME_OVER: {
            const int levelWorld = first / LevelManager::LEVELS_PER_WORLD;
            if (!world(levelWorld)) return nullptr;
            // Straight after a lost level of that world: its pictures are in, and trying again
            // plays that level.
            loadWorldPictures(levelWorld);
            loadAsLoadingScreen(SceneIdentifier::GAME_OVER_SCENE);
            LevelManager::setCurrentLevel(first);
            GameScene::status = GameStatus::STATUS_GAME_OVER;
            KORVELAB3::SoundManager::stopAllEffects();
            KORVELAB3::SoundManager::playMusic(KORVELAB3::Music::GAME_OVER, false);
            return GameOverScene::scene();
        }
    }
    return nullptr;
}

}  // namespace ZENTOVALE

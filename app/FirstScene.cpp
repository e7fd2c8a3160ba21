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
#include "game/progress/WorldData.h"
#include "game/progress/WorldDataManager.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/SceneTable.h"
#include "platform/base/FileUtils.h"
#include "platform/base/Log.h"
#include "platform/core/Director.h"
#include "platform/formats/TMXMapInfo.h"

namespace ZENTOVALE {

namespace {

// What a level shows comes in its world's resource package. Loaded at once, as no loading
// screen stands in front of a first scene.
void loadWorldPictures(int world) {
    KORVELAB3::ResourceManager::getManager()->loadResourcePackageNow(files::worldResourcesPackage(world));
}

// The catalogue's map of the level with that id; empty when the catalogue has no such level.
std::string catalogueMap(int levelId) {
    // Compares ids rather than positions and returns the first match. A level with an empty file
    // name looks the same to the caller as one the catalogue lacks.
    for (WorldData* world : WorldDataManager::getManager()->getWorlds()) {
        for (LevelData* level : world->getLevels()) {
            if (level->getId() == levelId) return level->getFile();
        }
    }
    return "";
}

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
    scene->getLevelManager()->loadLevel(
        std::make_unique<Level>(0, mapFile, scene->getWorld(), scene->getScoreMechanism()));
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
    // Ids count from 1 and positions from 0, so id 5 becomes index 4. Dividing the index by the
    // levels per world gives the world whose pictures are needed.
    const int index = levelId - 1;
    loadWorldPictures(index / LevelManager::LEVELS_PER_WORLD);
    // loadCurrentLevel below takes no argument, so the level has to be chosen before it is called.
    LevelManager::setCurrentLevel(index);
    GameScene* scene = GameScene::scene();
    if (!scene) return nullptr;
    scene->getLevelManager()->loadCurrentLevel();
    KORVELAB3::SoundManager::playMusic(KORVELAB3::Music::MAIN_THEME, true);
    return scene;
}

platform::Scene* tutorialScene() {
    std::string unused;
    return launchScene(SceneIdentifier::TUTORIAL_GAME_SCENE, {}, unused);
}

platform::Scene* frontScene(const SceneChoice& choice, std::string& error) {
    return choice.scene ? launchScene(*choice.scene, choice.args, error) : nullptr;
}

}  // namespace ZENTOVALE

#include "game/scenes/SceneTable.h"

#include <iterator>

#include "framework/services/ResourceManager.h"
#include "framework/services/SoundManager.h"
#include "game/GameFiles.h"
#include "game/levels/Level.h"
#include "game/levels/LevelManager.h"
#include "game/progress/WorldDataManager.h"
#include "game/scenes/AboutScene.h"
#include "game/scenes/EndSceneFirstScreen.h"
#include "game/scenes/EndSceneSecondScreen.h"
#include "game/scenes/GameLoaderScene.h"
#include "game/scenes/GameOverScene.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/LoadingScene.h"
#include "game/scenes/MenuScene.h"
#include "game/scenes/NarrativeScene.h"
#include "game/scenes/NextPackageScene.h"
#include "game/scenes/SelectLevelScene.h"
#include "game/scenes/SelectWorldScene.h"
#include "game/scenes/TransitionPackageScene.h"
#include "game/scenes/VolumeControlScene.h"
#include "game/tutorial/TutorialManager.h"
#include "platform/core/Director.h"
#include "platform/render/SpriteFrameCache.h"
#include "platform/render/Texture2D.h"

namespace ZENTOVALE {

using KORVELAB3::Music;
using KORVELAB3::ResourceManager;
using KORVELAB3::SoundManager;
using Packages = std::optional<std::vector<std::string>>;

namespace {

constexpr SceneTransition kFade{TransitionType::FADE, 1.0f, true};
constexpr SceneTransition kFadeKeep{TransitionType::FADE, 1.0f, false};
constexpr SceneTransition kAboutFade{TransitionType::FADE_BOTTOM_LEFT, 2.0f, true};
constexpr SceneTransition kGameOverFade{TransitionType::CROSS_FADE, 2.5f, false};

template <size_t N>
std::vector<std::string> packageList(const char* const (&ids)[N]) {
    return std::vector<std::string>(std::begin(ids), std::end(ids));
}

Packages none(SceneArgs) {
    return std::vector<std::string>{};
}

WorldData* world(int index) {
    return WorldDataManager::getManager()->getWorldByIndex(index);
}

// The level selection names (level position, world), or the world alone in param1.
int selectedWorld(SceneArgs a) {
    return a.param2 == -1 ? a.param1 : a.param2;
}

Packages selectLevelPackages(int shownWorld) {
    std::vector<std::string> ids = packageList(files::SELECT_LEVEL_SCENE_PACKAGES);
    ids.push_back(files::selectLevelBackgroundPackage(shownWorld));
    return ids;
}

void loadNow(const Packages& ids) {
    if (!ids) return;
    for (const std::string& id : *ids)
        ResourceManager::getManager()->loadResourcePackageNow(id);
}

// The loading screen's pixel format for a row, while its scene is loaded and built.
class RowPixelFormat {
public:
    explicit RowPixelFormat(const SceneRow& row) : saved(platform::Texture2D::getDefaultAlphaPixelFormat()) {
        if (row.halfColour) platform::Texture2D::setDefaultAlphaPixelFormat(platform::PixelFormat::RGB5A1);
    }
    ~RowPixelFormat() { platform::Texture2D::setDefaultAlphaPixelFormat(saved); }
    RowPixelFormat(const RowPixelFormat&) = delete;
    RowPixelFormat& operator=(const RowPixelFormat&) = delete;

private:
    platform::PixelFormat saved;
};

void playMusic(SceneMusic music) {
    switch (music) {
        case SceneMusic::NONE:
            break;
        case SceneMusic::TITLE:
            SharedActions::playTitleScreenMusicIfNotPlaying();
            break;
        case SceneMusic::LOBBY:
            SharedActions::playLobbyMusicIfNotPlaying();
            break;
        case SceneMusic::MAIN_THEME:
            SoundManager::playMusic(Music::MAIN_THEME, true);
            break;
        case SceneMusic::GAME_OVER:
            SoundManager::stopAllEffects();
            SoundManager::playMusic(Music::GAME_OVER, false);
            break;
    }
}

// In the order the command line's help lists the named ones. Columns: id, pictures, name,
// argument kind, fewest and most arguments, usage form, first default, music, transition, half
// colour, packages, builder, wanted, after switch, launch setup.
std::vector<SceneRow> makeTable() {
    return {
        {SceneIdentifier::NARRATIVE_SCENE, files::NARRATIVE, "story", SceneArgKind::NONE, 0, 0, "story", -1,
         // The story starts its own music.
         SceneMusic::NONE, kFade, false,
         [](SceneArgs) -> Packages { return std::vector<std::string>{files::NARRATIVE_PACKAGE}; },
         [](SceneArgs) -> platform::Scene* { return NarrativeScene::create(); }, nullptr, nullptr, nullptr},

        {SceneIdentifier::MENU_SCENE, files::MENU, "menu", SceneArgKind::NONE, 0, 0, "menu", -1,
         SceneMusic::TITLE, kFadeKeep, false,
         [](SceneArgs) -> Packages { return packageList(files::MENU_SCENE_PACKAGES); },
         [](SceneArgs) -> platform::Scene* { return MenuScene::scene(); }, nullptr, nullptr, nullptr},

        {SceneIdentifier::SELECT_WORLD_SCENE, files::SELECT_WORLD, "worlds", SceneArgKind::WORLD, 0, 1,
         "worlds[:WORLD]", -1, SceneMusic::LOBBY, kFadeKeep, false,
         [](SceneArgs) -> Packages { return packageList(files::SELECT_WORLD_SCENE_PACKAGES); },
         [](SceneArgs a) -> platform::Scene* {
             SelectWorldScene* scene = SelectWorldScene::scene();
             if (!scene) return nullptr;
             if (a.param1 == -1)
                 scene->showLastWorld();
             else
                 scene->show(a.param1);
             return scene;
         },
         nullptr, nullptr, nullptr},

        {SceneIdentifier::SELECT_LEVEL_SCENE, files::SELECT_LEVEL, "levels", SceneArgKind::WORLD, 1, 1,
         "levels:WORLD", 0, SceneMusic::LOBBY, kFadeKeep, false,
         [](SceneArgs a) { return selectLevelPackages(selectedWorld(a)); },
         [](SceneArgs a) -> platform::Scene* {
             SelectLevelScene* scene = SelectLevelScene::scene();
             if (!scene) return nullptr;
             scene->createSelectLevelButtons(world(selectedWorld(a)));
             scene->setLevelVisible(a.param2 == -1 ? 0 : a.param1);
             return scene;
         },
         nullptr, nullptr, nullptr},

        {SceneIdentifier::GAME_LOADER_SCENE, files::GAME_LOADER, "loader", SceneArgKind::LEVEL, 1, 1,
         "loader:LEVEL", 0, SceneMusic::LOBBY, kFade, false,
         // Reached from the level selection, whose packages bring the screen's pictures.
         [](SceneArgs a) { return selectLevelPackages(a.param1 / files::LEVELS_PER_WORLD); },
         [](SceneArgs a) -> platform::Scene* {
             // The level selection, the flight and the tutorial bring the screen's pictures along;
             // any other way in (a level started on its own, then the next one) loads them here.
             if (!platform::SpriteFrameCache::getInstance().getSpriteFrameByName(
                     files::GAME_LOADER_PLAY_1_PNG))
                 ResourceManager::getManager()->loadResourcePackageNow(files::GAME_LOADER_SCENE_PACKAGE);
             return GameLoaderScene::scene(a.param1);
         },
         nullptr, nullptr, nullptr},

        {SceneIdentifier::NEXT_PACKAGE_SCENE, files::NEXT_PACKAGE, "summary", SceneArgKind::WORLD, 1, 2,
         "summary:FROM[:TO]", 0, SceneMusic::NONE, kFade, false,
         [](SceneArgs) -> Packages { return std::vector<std::string>{files::NEXT_PACKAGE_SCENE_PACKAGE}; },
         [](SceneArgs a) -> platform::Scene* {
             return NextPackageScene::scene(world(a.param1), world(a.param2));
         },
         nullptr, nullptr, nullptr},

        {SceneIdentifier::TRANSITION_PACKAGE_SCENE, files::TRANSITION, "flight", SceneArgKind::WORLD, 2, 2,
         "flight:FROM:TO", 0, SceneMusic::NONE, kFade, true,
         [](SceneArgs) -> Packages {
             return std::vector<std::string>{files::TRANSITION_PACKAGE_SCENE_PACKAGE};
         },
         [](SceneArgs a) -> platform::Scene* {
             return TransitionPackageScene::scene(world(a.param1), world(a.param2));
         },
         nullptr, nullptr, nullptr},

        {SceneIdentifier::VOLUME_CONTROL_SCENE, files::VOLUME, "settings", SceneArgKind::NONE, 0, 0,
         "settings", -1, SceneMusic::NONE, kFade, false,
         [](SceneArgs) -> Packages { return std::vector<std::string>{files::VOLUME_CONTROL_SCENE_PACKAGE}; },
         [](SceneArgs) -> platform::Scene* { return VolumeControlScene::create(); }, nullptr, nullptr,
         nullptr},

        {SceneIdentifier::ABOUT_SCENE, files::ABOUT, "credits", SceneArgKind::NONE, 0, 0, "credits", -1,
         SceneMusic::TITLE, kAboutFade, false,
         [](SceneArgs) -> Packages { return std::vector<std::string>{files::ABOUT_SCENE_PACKAGE}; },
         [](SceneArgs) -> platform::Scene* { return AboutScene::scene(); }, nullptr, nullptr, nullptr},

        {SceneIdentifier::END_SCENE, files::ENDING, "ending", SceneArgKind::NONE, 0, 0, "ending", -1,
         SceneMusic::NONE, kFade, false,
         // Shown straight after the flight back to the first world, whose pictures it uses.
         none, [](SceneArgs) -> platform::Scene* { return EndSceneFirstScreen::scene(); }, nullptr, nullptr,
         [](SceneArgs) {
             const SceneRow& flight = *sceneRow(SceneIdentifier::TRANSITION_PACKAGE_SCENE);
             const RowPixelFormat format(flight);
             loadNow(flight.packages({}));
         }},

        {SceneIdentifier::LOADING_SCENE, files::BOOT, "loading", SceneArgKind::NONE, 0, 0, "loading", -1,
         SceneMusic::NONE, kFade, false,
         // Without a target it loads nothing and stays.
         [](SceneArgs) -> Packages { return std::nullopt; },
         [](SceneArgs) -> platform::Scene* { return LoadingScene::create(); }, nullptr, nullptr, nullptr},

        {SceneIdentifier::GAME_OVER_SCENE, files::GAME, "gameover", SceneArgKind::LEVEL, 0, 1,
         "gameover[:LEVEL]", 0, SceneMusic::GAME_OVER, kGameOverFade, false,
         // Shown straight after the lost level, whose pictures it uses.
         none,
         [](SceneArgs) -> platform::Scene* {
             if (GameScene::gameScene) GameScene::gameScene->pause(GameStatus::STATUS_GAME_OVER);
             return GameOverScene::scene();
         },
         // Once per lost level.
         [] { return GameScene::status != GameStatus::STATUS_GAME_OVER; },
         [](platform::Scene*, SceneArgs) {
             GameScene::resetGameScene();
             platform::Director::getInstance()->resume();
         },
         // Straight after a lost level of that world: its pictures are in, and trying again plays
         // that level.
         [](SceneArgs a) {
             loadNow(
                 std::vector<std::string>{files::worldResourcesPackage(a.param1 / files::LEVELS_PER_WORLD)});
             LevelManager::setCurrentLevel(a.param1);
             GameScene::status = GameStatus::STATUS_GAME_OVER;
         }},

        // Reached only from play and the menus.
        {SceneIdentifier::TUTORIAL_GAME_SCENE, files::TUTORIAL, nullptr, SceneArgKind::NONE, 0, 0, nullptr,
         -1, SceneMusic::MAIN_THEME, kFadeKeep, false,
         [](SceneArgs) -> Packages {
             std::vector<std::string> ids{files::worldResourcesPackage(0)};
             for (const char* id : files::TUTORIAL_GAME_SCENE_PACKAGES)
                 ids.emplace_back(id);
             return ids;
         },
         [](SceneArgs) -> platform::Scene* { return freshGameScene(); }, nullptr,
         [](platform::Scene* scene, SceneArgs) { loadTutorialLevel(static_cast<GameScene*>(scene)); },
         // As the menu's tutorial button opens it: its end leads back to the menu.
         [](SceneArgs) { TutorialManager::tutorialNextScene = 0; }},

        // The catalogue level at index param1.
        {SceneIdentifier::GAME_SCENE, files::GAME, nullptr, SceneArgKind::LEVEL, 0, 0, nullptr, 0,
         SceneMusic::MAIN_THEME, kFadeKeep, false,
         [](SceneArgs a) -> Packages {
             return std::vector<std::string>{
                 files::worldResourcesPackage(a.param1 / files::LEVELS_PER_WORLD)};
         },
         [](SceneArgs) -> platform::Scene* { return freshGameScene(); }, nullptr,
         [](platform::Scene* scene, SceneArgs a) {
             LevelManager::setCurrentLevel(a.param1);
             static_cast<GameScene*>(scene)->getLevelManager()->loadCurrentLevel();
         },
         nullptr},

        {SceneIdentifier::END_SECOND_SCREEN_SCENE, files::ENDING, nullptr, SceneArgKind::NONE, 0, 0, nullptr,
         -1, SceneMusic::NONE, kFade, false, none,
         [](SceneArgs) -> platform::Scene* { return EndSceneSecondScreen::scene(); }, nullptr, nullptr,
         nullptr},
    };
}

}  // namespace

const std::vector<SceneRow>& sceneTable() {
    static const std::vector<SceneRow> rows = makeTable();
    return rows;
}

const SceneRow* sceneRow(SceneIdentifier id) {
    for (const SceneRow& row : sceneTable()) {
        if (row.id == id) return &row;
    }
    return nullptr;
}

const SceneRow* sceneRowNamed(const std::string& name) {
    for (const SceneRow& row : sceneTable()) {
        if (row.name && name == row.name) return &row;
    }
    return nullptr;
}

void showScene(SceneIdentifier id, SceneArgs args) {
    const SceneRow* row = sceneRow(id);
    if (!row || (row->wanted && !row->wanted())) return;
    playMusic(row->music);
    platform::Scene* scene = row->build(args);
    SharedActions::changeScene(row->transition.type, row->transition.seconds, scene, row->transition.purge);
    if (scene && row->afterSwitch) row->afterSwitch(scene, args);
}

platform::Scene* launchScene(SceneIdentifier id, const std::vector<int>& args, std::string& error) {
    const SceneRow* row = sceneRow(id);
    if (!row) return nullptr;
    const SceneArgs a{args.size() > 0 ? args[0] : row->firstDefault, args.size() > 1 ? args[1] : -1};
    // Arguments the command line has bounded; the catalogue may still lack the world.
    auto missing = [&](int index) {
        if (index < 0 || world(index)) return false;
        error = "the world catalogue has no world " + std::to_string(index);
        return true;
    };
    if (row->argKind == SceneArgKind::WORLD && (missing(a.param1) || missing(a.param2))) return nullptr;
    if (row->argKind == SceneArgKind::LEVEL && missing(a.param1 / files::LEVELS_PER_WORLD)) return nullptr;

    if (row->launchSetup) row->launchSetup(a);
    platform::Scene* scene = nullptr;
    {
        const RowPixelFormat format(*row);
        loadNow(row->packages(a));
        playMusic(row->music);
        scene = row->build(a);
    }
    if (scene && row->afterSwitch) row->afterSwitch(scene, a);
    return scene;
}

GameScene* freshGameScene() {
    GameScene::resetGameScene();
    return GameScene::scene();
}

void loadTutorialLevel(GameScene* scene) {
    LevelManager::setCurrentLevel(-1);
    scene->getLevelManager()->loadLevel(
        std::make_unique<Level>(0, files::LEVEL_TUTORIAL_TMX, scene->getWorld(), scene->getScoreMechanism()));
}

}  // namespace ZENTOVALE

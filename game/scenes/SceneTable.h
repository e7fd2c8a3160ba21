#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/GameFiles.h"
#include "game/scenes/SceneIdentifier.h"
#include "game/scenes/SharedActions.h"

namespace platform {
class Scene;
}

namespace ZENTOVALE {

class GameScene;

// The two numbers a scene is asked for with, as a loading screen holds them (-1: not given).
struct SceneArgs {
    int param1 = -1;
    int param2 = -1;
};

// What the numbers of a --scene argument count, which bounds them.
enum class SceneArgKind { NONE, WORLD, LEVEL };

// The music a switch to a scene starts.
enum class SceneMusic {
    NONE,        // what plays goes on, or the scene starts its own
    TITLE,       // the title music, unless it already plays
    LOBBY,       // the lobby radio, unless it already plays
    MAIN_THEME,  // the play theme from its start, looping
    GAME_OVER,   // every effect stopped, the game-over tune once
};

struct SceneTransition {
    TransitionType type;
    float seconds;
    bool purge;  // drop the pictures nothing uses any more
};

// One scene: how the command line names it, what it needs loaded and how the game switches to it.
struct SceneRow {
    SceneIdentifier id;
    // Where the data check files the pictures it shows (files::loadedWhenShowing).
    files::Scene pictures;
    // --scene NAME[:ARG...]; null for a scene a launch cannot open by name.
    const char* name;
    SceneArgKind argKind;
    int minArgs, maxArgs;
    const char* form;  // as the usage text writes it: "worlds[:WORLD]"
    // param1 when a launch leaves the first argument out.
    int firstDefault;
    SceneMusic music;
    SceneTransition transition;
    // Its packages load in 16-bit RGBA 5-5-5-1 (big pictures in half the memory); the format goes
    // back once the scene is built.
    bool halfColour;
    // What a loading screen loads before it shows the scene, in load order; empty for a scene
    // shown straight after the one whose pictures it uses; no value: no target, the screen stays.
    std::optional<std::vector<std::string>> (*packages)(SceneArgs);
    // Null when there is nothing to show.
    platform::Scene* (*build)(SceneArgs);
    // Null, or false when a switch to it has nothing to do.
    bool (*wanted)();
    // Null, or the steps once the switch is under way.
    void (*afterSwitch)(platform::Scene*, SceneArgs);
    // Null, or what a launch straight into the scene sets up beyond its packages: what the way
    // in would have left loaded or set.
    void (*launchSetup)(SceneArgs);
};

// Every scene, those the command line names first and in the order its help lists them.
const std::vector<SceneRow>& sceneTable();
const SceneRow* sceneRow(SceneIdentifier id);
// By command-line name; null for none.
const SceneRow* sceneRowNamed(const std::string& name);

// The switch: the row's music, its scene built and shown through its transition, then its steps.
void showScene(SceneIdentifier id, SceneArgs args = {});

// The scene as a launch opens it, shown at once: its packages loaded now, with its setup, music
// and steps. `args` as the command line gives them (worlds and levels counted from 0). Null with
// the reason in `error` for a world the catalogue lacks.
platform::Scene* launchScene(SceneIdentifier id, const std::vector<int>& args, std::string& error);

// A game scene of its own: whatever game scene was current stops being so first.
GameScene* freshGameScene();
// The tutorial's level, loaded into a game scene.
void loadTutorialLevel(GameScene* scene);

}  // namespace ZENTOVALE

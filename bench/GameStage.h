#pragma once

// The tests' game sandbox for a benchmark that plays: a 640 x 480 window by default, sounds to the
// silent engine, and a map of the benchmark's own played with the rope fully out.
#include <string>

#include "game/levels/Level.h"
#include "game/play/HookGun.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/StartGameLayer.h"
#include "platform/base/FileUtils.h"
#include "tests/support/GameSandbox.h"

namespace zvbench {

class GameStage : public zvtest::GameSandbox {
public:
    explicit GameStage(float width = 640, float height = 480, int seed = 11)
        : GameSandbox({width, height, seed, /*recordSound=*/false}) {}

    // Plays the map as a loose level, past its start prompt, and fires straight up with the low
    // threshold until the rope is out to its full length (a segment a step). Null without a scene.
    ZENTOVALE::GameScene* playWithFullRope(const std::string& mapXml, const std::string& name) {
        const std::string mapPath = (folder() / (name + ".tmx")).string();
        platform::FileUtils::getInstance().writeStringToFile(mapXml, mapPath);
        ZENTOVALE::GameScene* scene = openLevelFile(mapPath);
        if (!scene) return nullptr;
        // As the player's first tap does.
        if (ZENTOVALE::StartGameLayer* prompt = scene->getStartGameLayer()) prompt->startGame();
        ZENTOVALE::HookGun* gun = gunOf(scene);
        if (!gun) return scene;
        gun->minForce();
        gun->shoot(b2Vec2(0.0f, 1.0f), 6.0f);
        for (int i = 0; i < 300 && gun->getSegmentCount() <= ZENTOVALE::HookGun::SEGMENT_LIMIT; ++i)
            frames(1);
        return scene;
    }

    static ZENTOVALE::HookGun* gunOf(ZENTOVALE::GameScene* scene) {
        ZENTOVALE::Level* level = scene ? scene->getCurrentLevel() : nullptr;
        ZENTOVALE::SpaceShip* ship = level ? level->getSpaceship() : nullptr;
        return ship ? ship->getHookGun() : nullptr;
    }
};

}  // namespace zvbench

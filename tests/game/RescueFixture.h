#pragma once

// A running game scene on a map written for the test, with the ship's gun, rope and hook and the
// astronauts at hand, sounds recorded and the random seed fixed.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/physics/PhWorld.h"
#include "framework/services/AchievementManager.h"
#include "game/levels/Level.h"
#include "game/play/Astronaut.h"
#include "game/play/Hook.h"
#include "game/play/HookGun.h"
#include "game/play/Rope.h"
#include "game/play/RopePart.h"
#include "game/play/SpaceShip.h"
#include "game/scenes/GameScene.h"
#include "platform/backend/headless/RecordingAudio.h"
#include "platform/base/FileUtils.h"
#include "tests/support/SandboxTest.h"

namespace rescue {

using namespace ZENTOVALE;
using platform::headless::RecordingAudio;

constexpr float kPointsPerMetre = 32.0f;

// One object of a test map, at its position in points (the level puts objects there).
struct Placed {
    float x = 0, y = 0;
    int oxygen = 0;
    float angle = 0;
    float vx = 0, vy = 0;
};

struct MapSpec {
    bool ship = true;
    Placed shipAt{320, 100};
    // One bystander by default: a level without astronauts is cleared on its first step.
    std::vector<Placed> astronauts{Placed{40, 440}};
};

class RescueTest : public zvtest::SandboxTest {
protected:
    RescueTest() : SandboxTest({640, 480, 11}) {}

    // The window in pixels, showing 480 design points of height.
    static void useWindow(int width, int height) {
        resize(static_cast<float>(width), static_cast<float>(height));
    }

    // A 640 x 480 map of the objects.
    std::string writeMap(const MapSpec& spec) {
        auto object = [](int id, const char* name, const Placed& at, const std::string& properties) {
            // The level adds half a tile to the map position, and the map counts y from its top.
            const int x = static_cast<int>(at.x - 16);
            const int y = static_cast<int>(480 - (at.y - 16));
            std::string xml = "  <object id=\"" + std::to_string(id) + "\"";
            if (name) xml += std::string(" name=\"") + name + "\"";
            xml += " x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\">\n   <properties>\n";
            xml += properties + "   </properties>\n  </object>\n";
            return xml;
        };
        auto property = [](const char* name, float value) {
            return std::string("    <property name=\"") + name + "\" value=\"" + std::to_string(value) +
                   "\"/>\n";
        };
        auto physics = [&](const Placed& at) {
            return property("angle", at.angle) + property("linearVelocityX", at.vx) +
                   property("linearVelocityY", at.vy);
        };
        std::string xml =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<map version=\"1.8\" orientation=\"orthogonal\" renderorder=\"right-down\" width=\"20\" "
            "height=\"15\" "
            "tilewidth=\"32\" tileheight=\"32\" infinite=\"0\">\n";
        int id = 1;
        if (spec.ship) {
            xml += " <objectgroup name=\"Objects\">\n" +
                   object(id++, "spaceship", spec.shipAt, physics(spec.shipAt)) + " </objectgroup>\n";
        }
        xml += " <objectgroup name=\"Astronauts\">\n";
        for (const Placed& at : spec.astronauts) {
            const std::string oxygen =
                "    <property name=\"oxygen\" type=\"int\" value=\"" + std::to_string(at.oxygen) + "\"/>\n";
            xml += object(id++, nullptr, at, physics(at) + oxygen);
        }
        xml += " </objectgroup>\n</map>\n";
        const std::string path = (scratch() / ("rescue_" + std::to_string(++maps) + ".tmx")).string();
        platform::FileUtils::getInstance().writeStringToFile(xml, path);
        return path;
    }

    // A game scene playing the map, entered (one frame done) and started by a tap on the prompt.
    GameScene* play(const MapSpec& spec) { return playMap(writeMap(spec)); }
    GameScene* playMap(const std::string& map) {
        GameScene* scene = openLevelFile(map, 1);
        EXPECT_NE(scene, nullptr);
        tapStartPrompt();
        return scene;
    }
    // Leaves the scene as the game does: reset, then another scene replaces it.
    static void leave() { close(); }

    static GameScene* scene() { return game(); }
    static Rope* rope() { return gun()->getRope(); }

    // Fires and lets the hook fly for `steps` frames.
    static void fire(b2Vec2 direction, float force, int steps) {
        gun()->shoot(direction, force);
        frames(steps);
    }
    // Retracts once a frame until the hook docks; the number of calls, or -1 past `limit`.
    static int reelIn(int limit) {
        for (int calls = 1; calls <= limit; ++calls) {
            gun()->maxForce();
            gun()->retractRope();
            if (gun()->wasRetract()) return calls;
            frames(1);
        }
        return -1;
    }

    static bool unlocked(KORVELAB3::Acvt value) {
        return KORVELAB3::AchievementManager::achievements.at(value)->isUnlocked();
    }
    // The astronaut's own steps: the level manager's one at loading, then one per frame of play.
    static unsigned long long steps() { return scene()->getStepCount() + 1; }

    size_t voices() const {
        return effects("FXMonkey1") + effects("FXMonkey2") + effects("FXMonkey3") + effects("FXMonkey4");
    }
    size_t effects(const char* key) const {
        return audio->count(RecordingAudio::Kind::PLAY_EFFECT, std::string(key) + ".ogg");
    }

private:
    int maps = 0;
};

}  // namespace rescue

#pragma once

// Hazards on the maps of tests/data/game/hazards, played as loose levels with sounds recorded, and
// free elements put into the level's world by hand.

#include <gtest/gtest.h>

#include <string>

#include "framework/physics/PhElement.h"
#include "framework/physics/PhWorld.h"
#include "game/levels/Level.h"
#include "game/scenes/GameScene.h"
#include "platform/backend/headless/RecordingAudio.h"
#include "platform/base/Ref.h"
#include "tests/support/SandboxTest.h"

namespace zvtest {

class HazardFixture : public SandboxTest {
protected:
    // The map played as a loose level, started.
    static ZENTOVALE::GameScene* openHazard(const std::string& map) { return open("hazards/" + map); }
    // Another map loaded into the same world beside the one playing; the test deletes it.
    static ZENTOVALE::Level* loadAlongside(const std::string& map) {
        auto* other =
            new ZENTOVALE::Level(0, mapPath("hazards/" + map), world(), game()->getScoreMechanism());
        other->loadLevel();
        return other;
    }

    // A free element in the world at a point (metres), at rest; the level's scene holds it.
    template <class T>
    static T* place(T* element, b2Vec2 at, float angle = 0) {
        platform::RefPtr<T> hold(element);
        element->release();
        world()->addPhElement(element);
        element->getBody()->SetTransform(at, angle);
        rest(element);
        return element;
    }
    static void rest(KORVELAB3::PhElement* element) {
        element->getBody()->SetLinearVelocity(b2Vec2(0, 0));
        element->getBody()->SetAngularVelocity(0);
    }

    // Effects played from that file.
    size_t effects(const std::string& file) const {
        return audio->count(platform::headless::RecordingAudio::Kind::PLAY_EFFECT, file);
    }
};

}  // namespace zvtest

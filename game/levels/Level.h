#pragma once

#include <string>
#include <vector>

#include "framework/physics/Element.h"
#include "framework/services/TiledMap.h"
#include "game/levels/LevelSchema.h"
#include "platform/base/Ref.h"
#include "platform/base/Types.h"
#include "platform/base/Value.h"
#include "platform/scene/Layer.h"

namespace KORVELAB3 {
class PhElement;
class PhElementDef;
class PhElementDefManager;
class PhWorld;
}  // namespace KORVELAB3

namespace ZENTOVALE {

class Alien;
class Asteroid;
class Astronaut;
class Decoration;
class LaserEmitter;
class Satellite;
class ScoreMechanism;
class SpaceShip;

// One level: reads its tiled map and builds the ship, the astronauts and the scenery into the
// physics world, puts the world's background behind them, and each step decides whether the level
// is cleared.
//
// The map format is the table of LevelSchema (its reference is in the levels' README.md); the
// level builds each object through its row.
//
// What cannot be built is left out and the rest plays: a missing layer or tile adds nothing, a
// missing "spaceship" object still gives a ship at the defaults, a file that is not a map gives a
// level of the default ship alone (never cleared: nobody to rescue is no win), and an object whose
// body definition or picture does not load (or is named outside the data folder) gives no element
// at all. Whatever the schema's check leaves out or corrects (an object, a beam or a path that
// names nothing, a value held to its range) is one warning naming the map, the layer and the
// object; what it only reports, the level checker says.
//
// The level is cleared only when every astronaut has left the list by being saved; a death, even
// at the loading step before play, is the game over.
//
// The level holds one reference to every element it creates, whatever list the element later
// leaves, and on destruction takes each out of the physics world before its lists let go; it must
// go before the world does (the game scene sees to it).
class Level {
public:
    // The object offset that puts an object at the centre of the tile the map gives.
    static constexpr float HALF_TILE = 16.0f;

    // Astronauts still in play, in map order; they take themselves out when saved or dead.
    std::vector<Astronaut*> astronauts;

    Level(int levelNumber, std::string fileName, KORVELAB3::PhWorld* world, ScoreMechanism* scoreMechanism);
    ~Level();
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;

    // Builds everything from the map. A level loads once.
    void loadLevel();
    // Once per physics step, from the ship.
    void levelClear();

    SpaceShip* getSpaceship() const { return spaceship.get(); }
    ScoreMechanism* getScoreMechanism() const { return scoreMechanism; }
    int getLevelNumber() const { return levelNumber; }
    const std::string& getFileName() const { return fileName; }
    // Null before loading.
    KORVELAB3::TiledMap* getMap() const { return map.get(); }
    const std::vector<platform::RefPtr<Decoration>>& getDecorations() const { return decorations; }
    const std::vector<platform::RefPtr<Asteroid>>& getAsteroids() const { return asteroids; }
    const std::vector<platform::RefPtr<Satellite>>& getSatellites() const { return satellites; }
    const std::vector<platform::RefPtr<Alien>>& getAliens() const { return aliens; }
    const std::vector<platform::RefPtr<LaserEmitter>>& getLasers() const { return lasers; }
    bool isLoaded() const { return loaded; }

    // Takes an astronaut out of the list of those in play (saved or dead).
    void removeAstronaut(Astronaut* astronaut);
    // Astronauts built from the map, and those of them saved so far.
    int getAstronautCount() const { return static_cast<int>(allAstronauts.size()); }
    int getSavedAstronautCount() const;

    // The object's position in points: its "x", "y" (whole points) times the content scale, plus
    // half a tile.
    static platform::Vec2 calcObjectPosition(const platform::ValueMap& object);
    static void loadPhysicsVar(KORVELAB3::PhElement* element, const platform::ValueMap& object);

    // One object of a layer into the level, as the schema's row for the layer says (its check
    // has already left out what cannot be built).
    void buildSpaceship(const platform::ValueMap& object);
    void buildSatellite(const platform::ValueMap& object);
    void buildAsteroid(const platform::ValueMap& object);
    void buildAstronaut(const platform::ValueMap& object);
    void buildDecoration(const platform::ValueMap& object);
    void buildAlien(const platform::ValueMap& object);
    void buildLaser(const platform::ValueMap& object);

    void addSatellites();
    void addAsteroids();
    void addAstronauts();
    void addDecorations();
    void addAliens();
    void addSpaceship();
    void addLasers();

private:
    void buildObjects();
    LevelSchema::MapContent contentOf(const KORVELAB3::TiledMap& node) const;
    const platform::ValueMap* objectNamed(const char* layer, const std::string& name) const;
    bool leftOut(const platform::ValueMap& object, const std::string& part = "") const;

    KORVELAB3::PhElementDefManager* definitions;
    int levelNumber;
    ScoreMechanism* scoreMechanism;
    std::vector<platform::RefPtr<LaserEmitter>> lasers;
    std::vector<platform::RefPtr<Asteroid>> asteroids;
    std::vector<platform::RefPtr<Satellite>> satellites;
    std::vector<platform::RefPtr<Decoration>> decorations;
    std::vector<platform::RefPtr<Alien>> aliens;
    platform::RefPtr<SpaceShip> spaceship;
    std::string fileName;
    platform::RefPtr<KORVELAB3::TiledMap> map;
    KORVELAB3::PhWorld* world;

    // Every astronaut built, whether still in play or not.
    std::vector<platform::RefPtr<Astronaut>> allAstronauts;
    bool loaded = false;
    // The check's findings while the objects are built.
    const std::vector<LevelSchema::Finding>* findings = nullptr;
};

}  // namespace ZENTOVALE

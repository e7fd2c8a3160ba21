/*
 * Builds one level from its tiled map, hands it to the physics world and watches for the win.
 * loadLevel reads the map and runs in two passes: the load methods create elements and keep them
 * in the level's lists, then the add methods put them into the world or its layer and start them.
 * Physical objects share loadPhysicsVar for placement and look, which in turn uses
 * calcObjectPosition. During play levelClear watches the list of astronauts still in play, which
 * removeAstronaut shrinks. The destructor undoes both passes, so the world has to outlive the
 * level.
 */
#include "game/levels/Level.h"

#include <algorithm>
#include <cmath>

#include "framework/physics/GameMath.h"
#include "framework/physics/PhElement.h"
#include "framework/physics/PhElementDefManager.h"
#include "framework/physics/PhWorld.h"
#include "framework/services/SoundManager.h"
#include "game/GameFiles.h"
#include "game/levels/Alien.h"
#include "game/levels/AlienDistanceSensor.h"
#include "game/levels/Asteroid.h"
#include "game/levels/AsteroidGravitySensor.h"
#include "game/levels/Decoration.h"
#include "game/levels/LaserEmitter.h"
#include "game/levels/LaserTarget.h"
#include "game/levels/LevelManager.h"
#include "game/levels/PackageLevel.h"
#include "game/levels/Satellite.h"
#include "game/play/Astronaut.h"
#include "game/play/GameScene.h"
#include "game/play/HookGun.h"
#include "game/play/Rope.h"
#include "game/play/ScoreMechanism.h"
#include "game/play/SpaceShip.h"
#include "game/scenes/Background.h"
#include "game/scenes/MenuLayer.h"
#include "game/scenes/NextLevelLayer.h"
#include "game/tutorial/TutorialManager.h"
#include "platform/core/Director.h"
#include "platform/scene/TMXLayer.h"

namespace ZENTOVALE {

using KORVELAB3::PhElement;
using platform::Value;
using platform::valueAt;
using platform::ValueMap;

namespace {

const char* const kTilesLayer = "Tiles";
const platform::Vec2 kHiddenTile(0, 14);
constexpr float kDegreesToRadians = 0.017453292f;
// Draw order within the world's layer: a higher number is drawn over a lower one, so decorations
// cover the background and the rope covers both. Satellites, asteroids, aliens and laser posts
// bring their own WORLD_Z instead.
constexpr int kBackgroundZ = 0;
constexpr int kDecorationZ = 1;
constexpr int kRopeZ = 2;

// The body definition an object's "phDef" names; null when it names none or the file fails.
KORVELAB3::PhElementDef* definitionOf(KORVELAB3::PhElementDefManager* definitions, const ValueMap& object) {
    const std::string name = valueAt(object, "phDef").asString();
    return name.empty() ? nullptr : definitions->getPhElementDef(name);
}

// Keeps the low eight bits and does not clamp: 300 becomes 44 and -1 becomes 255.
uint8_t lowByte(const ValueMap& object, const char* key) {
    return static_cast<uint8_t>(valueAt(object, key).asInt() & 0xFF);
}

}  // namespace

// Only stores what it is given; nothing is built until loadLevel. The world and the score
// mechanism are borrowed: the destructor uses the first and deletes neither.
Level::Level(int levelNumber, std::string fileName, KORVELAB3::PhWorld* world, ScoreMechanism* scoreMechanism)
    : definitions(KORVELAB3::PhElementDefManager::getManager()),
      levelNumber(levelNumber),
      scoreMechanism(scoreMechanism),
      fileName(std::move(fileName)),
      world(world) {}

Level::~Level() {
    // Out of the world while it still exists, then the level's reference goes.
    for (Asteroid* asteroid : asteroids) {
        // The sensor is fetched from the asteroid, so it has to go first, while the level's
        // reference still keeps the asteroid alive. Aliens below follow the same order.
        world->removePhElement(asteroid->getSensor());
        world->removePhElement(asteroid);
        asteroid->release();
    }
    for (Satellite* satellite : satellites) {
        world->removePhElement(satellite);
        satellite->release();
    }
    // Walks allAstronauts and not astronauts: those saved or dead have left the second list, but
    // their creation references are still owed a release.
    for (Astronaut* astronaut : allAstronauts) {
        world->removePhElement(astronaut);
        astronaut->release();
    }
    for (Decoration* decoration : decorations) {
        // A decoration has no body, so there is nothing to take out of the physics world, only a
        // picture to take off the layer.
        if (platform::Sprite* sprite = decoration->getSprite()) sprite->removeFromParentAndCleanup(true);
        decoration->release();
    }
    for (LaserEmitter* laser : lasers) {
        laser->removeBeams();
        world->removePhElement(laser);
        laser->release();
    }
    for (Alien* alien : aliens) {
        world->removePhElement(alien->getSensor());
        world->removePhElement(alien);
        alien->release();
    }
    // Null when the level was never loaded or the ship's definition did not load.
    if (spaceship) {
        world->removePhElement(spaceship);
        spaceship->release();
    }
    // Dropping the level's reference alone would not take the map's node out of the layer that
    // addSpaceship put it in.
    if (map) map->removeFromParentAndCleanup(true);
}

// --- loading ------------------------------------------------------------------------------------

void Level::loadLevel() {
    // The flag is set before the work, so a load that finds no map is not tried again. A second
    // run would append every object to the lists once more.
    if (loaded) return;
    loaded = true;

    platform::RefPtr<KORVELAB3::TiledMap> node(new KORVELAB3::TiledMap());
    node->release();  // the RefPtr's reference is the only one
    // If init fails, map stays null: the loaders that read object layers return at once, and only
    // the ship is still built.
    if (node->init()) {
        node->initMap(fileName);
        map = node;
    }
    if (map) {
        // Shifts the tiles right by the screen offset; loadAliens adds the same offset to the
        // points of a patrol path.
        map->setPosition(KORVELAB3::GameMath::getScreenOffSet(), 0);
        if (platform::TMXLayer* tiles = map->getLayer(kTilesLayer)) {
            if (platform::Sprite* tile = tiles->getTileAt(kHiddenTile)) tile->setOpacity(0);
        }
    }

    createBackground(world->getLayer());

    // Built, then put into the world, in this order: the lasers last, as they aim at one another.
    loadSatellites();
    loadAsteroids();
    loadAstronauts();
    loadDecorations();
    loadAliens();
    loadSpaceship();
    loadLasers();

    addSatellites();
    addAsteroids();
    addAstronauts();
    addDecorations();
    addAliens();
    addSpaceship();
    addLasers();

    if (map) {
        // Null means absent, so a property present with the value 0 does set a limit of 0 seconds.
        const Value& gold = map->getProperty("gold");
        if (!gold.isNull()) scoreMechanism->setFullBatteryTime(static_cast<float>(gold.asInt()));
        const Value& silver = map->getProperty("silver");
        if (!silver.isNull()) scoreMechanism->setMiddleBatteryTime(static_cast<float>(silver.asInt()));
        if (map->getProperty("tutorial").asBool()) TutorialManager::getInstance()->prepareTutorialMode();
    }
}

// The package number is cast straight to WorldEnum, so the two numberings have to agree. Without a
// game scene, level manager or current package, number 0 is used.
void Level::createBackground(platform::Layer* layer) {
    if (!layer) return;
    int worldNumber = 0;
    if (GameScene::gameScene && GameScene::gameScene->getLevelManager()) {
        if (PackageLevel* package = GameScene::gameScene->getLevelManager()->getCurrentPackage())
            worldNumber = package->getPackageNumber();
    }
    layer->addChild(Background::getInGameBackground(static_cast<WorldEnum>(worldNumber)), kBackgroundZ);
}

// The half tile is added after scaling and is not scaled itself: x 64 and y 32 give (80, 48) at
// scale 1 and (144, 80) at scale 2. An object without coordinates lands at (16, 16).
platform::Vec2 Level::calcObjectPosition(const ValueMap& object) {
    const auto x = static_cast<float>(valueAt(object, "x").asInt());
    const auto y = static_cast<float>(valueAt(object, "y").asInt());
    const float s = platform::Director::getInstance()->getContentScaleFactor();
    return platform::Vec2(x * s + HALF_TILE, y * s + HALF_TILE);
}

// Sets body and picture to the same point, so both start out together. In the look properties zero
// stands for absent, which means that a map cannot ask for a pure black tint, full transparency or
// a zero scale here.
void Level::loadPhysicsVar(PhElement* element, const ValueMap& object) {
    const platform::Vec2 p = calcObjectPosition(object);
    // The map gives degrees and the body takes radians: 90 becomes about 1.5708.
    const float angle = valueAt(object, "angle").asFloat() * kDegreesToRadians;
    const float angularVelocity = valueAt(object, "angularVelocity").asFloat();
    const float vx = valueAt(object, "linearVelocityX").asFloat();
    const float vy = valueAt(object, "linearVelocityY").asFloat();

    element->setBodyPosition(p);
    element->setBodyRotation(angle);
    element->setLinearVelocity(b2Vec2(vx, vy));
    element->setAngularVelocity(angularVelocity);
    element->setSpritePosition(p);

    platform::Color3B color(lowByte(object, "colorR"), lowByte(object, "colorG"), lowByte(object, "colorB"));
    if (color.r == 0 && color.g == 0 && color.b == 0) color = platform::Color3B(255, 255, 255);
    float opacity = static_cast<float>(valueAt(object, "opacity").asInt());
    if (opacity == 0) opacity = 255;
    float scaleX = valueAt(object, "scaleX").asFloat();
    if (scaleX == 0) scaleX = 1;
    float scaleY = valueAt(object, "scaleY").asFloat();
    if (scaleY == 0) scaleY = 1;

    // An element without a picture still gets its place and velocities; just the look is skipped.
    if (platform::Sprite* sprite = element->getSprite()) {
        sprite->setColor(color);
        sprite->setOpacity(static_cast<uint8_t>(opacity));
        sprite->setScaleX(scaleX);
        sprite->setScaleY(scaleY);
    }
}

// Unlike the other loaders it goes on without a map: the empty object places the ship at (16, 16)
// with the default look. If the definition does not load, spaceship stays null, which addSpaceship
// and the destructor check.
void Level::loadSpaceship() {
    const ValueMap object = map ? map->getObject("Objects", "spaceship") : ValueMap();
    KORVELAB3::PhElementDef* definition = definitions->getPhElementDef(files::SPACESHIP_XML);
    if (!definition) return;
    spaceship = new SpaceShip(world, definition);
    loadPhysicsVar(spaceship, object);
    // The ship's own placement records its drift anchor where it was put.
    spaceship->setBodyPosition(calcObjectPosition(object));
}

void Level::loadSatellites() {
    if (!map) return;
    for (const Value& entry : map->getObjectsLayer("Satellites")) {
        const ValueMap& object = entry.asValueMap();
        KORVELAB3::PhElementDef* definition = definitionOf(definitions, object);
        if (!definition) continue;
        // The reference that comes with new belongs to the list from here on and is given back in
        // the destructor. Asteroids, aliens and posts are held the same way.
        auto* satellite = new Satellite(world, definition);
        loadPhysicsVar(satellite, object);
        satellites.push_back(satellite);
    }
}

void Level::loadAsteroids() {
    if (!map) return;
    for (const Value& entry : map->getObjectsLayer("Asteroids")) {
        const ValueMap& object = entry.asValueMap();
        KORVELAB3::PhElementDef* definition = definitionOf(definitions, object);
        if (!definition) continue;
        const bool kinematic = valueAt(object, "kinematic").asBool();
        // The definition is shared: the kinematic picture is lent to this one rock only.
        const std::string image = definition->getImageFile();
        if (kinematic) definition->setImageFile(files::kinematicPicture(image));
        auto* asteroid = new Asteroid(world, definition);
        // Puts back the name copied before the swap. Without this, later asteroids with the same
        // phDef would start from the kinematic picture.
        definition->setImageFile(image);

        loadPhysicsVar(asteroid, object);
        // loadPhysicsVar has already set these velocities on the body; here the same values are
        // handed over again as the ones that go with the delay.
        asteroid->setDelayAngularVelocity(valueAt(object, "angularVelocity").asFloat());
        asteroid->setDelayLinearVelocity(b2Vec2(valueAt(object, "linearVelocityX").asFloat(),
                                                valueAt(object, "linearVelocityY").asFloat()));
        asteroid->setGravityRadius(valueAt(object, "gravityRadius").asFloat());
        // A map's 6.69 is a field of strength 1.
        const double gravity = valueAt(object, "gravity").asFloat();
        // For example, a map value of 13.38 gives a strength of about 2, and a negative value
        // keeps its sign.
        asteroid->setGravity(static_cast<float>(gravity / 6.69));
        // Whole seconds; a value beyond any level's length is as good as never.
        double delay = valueAt(object, "delayForces").asDouble();
        // NaN would pass through the clamp, and converting NaN or an out-of-range double to int is
        // undefined, so both are dealt with before the cast. The cast drops the fraction: 2.9
        // becomes 2.
        if (!std::isfinite(delay)) delay = 0;
        asteroid->setDelayForces(static_cast<int>(std::clamp(delay, -1.0e6, 1.0e6)));
        asteroid->setKinematic(kinematic);
        asteroids.push_back(asteroid);
    }
}

void Level::loadAstronauts() {
    if (!map) return;
    for (const Value& entry : map->getObjectsLayer("Astronauts")) {
        const ValueMap& object = entry.asValueMap();
        auto* astronaut = new Astronaut(world);
        // An astronaut without its parts has entered neither list, so its only reference is given
        // up on the spot.
        if (!astronaut->hasParts()) {
            astronaut->release();
            continue;
        }
        // Place, velocities and look go to the astronaut's body element, not to the astronaut
        // object itself.
        loadPhysicsVar(astronaut->getAstronautBody(), object);
        astronaut->setOxygen(valueAt(object, "oxygen").asInt());
        // Each astronaut goes into both lists: the first shrinks during play and decides the win,
        // the second keeps its size and serves for counting and for the final release.
        astronauts.push_back(astronaut);
        allAstronauts.push_back(astronaut);
    }
}

void Level::loadDecorations() {
    if (!map) return;
    for (const Value& entry : map->getObjectsLayer("Decorations")) {
        const ValueMap& object = entry.asValueMap();
        auto* decoration = new Decoration(valueAt(object, "image").asString());
        platform::Sprite* sprite = decoration->getSprite();
        if (!sprite) {
            decoration->release();
            continue;
        }
        decoration->setSpritePosition(calcObjectPosition(object));
        // No defaults are filled in here, unlike in loadPhysicsVar: a decoration without scaleX
        // has no width, and one without opacity is invisible.
        sprite->setScaleX(valueAt(object, "scaleX").asFloat());
        sprite->setScaleY(valueAt(object, "scaleY").asFloat());
        sprite->setRotation(valueAt(object, "rotation").asFloat());
        sprite->setColor(platform::Color3B(lowByte(object, "colorR"), lowByte(object, "colorG"),
                                           lowByte(object, "colorB")));
        sprite->setOpacity(lowByte(object, "opacity"));
        decorations.push_back(decoration);
    }
}

void Level::loadAliens() {
    if (!map) return;
    // All aliens share one definition, fetched once; if it does not load, the level has no aliens.
    KORVELAB3::PhElementDef* definition = definitions->getPhElementDef(files::ALIEN_XML);
    if (!definition) return;
    for (const Value& entry : map->getObjectsLayer("Aliens")) {
        const ValueMap& object = entry.asValueMap();
        auto* alien = new Alien(world, definition);
        loadPhysicsVar(alien, object);
        alien->setForce(valueAt(object, "force").asFloat());
        alien->setRadius(valueAt(object, "radius").asFloat());
        // Listed before its path is looked up, so the continues below leave an alien without
        // patrol moves rather than no alien.
        aliens.push_back(alien);

        // A nameless alien has no path (it would pick any nameless polygon).
        const std::string name = valueAt(object, "name").asString();
        const ValueMap path = name.empty() ? ValueMap() : map->getObject("AliensMove", name.c_str());
        if (path.empty()) continue;
        const std::vector<platform::Vec2> vertices = map->loadPolygon(path);
        if (vertices.empty()) continue;
        // The patrol starts on the path's first point, wherever the object was.
        alien->setBodyPosition(vertices.front());
        const int speedDefault = valueAt(path, "mDefault").asInt();
        const float offset = KORVELAB3::GameMath::getScreenOffSet();
        // Property numbers start at 1 while the vector starts at 0, so vertex k - 1 takes "m" and
        // "p" number k. With mDefault 3 and only m2 = 5, the move to the second point has speed 5
        // and the others 3. Since 0 means absent, a speed of 0 also falls back to the default.
        for (size_t k = 1; k <= vertices.size(); ++k) {
            int speed = valueAt(path, "m" + std::to_string(k)).asInt();
            if (speed == 0) speed = speedDefault;
            const float pause = valueAt(path, "p" + std::to_string(k)).asFloat();
            const platform::Vec2& vertex = vertices[k - 1];
            alien->addPositionMove(b2Vec2(vertex.x + offset, vertex.y), static_cast<float>(speed), pause);
        }
    }
}

void Level::loadLasers() {
    if (!map) return;
    for (const Value& entry : map->getObjectsLayer("Lasers")) {
        const ValueMap& object = entry.asValueMap();
        KORVELAB3::PhElementDef* definition = definitionOf(definitions, object);
        if (!definition) continue;
        auto* post = new LaserEmitter(world, definition, valueAt(object, "laserForce").asFloat());
        loadPhysicsVar(post, object);
        lasers.push_back(post);

        // Beams from 1 up to the first number without a target; one aimed at no object is left out.
        for (int i = 1;; ++i) {
            // Numbers must run without a gap: with target1, target2 and target4, the fourth is not
            // read. A target that names a missing object only skips its own number.
            const std::string n = std::to_string(i);
            const std::string targetName = valueAt(object, "target" + n).asString();
            if (targetName.empty()) break;
            // The aim point comes from the map object, not from a built post, so a beam can name a
            // post that appears later in the layer.
            const ValueMap targetObject = map->getObject("Lasers", targetName.c_str());
            if (targetObject.empty()) continue;
            // Times change from seconds to frames at 60 per second: a timeOn of 0.5 becomes 30.
            auto* target = new LaserTarget(calcObjectPosition(targetObject),
                                           valueAt(object, "initialDelay" + n).asFloat() * 60.0f,
                                           valueAt(object, "timeOn" + n).asFloat() * 60.0f,
                                           valueAt(object, "timeOff" + n).asFloat() * 60.0f);
            post->addTarget(target);
            // The creation reference is given up once the post has the target; the level keeps no
            // list of targets.
            target->release();
        }
    }
}

void Level::addSatellites() {
    for (Satellite* satellite : satellites) {
        // The satellite is in the world before its init runs. Asteroids, aliens and the ship
        // follow the same order.
        world->addPhElement(satellite, Satellite::WORLD_Z);
        satellite->initSatellite();
    }
}

void Level::addAsteroids() {
    for (Asteroid* asteroid : asteroids) {
        world->addPhElement(asteroid, Asteroid::WORLD_Z);
        asteroid->initAsteroid();
    }
}

void Level::addAstronauts() {
    for (Astronaut* astronaut : astronauts) {
        // The other way round from the other elements: the astronaut is initialised first and
        // enters the world afterwards.
        astronaut->initAstronaut();
        world->addPhElement(astronaut);
    }
}

void Level::addDecorations() {
    platform::Layer* layer = world->getLayer();
    // No null check is needed for the picture, because loadDecorations keeps no decoration without
    // one.
    for (Decoration* decoration : decorations)
        layer->addChild(decoration->getSprite(), kDecorationZ);
}

void Level::addAliens() {
    for (Alien* alien : aliens) {
        world->addPhElement(alien, Alien::WORLD_Z);
        alien->initAlien();
    }
}

// Also puts the rope and the map's node into the layer, the map even when there is no ship, so
// this has to run for a level without one. The engine effect starts last, after the map is in.
void Level::addSpaceship() {
    platform::Layer* layer = world->getLayer();
    if (spaceship) {
        world->addPhElement(spaceship);
        spaceship->initSpaceShip();
        if (HookGun* gun = spaceship->getHookGun()) {
            if (Rope* rope = gun->getRope()) layer->addChild(rope, kRopeZ);
        }
    }
    if (map) layer->addChild(map.get());
    if (spaceship) spaceship->engineEffect();
}

// Two passes over the posts. In Box2D, fixtures that share a negative group index never collide
// whatever their masks say, so all posts must get the same negative number.
void Level::addLasers() {
    for (LaserEmitter* post : lasers) {
        world->addPhElement(post, LaserEmitter::WORLD_Z);
        // Posts never collide with one another.
        post->setFilterGroup(-1);
    }
    // Beams aim at other posts: only once all are in.
    for (LaserEmitter* post : lasers)
        post->initEmitter();
}

// --- play ---------------------------------------------------------------------------------------

void Level::levelClear() {
    // Called on every physics step; the status check keeps the win branch from running outside
    // play.
    if (!GameScene::gameScene || GameScene::status != GameStatus::STATUS_PLAYING) return;
    // A level with nobody to rescue (its map missing or empty) is not won by standing still.
    if (allAstronauts.empty()) return;
    // Stops the score mechanism as soon as the last astronaut in play counts as saved, without
    // waiting for it to leave the list. Until it does, this runs again on each step.
    if (astronauts.size() == 1 && astronauts.front()->isSaved()) scoreMechanism->stop();
    // The tutorial level ends its tutorial here instead.
    if (TutorialManager* tutorial = TutorialManager::getInstance(); tutorial->isTutorialLevel()) {
        // Returns whether or not the tutorial has ended, so a tutorial level never reaches the
        // next-level overlay below.
        if (astronauts.empty()) tutorial->endTutorial();
        return;
    }
    if (astronauts.empty()) {
        GameScene* scene = GameScene::gameScene;
        // The cast gives null for a missing layer or one of another type; the level is then still
        // completed, just without that layer's part.
        if (auto* overlay = dynamic_cast<NextLevelLayer*>(scene->getLayer(GameScene::NEXT_LEVEL_LAYER)))
            overlay->show();
        if (auto* menu = dynamic_cast<MenuLayer*>(scene->getLayer(GameScene::MENU_LAYER)))
            menu->disablePauseButton();
        scene->pause(GameStatus::STATUS_LEVEL_COMPLETE);
        KORVELAB3::SoundManager::stopAllEffects();
    }
}

// An astronaut not in the list changes nothing. No reference is released, as allAstronauts still
// holds it. The erase invalidates iterators, so do not call this from a loop over astronauts.
void Level::removeAstronaut(Astronaut* astronaut) {
    astronauts.erase(std::remove(astronauts.begin(), astronauts.end(), astronaut), astronauts.end());
}

// Counts over allAstronauts because saved ones leave the list of those in play.
int Level::getSavedAstronautCount() const {
    return static_cast<int>(std::count_if(allAstronauts.begin(), allAstronauts.end(),
                                          [](Astronaut* astronaut) { return astronaut->isSaved(); }));
}

}  // namespace ZENTOVALE

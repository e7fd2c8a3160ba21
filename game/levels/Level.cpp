#include "game/levels/Level.h"

#include <algorithm>
#include <cmath>

#include "framework/physics/GameMath.h"
#include "framework/physics/PhElement.h"
#include "framework/physics/PhElementDefManager.h"
#include "framework/physics/PhWorld.h"
#include "game/GameFiles.h"
#include "game/levels/Alien.h"
#include "game/levels/AlienDistanceSensor.h"
#include "game/levels/Asteroid.h"
#include "game/levels/AsteroidGravitySensor.h"
#include "game/levels/Decoration.h"
#include "game/levels/LaserEmitter.h"
#include "game/levels/LaserTarget.h"
#include "game/levels/LevelManager.h"
#include "game/levels/LevelSchema.h"
#include "game/levels/Satellite.h"
#include "game/play/Astronaut.h"
#include "game/play/HookGun.h"
#include "game/play/PlayContext.h"
#include "game/play/PlayEvents.h"
#include "game/play/Rope.h"
#include "game/play/ScoreMechanism.h"
#include "game/play/SpaceShip.h"
#include "platform/base/FileUtils.h"
#include "platform/base/Log.h"
#include "platform/core/Director.h"
#include "platform/scene/TMXLayer.h"
#include "platform/scene/TMXObjectGroup.h"

namespace ZENTOVALE {

using KORVELAB3::PhElement;
using platform::Value;
using platform::valueAt;
using platform::ValueMap;

namespace {

const platform::Vec2 kHiddenTile(LevelSchema::MARKER_COLUMN, LevelSchema::MARKER_ROW);
constexpr float kDegreesToRadians = 0.017453292f;
constexpr int kDecorationZ = 1;
constexpr int kRopeZ = 2;

// How the log names one object of a layer: by its name when it has one, and always its id.
std::string describe(const char* layer, const ValueMap& object) {
    const std::string name = valueAt(object, "name").asString();
    std::string text = std::string("layer \"") + layer + "\", object ";
    if (!name.empty()) text += "\"" + name + "\" ";
    return text + "(id " + std::to_string(valueAt(object, "id").asInt()) + ")";
}

// A common physics property as the schema reads it; Box2D takes only finite numbers, so a number
// that is not finite reads as 0.
Value physics(const ValueMap& object, const char* key) {
    static const LevelSchema::ObjectKind& anyPhysical = *LevelSchema::kindOfLayer("Asteroids");
    const Value value = LevelSchema::read(anyPhysical, object, key);
    return std::isfinite(value.asDouble()) ? value : Value(0.0);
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
    // Out of the world while it still exists; the level's references go with its lists after.
    for (Asteroid* asteroid : asteroids) {
        world->removePhElement(asteroid->getSensor());
        world->removePhElement(asteroid);
    }
    for (Satellite* satellite : satellites)
        world->removePhElement(satellite);
    for (Astronaut* astronaut : allAstronauts)
        world->removePhElement(astronaut);
    for (Decoration* decoration : decorations) {
        if (platform::Sprite* sprite = decoration->getSprite()) sprite->removeFromParentAndCleanup(true);
    }
    for (LaserEmitter* laser : lasers) {
        laser->removeBeams();
        world->removePhElement(laser);
    }
    for (Alien* alien : aliens) {
        world->removePhElement(alien->getSensor());
        world->removePhElement(alien);
    }
    if (spaceship) world->removePhElement(spaceship);
    if (map) map->removeFromParentAndCleanup(true);
}

// --- loading ------------------------------------------------------------------------------------

void Level::loadLevel() {
    if (loaded) return;
    loaded = true;

    const platform::RefPtr<KORVELAB3::TiledMap> node = platform::makeRef<KORVELAB3::TiledMap>();
    if (node->init()) {
        node->initMap(fileName);
        map = node;
    }
    if (map) {
        map->setPosition(KORVELAB3::GameMath::getScreenOffSet(), 0);
        if (platform::TMXLayer* tiles = map->getLayer(LevelSchema::TILES_LAYER)) {
            if (platform::Sprite* tile = tiles->getTileAt(kHiddenTile)) tile->setOpacity(0);
        }
    }

    // The scene puts the background in first, below everything the level adds.
    if (PlayContext* play = PlayContext::current()) play->events().levelBuilding(world->getLayer());

    // Built, then put into the world, in the schema's order: the lasers last, as they aim at one
    // another.
    buildObjects();

    addSatellites();
    addAsteroids();
    addAstronauts();
    addDecorations();
    addAliens();
    addSpaceship();
    addLasers();

    if (map) {
        const Value& gold = map->getProperty("gold");
        if (!gold.isNull()) scoreMechanism->setFullBatteryTime(static_cast<float>(gold.asInt()));
        const Value& silver = map->getProperty("silver");
        if (!silver.isNull()) scoreMechanism->setMiddleBatteryTime(static_cast<float>(silver.asInt()));
        if (map->getProperty("tutorial").asBool()) {
            if (PlayContext* play = PlayContext::current()) play->events().tutorialMapLoaded();
        }
    }
}

// The half tile is added after scaling and is not scaled itself: x 64 and y 32 give (80, 48) at
// scale 1 and (144, 80) at scale 2. An object without coordinates lands at (16, 16).
platform::Vec2 Level::calcObjectPosition(const ValueMap& object) {
    const auto x = static_cast<float>(valueAt(object, "x").asInt());
    const auto y = static_cast<float>(valueAt(object, "y").asInt());
    const float s = platform::Director::getInstance()->getContentScaleFactor();
    return platform::Vec2(x * s + HALF_TILE, y * s + HALF_TILE);
}

void Level::loadPhysicsVar(PhElement* element, const ValueMap& object) {
    const platform::Vec2 p = calcObjectPosition(object);
    const float angle = physics(object, "angle").asFloat() * kDegreesToRadians;
    const float angularVelocity = physics(object, "angularVelocity").asFloat();
    const float vx = physics(object, "linearVelocityX").asFloat();
    const float vy = physics(object, "linearVelocityY").asFloat();

    element->setBodyPosition(p);
    element->setBodyRotation(angle);
    element->setLinearVelocity(b2Vec2(vx, vy));
    element->setAngularVelocity(angularVelocity);
    element->setSpritePosition(p);

    // The odd defaults of the format: all-zero colour is white, opacity 0 is opaque, scale 0 is 1.
    platform::Color3B color(lowByte(object, "colorR"), lowByte(object, "colorG"), lowByte(object, "colorB"));
    if (color.r == 0 && color.g == 0 && color.b == 0) color = platform::Color3B(255, 255, 255);
    float opacity = static_cast<float>(physics(object, "opacity").asInt());
    if (opacity == 0) opacity = 255;
    float scaleX = physics(object, "scaleX").asFloat();
    if (scaleX == 0) scaleX = 1;
    float scaleY = physics(object, "scaleY").asFloat();
    if (scaleY == 0) scaleY = 1;

    if (platform::Sprite* sprite = element->getSprite()) {
        sprite->setColor(color);
        sprite->setOpacity(static_cast<uint8_t>(opacity));
        sprite->setScaleX(scaleX);
        sprite->setScaleY(scaleY);
    }
}

// The map as the schema's check reads it.
LevelSchema::MapContent Level::contentOf(const KORVELAB3::TiledMap& node) const {
    LevelSchema::MapContent content;
    content.file = fileName;
    content.properties = &node.getProperties();
    for (const platform::RefPtr<platform::TMXObjectGroup>& group : node.getObjectGroups())
        content.groups.push_back(group.get());
    content.heightPixels = node.getMapSize().height * node.getTileSize().height;
    if (platform::TMXLayer* tiles = node.getLayer(LevelSchema::TILES_LAYER)) {
        content.hasTilesLayer = true;
        content.hasMarkerTile = tiles->getTileGIDAt(kHiddenTile) != 0;
    }
    return content;
}

// The first object of that name in the layer the level reads, in place; null when none.
const ValueMap* Level::objectNamed(const char* layer, const std::string& name) const {
    platform::TMXObjectGroup* group = map ? map->getObjectGroup(layer) : nullptr;
    if (!group) return nullptr;
    for (const Value& entry : group->getObjects()) {
        if (valueAt(entry.asValueMap(), "name").asString() == name) return &entry.asValueMap();
    }
    return nullptr;
}

// Every object of the schema's layers, built by its row, in the rows' order; what the check left
// out is not built, and what it left out or corrected it has said.
void Level::buildObjects() {
    std::vector<LevelSchema::Finding> found;
    if (map) found = LevelSchema::check(contentOf(*map), LevelSchema::engineFiles());
    for (const LevelSchema::Finding& finding : found) {
        if (finding.effect != LevelSchema::Finding::Effect::NONE)
            platform::log::warning(fileName, finding.text());
    }
    findings = &found;
    for (const LevelSchema::ObjectKind& kind : LevelSchema::kinds()) {
        if (!kind.build) continue;
        if (kind.onlyName) {
            // Built even without its object, at the defaults.
            const ValueMap* object = objectNamed(kind.layer, kind.onlyName);
            if (object && LevelSchema::leftOut(found, *object)) continue;
            (this->*kind.build)(object ? *object : ValueMap());
            continue;
        }
        platform::TMXObjectGroup* group = map ? map->getObjectGroup(kind.layer) : nullptr;
        if (!group) continue;
        for (const Value& entry : group->getObjects()) {
            if (!LevelSchema::leftOut(found, entry.asValueMap())) (this->*kind.build)(entry.asValueMap());
        }
    }
    findings = nullptr;
}

bool Level::leftOut(const ValueMap& object, const std::string& part) const {
    return findings && LevelSchema::leftOut(*findings, object, part);
}

void Level::buildSpaceship(const ValueMap& object) {
    KORVELAB3::PhElementDef* definition = definitions->getPhElementDef(files::SPACESHIP_XML);
    if (!definition) {
        platform::log::warning(
            fileName, std::string("no ship: its definition ") + files::SPACESHIP_XML + " did not load");
        return;
    }
    spaceship = platform::makeRef<SpaceShip>(world, definition);
    loadPhysicsVar(spaceship, object);
    // The ship's own placement records its drift anchor where it was put.
    spaceship->setBodyPosition(calcObjectPosition(object));
}

void Level::buildSatellite(const ValueMap& object) {
    const platform::RefPtr<Satellite> satellite = platform::makeRef<Satellite>(
        world, definitions->getPhElementDef(valueAt(object, "phDef").asString()));
    loadPhysicsVar(satellite, object);
    satellites.push_back(satellite);
}

void Level::buildAsteroid(const ValueMap& object) {
    const LevelSchema::ObjectKind& kind = *LevelSchema::kindOfLayer("Asteroids");
    auto value = [&](const char* name) { return LevelSchema::read(kind, object, name); };
    KORVELAB3::PhElementDef* definition = definitions->getPhElementDef(value("phDef").asString());
    const bool kinematic = value("kinematic").asBool();
    // The definition is shared: the kinematic picture is lent to this one rock only.
    const std::string image = definition->getImageFile();
    if (kinematic) definition->setImageFile(files::kinematicPicture(image));
    const platform::RefPtr<Asteroid> asteroid = platform::makeRef<Asteroid>(world, definition);
    definition->setImageFile(image);

    loadPhysicsVar(asteroid, object);
    asteroid->setDelayAngularVelocity(value("angularVelocity").asFloat());
    asteroid->setDelayLinearVelocity(
        b2Vec2(value("linearVelocityX").asFloat(), value("linearVelocityY").asFloat()));
    asteroid->setGravityRadius(value("gravityRadius").asFloat());
    // A map's 6.69 is a field of strength 1.
    asteroid->setGravity(static_cast<float>(value("gravity").asDouble() / 6.69));
    // Whole seconds; a value beyond any level's length is as good as never.
    const double delay = value("delayForces").asDouble();
    asteroid->setDelayForces(static_cast<int>(std::isfinite(delay) ? std::clamp(delay, -1.0e6, 1.0e6) : 0.0));
    asteroid->setKinematic(kinematic);
    asteroids.push_back(asteroid);
}

void Level::buildAstronaut(const ValueMap& object) {
    const platform::RefPtr<Astronaut> astronaut = platform::makeRef<Astronaut>(world);
    if (!astronaut->hasParts()) return;
    loadPhysicsVar(astronaut->getAstronautBody(), object);
    astronaut->setOxygen(
        LevelSchema::read(*LevelSchema::kindOfLayer("Astronauts"), object, "oxygen").asInt());
    astronauts.push_back(astronaut);
    allAstronauts.push_back(astronaut);
}

void Level::buildDecoration(const ValueMap& object) {
    const std::string image = valueAt(object, "image").asString();
    const platform::RefPtr<Decoration> decoration = platform::makeRef<Decoration>(image);
    platform::Sprite* sprite = decoration->getSprite();
    if (!sprite) {
        platform::log::warning(fileName, describe("Decorations", object) + ": its \"image\" \"" + image +
                                             "\" does not show; left out");
        return;
    }
    decoration->setSpritePosition(calcObjectPosition(object));
    sprite->setScaleX(valueAt(object, "scaleX").asFloat());
    sprite->setScaleY(valueAt(object, "scaleY").asFloat());
    sprite->setRotation(valueAt(object, "rotation").asFloat());
    sprite->setColor(
        platform::Color3B(lowByte(object, "colorR"), lowByte(object, "colorG"), lowByte(object, "colorB")));
    sprite->setOpacity(lowByte(object, "opacity"));
    decorations.push_back(decoration);
}

void Level::buildAlien(const ValueMap& object) {
    const LevelSchema::ObjectKind& kind = *LevelSchema::kindOfLayer("Aliens");
    KORVELAB3::PhElementDef* definition = definitions->getPhElementDef(files::ALIEN_XML);
    const platform::RefPtr<Alien> alien = platform::makeRef<Alien>(world, definition);
    loadPhysicsVar(alien, object);
    alien->setForce(LevelSchema::read(kind, object, "force").asFloat());
    alien->setRadius(LevelSchema::read(kind, object, "radius").asFloat());
    aliens.push_back(alien);

    // A nameless alien has no path (it would pick any nameless polygon).
    const std::string name = valueAt(object, "name").asString();
    if (name.empty() || leftOut(object, "name")) return;
    const ValueMap* path = objectNamed("AliensMove", name);
    if (!path || leftOut(*path)) return;
    const LevelSchema::ObjectKind& pathKind = *LevelSchema::kindOfLayer("AliensMove");
    const std::vector<platform::Vec2> vertices = map->loadPolygon(*path);
    // The patrol starts on the path's first point, wherever the object was.
    if (!vertices.empty()) alien->setBodyPosition(vertices.front());
    const int speedDefault = LevelSchema::read(pathKind, *path, "mDefault").asInt();
    const float offset = KORVELAB3::GameMath::getScreenOffSet();
    for (size_t k = 1; k <= vertices.size(); ++k) {
        int speed = LevelSchema::read(pathKind, *path, "m" + std::to_string(k)).asInt();
        if (speed == 0) speed = speedDefault;
        const float pause = LevelSchema::read(pathKind, *path, "p" + std::to_string(k)).asFloat();
        const platform::Vec2& vertex = vertices[k - 1];
        alien->addPositionMove(b2Vec2(vertex.x + offset, vertex.y), static_cast<float>(speed), pause);
    }
    alien->settlePath();
    if (alien->getPositions().empty())
        platform::log::warning(fileName, describe("AliensMove", *path) +
                                             ": fewer than two points in different whole-metre cells, "
                                             "no path; the alien \"" +
                                             name + "\" stays put");
}

void Level::buildLaser(const ValueMap& object) {
    const LevelSchema::ObjectKind& kind = *LevelSchema::kindOfLayer("Lasers");
    auto value = [&](const std::string& name) { return LevelSchema::read(kind, object, name); };
    const platform::RefPtr<LaserEmitter> post = platform::makeRef<LaserEmitter>(
        world, definitions->getPhElementDef(value("phDef").asString()), value("laserForce").asFloat());
    loadPhysicsVar(post, object);
    lasers.push_back(post);

    // Beams from 1 up to the first number without a target, but for those the check left out.
    for (int i = 1;; ++i) {
        const std::string n = std::to_string(i);
        const std::string targetName = value("target" + n).asString();
        if (targetName.empty()) break;
        const ValueMap* targetObject = objectNamed("Lasers", targetName);
        if (!targetObject || leftOut(object, "target" + n)) continue;
        post->addTarget(platform::makeRef<LaserTarget>(
            calcObjectPosition(*targetObject),
            value("initialDelay" + n).asFloat() * LevelSchema::FRAMES_PER_SECOND,
            value("timeOn" + n).asFloat() * LevelSchema::FRAMES_PER_SECOND,
            value("timeOff" + n).asFloat() * LevelSchema::FRAMES_PER_SECOND));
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
    PlayContext* play = PlayContext::current();
    if (!play || !PlayContext::playing()) return;
    // A level with nobody to rescue (its map missing or empty) is not won by standing still.
    if (allAstronauts.empty()) return;
    // A death the game over could not take yet (one at the loading step, before play) ends the
    // level as soon as play starts: only the saved leave the list for a win.
    if (std::any_of(allAstronauts.begin(), allAstronauts.end(), [](Astronaut* a) { return a->isDead(); })) {
        play->events().levelLost();
        return;
    }
    if (astronauts.size() == 1 && astronauts.front()->isSaved()) scoreMechanism->stop();
    // The tutorial level ends its tutorial here instead.
    if (play->isTutorialLevel()) {
        if (astronauts.empty()) play->events().levelCleared();
        return;
    }
    if (astronauts.empty() && getSavedAstronautCount() == getAstronautCount()) play->events().levelCleared();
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

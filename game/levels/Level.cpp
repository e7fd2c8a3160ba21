#include "game/levels/Level.h"

#include <algorithm>

#include "framework/physics/GameMath.h"
#include "framework/physics/PhElement.h"
#include "framework/physics/PhElementDefManager.h"
#include "framework/physics/PhWorld.h"
#include "framework/services/SoundManager.h"
#include "game/GameFiles.h"
#include "game/levels/Decoration.h"
#include "game/levels/LevelManager.h"
#include "game/levels/PackageLevel.h"
#include "game/play/Astronaut.h"
#include "game/play/GameScene.h"
#include "game/play/HookGun.h"
#include "game/play/Rope.h"
#include "game/play/ScoreMechanism.h"
#include "game/play/SpaceShip.h"
#include "game/scenes/Background.h"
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
constexpr int kBackgroundZ = 0;
constexpr int kDecorationZ = 1;
constexpr int kRopeZ = 2;

uint8_t lowByte(const ValueMap& object, const char* key) {
    return static_cast<uint8_t>(valueAt(object, key).asInt() & 0xFF);
}

}  // namespace

Level::Level(int levelNumber, std::string fileName, KORVELAB3::PhWorld* world, ScoreMechanism* scoreMechanism)
    : definitions(KORVELAB3::PhElementDefManager::getManager()),
      levelNumber(levelNumber),
      scoreMechanism(scoreMechanism),
      fileName(std::move(fileName)),
      world(world) {}

Level::~Level() {
    // Out of the world while it still exists, then the level's reference goes.
    for (Astronaut* astronaut : allAstronauts) {
        world->removePhElement(astronaut);
        astronaut->release();
    }
    for (Decoration* decoration : decorations) {
        if (platform::Sprite* sprite = decoration->getSprite()) sprite->removeFromParentAndCleanup(true);
        decoration->release();
    }
    if (spaceship) {
        world->removePhElement(spaceship);
        spaceship->release();
    }
    if (map) map->removeFromParentAndCleanup(true);
}

// --- loading ------------------------------------------------------------------------------------

void Level::loadLevel() {
    if (loaded) return;
    loaded = true;

    platform::RefPtr<KORVELAB3::TiledMap> node(new KORVELAB3::TiledMap());
    node->release();  // the RefPtr's reference is the only one
    if (node->init()) {
        node->initMap(fileName);
        map = node;
    }
    if (map) {
        map->setPosition(KORVELAB3::GameMath::getScreenOffSet(), 0);
        if (platform::TMXLayer* tiles = map->getLayer(kTilesLayer)) {
            if (platform::Sprite* tile = tiles->getTileAt(kHiddenTile)) tile->setOpacity(0);
        }
    }

    createBackground(world->getLayer());

    // The hazards' layers join here, in their places of the order.
    loadAstronauts();
    loadDecorations();
    loadSpaceship();

    addAstronauts();
    addDecorations();
    addSpaceship();

    if (map) {
        const Value& gold = map->getProperty("gold");
        if (!gold.isNull()) scoreMechanism->setFullBatteryTime(static_cast<float>(gold.asInt()));
        const Value& silver = map->getProperty("silver");
        if (!silver.isNull()) scoreMechanism->setMiddleBatteryTime(static_cast<float>(silver.asInt()));
        // "tutorial" prepares the tutorial mode, which joins with the tutorial.
    }
}

void Level::createBackground(platform::Layer* layer) {
    if (!layer) return;
    int worldNumber = 0;
    if (GameScene::gameScene && GameScene::gameScene->getLevelManager()) {
        if (PackageLevel* package = GameScene::gameScene->getLevelManager()->getCurrentPackage())
            worldNumber = package->getPackageNumber();
    }
    layer->addChild(Background::getInGameBackground(static_cast<WorldEnum>(worldNumber)), kBackgroundZ);
}

platform::Vec2 Level::calcObjectPosition(const ValueMap& object) {
    const auto x = static_cast<float>(valueAt(object, "x").asInt());
    const auto y = static_cast<float>(valueAt(object, "y").asInt());
    const float s = platform::Director::getInstance()->getContentScaleFactor();
    return platform::Vec2(x * s + HALF_TILE, y * s + HALF_TILE);
}

void Level::loadPhysicsVar(PhElement* element, const ValueMap& object) {
    const platform::Vec2 p = calcObjectPosition(object);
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

    if (platform::Sprite* sprite = element->getSprite()) {
        sprite->setColor(color);
        sprite->setOpacity(static_cast<uint8_t>(opacity));
        sprite->setScaleX(scaleX);
        sprite->setScaleY(scaleY);
    }
}

void Level::loadSpaceship() {
    const ValueMap object = map ? map->getObject("Objects", "spaceship") : ValueMap();
    KORVELAB3::PhElementDef* definition = definitions->getPhElementDef(files::SPACESHIP_XML);
    if (!definition) return;
    spaceship = new SpaceShip(world, definition);
    loadPhysicsVar(spaceship, object);
    // The ship's own placement records its drift anchor where it was put.
    spaceship->setBodyPosition(calcObjectPosition(object));
}

void Level::loadAstronauts() {
    if (!map) return;
    for (const Value& entry : map->getObjectsLayer("Astronauts")) {
        const ValueMap& object = entry.asValueMap();
        auto* astronaut = new Astronaut(world);
        if (!astronaut->hasParts()) {
            astronaut->release();
            continue;
        }
        loadPhysicsVar(astronaut->getAstronautBody(), object);
        astronaut->setOxygen(valueAt(object, "oxygen").asInt());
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
        sprite->setScaleX(valueAt(object, "scaleX").asFloat());
        sprite->setScaleY(valueAt(object, "scaleY").asFloat());
        sprite->setRotation(valueAt(object, "rotation").asFloat());
        sprite->setColor(platform::Color3B(lowByte(object, "colorR"), lowByte(object, "colorG"),
                                           lowByte(object, "colorB")));
        sprite->setOpacity(lowByte(object, "opacity"));
        decorations.push_back(decoration);
    }
}

void Level::addAstronauts() {
    for (Astronaut* astronaut : astronauts) {
        astronaut->initAstronaut();
        world->addPhElement(astronaut);
    }
}

void Level::addDecorations() {
    platform::Layer* layer = world->getLayer();
    for (Decoration* decoration : decorations)
        layer->addChild(decoration->getSprite(), kDecorationZ);
}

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

// --- play ---------------------------------------------------------------------------------------

void Level::levelClear() {
    if (!GameScene::gameScene || GameScene::status != GameStatus::STATUS_PLAYING) return;
    if (astronauts.size() == 1 && astronauts.front()->isSaved()) scoreMechanism->stop();
    // The tutorial level ends its tutorial here instead, when the tutorial joins.
    if (astronauts.empty()) {
        // The end-of-level overlay (5005) and the pause button (5004) join with the in-game
        // overlays.
        GameScene::gameScene->pause(GameStatus::STATUS_LEVEL_COMPLETE);
        KORVELAB3::SoundManager::stopAllEffects();
    }
}

void Level::removeAstronaut(Astronaut* astronaut) {
    astronauts.erase(std::remove(astronauts.begin(), astronauts.end(), astronaut), astronauts.end());
}

int Level::getSavedAstronautCount() const {
    return static_cast<int>(std::count_if(allAstronauts.begin(), allAstronauts.end(),
                                          [](Astronaut* astronaut) { return astronaut->isSaved(); }));
}

}  // namespace ZENTOVALE

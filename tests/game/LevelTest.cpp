#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "framework/physics/GameMath.h"
#include "framework/physics/PhElement.h"
#include "framework/physics/PhElementDefManager.h"
#include "game/levels/Decoration.h"
#include "game/levels/Level.h"
#include "game/levels/LevelManager.h"
#include "game/levels/PackageLevel.h"
#include "game/play/Astronaut.h"
#include "game/play/AstronautPart.h"
#include "game/play/Rope.h"
#include "game/progress/WorldDataManager.h"
#include "game/scenes/Background.h"
#include "platform/scene/TMXLayer.h"
#include "tests/support/SandboxTest.h"

namespace {

using namespace ZENTOVALE;
using platform::Value;
using platform::ValueMap;
using platform::Vec2;

class LevelTest : public zvtest::SandboxTest {
protected:
    void TearDown() override {
        if (emptyCatalogue) {
            platform::FileUtils::getInstance().setSearchPaths(savedPaths);
            WorldDataManager::reset();
        }
        SandboxTest::TearDown();
    }
    static float offset() { return KORVELAB3::GameMath::getScreenOffSet(); }
    static Vec2 bodyPoints(KORVELAB3::PhElement* element) { return onScreen(element->getBody()); }
    // A catalogue without worlds, so that the packages are the test's own.
    void useEmptyCatalogue() {
        platform::FileUtils& files = platform::FileUtils::getInstance();
        savedPaths = files.getSearchPaths();
        std::vector<std::string> paths{std::string(ZV_TEST_DATA_DIR) + "/progress/no_worlds"};
        paths.insert(paths.end(), savedPaths.begin(), savedPaths.end());
        files.setSearchPaths(paths);
        WorldDataManager::reset();
        emptyCatalogue = true;
    }
    std::vector<std::string> savedPaths;
    bool emptyCatalogue = false;
};

// Builds the property map of a map object as the loader would receive it. A key given twice keeps
// its last value.
ValueMap object(std::initializer_list<std::pair<const char*, Value>> entries) {
    ValueMap map;
    for (const auto& [key, value] : entries)
        map[key] = value;
    return map;
}

TEST_F(LevelTest, ObjectsSitOnTheCentreOfTheirTile) {
    // Half a 32-point tile is added to each coordinate, and a missing coordinate counts as 0, so
    // an empty map also gives (16, 16).
    EXPECT_EQ(Level::calcObjectPosition(object({{"x", Value(0)}, {"y", Value(0)}})), Vec2(16, 16));
    EXPECT_EQ(Level::calcObjectPosition(ValueMap()), Vec2(16, 16));
    // The fraction is dropped before the half tile is added: 100.7 becomes 100, then 116. A number
    // held as text is converted too: "50" gives 50 + 16 = 66.
    EXPECT_EQ(Level::calcObjectPosition(object({{"x", Value(100.7f)}, {"y", Value("50")}})), Vec2(116, 66))
        << "whole points";
    // The scale factor multiplies the map coordinate but not the half tile: 100 * 2 + 16 = 216 and
    // 50 * 2 + 16 = 116.
    platform::Director::getInstance()->setContentScaleFactor(2.0f);
    EXPECT_EQ(Level::calcObjectPosition(object({{"x", Value(100)}, {"y", Value(50)}})), Vec2(216, 116));
}

TEST_F(LevelTest, PhysicsPropertiesAndTheirDefaults) {
    // One row for each rule. Without colours the sprite is white, but one colour key is enough to
    // make the absent ones 0. Channels wrap to a byte, so 258 becomes 258 - 256 = 2. An opacity or
    // scale of 0 counts as not set and gives 255 or 1.
    const struct {
        ValueMap properties;
        platform::Color3B color;
        uint8_t opacity;
        float scaleX, scaleY;
    } cases[] = {
        {ValueMap(), {255, 255, 255}, 255, 1, 1},
        {object({{"colorR", Value(0)}, {"colorG", Value(0)}, {"colorB", Value(1)}}), {0, 0, 1}, 255, 1, 1},
        {object({{"colorR", Value(258)}, {"opacity", Value(100)}, {"scaleX", Value(2.5f)}}),
         {2, 0, 0},
         100,
         2.5f,
         1},
        {object({{"opacity", Value(0)}, {"scaleX", Value(0)}, {"scaleY", Value(0.5f)}}),
         {255, 255, 255},
         255,
         1,
         0.5f},
    };
    for (const auto& c : cases) {
        platform::RefPtr<KORVELAB3::PhElement> element(
            platform::autoreleased(new KORVELAB3::PhElement("hook.png")));
        ASSERT_NE(element->getSprite(), nullptr);
        Level::loadPhysicsVar(element.get(), c.properties);
        platform::Sprite* sprite = element->getSprite();
        EXPECT_EQ(sprite->getColor(), c.color);
        EXPECT_EQ(sprite->getOpacity(), c.opacity);
        EXPECT_FLOAT_EQ(sprite->getScaleX(), c.scaleX);
        EXPECT_FLOAT_EQ(sprite->getScaleY(), c.scaleY);
    }

    // Position, angle and velocities go to the body; the sprite waits at the map position.
    GameScene* scene = GameScene::scene();
    platform::RefPtr<KORVELAB3::PhElement> element(
        platform::autoreleased(new KORVELAB3::PhElement("hook.png")));
    // Box2D ignores velocities on a static body, so the element has to be dynamic for the speeds
    // below to show. The type is set before the element joins the world.
    element->setBodyType(b2_dynamicBody);
    Level::loadPhysicsVar(element.get(), object({{"x", Value(64)},
                                                 {"y", Value(32)},
                                                 {"angle", Value(90.0f)},
                                                 {"angularVelocity", Value(0.5f)},
                                                 {"linearVelocityX", Value(1.5f)},
                                                 {"linearVelocityY", Value(-2.0f)}}));
    scene->getWorld()->addPhElement(element.get());
    // 64 + 16 = 80 and 32 + 16 = 48. The sprite has no screen offset yet because no step has run;
    // the body already includes it, as the next check shows.
    EXPECT_EQ(element->getSprite()->getPosition(), Vec2(80, 48));
    EXPECT_NEAR(bodyPoints(element.get()).x, 80 + offset(), 1e-3f);
    EXPECT_NEAR(bodyPoints(element.get()).y, 48, 1e-3f);
    // The map gives degrees and the body holds radians: 90 degrees is pi / 2, with the sign
    // unchanged.
    EXPECT_NEAR(element->getBody()->GetAngle(), 1.5707964f, 1e-6f);
    EXPECT_EQ(element->getBody()->GetLinearVelocity(), b2Vec2(1.5f, -2.0f));
    EXPECT_FLOAT_EQ(element->getBody()->GetAngularVelocity(), 0.5f);
}

TEST_F(LevelTest, BuildsTheMapsShipAstronautsAndScenery) {
    GameScene* scene = open("basic.tmx");
    Level* current = level();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->getLevelNumber(), 0);
    ASSERT_NE(current->getMap(), nullptr);
    // The map node is shifted by the screen offset, so tiles line up with bodies, whose positions
    // include the same offset.
    EXPECT_EQ(current->getMap()->getPosition(), Vec2(offset(), 0));
    EXPECT_EQ(current->getMap()->getParent(), scene->getLayer(GameScene::PHYSICS_LAYER));
    platform::TMXLayer* tiles = current->getMap()->getLayer("Tiles");
    ASSERT_NE(tiles, nullptr);
    ASSERT_NE(tiles->getTileAt(Vec2(0, 14)), nullptr);
    EXPECT_EQ(tiles->getTileAt(Vec2(0, 14))->getOpacity(), 0) << "the marker tile is hidden";
    EXPECT_EQ(tiles->getTileAt(Vec2(5, 2))->getOpacity(), 255);

    ASSERT_NE(ship(), nullptr);
    // 112 is 3 * 32 + 16 and 240 is 7 * 32 + 16, the centre of a tile. The anchor is compared
    // exactly because, unlike the body, it does not move when the joints settle.
    EXPECT_EQ(ship()->getDriftAnchor(), Vec2(112 + offset(), 240)) << "the ship floats where it was put";
    // Placed there; the first step (the level manager's) lets the joints settle by a few points.
    EXPECT_NEAR(bodyPoints(ship()).x, 112 + offset(), 6.0f);
    EXPECT_NEAR(bodyPoints(ship()).y, 240, 6.0f);
    EXPECT_EQ(gun()->getRope()->getParent(), scene->getLayer(GameScene::PHYSICS_LAYER));
    EXPECT_EQ(gun()->getRope()->getLocalZOrder(), 2);

    ASSERT_EQ(current->astronauts.size(), 1u);
    AstronautPart* body = current->astronauts.front()->getAstronautBody();
    EXPECT_NEAR(bodyPoints(body).x, 12 * 32 + 16 + offset(), 6.0f);
    EXPECT_NEAR(bodyPoints(body).y, 7 * 32 + 16, 6.0f);
    EXPECT_FALSE(current->astronauts.front()->isOxygenEnabled()) << "oxygen 0: air for ever";

    // The decoration with a picture, exactly as the map says; the one without is left out.
    ASSERT_EQ(current->getDecorations().size(), 1u);
    platform::Sprite* decoration = current->getDecorations().front()->getSprite();
    EXPECT_EQ(decoration->getParent(), scene->getLayer(GameScene::PHYSICS_LAYER));
    EXPECT_EQ(decoration->getLocalZOrder(), 1);
    // The offset is cut to a whole number before 528 is added, while the map node above keeps its
    // fraction. No physics moves a decoration, so the comparison can be exact.
    EXPECT_EQ(decoration->getPosition(), Vec2(static_cast<float>(static_cast<int>(offset())) + 528, 400));
    EXPECT_FLOAT_EQ(decoration->getScaleX(), 2);
    EXPECT_FLOAT_EQ(decoration->getScaleY(), 0.5f);
    EXPECT_FLOAT_EQ(decoration->getRotation(), 30);
    EXPECT_EQ(decoration->getColor(), platform::Color3B(255, 128, 255));
    EXPECT_EQ(decoration->getOpacity(), 200);
}

// Each map breaks one rule; the level builds what it can and plays on.
TEST_F(LevelTest, BadMapsLoadWhatTheyCan) {
    // What each map should still yield. A ship without its object stands at (16, 16), the position
    // calcObjectPosition gives for an empty property map. Even the file that is no map leaves a
    // level with a map node and a ship.
    const struct {
        const char* map;
        size_t astronauts;
        bool tiles;
        Vec2 shipAt;  // design points, before the screen offset
    } cases[] = {
        {"no_tiles.tmx", 1, false, Vec2(112, 240)},  {"no_marker_tile.tmx", 1, true, Vec2(112, 240)},
        {"no_spaceship.tmx", 1, true, Vec2(16, 16)}, {"bare_astronaut.tmx", 1, true, Vec2(112, 240)},
        {"not_a_map.tmx", 0, false, Vec2(16, 16)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.map);
        open(c.map);
        ASSERT_NE(level(), nullptr);
        ASSERT_NE(level()->getMap(), nullptr);
        EXPECT_EQ(level()->getMap()->getLayer("Tiles") != nullptr, c.tiles);
        EXPECT_EQ(level()->astronauts.size(), c.astronauts);
        ASSERT_NE(ship(), nullptr) << "a ship even without its object";
        EXPECT_NEAR(bodyPoints(ship()).x, c.shipAt.x + offset(), 6.0f);
        EXPECT_NEAR(bodyPoints(ship()).y, c.shipAt.y, 6.0f);
        if (c.tiles) {
            // The same cell holds the hidden marker in basic.tmx. Only one of these maps lacks it,
            // and loading must cope with the empty cell.
            EXPECT_EQ(level()->getMap()->getLayer("Tiles")->getTileAt(Vec2(0, 14)) != nullptr,
                      std::string(c.map) != "no_marker_tile.tmx");
        }
        // The ship asks the level about its end while it steps, so several frames must pass before
        // an unchanged status means anything.
        frames(30);
        // Nobody to rescue is no win: a broken map must not save a result for its level.
        EXPECT_EQ(GameScene::status, GameStatus::STATUS_PLAYING);
        if (std::string(c.map) == "bare_astronaut.tmx") {
            // No properties at all: white, opaque, unscaled, at rest, with air for ever.
            Astronaut* astronaut = level()->astronauts.front();
            platform::Sprite* sprite = astronaut->getAstronautBody()->getSprite();
            ASSERT_NE(sprite, nullptr);
            EXPECT_EQ(sprite->getColor(), platform::Color3B(255, 255, 255));
            EXPECT_EQ(sprite->getOpacity(), 255);
            EXPECT_EQ(sprite->getScaleX(), 1.0f);
            EXPECT_FALSE(astronaut->isOxygenEnabled());
        }
        close();
    }
}

// Definitions are cached for the run; standing in a failed load for a moment shows what a
// missing or malformed file does.
TEST_F(LevelTest, ADefinitionThatDoesNotLoadGivesNoElement) {
    // Failed loads standing in for the cached definitions, until the test ends however it ends.
    struct Failed {
        // The old entry is read in the initialiser list, before the body overwrites it with null.
        // In the other order null would be saved and put back, and later tests would find no
        // definition.
        explicit Failed(const char* name) : name(name), kept(manager()->getPhElementDef(name)) {
            manager()->addPhElementDef(name, nullptr);
        }
        ~Failed() { manager()->addPhElementDef(name, kept); }
        static KORVELAB3::PhElementDefManager* manager() {
            return KORVELAB3::PhElementDefManager::getManager();
        }
        const char* name;
        KORVELAB3::PhElementDef* kept;
    } ship_(files::SPACESHIP_XML), body_(files::ASTRONAUT_BODY_XML);

    // Opened only after both cache entries are null, because the ship and the astronaut are built
    // while the level loads.
    GameScene* scene = open("basic.tmx");
    EXPECT_EQ(ship(), nullptr);
    EXPECT_TRUE(level()->astronauts.empty());
    // No astronaut could be built, so the count is 0 as well as the list being empty. The test for
    // the last astronaut shows the two differing.
    EXPECT_EQ(level()->getAstronautCount(), 0);
    EXPECT_EQ(level()->getDecorations().size(), 1u) << "the rest of the level is there";
    // Play goes on without them: touches, reeling, a pause.
    down(Vec2(200, 200));
    move(Vec2(300, 200));
    up(Vec2(300, 200));
    controls()->autoRetractOnOff();
    scene->pause();
    scene->resume();
    frames(30);
    EXPECT_EQ(GameScene::status, GameStatus::STATUS_PLAYING) << "no ship, so nobody asks for the level's end";
    close();
}

TEST_F(LevelTest, TheLastAstronautSavedCompletesTheLevelOnce) {
    GameScene* scene = open("basic.tmx");
    Astronaut* astronaut = level()->astronauts.front();
    level()->levelClear();
    EXPECT_EQ(GameScene::status, GameStatus::STATUS_PLAYING);
    // Leaving the list without being saved wins nothing.
    level()->removeAstronaut(astronaut);
    frames(1);
    EXPECT_NE(GameScene::status, GameStatus::STATUS_LEVEL_COMPLETE);
    level()->astronauts.push_back(astronaut);

    astronaut->saveAstronaut();
    // Saved, the astronaut fades for a second and then leaves the list; the ship's next step asks
    // the level.
    for (int i = 0; i < 90 && !level()->astronauts.empty(); ++i)
        frames(1);
    EXPECT_TRUE(level()->astronauts.empty());
    frames(1);
    EXPECT_EQ(GameScene::status, GameStatus::STATUS_LEVEL_COMPLETE);
    EXPECT_TRUE(scene->getWorld()->isPaused());
    EXPECT_EQ(level()->getAstronautCount(), 1) << "the level still holds the astronaut it built";
    EXPECT_EQ(level()->getSavedAstronautCount(), 1);
}

TEST_F(LevelTest, LevelManagerWithoutACatalogueLevel) {
    useEmptyCatalogue();
    GameScene* scene = GameScene::scene();
    LevelManager* manager = scene->getLevelManager();
    EXPECT_TRUE(manager->getPackages().empty()) << "an empty catalogue gives no packages";
    LevelManager::setCurrentLevel(-1);
    EXPECT_EQ(manager->getCurrentLevel(), nullptr);
    EXPECT_EQ(manager->getCurrentPackage(), nullptr);
    auto owned =
        std::make_unique<Level>(0, mapPath("basic.tmx"), scene->getWorld(), scene->getScoreMechanism());
    Level* loose = owned.get();
    manager->loadLevel(std::move(owned));
    EXPECT_EQ(manager->getCurrentLevel(), loose);
    EXPECT_EQ(manager->getCurrentPackage(), nullptr);
    EXPECT_EQ(scene->getCurrentPackageNumber(), 0);
    EXPECT_TRUE(scene->getWorld()->isPaused()) << "stepped once, then paused again";
    // The sprites took their bodies' places in that step.
    EXPECT_NEAR(level()->getSpaceship()->getSprite()->getPositionX(), 112 + offset(), 6.0f);
    manager->loadLevel(nullptr);
    EXPECT_EQ(manager->getCurrentLevel(), loose);
}

TEST_F(LevelTest, CurrentLevelAndPackageByIndex) {
    useEmptyCatalogue();
    LevelManager manager(nullptr, nullptr);
    for (int world = 0; world < 4; ++world) {
        auto package = std::make_unique<PackageLevel>(world * 30);
        package->setPackageNumber(world);
        for (int i = 0; i < LevelManager::LEVELS_PER_WORLD; ++i)
            package->addLevel(std::make_unique<Level>(world * 12 + i + 1, "level.tmx", nullptr, nullptr));
        manager.addPackageLevel(std::move(package));
    }
    const struct {
        int index, package, levelId, worldIndex;
    } cases[] = {{0, 0, 1, 0}, {11, 0, 12, 0}, {12, 1, 13, 1}, {47, 3, 48, 3}};
    for (const auto& c : cases) {
        LevelManager::setCurrentLevel(c.index);
        ASSERT_NE(manager.getCurrentLevel(), nullptr) << c.index;
        EXPECT_EQ(manager.getCurrentLevel()->getLevelNumber(), c.levelId);
        EXPECT_EQ(manager.getCurrentPackage()->getPackageNumber(), c.package);
        EXPECT_EQ(LevelManager::getCurrentWorldIndex(), c.worldIndex);
    }
    LevelManager::setCurrentLevel(48);
    EXPECT_EQ(manager.getCurrentLevel(), nullptr) << "past the end: the level loaded last (none)";
    EXPECT_EQ(manager.getCurrentPackage(), nullptr);
    LevelManager::setCurrentLevel(-1);
    EXPECT_EQ(LevelManager::getCurrentWorldIndex(), -1);
}

TEST_F(LevelTest, WorldNamesAndBackgrounds) {
    const struct {
        int world;
        const char* capitalised;
        const char* small;
    } names[] = {{0, "Earth", "earth"},     {1, "Moon", "moon"}, {2, "Mars", "mars"},
                 {3, "Jupiter", "jupiter"}, {4, "", ""},         {-1, "", ""}};
    // Values outside the four worlds, on either side, give an empty name in both spellings.
    for (const auto& n : names) {
        EXPECT_EQ(WorldDataManager::getWorldName(static_cast<WorldEnum>(n.world), true), n.capitalised);
        EXPECT_EQ(WorldDataManager::getWorldName(static_cast<WorldEnum>(n.world), false), n.small);
    }
    EXPECT_EQ(Background::getSelectLevelBackgroundResourceId(WorldEnum::MARS), "selectLevelBackgroundMars");

    const platform::Size visible = platform::Director::getInstance()->getVisibleSize();
    // The first picture ends at the middle of the screen and the second starts one point to its
    // left, so the two overlap by a point and leave no seam.
    platform::Layer* centre = Background::getBackgroundLayerAtCenter("spaceship.png", "hook.png");
    ASSERT_EQ(centre->getChildrenCount(), 2u);
    EXPECT_EQ(centre->getChildren()[0]->getAnchorPoint(), Vec2(1, 0.5f));
    EXPECT_EQ(centre->getChildren()[0]->getPosition(), Vec2(visible.width / 2, visible.height / 2));
    EXPECT_EQ(centre->getChildren()[1]->getAnchorPoint(), Vec2(0, 0.5f));
    EXPECT_EQ(centre->getChildren()[1]->getPosition(), Vec2(visible.width / 2 - 1, visible.height / 2));

    // The second picture is placed by the width of the first, less 3 points: 116 - 3 = 113.
    platform::Layer* strip = Background::getBackgroundLayerAtZero("spaceship.png", "hook.png");
    ASSERT_EQ(strip->getChildrenCount(), 2u);
    EXPECT_EQ(strip->getChildren()[0]->getPosition(), Vec2(0, 0));
    EXPECT_EQ(strip->getChildren()[1]->getPosition(), Vec2(116 - 3, 0)) << "the ship picture is 116 wide";

    // A picture that cannot be loaded is left out, but the caller still gets a layer, here an
    // empty one.
    EXPECT_EQ(Background::getBackgroundLayerAtCenter("no_such_1.png", "no_such_2.png")->getChildrenCount(),
              0u);
}

}  // namespace

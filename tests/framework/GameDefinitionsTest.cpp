// Every shipped body definition: it loads with the body its element needs, Box2D can take its
// shapes, and they lie on its picture, so the debug outlines sit on what the player sees. The
// ship's and the astronaut's files also hold the points the code fixes by number (the gun mount,
// the neck). How many shapes a body is drawn with is the artist's choice and is not checked.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "framework/physics/PhElementDefManager.h"
#include "support/DefinitionTest.h"

using namespace KORVELAB3;

namespace {

// Where the code fixes things on these bodies, in metres in the body's frame.
const b2Vec2 kGunMountOnShip(0.0f, 0.625f);
const b2Vec2 kNeckOnBody(0.0f, 0.34375f);
const b2Vec2 kNeckOnHead(0.0f, -0.15625f);

struct Shipped {
    const char* file;
    b2BodyType bodyType;
    const char* image;
    bool hookGroup;         // in the filter group of the hook and the rope (-1)
    float coverage;         // the least share of the picture the shapes fill
    float overhang;         // points a shape may reach past the picture's edge
    bool kinematicVariant;  // maps may flag it kinematic, which shows NAME_s.png instead
};

void PrintTo(const Shipped& body, std::ostream* out) {
    *out << body.file;
}

const Shipped kShipped[] = {
    // Kinematic: it drifts by the velocities its own step sets, and the rope, the hook and the
    // astronauts it rescues never push it. In the hook and rope's group, so the docked claw never
    // scrapes the hull; its cap over the turret reaches up to what the docked hook holds.
    {"spaceship.xml", b2_kinematicBody, "spaceship.png", true, 0.25f, 6.0f, false},
    // The rag doll's two parts: dynamic, so the hook drags them and the neck lets them swing.
    // Never in the hook's group: a part there could never be caught.
    {"astronaut_body.xml", b2_dynamicBody, "astronaut_body.png", false, 0.25f, 0.0f, false},
    {"astronaut_head.xml", b2_dynamicBody, "astronaut_head.png", false, 0.25f, 0.0f, false},
    // The hazards only need not be specks inside their pictures.
    {"asteroid_small.xml", b2_dynamicBody, "asteroid_small.png", false, 0.04f, 0.0f, true},
    {"asteroid_medium.xml", b2_dynamicBody, "asteroid_medium.png", false, 0.04f, 0.0f, true},
    {"asteroid_big.xml", b2_dynamicBody, "asteroid_big.png", false, 0.04f, 0.0f, true},
    {"asteroid_long.xml", b2_dynamicBody, "asteroid_long.png", false, 0.04f, 0.0f, true},
    // Kinematic: the alien flies its path by velocity and must not be knocked off it.
    {"alien.xml", b2_kinematicBody, "alien_body.png", false, 0.04f, 0.0f, false},
    // The large satellite's picture name is what selects its animation.
    {"satellite_a1.xml", b2_dynamicBody, "satellite_a1_1.png", false, 0.04f, 0.0f, false},
    {"satellite_a2.xml", b2_dynamicBody, "satellite_a2_1.png", false, 0.04f, 0.0f, false},
    // Static: beams start where the post stood when the level was built.
    {"laser_post.xml", b2_staticBody, "laser_emitter.png", false, 0.04f, 0.0f, false},
};

class GameDefinitionsTest : public platform::testing::DefinitionTest {
protected:
    static PhElementDef* definition(const std::string& file) {
        return PhElementDefManager::getManager()->getPhElementDef(file);
    }
    static bool anyShapeHolds(const std::vector<b2Shape*>& shapes, b2Vec2 point) {
        const b2Transform identity(b2Vec2(0.0f, 0.0f), b2Rot(0.0f));
        for (b2Shape* shape : shapes)
            if (shape->TestPoint(identity, point)) return true;
        return false;
    }
    // What would trip Box2D's asserts, or give a fixture of no mass: "" when the shape is sound.
    static std::string shapeFault(const b2Shape& shape) {
        if (shape.GetType() == b2Shape::e_circle) {
            const auto& circle = static_cast<const b2CircleShape&>(shape);
            if (!(circle.m_radius > 0.0f) || !circle.m_p.IsValid()) return "a circle of no radius";
            return "";
        }
        if (shape.GetType() != b2Shape::e_polygon) return "neither a circle nor a polygon";
        const auto& polygon = static_cast<const b2PolygonShape&>(shape);
        if (polygon.m_count < 3 || polygon.m_count > b2_maxPolygonVertices)
            return std::to_string(polygon.m_count) + " points";
        if (!polygon.Validate()) return "not convex";
        b2MassData mass;
        polygon.ComputeMass(&mass, 1.0f);
        if (!(mass.mass > 0.0f)) return "no area";
        return "";
    }
};

class ShippedDefinitionTest : public GameDefinitionsTest, public ::testing::WithParamInterface<Shipped> {};

TEST_P(ShippedDefinitionTest, LoadsWithItsBodyAndSoundShapesOnItsPicture) {
    const Shipped& body = GetParam();
    PhElementDef* def = definition(body.file);
    ASSERT_NE(def, nullptr) << body.file;
    EXPECT_EQ(def->getBodyType(), body.bodyType);
    EXPECT_EQ(def->getImageFile(), body.image);
    if (body.bodyType == b2_dynamicBody) {
        EXPECT_GT(def->getDensity(), 0.0f) << "a dynamic body without density weighs Box2D's default";
    }
    EXPECT_EQ(def->getFilterGroup() == -1, body.hookGroup) << "filter group " << def->getFilterGroup();

    const std::vector<b2Shape*> shapes = def->getShapes();
    ASSERT_FALSE(shapes.empty()) << "a body without shapes collides with nothing";
    for (size_t i = 0; i < shapes.size(); ++i)
        EXPECT_EQ(shapeFault(*shapes[i]), "") << "shape " << i;
    expectShapesOnPicture(*def, body.coverage, body.overhang);

    if (body.kinematicVariant) {
        std::string variant = body.image;
        variant = variant.substr(0, variant.find('.')) + "_s.png";
        EXPECT_EQ(pictureSize(variant), pictureSize(body.image)) << variant;
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedDefinitionTest, ::testing::ValuesIn(kShipped),
                         [](const ::testing::TestParamInfo<Shipped>& info) {
                             std::string name = info.param.file;
                             return name.substr(0, name.find('.'));
                         });

// A definition added to the data folder is checked like the others.
TEST_F(GameDefinitionsTest, TheTableHoldsEveryShippedDefinition) {
    std::set<std::string> listed;
    for (const Shipped& body : kShipped)
        listed.insert(body.file);
    const std::set<std::string> notBodies = {"levels.xml", "resources.xml"};
    int found = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(ZV_GAME_DATA_DIR) /
                                                                 "resources" / "meta")) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".xml" || notBodies.count(name)) continue;
        ++found;
        EXPECT_EQ(listed.count(name), 1u) << name << " is shipped but not checked here";
    }
    EXPECT_GT(found, 0);
}

TEST_F(GameDefinitionsTest, TheGunIsMountedOnTheHull) {
    PhElementDef* ship = definition("spaceship.xml");
    ASSERT_NE(ship, nullptr);
    EXPECT_TRUE(anyShapeHolds(ship->getShapes(), kGunMountOnShip));
}

TEST_F(GameDefinitionsTest, TheHelmetRestsOnTheSuitAtTheNeck) {
    PhElementDef* body = definition("astronaut_body.xml");
    PhElementDef* head = definition("astronaut_head.xml");
    ASSERT_NE(body, nullptr);
    ASSERT_NE(head, nullptr);
    const std::vector<b2Shape*> helmet = head->getShapes();

    // The neck pin lies inside the helmet, so the joint does not hold the head off in space...
    EXPECT_TRUE(anyShapeHolds(helmet, kNeckOnHead));
    // ...and at rest (head frame = body frame + neck offsets) the helmet's lowest point on the
    // centre line dips into the suit, leaving no gap between the two pictures.
    const b2Vec2 headOrigin = kNeckOnBody - kNeckOnHead;
    const b2Transform identity(b2Vec2(0.0f, 0.0f), b2Rot(0.0f));
    b2RayCastInput upwards;
    upwards.p1 = b2Vec2(0.0f, -10.0f);
    upwards.p2 = b2Vec2(0.0f, 10.0f);
    upwards.maxFraction = 1.0f;
    float lowest = 1.0f;
    for (b2Shape* shape : helmet) {
        b2RayCastOutput hit;
        if (shape->RayCast(&hit, upwards, identity, 0)) lowest = std::min(lowest, hit.fraction);
    }
    ASSERT_LT(lowest, 1.0f) << "the helmet does not cross its centre line";
    const b2Vec2 rimBottom = upwards.p1 + lowest * (upwards.p2 - upwards.p1);
    EXPECT_TRUE(anyShapeHolds(body->getShapes(), headOrigin + rimBottom + b2Vec2(0.0f, 0.01f)));
    // The suit stops below the helmet's middle.
    float area = 0.0f;
    b2Vec2 centre(0.0f, 0.0f);
    for (b2Shape* shape : helmet) {
        b2MassData mass;
        shape->ComputeMass(&mass, 1.0f);
        area += mass.mass;
        centre += mass.mass * mass.center;
    }
    ASSERT_GT(area, 0.0f);
    centre *= 1.0f / area;
    EXPECT_FALSE(anyShapeHolds(body->getShapes(), headOrigin + centre))
        << "the suit's shapes should stop below the helmet's centre";
}

TEST_F(GameDefinitionsTest, TheRescuedPictureFitsTheSuitsSprite) {
    // Saving swaps the suit sprite's texture for this file and keeps the sprite's rectangle, so
    // the two pictures must have one size.
    PhElementDef* body = definition("astronaut_body.xml");
    ASSERT_NE(body, nullptr);
    const platform::Size suit = pictureSize(body->getImageFile());
    const platform::Size rescued = pictureSize("astronaut_complete.png");
    ASSERT_GT(suit.width, 0.0f);
    EXPECT_EQ(rescued.width, suit.width);
    EXPECT_EQ(rescued.height, suit.height);
}

}  // namespace

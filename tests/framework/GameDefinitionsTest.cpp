// The shipped definitions of the ship and the astronaut's two parts: each loads with the body the
// game needs, its shapes lie on its picture, and the joints the code places by fixed numbers (the
// gun mount, the neck) land on the drawn parts.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "framework/physics/PhElementDefManager.h"
#include "platform/base/FileUtils.h"
#include "platform/render/Texture2D.h"
#include "platform/render/TextureCache.h"
#include "support/DefinitionTest.h"

using namespace KORVELAB3;

namespace {

// Where the code fixes things on these bodies, in metres in the body's frame.
const b2Vec2 kGunMountOnShip(0.0f, 0.625f);
const b2Vec2 kNeckOnBody(0.0f, 0.34375f);
const b2Vec2 kNeckOnHead(0.0f, -0.15625f);

struct GameBody {
    const char* file;
    b2BodyType bodyType;
    b2Shape::Type shapeType;
    size_t shapes;
    const char* image;
    int filterGroup;
    float overhang;  // points a shape may reach past the picture's edge
};

void PrintTo(const GameBody& body, std::ostream* out) {
    *out << body.file;
}

const GameBody kBodies[] = {
    // Kinematic: it drifts by the velocities its own step sets, and the rope, the hook and the
    // astronauts it rescues never push it. In the hook and rope's group, so the docked claw never
    // scrapes the hull; its cap over the turret reaches up to what the docked hook holds.
    {"spaceship.xml", b2_kinematicBody, b2Shape::e_polygon, 6, "spaceship.png", -1, 6.0f},
    // The rag doll's two parts: dynamic, so the hook drags them and the neck lets them swing.
    // Never in the hook's group (-1): a part there could never be caught.
    {"astronaut_body.xml", b2_dynamicBody, b2Shape::e_polygon, 4, "astronaut_body.png", 0, 0.0f},
    {"astronaut_head.xml", b2_dynamicBody, b2Shape::e_circle, 1, "astronaut_head.png", 0, 0.0f},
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
};

class GameBodyTest : public GameDefinitionsTest, public ::testing::WithParamInterface<GameBody> {};

TEST_P(GameBodyTest, LoadsWithItsBodyAndShapesOnItsPicture) {
    const GameBody& body = GetParam();
    PhElementDef* def = definition(body.file);
    ASSERT_NE(def, nullptr) << body.file;
    EXPECT_EQ(def->getBodyType(), body.bodyType);
    EXPECT_EQ(def->getImageFile(), body.image);
    EXPECT_GT(def->getDensity(), 0.0f) << "a dynamic part without density would weigh Box2D's default";
    EXPECT_EQ(def->getFilterGroup(), body.filterGroup);
    const std::vector<b2Shape*> shapes = def->getShapes();
    ASSERT_EQ(shapes.size(), body.shapes);

    for (b2Shape* shape : shapes)
        EXPECT_EQ(shape->GetType(), body.shapeType);
    // The body fills much of its picture.
    expectShapesOnPicture(*def, 0.25f, body.overhang);
}

INSTANTIATE_TEST_SUITE_P(Shipped, GameBodyTest, ::testing::ValuesIn(kBodies),
                         [](const ::testing::TestParamInfo<GameBody>& info) {
                             std::string name = info.param.file;
                             return name.substr(0, name.find('.'));
                         });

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
    ASSERT_EQ(head->getShapes().size(), 1u);
    const auto* helmet = static_cast<const b2CircleShape*>(head->getShapes()[0]);

    // The neck pin lies inside the helmet, so the joint does not hold the head off in space...
    EXPECT_LT((kNeckOnHead - helmet->m_p).Length(), helmet->m_radius);
    // ...and at rest (head frame = body frame + neck offsets) the helmet's rim dips into the suit,
    // leaving no gap between the two pictures.
    const b2Vec2 headOrigin = kNeckOnBody - kNeckOnHead;
    const b2Vec2 rimBottom = headOrigin + helmet->m_p - b2Vec2(0.0f, helmet->m_radius);
    EXPECT_TRUE(anyShapeHolds(body->getShapes(), rimBottom));
    EXPECT_FALSE(anyShapeHolds(body->getShapes(), headOrigin + helmet->m_p))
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

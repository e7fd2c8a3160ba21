// The shipped definitions of the level hazards: each loads, has the body type its element needs,
// and its shapes lie on its picture, so debug outlines sit on what the player sees.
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

struct Hazard {
    const char* file;
    b2BodyType bodyType;
    b2Shape::Type shapeType;
    size_t shapes;
    const char* image;
    bool kinematicVariant;  // maps may flag it kinematic, which shows NAME_s.png instead
};

void PrintTo(const Hazard& hazard, std::ostream* out) {
    *out << hazard.file;
}

const Hazard kHazards[] = {
    {"asteroid_small.xml", b2_dynamicBody, b2Shape::e_polygon, 1, "asteroid_small.png", true},
    {"asteroid_medium.xml", b2_dynamicBody, b2Shape::e_polygon, 1, "asteroid_medium.png", true},
    {"asteroid_big.xml", b2_dynamicBody, b2Shape::e_polygon, 1, "asteroid_big.png", true},
    {"asteroid_long.xml", b2_dynamicBody, b2Shape::e_polygon, 2, "asteroid_long.png", true},
    // Kinematic: the alien flies its path by velocity and must not be knocked off it.
    {"alien.xml", b2_kinematicBody, b2Shape::e_polygon, 2, "alien_body.png", false},
    // The large satellite's picture name is what selects its animation.
    {"satellite_a1.xml", b2_dynamicBody, b2Shape::e_polygon, 4, "satellite_a1_1.png", false},
    {"satellite_a2.xml", b2_dynamicBody, b2Shape::e_polygon, 2, "satellite_a2_1.png", false},
    // Static: beams start where the post stood when the level was built.
    {"laser_post.xml", b2_staticBody, b2Shape::e_circle, 1, "laser_emitter.png", false},
};

class HazardDefinitionsTest : public platform::testing::DefinitionTest,
                              public ::testing::WithParamInterface<Hazard> {};

TEST_P(HazardDefinitionsTest, LoadsWithItsBodyAndShapesOnItsPicture) {
    const Hazard& hazard = GetParam();
    PhElementDef* definition = PhElementDefManager::getManager()->getPhElementDef(hazard.file);
    ASSERT_NE(definition, nullptr) << hazard.file;
    EXPECT_EQ(definition->getBodyType(), hazard.bodyType);
    EXPECT_EQ(definition->getImageFile(), hazard.image);
    const std::vector<b2Shape*> shapes = definition->getShapes();
    ASSERT_EQ(shapes.size(), hazard.shapes);

    for (b2Shape* shape : shapes)
        EXPECT_EQ(shape->GetType(), hazard.shapeType);
    // Body origin = picture centre; the shapes reach the outline but not beyond, and cover a fair
    // part of it, so the body is not a speck inside the picture.
    expectShapesOnPicture(*definition, 0.04f);

    if (hazard.kinematicVariant) {
        std::string variant = hazard.image;
        variant = variant.substr(0, variant.find('.')) + "_s.png";
        EXPECT_EQ(pictureSize(variant), pictureSize(hazard.image)) << variant;
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, HazardDefinitionsTest, ::testing::ValuesIn(kHazards),
                         [](const ::testing::TestParamInfo<Hazard>& info) {
                             std::string name = info.param.file;
                             return name.substr(0, name.find('.'));
                         });

}  // namespace

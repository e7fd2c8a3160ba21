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
#include "support/EngineTest.h"

using namespace KORVELAB3;

namespace {

constexpr float kPointsPerMetre = 32.0f;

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

class HazardDefinitionsTest : public platform::testing::EngineTest,
                              public ::testing::WithParamInterface<Hazard> {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        savedPaths = files().getSearchPaths();
        savedRoot = files().getDataRoot();
        files().setDataRoot(ZV_GAME_DATA_DIR);
        files().setSearchPaths({"resources/meta", "resources/images-sd", "resources/images-sd/spritesheets"});
    }
    void TearDown() override {
        files().setSearchPaths(savedPaths);
        files().setDataRoot(savedRoot);
        EngineTest::TearDown();
    }
    static platform::FileUtils& files() { return platform::FileUtils::getInstance(); }
    static platform::Size pictureSize(const std::string& name) {
        platform::Texture2D* texture = platform::TextureCache::getInstance().addImage(name);
        return texture ? texture->getContentSize() : platform::Size();
    }
    std::vector<std::string> savedPaths;
    std::string savedRoot;
};

TEST_P(HazardDefinitionsTest, LoadsWithItsBodyAndShapesOnItsPicture) {
    const Hazard& hazard = GetParam();
    PhElementDef* definition = PhElementDefManager::getManager()->getPhElementDef(hazard.file);
    ASSERT_NE(definition, nullptr) << hazard.file;
    EXPECT_EQ(definition->getBodyType(), hazard.bodyType);
    EXPECT_EQ(definition->getImageFile(), hazard.image);
    const std::vector<b2Shape*> shapes = definition->getShapes();
    ASSERT_EQ(shapes.size(), hazard.shapes);

    const platform::Size size = pictureSize(hazard.image);
    ASSERT_GT(size.width, 0.0f) << hazard.image << " is not a picture file";
    // Body origin = picture centre; a shape may reach the outline but not beyond the picture.
    const float halfW = size.width * 0.5f / kPointsPerMetre, halfH = size.height * 0.5f / kPointsPerMetre;
    float area = 0.0f;
    for (b2Shape* shape : shapes) {
        ASSERT_EQ(shape->GetType(), hazard.shapeType);
        b2AABB box;
        shape->ComputeAABB(&box, b2Transform(b2Vec2(0.0f, 0.0f), b2Rot(0.0f)), 0);
        // ComputeAABB adds Box2D's skin radius; allow it.
        const float skin = shape->GetType() == b2Shape::e_polygon ? b2_polygonRadius : 0.0f;
        EXPECT_GE(box.lowerBound.x, -halfW - skin);
        EXPECT_GE(box.lowerBound.y, -halfH - skin);
        EXPECT_LE(box.upperBound.x, halfW + skin);
        EXPECT_LE(box.upperBound.y, halfH + skin);
        b2MassData mass;
        shape->ComputeMass(&mass, 1.0f);
        area += mass.mass;
    }
    // And they cover a fair part of it, so the body is not a speck inside the picture.
    EXPECT_GT(area, 0.04f * size.width * size.height / (kPointsPerMetre * kPointsPerMetre));

    if (hazard.kinematicVariant) {
        std::string variant = hazard.image;
        variant = variant.substr(0, variant.find('.')) + "_s.png";
        const platform::Size other = pictureSize(variant);
        EXPECT_EQ(other.width, size.width) << variant;
        EXPECT_EQ(other.height, size.height) << variant;
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, HazardDefinitionsTest, ::testing::ValuesIn(kHazards),
                         [](const ::testing::TestParamInfo<Hazard>& info) {
                             std::string name = info.param.file;
                             return name.substr(0, name.find('.'));
                         });

}  // namespace

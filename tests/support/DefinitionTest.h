#pragma once

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include "framework/physics/PhElementDef.h"
#include "support/GameDataTest.h"

namespace platform::testing {

// Checks of the shipped body definitions against their pictures.
class DefinitionTest : public GameDataTest {
protected:
    // A body drawn over its picture: every shape inside the picture (the body's origin at its centre),
    // give or take `overhang` points, and the shapes together covering at least `coverage` of it.
    static void expectShapesOnPicture(const KORVELAB3::PhElementDef& def, float coverage,
                                      float overhang = 0) {
        constexpr float kPointsPerMetre = 32.0f;
        const Size size = pictureSize(def.getImageFile());
        ASSERT_GT(size.width, 0.0f) << def.getImageFile() << " is not a picture file";
        const float halfW = (size.width * 0.5f + overhang) / kPointsPerMetre;
        const float halfH = (size.height * 0.5f + overhang) / kPointsPerMetre;
        float area = 0.0f;
        for (b2Shape* shape : def.getShapes()) {
            b2AABB box;
            shape->ComputeAABB(&box, b2Transform(b2Vec2(0.0f, 0.0f), b2Rot(0.0f)), 0);
            // The bounds include Box2D's skin around polygons.
            const float skin = shape->GetType() == b2Shape::e_polygon ? b2_polygonRadius : 0.0f;
            EXPECT_GE(box.lowerBound.x, -halfW - skin) << def.getImageFile();
            EXPECT_GE(box.lowerBound.y, -halfH - skin) << def.getImageFile();
            EXPECT_LE(box.upperBound.x, halfW + skin) << def.getImageFile();
            EXPECT_LE(box.upperBound.y, halfH + skin) << def.getImageFile();
            b2MassData mass;
            shape->ComputeMass(&mass, 1.0f);
            area += mass.mass;
        }
        // Overlapping fixtures count twice, so this is only a floor.
        EXPECT_GT(area, coverage * size.width * size.height / (kPointsPerMetre * kPointsPerMetre))
            << def.getImageFile();
    }
};

}  // namespace platform::testing

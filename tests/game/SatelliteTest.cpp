// Satellites: built from their definitions by the level, and blinking between their two pictures.
#include <gtest/gtest.h>

#include <string>

#include "framework/physics/PhElementDef.h"
#include "framework/physics/PhElementDefManager.h"
#include "game/levels/Satellite.h"
#include "platform/render/TextureCache.h"
#include "tests/game/HazardFixture.h"

namespace {

using namespace ZENTOVALE;

class SatelliteTest : public zvtest::HazardFixture {
protected:
    static const auto& satellites() { return level()->getSatellites(); }
    static bool shows(Satellite* satellite, const char* picture) {
        return satellite->getSprite()->getTexture() ==
               platform::TextureCache::getInstance().addImage(picture);
    }
};

TEST_F(SatelliteTest, TheLevelBuildsSatellitesFromTheirDefinitions) {
    openHazard("satellite_kinds.tmx");
    // Stops the test here on a wrong count, because the loop below indexes the first two entries.
    ASSERT_EQ(satellites().size(), 2u) << "no phDef and a missing definition give no satellite";
    const struct {
        const char* definition;
        const char* picture;
        bool large;
    } cases[] = {{"satellite_a1.xml", "satellite_a1_1.png", true},
                 {"satellite_a2.xml", "satellite_a2_1.png", false}};
    for (size_t i = 0; i < 2; ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.definition);
        Satellite* satellite = satellites()[i];
        // Expected body values come from the definition itself, so retuning the XML file does not
        // break the test.
        KORVELAB3::PhElementDef* definition =
            KORVELAB3::PhElementDefManager::getManager()->getPhElementDef(c.definition);
        ASSERT_NE(definition, nullptr);
        EXPECT_EQ(satellite->getType(), KORVELAB3::Type::SATELLITE);
        EXPECT_EQ(satellite->getDefinitionImage(), c.picture);
        EXPECT_EQ(satellite->isLarge(), c.large);
        ASSERT_NE(satellite->getSprite(), nullptr);
        EXPECT_EQ(satellite->getSprite()->getLocalZOrder(), Satellite::WORLD_Z);
        EXPECT_EQ(satellite->getSprite()->getParent(), game()->getLayer(GameScene::PHYSICS_LAYER));

        b2Body* body = satellite->getBody();
        EXPECT_EQ(body->GetType(), definition->getBodyType());
        int fixtures = 0;
        // Box2D links a body's fixtures in a list. Each must carry the definition's material
        // values, and the count must equal the number of shapes.
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
            ++fixtures;
            EXPECT_FLOAT_EQ(f->GetRestitution(), definition->getRestitution());
            EXPECT_FLOAT_EQ(f->GetDensity(), definition->getDensity());
        }
        EXPECT_EQ(fixtures, static_cast<int>(definition->getShapes().size()));
    }
    // The map's velocities drive them.
    frames(10);
    EXPECT_FLOAT_EQ(satellites()[0]->getBody()->GetAngularVelocity(), 0.1f);
    EXPECT_NEAR(satellites()[1]->getBody()->GetLinearVelocity().y, 0.2f, 1e-5f);
}

TEST_F(SatelliteTest, SatellitesBlinkOncePerSecond) {
    openHazard("satellite_kinds.tmx");
    Satellite* large = satellites()[0];
    Satellite* small = satellites()[1];
    // Any picture other than the large satellite's gives the small satellite's blinking.
    KORVELAB3::PhElementDef other;
    other.setImageFile("hook.png");
    other.setBodyType(b2_dynamicBody);
    // The RefPtr keeps the satellite alive across the frames below. The definition is declared
    // before it and so outlives it.
    platform::RefPtr<Satellite> odd(platform::autoreleased(new Satellite(world(), &other)));
    EXPECT_FALSE(odd->isLarge());
    world()->addPhElement(odd.get(), Satellite::WORLD_Z);
    odd->initSatellite();
    frames(1);

    const struct {
        // At 60 frames to the second, each sample lies half a second from the nearest picture
        // change, so a frame more or less does not matter.
        int frame;  // since the blinking started
        const char* large;
        const char* small;
    } cases[] = {{30, "satellite_a1_1.png", "satellite_a2_1.png"},
                 {90, "satellite_a1_2.png", "satellite_a2_2.png"},
                 {150, "satellite_a1_1.png", "satellite_a2_1.png"},
                 {210, "satellite_a1_2.png", "satellite_a2_2.png"}};
    // Frames already run, counting the one above, so the first step is 30 - 1 = 29 frames and the
    // later ones are 60 each.
    int at = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        frames(c.frame - at);
        at = c.frame;
        EXPECT_TRUE(shows(large, c.large));
        EXPECT_TRUE(shows(small, c.small));
        EXPECT_TRUE(shows(odd.get(), c.small));
    }
    // After more than three seconds the action is still on the sprite, which a blink with an end
    // would not be.
    EXPECT_NE(large->getSprite()->getActionByTag(Satellite::BLINK_ACTION_TAG), nullptr) << "for ever";
}

// A satellite without a picture is an obstacle all the same.
TEST_F(SatelliteTest, WithoutAPictureThereIsNothingToBlink) {
    openHazard("satellite_kinds.tmx");
    platform::RefPtr<Satellite> bare(platform::autoreleased(new Satellite(world(), nullptr)));
    EXPECT_EQ(bare->getSprite(), nullptr);
    EXPECT_EQ(bare->getDefinitionImage(), "");
    world()->addPhElement(bare.get(), Satellite::WORLD_Z);
    bare->initSatellite();
    // Running frames shows that updating the world copes with a satellite that has no sprite.
    frames(5);
    EXPECT_NE(bare->getBody(), nullptr);
}

}  // namespace

// Feeds arbitrary bytes to the body-definition reader, builds the Box2D shapes of what it kept as
// the game does, and makes bodies of them in a small world that then runs a few steps.
//
// Box2D's asserts are live: a definition the checks let through must never reach one, whatever
// body type, rotation or density the game later gives an element built from it. Besides that, the
// reader either fails with a reason and keeps nothing, or keeps only values Box2D can take.
// Pictures named by an image box are looked up in tests/data/physics and all "decode" to one fixed
// 20 x 12 image.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include <box2d/box2d.h>

#include "framework/formats/BodyDefinitionData.h"
#include "framework/physics/PhElementDefManager.h"
#include "framework/physics/PhShapeCheck.h"
#include "platform/base/FileUtils.h"
#include "platform/base/Log.h"
#include "platform/base/Ref.h"
#include "platform/render/ImageCodec.h"
#include "platform/render/TextureCache.h"
#include "tools/fuzz/FuzzCheck.h"

using namespace KORVELAB3;

namespace {

bool fakeDecode(const unsigned char*, size_t, platform::Image& out) {
    out.width = 20;
    out.height = 12;
    out.rgba.assign(size_t(20) * 12 * 4, 0x80);
    return true;
}

struct Setup {
    Setup() {
        platform::ImageCodec codec;
        codec.decode = fakeDecode;
        platform::setImageCodec(codec);
        platform::FileUtils::getInstance().setSearchPaths({ZV_FUZZ_MAPS_DIR "../physics/"});
        platform::log::setSink([](const platform::log::Entry&) {});  // the reader says why; nobody listens
    }
};

// What the reader promises of a definition it keeps.
void requireKept(const BodyDefinitionData& data) {
    require(std::isfinite(data.density) && data.density >= 0);
    require(std::isfinite(data.restitution));
    require(data.friction == 0 || data.friction == 1);
    require(data.bodyType == b2_staticBody || data.bodyType == b2_kinematicBody ||
            data.bodyType == b2_dynamicBody);
    std::string why;
    require(data.image.empty() || platform::FileUtils::isConfinedName(data.image, why));
    for (const BodyShapeData& shape : data.shapes) {
        switch (shape.kind) {
            case BodyShapeData::Kind::CIRCLE:
                require(PhShapeCheck::isValidCircle(shape.radius, b2Vec2(0, 0)));
                break;
            case BodyShapeData::Kind::BOX:
                require(PhShapeCheck::isValidBox(shape.halfWidth, shape.halfHeight, shape.center));
                break;
            case BodyShapeData::Kind::POLYGON:
                require(
                    PhShapeCheck::isValidPolygon(shape.points.data(), static_cast<int>(shape.points.size())));
                break;
            case BodyShapeData::Kind::IMAGE_BOX:
                require(!data.image.empty() && data.shapes.size() == 1);
                break;
        }
    }
}

// Every body the game may make of the definition: its own type and each other one, turning or
// not, at its density and at the density a game element may set later. Each falls on a floor of
// its own, far enough from the others that they never meet (shapes reach at most
// PhShapeCheck::MAX_COORDINATE from their body): bodies of many fixtures meeting one another
// would make the run quadratic, not more searching.
void simulate(const PhElementDef& def) {
    constexpr float kSpacing = 4.0f * PhShapeCheck::MAX_COORDINATE;
    b2World world(b2Vec2(0.0f, -10.0f));
    b2BodyDef groundDef;
    b2Body* ground = world.CreateBody(&groundDef);
    const b2BodyType types[] = {def.getBodyType(), b2_staticBody, b2_kinematicBody, b2_dynamicBody};
    std::vector<b2Body*> bodies;
    for (b2BodyType type : types) {
        for (bool fixedRotation : {def.getFixRotation(), !def.getFixRotation()}) {
            const float x = kSpacing * static_cast<float>(bodies.size());
            b2PolygonShape floor;
            floor.SetAsBox(20.0f, 0.5f, b2Vec2(x, -2.0f), 0.0f);
            ground->CreateFixture(&floor, 0.0f);
            b2BodyDef bodyDef;
            bodyDef.type = type;
            bodyDef.fixedRotation = fixedRotation;
            bodyDef.position.Set(x, 0.0f);
            bodyDef.angularVelocity = 1.0f;
            bodyDef.linearVelocity.Set(0.0f, 1.0f);
            b2Body* body = world.CreateBody(&bodyDef);
            for (b2Shape* shape : def.getShapes()) {
                b2FixtureDef fixture;
                fixture.shape = shape;
                fixture.density = def.getDensity();
                fixture.friction = def.getFriction();
                fixture.restitution = def.getRestitution();
                fixture.filter.groupIndex = static_cast<int16>(def.getFilterGroup());
                body->CreateFixture(&fixture);
            }
            for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
                f->SetDensity(1.0f);
            body->ResetMassData();
            bodies.push_back(body);
        }
    }
    for (int step = 0; step < 10; ++step)
        world.Step(1.0f / 60.0f, 8, 3);
    for (b2Body* body : bodies) {
        require(std::isfinite(body->GetPosition().x) && std::isfinite(body->GetPosition().y));
        require(std::isfinite(body->GetAngle()));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setup setup;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    BodyDefinitionData parsed;
    std::vector<platform::FormatProblem> problems;
    if (!parseBodyDefinition(text, parsed, problems)) {
        require(!problems.empty());
        require(parsed.shapes.empty() && parsed.image.empty());
    } else {
        requireKept(parsed);
        std::unique_ptr<PhElementDef> def(PhElementDefManager::buildDefinition(parsed, problems));
        if (def) {
            require(def->getShapes().size() == parsed.shapes.size());
            simulate(*def);
        } else {
            require(!problems.empty());
        }
    }
    for (const platform::FormatProblem& problem : problems)
        require(!problem.message.empty() && problem.line >= 0);
    platform::AutoreleasePool::getInstance().clear();
    platform::TextureCache::getInstance().removeUnusedTextures();
    platform::log::reset();  // forget the lines already said, so that the set of them does not grow
    return 0;
}

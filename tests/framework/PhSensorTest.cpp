/*
 * Checks sensors, ray casts and point queries against a real Box2D world without gravity. The
 * body() and sensor() helpers place elements; world->update() finds the overlaps, and an active
 * sensor then passes the touching elements of its watched types to exec, where RecordingSensor
 * notes their names. Ray casts and box queries go straight to the Box2D world and gather fixtures
 * through callback objects. The fixture owns elements and shapes, and lets go of them only after
 * the world has been deleted.
 */
#include "framework/physics/PhSensor.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/physics/PhWorld.h"
#include "framework/physics/RayCastCallBack.h"
#include "platform/scene/Layer.h"
#include "support/EngineTest.h"

using namespace KORVELAB3;

namespace {

class Body : public PhElement {
public:
    Body(Type type, std::string name) : type(type), name(std::move(name)) {}
    Type getType() override { return type; }
    Type type;
    std::string name;
};

class RecordingSensor : public PhSensor {
public:
    void exec(PhElement* element, b2Contact* contact) override {
        // The unchecked cast relies on watched types being used only for elements made by body().
        // The name is stored before onExec runs, so a handler can already read it from seen.
        seen.push_back(static_cast<Body*>(element)->name);
        EXPECT_NE(contact, nullptr);
        if (onExec) onExec(element);
    }
    std::vector<std::string> seen;
    std::function<void(PhElement*)> onExec;
};

class PhSensorTest : public platform::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        layer = platform::Layer::create();
        // The layer joins no scene here, so the fixture takes its own reference and gives it back
        // after the world is gone.
        layer->retain();
        world = new PhWorld(b2Vec2(0, 0), layer);
        world->resume();
    }
    void TearDown() override {
        // The world goes first because its bodies lead back to the elements, which therefore have
        // to exist until the bodies are freed.
        delete world;
        for (PhElement* e : owned)
            e->release();
        layer->release();
        EngineTest::TearDown();
    }
    template <class T>
    T* own(T* e) {
        owned.push_back(e);
        return e;
    }
    // hx and hy are half extents, so 0.25 gives a box 0.5 wide. The fixture keeps the shape, since
    // elements are only handed a pointer to it.
    b2Shape* boxShape(float hx, float hy, b2Vec2 center = {0, 0}) {
        auto* shape = new b2PolygonShape();
        shape->SetAsBox(hx, hy, center, 0);
        shapes.emplace_back(shape);
        return shape;
    }
    // Type, shape and position are set before addPhElement, because that call creates the Box2D
    // body and its fixtures from them.
    Body* body(Type type, const std::string& name, b2Vec2 at, b2BodyType bodyType = b2_staticBody) {
        Body* e = own(new Body(type, name));
        e->setBodyType(bodyType);
        e->addShape(boxShape(0.25f, 0.25f));
        e->setBodyPosition(at);
        world->addPhElement(e);
        return e;
    }
    // Watches nothing until a test calls addType. No position is given, so tests that need the
    // sensor elsewhere move its body afterwards or weld it to a host.
    RecordingSensor* sensor(float radius) {
        RecordingSensor* s = own(new RecordingSensor());
        auto* circle = new b2CircleShape();
        circle->m_radius = radius;
        shapes.emplace_back(circle);
        s->addShape(circle);
        world->addPhElement(s);
        return s;
    }

    platform::Layer* layer = nullptr;
    PhWorld* world = nullptr;
    std::vector<PhElement*> owned;
    std::vector<std::unique_ptr<b2Shape>> shapes;
};

TEST_F(PhSensorTest, ASensorIsADynamicLightSensorBody) {
    RecordingSensor* s = sensor(1);
    // Box2D makes contacts only if at least one of the two bodies is dynamic. A static sensor
    // would never meet the static bodies that body() creates by default.
    EXPECT_EQ(s->getBody()->GetType(), b2_dynamicBody);
    EXPECT_TRUE(s->getBody()->GetFixtureList()->IsSensor());
    EXPECT_FLOAT_EQ(s->getBody()->GetFixtureList()->GetDensity(), 0.01f);
    EXPECT_TRUE(s->isActive());
    EXPECT_EQ(s->getFixeElement(), nullptr);
}

TEST_F(PhSensorTest, ExecRunsPerWatchedTypeInOrderEveryStepWhileTheOverlapLasts) {
    RecordingSensor* s = sensor(2);
    // The order of these two calls decides the order of exec: the hook is reported first although
    // part1 entered the world before it.
    s->addType(Type::HOOK);
    s->addType(Type::ASTRONAUT_PART);
    body(Type::ASTRONAUT_PART, "part1", {1, 0});
    body(Type::HOOK, "hook", {0, 1});
    body(Type::ASTRONAUT_PART, "part2", {-1, 0});
    body(Type::ASTEROID, "asteroid", {0, -1});  // not watched
    body(Type::HOOK, "far hook", {10, 0});

    world->update();
    ASSERT_EQ(s->seen.size(), 3u);
    EXPECT_EQ(s->seen[0], "hook") << "the first watched type first";
    // Within one type the order follows Box2D's contacts, which the test does not rely on, so the
    // names are sorted before comparing.
    std::vector<std::string> parts(s->seen.begin() + 1, s->seen.end());
    std::sort(parts.begin(), parts.end());
    EXPECT_EQ(parts, (std::vector<std::string>{"part1", "part2"}));

    world->update();
    EXPECT_EQ(s->seen.size(), 6u) << "no memory of earlier steps";

    s->desactive();
    world->update();
    EXPECT_EQ(s->seen.size(), 6u);
    // An inactive sensor still keeps track of its overlaps. That is why one update after active()
    // reports all three again, 6 + 3 = 9, without the bodies having to part and meet anew.
    EXPECT_EQ(s->getContactListByType(Type::ASTRONAUT_PART).size(), 2u) << "the contacts stay";
    s->active();
    world->update();
    EXPECT_EQ(s->seen.size(), 9u);
}

TEST_F(PhSensorTest, AHandlerMayRemoveElementsTheSensorStillHasToVisit) {
    RecordingSensor* s = sensor(2);
    s->addType(Type::ASTRONAUT_PART);
    body(Type::ASTRONAUT_PART, "a", {1, 0});
    body(Type::ASTRONAUT_PART, "b", {-1, 0});
    body(Type::ASTRONAUT_PART, "c", {0, 1});
    s->onExec = [&](PhElement*) {
        // The first one seen takes every other part with it.
        for (PhElement* e : owned) {
            // Skips the sensor itself, elements already without a body, and the element being
            // reported. The other two are still on the sensor's round and must drop out of it,
            // which leaves one name in seen.
            if (e != s && e->getBody() && static_cast<Body*>(e)->name != s->seen.front())
                world->removePhElement(e);
        }
    };
    world->update();
    EXPECT_EQ(s->seen.size(), 1u);
}

TEST_F(PhSensorTest, FixeSensorWeldsTheSensorOntoItsHost) {
    Body* host = body(Type::ASTEROID, "host", {3, 4}, b2_dynamicBody);
    // A full turn plus 0.5 is about 6.78. Copying GetAngle would give the sensor 6.78, whereas the
    // sine and cosine of the rotation lead back to 0.5.
    host->getBody()->SetTransform(host->getBody()->GetPosition(), 2 * b2_pi + 0.5f);
    RecordingSensor* s = sensor(1);
    s->fixeSensor(host, b2Vec2(0, 0));
    EXPECT_EQ(s->getFixeElement(), host);
    EXPECT_EQ(s->getBody()->GetPosition(), b2Vec2(3, 4));
    EXPECT_NEAR(s->getBody()->GetAngle(), 0.5f, 1e-5) << "the angle comes from the rotation";

    b2JointEdge* edge = s->getBody()->GetJointList();
    ASSERT_NE(edge, nullptr);
    // Must hold before the cast below, since b2Joint's type field is the only thing that tells a
    // weld from other joints.
    ASSERT_EQ(edge->joint->GetType(), e_weldJoint);
    auto* weld = static_cast<b2WeldJoint*>(edge->joint);
    EXPECT_EQ(weld->GetBodyA(), s->getBody());
    EXPECT_EQ(weld->GetBodyB(), host->getBody());
    // Zero stiffness makes the weld rigid rather than springy, so the sensor does not lag behind
    // its host.
    EXPECT_EQ(weld->GetStiffness(), 0.0f);
    EXPECT_FALSE(weld->GetCollideConnected());

    host->setLinearVelocity(b2Vec2(6, 0));
    for (int i = 0; i < 20; ++i)
        world->update();
    EXPECT_NEAR(s->getBody()->GetPosition().x, host->getBody()->GetPosition().x, 1e-3);
    // Moving freely, the host would get from 3 to 3 + 6 * 20 / 60 = 5. The bound of 4.5 leaves
    // room for the sensor's mass, which it has to pull along.
    EXPECT_GT(host->getBody()->GetPosition().x, 4.5f);
}

TEST_F(PhSensorTest, ARayCastReportsEveryFixtureItCrosses) {
    body(Type::ASTEROID, "a", {1, 0});
    body(Type::ASTEROID, "b", {2, 0});
    RecordingSensor* s = sensor(0.25f);  // sensors are reported too
    s->getBody()->SetTransform(b2Vec2(3, 0), 0);
    body(Type::ASTEROID, "behind", {1, 5});
    world->update();

    RayCastCallBack callback;
    world->getB2World()->RayCast(&callback, b2Vec2(0, 0), b2Vec2(4, 0));
    const std::vector<RayCastData*> hits = callback.getRayCastDataList();
    ASSERT_EQ(hits.size(), 3u);
    std::vector<float> entries;
    for (RayCastData* hit : hits) {
        EXPECT_GT(hit->getFraction(), 0.0f);
        EXPECT_LT(hit->getFraction(), 1.0f);
        // The ray starts at x = 0 and is 4 long, so fraction f lies at x = 4f. Box a, centred on 1
        // with half width 0.25, is entered at 0.75, which is fraction 0.1875.
        EXPECT_NEAR(hit->getPoint().x, 4 * hit->getFraction(), 1e-4);
        EXPECT_NEAR(hit->getNormal().x, -1.0f, 1e-4);
        ASSERT_NE(hit->getFixture(), nullptr);
        entries.push_back(hit->getPoint().x);
    }
    // Box2D reports the fixtures of a ray in no fixed order, so the entry points are sorted before
    // they are matched to the bodies.
    std::sort(entries.begin(), entries.end());
    EXPECT_NEAR(entries[0], 0.75f, 0.02f);
    EXPECT_NEAR(entries[1], 1.75f, 0.02f);
    EXPECT_NEAR(entries[2], 2.75f, 0.02f);
}

// Counts how many fixtures Box2D offers before the query stops.
class CountingQuery : public QueryCallback {
public:
    using QueryCallback::QueryCallback;
    // The base class's answer has to be passed on: Box2D ends the query as soon as this returns
    // false.
    bool ReportFixture(b2Fixture* candidate) override {
        ++offered;
        return QueryCallback::ReportFixture(candidate);
    }
    int offered = 0;
};

TEST_F(PhSensorTest, AQueryStopsAtTheFirstFixtureContainingThePoint) {
    body(Type::ASTEROID, "a", {0, 0});
    body(Type::SATELLITE, "b", {0.2f, 0});
    RecordingSensor* s = sensor(0.5f);  // sensors count too
    world->update();

    const b2Vec2 point(0.1f, 0);
    CountingQuery query(point);
    b2AABB box{point - b2Vec2(0.001f, 0.001f), point + b2Vec2(0.001f, 0.001f)};
    world->getB2World()->QueryAABB(&query, box);
    ASSERT_NE(query.getFixture(), nullptr);
    EXPECT_TRUE(query.getFixture()->TestPoint(point));
    // At y = 0, a covers x from -0.25 to 0.25, b from -0.05 to 0.45 and the sensor from -0.5 to
    // 0.5, so 0.1 is inside whichever is offered first.
    EXPECT_EQ(query.offered, 1) << "every candidate contains the point, so the first one ends it";

    CountingQuery outside(b2Vec2(0.74f, 0.74f));  // in the sensor's and b's boxes, in neither shape
    world->getB2World()->QueryAABB(&outside, b2AABB{b2Vec2(0.73f, 0.73f), b2Vec2(0.75f, 0.75f)});
    // The point is about 1.05 from the origin, beyond the sensor's radius of 0.5, and past b's
    // edges at x = 0.45 and y = 0.25, so no shape contains it.
    EXPECT_EQ(outside.getFixture(), nullptr);
    (void)s;
}

}  // namespace

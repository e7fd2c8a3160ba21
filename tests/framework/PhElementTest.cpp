#include "framework/physics/PhElement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/physics/PhWorld.h"
#include "platform/base/FileUtils.h"
#include "platform/core/Director.h"
#include "platform/scene/Layer.h"
#include "support/EngineTest.h"

using namespace KORVELAB3;
using platform::Vec2;

namespace {

const std::string kPhysicsData = std::string(ZV_TEST_DATA_DIR) + "/physics";

// An element of a chosen type whose fixtures match a marker the way the hook's tips do: both
// pointers set and pointing at equal integers.
class TypedElement : public PhElement {
public:
    // In the initialiser, type in brackets is the parameter and the one outside is the member.
    explicit TypedElement(Type type, std::string image = "") : PhElement(std::move(image)), type(type) {}
    Type getType() override { return type; }
    bool compareFixture(void* fixtureData, void* data) override {
        // The null checks come first, so an unmarked fixture or a null marker matches nothing and
        // is not dereferenced. Markers match by value, so two different integers holding 2 are
        // equal.
        return fixtureData && data && *static_cast<int*>(fixtureData) == *static_cast<int*>(data);
    }
    Type type;
};

class PhElementTest : public platform::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        savedPaths = platform::FileUtils::getInstance().getSearchPaths();
        platform::FileUtils::getInstance().setSearchPaths({kPhysicsData});
        layer = platform::Layer::create();
        // The fixture's own reference, held until TearDown, so the layer outlives the world built
        // on it.
        layer->retain();
        world = new PhWorld(b2Vec2(0, 0), layer);
        world->resume();
    }
    void TearDown() override {
        // The world goes first, while its elements and the layer are still alive; only then are
        // the fixture's references to them given up.
        delete world;
        for (PhElement* e : owned)
            e->release();
        layer->release();
        platform::FileUtils::getInstance().setSearchPaths(savedPaths);
        EngineTest::TearDown();
    }
    // The frame is 480 high and so is the design, so one pixel is one point. A width of 800 thus
    // leaves (800 - 640) / 2 = 80 points of offset.
    static void setScreenWidth(float width) {
        platform::Director::getInstance()->getView().setFrameSize(width, 480);
        platform::Director::getInstance()->getView().setDesignResolutionSize(
            640, 480, platform::ResolutionPolicy::FIXED_HEIGHT);
    }
    // Creates the element without a body and notes it in owned, so TearDown releases it even when
    // a test stops early.
    TypedElement* make(Type type, b2BodyType bodyType = b2_dynamicBody) {
        auto* e = new TypedElement(type);
        e->setBodyType(bodyType);
        owned.push_back(e);
        return e;
    }
    // A box (polygon) element and a circle element: Box2D always puts the polygon on a polygon-
    // circle contact's first fixture, so the box is A and the circle B.
    TypedElement* box(Type type, b2Vec2 at, void* marker = nullptr) {
        TypedElement* e = make(type);
        auto* shape = new b2PolygonShape();
        // Half extents: the box is 1 x 1 m.
        shape->SetAsBox(0.5f, 0.5f);
        // Keeps the shape alive after this helper returns and frees it together with the fixture
        // object.
        shapes.emplace_back(shape);
        e->addShape(shape, marker);
        // Set before the body exists, so the metres also take the screen offset. It is the same
        // for each element, so distances between them hold.
        e->setBodyPosition(at);
        world->addPhElement(e);
        return e;
    }
    TypedElement* circle(Type type, b2Vec2 at, void* marker = nullptr) {
        TypedElement* e = make(type);
        auto* shape = new b2CircleShape();
        // Half a metre, the same reach as the box has along its axes, so one side of the box
        // touches a circle less than 1 m from its centre.
        shape->m_radius = 0.5f;
        shapes.emplace_back(shape);
        e->addShape(shape, marker);
        e->setBodyPosition(at);
        world->addPhElement(e);
        return e;
    }

    std::vector<std::string> savedPaths;
    platform::Layer* layer = nullptr;
    PhWorld* world = nullptr;
    // Elements whose reference from new is still to be released; TearDown does it after deleting
    // the world.
    std::vector<PhElement*> owned;
    std::vector<std::unique_ptr<b2Shape>> shapes;
};

// addShape takes a snapshot of the current material and filter, so each setter counts for the
// shapes added after it. setDensity and setFilterGroup also change fixtures that already exist.
TEST_F(PhElementTest, MaterialSettersOnlyShapeLaterFixturesButDensityAndGroupReachTheBody) {
    TypedElement* e = make(Type::PH_ELEMENT);
    b2CircleShape solid, sensor;
    solid.m_radius = sensor.m_radius = 0.5f;
    e->setFilterCategory(0x0004);
    e->setFilterMask(0x00F0);
    // Fixed here with category 4, mask 0x00F0 and the default friction 0.2 and restitution 0; the
    // setters below reach only the second shape.
    e->addShape(&solid);
    e->setFriction(0.9f);
    e->setRestitution(0.7f);
    e->enableSensor(true);
    e->setFilterCategory(0x0008);
    e->setFilterMask(0x0F00);
    e->addShape(&sensor);
    e->setFriction(0.1f);  // after both: changes neither
    world->addPhElement(e);

    // Box2D prepends fixtures: the sensor comes first.
    b2Fixture* sensorFixture = e->getBody()->GetFixtureList();
    b2Fixture* solidFixture = sensorFixture->GetNext();
    ASSERT_TRUE(sensorFixture->IsSensor());
    ASSERT_FALSE(solidFixture->IsSensor());
    EXPECT_FLOAT_EQ(solidFixture->GetFriction(), 0.2f);
    EXPECT_FLOAT_EQ(solidFixture->GetRestitution(), 0.0f);
    EXPECT_EQ(solidFixture->GetFilterData().categoryBits, 0x0004);
    EXPECT_EQ(solidFixture->GetFilterData().maskBits, 0x00F0);
    EXPECT_FLOAT_EQ(sensorFixture->GetFriction(), 0.9f);
    EXPECT_FLOAT_EQ(sensorFixture->GetRestitution(), 0.7f);
    EXPECT_EQ(sensorFixture->GetFilterData().categoryBits, 0x0008);

    const float massBefore = e->getBody()->GetMass();
    e->setDensity(4.0f);
    EXPECT_FLOAT_EQ(solidFixture->GetDensity(), 4.0f);
    EXPECT_FLOAT_EQ(sensorFixture->GetDensity(), 0.0f) << "sensor fixtures keep their density";
    // The sensor has density 0 and adds nothing, so the mass is that of the solid circle: 4 * pi *
    // 0.5^2, about 3.14 kg.
    EXPECT_FLOAT_EQ(e->getBody()->GetMass(), 4.0f * b2_pi * 0.25f) << "mass recomputed";
    EXPECT_NE(e->getBody()->GetMass(), massBefore);

    // The group, unlike the density, reaches the sensor too. It also goes into the default fixture
    // definition, so fixtures added later would start with it.
    e->setFilterGroup(-3);
    for (b2Fixture* f : {solidFixture, sensorFixture})
        EXPECT_EQ(f->GetFilterData().groupIndex, -3);
    EXPECT_EQ(solidFixture->GetFilterData().categoryBits, 0x0004) << "category and mask stay";
    EXPECT_EQ(sensorFixture->GetFilterData().maskBits, 0x0F00);
    EXPECT_EQ(e->getDefaultFixtureDef()->filter.groupIndex, -3);
}

// Box2D 2.4 would leave such a body massless: deaf to forces and joints.
TEST_F(PhElementTest, ADynamicElementWithoutDensityWeighsOneKilogram) {
    TypedElement* e = circle(Type::HOOK, {0, 0});
    ASSERT_EQ(e->getDefaultFixtureDef()->density, 0.0f);
    EXPECT_FLOAT_EQ(e->getBody()->GetMass(), 1.0f);
    // 60 N on 1 kg for one step of 1/60 s gives 1 m/s; a body without mass would stay at rest.
    e->getBody()->ApplyForceToCenter(b2Vec2(60, 0), true);
    world->update();
    EXPECT_FLOAT_EQ(e->getBody()->GetLinearVelocity().x, 1.0f);
    // Setting the density recomputes the mass, so the one-kilogram rule has to be applied again
    // afterwards.
    e->setDensity(0.0f);
    EXPECT_FLOAT_EQ(e->getBody()->GetMass(), 1.0f);
    // The rule is for dynamic bodies; a static one keeps mass 0.
    TypedElement* fixed = make(Type::PH_ELEMENT, b2_staticBody);
    world->addPhElement(fixed);
    EXPECT_EQ(fixed->getBody()->GetMass(), 0.0f);
}

TEST_F(PhElementTest, BodyPositionsShiftByTheScreenOffset) {
    const struct {
        float screenWidth;
        bool inPoints;
        bool bodyExists;
        b2Vec2 given;
        b2Vec2 expected;
    } cases[] = {
        {800, true, false, {100, 50}, {5.625f, 1.5625f}},  // offset 80 points
        {640, true, false, {100, 50}, {3.125f, 1.5625f}},
        {800, true, true, {100, 50}, {5.625f, 1.5625f}},
        {800, false, false, {2, 3}, {4.5f, 3}},  // metres: + 80 / 32 on x
        {800, false, true, {2, 3}, {2, 3}},      // exactly there once the body exists
        {640, false, false, {2, 3}, {2, 3}},
    };
    // With 80 points of offset, x = 100 points gives 180 / 32 = 5.625 m, and 2 m gives 2 + 2.5 =
    // 4.5 m. Points are shifted at any time, metres only until the body exists; y is never
    // shifted.
    for (const auto& c : cases) {
        setScreenWidth(c.screenWidth);
        TypedElement* e = make(Type::PH_ELEMENT);
        // Moving a Box2D body sets position and angle together, so a rotation other than zero
        // shows whether the setter passes the old angle on.
        e->setBodyRotation(0.5f);
        if (c.bodyExists) world->addPhElement(e);
        if (c.inPoints)
            e->setBodyPosition(Vec2(c.given.x, c.given.y));
        else
            e->setBodyPosition(c.given);
        // Until the world creates the body, the position is held in the body definition.
        const b2Vec2 at = c.bodyExists ? e->getBody()->GetPosition() : e->getBodyDef()->position;
        EXPECT_FLOAT_EQ(at.x, c.expected.x) << c.screenWidth << (c.inPoints ? " points" : " metres");
        EXPECT_FLOAT_EQ(at.y, c.expected.y);
        if (c.bodyExists) {
            EXPECT_FLOAT_EQ(e->getBody()->GetAngle(), 0.5f) << "the angle is kept";
        }
    }
}

TEST_F(PhElementTest, VelocitySettersLeaveStaticBodiesAlone) {
    TypedElement* fixed = make(Type::PH_ELEMENT, b2_staticBody);
    TypedElement* moving = make(Type::PH_ELEMENT, b2_dynamicBody);
    world->addPhElement(fixed);
    world->addPhElement(moving);
    for (TypedElement* e : {fixed, moving}) {
        e->setLinearVelocity(b2Vec2(1, 2));
        e->setAngularVelocity(3);
    }
    EXPECT_EQ(fixed->getBody()->GetLinearVelocity(), b2Vec2(0, 0));
    EXPECT_EQ(fixed->getBody()->GetAngularVelocity(), 0.0f);
    EXPECT_EQ(moving->getBody()->GetLinearVelocity(), b2Vec2(1, 2));
    EXPECT_EQ(moving->getBody()->GetAngularVelocity(), 3.0f);
    // Stops the body as well: both velocities become zero.
    moving->clearForces();
    EXPECT_EQ(moving->getBody()->GetLinearVelocity(), b2Vec2(0, 0));
    EXPECT_EQ(moving->getBody()->GetAngularVelocity(), 0.0f);

    // Before the body exists they are stored and the body starts with them.
    TypedElement* later = make(Type::PH_ELEMENT);
    later->setLinearVelocity(b2Vec2(-1, 0));
    later->setBodyRotation(1.0f);
    world->addPhElement(later);
    EXPECT_EQ(later->getBody()->GetLinearVelocity(), b2Vec2(-1, 0));
    EXPECT_FLOAT_EQ(later->getBody()->GetAngle(), 1.0f);
}

TEST_F(PhElementTest, ContactQueriesFollowTheAFirstRules) {
    // Overlapping pairs; in each, the box is fixture A and the circle fixture B.
    TypedElement* asteroid = box(Type::ASTEROID, {0, 0});
    TypedElement* hook = circle(Type::HOOK, {0.6f, 0});
    TypedElement* hookA = box(Type::HOOK, {10, 0});
    TypedElement* hookB = circle(Type::HOOK, {10.6f, 0});
    // The circle ends at x = -20.5 and the box at -20.55. Box2D widens its broad-phase boxes by
    // more than this 0.05 m gap, so a contact is created although the shapes stay apart.
    TypedElement* near = circle(Type::SATELLITE, {-20, 0});  // close enough for a contact, not touching
    TypedElement* far = box(Type::ASTRONAUT_PART, {-21.05f, 0});
    world->update();

    // The table depends on which fixture is A, so Box2D's ordering is checked before it is used.
    ASSERT_EQ(hook->getBody()->GetContactList()->contact->GetFixtureA()->GetBody(), asteroid->getBody());
    b2Contact* pair = asteroid->getBody()->GetContactList()->contact;
    ASSERT_TRUE(pair->IsTouching());
    b2Contact* twins = hookA->getBody()->GetContactList()->contact;
    ASSERT_NE(near->getBody()->GetContactList(), nullptr);
    ASSERT_FALSE(near->getBody()->GetContactList()->contact->IsTouching());

    // An element is matched against the type of the other body, so asking for its own type finds
    // nothing unless both report it. In that case getCollidePhElement returns fixture A's element
    // to either side, which is why A gets itself.
    const struct {
        const char* what;
        TypedElement* asking;
        Type type;
        b2Contact* contact;  // getContactByType
        PhElement* collide;  // getCollidePhElement
    } cases[] = {
        {"A asks for B's type", asteroid, Type::HOOK, pair, hook},
        {"B asks for A's type", hook, Type::ASTEROID, pair, asteroid},
        {"A asks for its own type only", asteroid, Type::ASTEROID, nullptr, nullptr},
        {"B asks for its own type only", hook, Type::HOOK, nullptr, nullptr},
        {"a type nobody touching reports", asteroid, Type::SATELLITE, nullptr, nullptr},
        {"both report it: A finds itself", hookA, Type::HOOK, twins, hookA},
        {"both report it: B finds A", hookB, Type::HOOK, twins, hookA},
        {"not touching", near, Type::ASTRONAUT_PART, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.asking->getContactByType(c.type), c.contact) << c.what;
        // The list has to agree with the single query: one entry where a contact is found,
        // otherwise none.
        EXPECT_EQ(c.asking->getContactListByType(c.type).size(), c.contact ? 1u : 0u) << c.what;
        EXPECT_EQ(c.asking->getCollidePhElement(c.type), c.collide) << c.what;
    }
    // A null contact is allowed and gives null.
    EXPECT_EQ(PhElement::getPhElementByType(nullptr, Type::HOOK), nullptr);
    EXPECT_EQ(PhElement::getPhElementByType(pair, Type::HOOK), hook);
    EXPECT_EQ(PhElement::getPhElementByType(pair, Type::ASTEROID), asteroid);
    EXPECT_EQ(PhElement::getPhElementByType(twins, Type::HOOK), hookA) << "A is tried first";
    EXPECT_EQ(PhElement::getPhElementByType(pair, Type::GROUND), nullptr);
    (void)far;
}

TEST_F(PhElementTest, ContactListHoldsEveryTouchingContactOfTheTypeInBodyOrder) {
    TypedElement* asteroid = box(Type::ASTEROID, {0, 0});
    std::vector<TypedElement*> hooks;
    for (int i = 0; i < 3; ++i)
        hooks.push_back(circle(Type::HOOK, {0.6f, -0.4f + 0.4f * i}));
    // Touches the other side of the box, so the list has a contact that must be left out.
    circle(Type::SATELLITE, {-0.6f, 0});
    world->update();

    std::vector<b2Contact*> expected;
    // The expected order is read from Box2D's own contact list instead of being assumed from the
    // order of creation.
    for (b2ContactEdge* edge = asteroid->getBody()->GetContactList(); edge; edge = edge->next) {
        if (PhElement::elementOf(edge->other)->getType() == Type::HOOK) expected.push_back(edge->contact);
    }
    ASSERT_EQ(expected.size(), 3u);
    EXPECT_EQ(asteroid->getContactListByType(Type::HOOK), expected);
    EXPECT_EQ(asteroid->getContactByType(Type::HOOK), expected.front());
}

TEST_F(PhElementTest, MarkedFixtureQueriesAskThisElementsSide) {
    // A hook with two marked tips; only tip 2 touches the astronaut part (a box: fixture A).
    int tip1 = 1, tip2 = 2, other = 2;
    TypedElement* part = box(Type::ASTRONAUT_PART, {0, 0});
    TypedElement* hook = make(Type::HOOK);
    b2CircleShape left, right;
    left.m_radius = right.m_radius = 0.2f;
    // This tip ends at x = -2.8, far from the box edge at -0.5; the other reaches in to x = 0.4,
    // past the edge at 0.5.
    left.m_p.Set(-3, 0);
    right.m_p.Set(0.6f, 0);
    // The fixture keeps the address of the integer, so the integers must live as long as the
    // queries.
    hook->addShape(&left, &tip1);
    hook->addShape(&right, &tip2);
    world->addPhElement(hook);
    world->update();

    b2Contact* touching = hook->getContactByType(Type::ASTRONAUT_PART);
    ASSERT_NE(touching, nullptr);
    EXPECT_EQ(hook->getContactByType(Type::ASTRONAUT_PART, &tip2), touching);
    EXPECT_EQ(hook->getContactByType(Type::ASTRONAUT_PART, &other), touching) << "equal integers match";
    EXPECT_EQ(hook->getContactByType(Type::ASTRONAUT_PART, &tip1), nullptr);
    // An explicit null marker is not the same as leaving the marker out: it matches no fixture,
    // although the call without one finds the contact.
    EXPECT_EQ(hook->getContactByType(Type::ASTRONAUT_PART, nullptr), nullptr);
    // The collide form looks for an element of the asker's own type on the first such contact.
    EXPECT_EQ(hook->getCollidePhElement(Type::ASTRONAUT_PART, &tip2), hook);
    EXPECT_EQ(hook->getCollidePhElement(Type::ASTRONAUT_PART, &tip1), nullptr);
    // The marker is compared with the asking element's fixture. The part touches the tip marked 2,
    // but its own fixture was added without a marker, so nothing matches.
    EXPECT_EQ(part->getCollidePhElement(Type::HOOK, &tip2), nullptr) << "the part's fixture is unmarked";
}

TEST_F(PhElementTest, MarkedFixtureQueriesFindTheAskerOnEitherSide) {
    // The asker's marked box is the contact's first fixture, the circle of the wanted type the second.
    int tip = 3, other = 4;
    TypedElement* hook = box(Type::HOOK, {0, 0}, &tip);
    TypedElement* part = circle(Type::ASTRONAUT_PART, {0.6f, 0});
    world->update();
    b2Contact* touching = hook->getContactByType(Type::ASTRONAUT_PART);
    ASSERT_NE(touching, nullptr);
    ASSERT_EQ(PhElement::elementOf(touching->GetFixtureA()), hook);
    EXPECT_EQ(hook->getContactByType(Type::ASTRONAUT_PART, &tip), touching);
    EXPECT_EQ(hook->getContactByType(Type::ASTRONAUT_PART, &other), nullptr);
    EXPECT_EQ(hook->getCollidePhElement(Type::ASTRONAUT_PART, &tip), hook);
    EXPECT_EQ(hook->getCollidePhElement(Type::ASTRONAUT_PART, &other), nullptr);
    EXPECT_EQ(part->getCollidePhElement(Type::HOOK, &tip), nullptr) << "the part's fixture is unmarked";
}

TEST_F(PhElementTest, RopeJointIsASlackDistanceJointUpToItsLength) {
    TypedElement* a = circle(Type::ROPE_PART, {0, 0});
    TypedElement* b = circle(Type::ROPE_PART, {0.2f, 0});
    // Two fixtures sharing a negative group never collide in Box2D. Without this the overlapping
    // circles would be pushed apart and disturb the distances measured below.
    a->setFilterGroup(-1);  // the two links overlap without pushing each other
    b->setFilterGroup(-1);
    PhRopeJointDef def;
    def.maxLength = 1.0f;
    b2DistanceJoint* joint = a->createRopeJoint(b, def);
    ASSERT_NE(joint, nullptr);
    EXPECT_EQ(joint->GetBodyA(), a->getBody());
    EXPECT_EQ(joint->GetBodyB(), b->getBody());
    EXPECT_FLOAT_EQ(joint->GetMaxLength(), 1.0f);
    // A minimum length near zero lets the bodies come together, and zero stiffness means no spring
    // pulls them to a rest length. Only the maximum length holds.
    EXPECT_LE(joint->GetMinLength(), b2_linearSlop);
    EXPECT_EQ(joint->GetStiffness(), 0.0f);

    // Slack inside the length, taut at it.
    b->setLinearVelocity(b2Vec2(0.3f, 0));
    for (int i = 0; i < 30; ++i)
        world->update();
    EXPECT_GT(b2Distance(a->getWorldPosition(), b->getWorldPosition()), 0.3f) << "moves freely within";
    // Unhindered, this speed would cover 10 m in the same half second. The 0.05 m above the limit
    // allows for the solver's tolerance.
    b->setLinearVelocity(b2Vec2(20, 0));
    for (int i = 0; i < 30; ++i)
        world->update();
    EXPECT_LT(b2Distance(a->getWorldPosition(), b->getWorldPosition()), 1.05f);
}

TEST_F(PhElementTest, SpriteForwardingOperations) {
    TypedElement* e = new TypedElement(Type::PH_ELEMENT, "crate.png");  // 20 x 12
    owned.push_back(e);
    ASSERT_TRUE(e->spriteLoaded());
    e->setSpritePosition(Vec2(100, 50));
    EXPECT_EQ(e->getScreenPosition(), Vec2(100, 50));
    // The sprite position is its lower left corner here, so the centre adds half of 20 x 12: (100
    // + 10, 50 + 6).
    EXPECT_EQ(e->getCenterPosition(), Vec2(110, 56));
    e->setRotation(30);
    EXPECT_FLOAT_EQ(e->getSprite()->getRotation(), 30);
    EXPECT_FLOAT_EQ(e->getRotation(), 30);
    // The qualified call skips the element's own getRotation(), which reports the sprite's angle.
    EXPECT_FLOAT_EQ(e->Node::getRotation(), 0) << "the element node itself does not turn";
    e->setAnchorPoint(Vec2(0, 1));
    EXPECT_EQ(e->getSprite()->getAnchorPoint(), Vec2(0, 1));
    // Mirrors the sprite by a negative x scale; a second call turns it back, so the state is a
    // toggle.
    e->invertSprite();
    EXPECT_TRUE(e->isReversed());
    EXPECT_FLOAT_EQ(e->getSprite()->getScaleX(), -1);
    e->invertSprite();
    EXPECT_FALSE(e->isReversed());

    e->setTag(42);
    EXPECT_EQ(e->getTag(), 42);

    TypedElement* bare = new TypedElement(Type::PH_ELEMENT);
    owned.push_back(bare);
    EXPECT_EQ(bare->getTag(), 0);
    // There is no sprite to mirror, so the reversed flag must not change either; otherwise it
    // would claim a state that nothing shows.
    bare->invertSprite();  // without a sprite: nothing
    EXPECT_FALSE(bare->isReversed());
}

}  // namespace

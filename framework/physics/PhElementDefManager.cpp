/*
 * Turns a physics-definition XML file into a PhElementDef and caches it. A lookup tries the map
 * first; on a miss loadPhElementDef parses the file and passes its root to buildDefinition, which
 * checks the body's attributes, lets the first fixture choose a shape builder, and allocates the
 * definition only once nothing can be rejected any more. The builders check their numbers with
 * PhShapeCheck before they create a Box2D shape, so bad data ends as a null or an empty list.
 * Shapes pass from the builder through a ShapeList to the definition, which then owns them.
 */
#include "framework/physics/PhElementDefManager.h"

#include <cmath>
#include <memory>
#include <utility>

#include "framework/physics/PhShapeCheck.h"
#include "framework/services/XmlData.h"
#include "platform/base/FileUtils.h"
#include "platform/render/TextureCache.h"

namespace KORVELAB3 {

namespace {

// Divisor for lengths given in points: circle radii, boxes and image sizes. Polygon points do not
// use it, being in metres already.
constexpr float kPointsPerMetre = 32.0f;

// The numbers a file writes in shapetype. Any other number gives a definition without shapes, not
// a failure.
enum ShapeType { CIRCLE = 0, POLYGON = 2, BOX = 4 };

// Gives 0 when the element or attribute is missing or is not a number. The checks downstream judge
// that 0: a box without a width is rejected, while a circle without a radius becomes a radius-zero
// circle, which is accepted.
float floatAttribute(const tinyxml2::XMLElement* element, const char* name) {
    float value = 0.0f;
    if (element) element->QueryFloatAttribute(name, &value);
    return value;
}

// GetText returns null for an element without text, so null is treated as empty. Text of nothing
// but whitespace is empty too, and a name on a line of its own loses its indentation and line
// break.
std::string trimmed(const char* text) {
    if (!text) return std::string();
    std::string s(text);
    const char* space = " \t\r\n";
    const size_t first = s.find_first_not_of(space);
    if (first == std::string::npos) return std::string();
    return s.substr(first, s.find_last_not_of(space) - first + 1);
}

// Owns shapes until they are handed on. Whoever takes them must empty the vector first, or the
// destructor deletes shapes that now belong to someone else.
struct ShapeList {
    std::vector<b2Shape*> shapes;
    ~ShapeList() {
        for (b2Shape* s : shapes)
            delete s;
    }
};

}  // namespace

PhElementDefManager* PhElementDefManager::getManager() {
    // Created on the first call and never deleted, so the definitions it holds last until the
    // program ends.
    static PhElementDefManager* manager = new PhElementDefManager();
    return manager;
}

PhElementDef* PhElementDefManager::getPhElementDef(std::string name) {
    auto it = _definitions.find(name);
    if (it != _definitions.end()) return it->second;
    // The load reports nothing back; success shows only as an entry in the map, which is why the
    // name is looked up again below.
    loadPhElementDef(name);
    // A failed load leaves a null entry, so the file is not tried again.
    return _definitions[name];
}

void PhElementDefManager::loadPhElementDef(std::string name) {
    auto xml = std::make_unique<XmlData>();
    // Each failure returns before the map is touched.
    if (xml->loadXml(name, "r") != 0) return;
    PhElementDef* definition = buildDefinition(xml->getDocument()->RootElement());
    if (!definition) return;
    addPhElementDef(std::move(name), definition);
}

void PhElementDefManager::addPhElementDef(std::string name, PhElementDef* definition) {
    _definitions[std::move(name)] = definition;
}

PhElementDef* PhElementDefManager::buildDefinition(tinyxml2::XMLElement* root) {
    if (!root) return nullptr;
    // A missing or blank image is no error at this point. The name matters to the shapes only when
    // imageshape asks for a box of the picture's size.
    const std::string image =
        trimmed(root->FirstChildElement("image") ? root->FirstChildElement("image")->GetText() : nullptr);
    tinyxml2::XMLElement* body = root->FirstChildElement("phbody");
    if (!body) return nullptr;
    // A query leaves its variable alone when the attribute is missing or malformed, so these
    // values are the defaults: a static body with zero density and no friction.
    float restitution = 0.0f, density = 0.0f;
    bool fixRotation = false, friction = false;
    int filterGroup = 0, bodyType = 0;
    body->QueryFloatAttribute("restitution", &restitution);
    body->QueryFloatAttribute("density", &density);
    body->QueryBoolAttribute("fixrotation", &fixRotation);
    body->QueryBoolAttribute("friction", &friction);
    body->QueryIntAttribute("filtergroup", &filterGroup);
    body->QueryIntAttribute("bodytype", &bodyType);
    // Box2D asserts on a negative density; the others would poison the simulation.
    if (!std::isfinite(restitution) || !std::isfinite(density) || density < 0.0f) return nullptr;
    // Keeps the later cast to b2BodyType within the enum: 0 static, 1 kinematic, 2 dynamic.
    if (bodyType < b2_staticBody || bodyType > b2_dynamicBody) return nullptr;

    tinyxml2::XMLElement* fixtures = body->FirstChildElement("fixtures");
    if (!fixtures) return nullptr;
    tinyxml2::XMLElement* first = fixtures->FirstChildElement("fixture");
    if (!first) return nullptr;
    bool imageShape = false;
    fixtures->QueryBoolAttribute("imageshape", &imageShape);
    // A first fixture without a shapetype counts as a circle.
    int shapeType = CIRCLE;
    first->QueryIntAttribute("shapetype", &shapeType);

    ShapeList shapes;
    switch (shapeType) {
        case CIRCLE:
            // The circle builder gets the fixtures element, not the first fixture, because scalex
            // is an attribute of the parent.
            if (b2Shape* s = createCircleShape(fixtures)) shapes.shapes.push_back(s);
            if (shapes.shapes.empty()) return nullptr;
            break;
        case BOX:
            if (b2Shape* s = createBoxShape(first)) shapes.shapes.push_back(s);
            if (shapes.shapes.empty()) return nullptr;
            break;
        case POLYGON:
            // With imageshape the points in the file are not read at all.
            if (imageShape) {
                if (b2Shape* s = createBoxSpriteShape(image)) shapes.shapes.push_back(s);
            } else {
                shapes.shapes = createPolygonShape(fixtures);
            }
            if (shapes.shapes.empty()) return nullptr;
            break;
        default:
            break;  // a body without shapes
    }

    auto* definition = new PhElementDef();
    definition->setImageFile(image);
    definition->setDensity(density);
    definition->setBodyType(static_cast<b2BodyType>(bodyType));
    definition->setFixRotation(fixRotation);
    definition->setRestitution(restitution);
    definition->setFriction(friction ? 1.0f : 0.0f);
    definition->setFilterGroup(filterGroup);
    for (b2Shape* s : shapes.shapes)
        definition->addShape(s);
    // The definition deletes these shapes in its destructor, so the list must let go of them here
    // or they would be deleted twice.
    shapes.shapes.clear();
    return definition;
}

b2Shape* PhElementDefManager::createBoxShape(tinyxml2::XMLElement* fixture) {
    const tinyxml2::XMLElement* box = fixture ? fixture->FirstChildElement("box") : nullptr;
    if (!box) return nullptr;
    // width and height are half extents.
    const float hx = floatAttribute(box, "width") / kPointsPerMetre;
    // With width 16 and height 8 the half extents are 0.5 and 0.25, a box of 1 m by 0.5 m.
    const float hy = floatAttribute(box, "height") / kPointsPerMetre;
    const b2Vec2 center(floatAttribute(box, "centerx") / kPointsPerMetre,
                        floatAttribute(box, "centery") / kPointsPerMetre);
    if (!PhShapeCheck::isValidBox(hx, hy, center)) return nullptr;
    auto* shape = new b2PolygonShape();
    shape->SetAsBox(hx, hy, center, 0.0f);
    return shape;
}

b2Shape* PhElementDefManager::createBoxSpriteShape(std::string imageFile) {
    // The picture must be a file of its own: a sheet frame's size is not known when definitions load.
    if (imageFile.empty() || !platform::FileUtils::getInstance().isFileExist(imageFile)) return nullptr;
    platform::Texture2D* texture = platform::TextureCache::getInstance().addImage(imageFile);
    if (!texture) return nullptr;
    const platform::Size size = texture->getContentSize();
    // The texture size is a full extent, so it is halved: 64 by 32 points gives half extents of 1
    // m and 0.5 m, centred on the body's origin.
    const float hx = size.width * 0.5f / kPointsPerMetre;
    const float hy = size.height * 0.5f / kPointsPerMetre;
    if (!PhShapeCheck::isValidBox(hx, hy, b2Vec2(0.0f, 0.0f))) return nullptr;
    auto* shape = new b2PolygonShape();
    shape->SetAsBox(hx, hy);
    return shape;
}

b2Shape* PhElementDefManager::createCircleShape(tinyxml2::XMLElement* fixtures) {
    if (!fixtures) return nullptr;
    const tinyxml2::XMLElement* first = fixtures->FirstChildElement("fixture");
    const tinyxml2::XMLElement* radius = first ? first->FirstChildElement("radius") : nullptr;
    // Only scalex counts, so a circle stays round: scalex 2 and radius 16 give 2 * 16 / 32 = 1 m.
    // A negative product is rejected by the check below.
    const float r = floatAttribute(fixtures, "scalex") * floatAttribute(radius, "value") / kPointsPerMetre;
    if (!PhShapeCheck::isValidCircle(r, b2Vec2(0.0f, 0.0f))) return nullptr;
    auto* shape = new b2CircleShape();
    shape->m_radius = r;
    return shape;
}

// All or nothing: one bad fixture returns an empty list, and the ShapeList frees the polygons
// already built from earlier fixtures.
std::vector<b2Shape*> PhElementDefManager::createPolygonShape(tinyxml2::XMLElement* fixtures) {
    if (!fixtures) return {};
    const float scaleX = floatAttribute(fixtures, "scalex"), scaleY = floatAttribute(fixtures, "scaley");
    const float fixX = floatAttribute(fixtures, "fixx"), fixY = floatAttribute(fixtures, "fixy");
    ShapeList polygons;
    for (tinyxml2::XMLElement* fixture = fixtures->FirstChildElement("fixture"); fixture;
         fixture = fixture->NextSiblingElement("fixture")) {
        const tinyxml2::XMLElement* points = fixture->FirstChildElement("points");
        if (!points) return {};
        b2Vec2 vertices[b2_maxPolygonVertices];
        int count = 0;
        for (const tinyxml2::XMLElement* p = points->FirstChildElement(); p; p = p->NextSiblingElement()) {
            if (count == b2_maxPolygonVertices) return {};  // Box2D takes at most 8
            // Scaled first, then shifted: with scalex 0.5 and fixx 1, an x of 4 becomes 3 m.
            vertices[count++].Set(scaleX * floatAttribute(p, "x") + fixX,
                                  scaleY * floatAttribute(p, "y") + fixY);
        }
        if (!PhShapeCheck::isValidPolygon(vertices, count)) return {};
        auto* shape = new b2PolygonShape();
        // Set builds the convex hull of the points, so their order is free and a concave outline
        // is filled out to its hull.
        shape->Set(vertices, count);
        polygons.shapes.push_back(shape);
    }
    std::vector<b2Shape*> result;
    // Empties the guard, so the caller receives the shapes and the destructor finds nothing to
    // delete.
    result.swap(polygons.shapes);
    return result;
}

}  // namespace KORVELAB3

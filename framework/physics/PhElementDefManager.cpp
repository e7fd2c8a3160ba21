#include "framework/physics/PhElementDefManager.h"

#include <memory>
#include <utility>

#include "framework/physics/PhShapeCheck.h"
#include "framework/services/XmlData.h"
#include "platform/base/FileUtils.h"
#include "platform/base/Log.h"
#include "platform/render/TextureCache.h"

namespace KORVELAB3 {

namespace {

// Divisor for lengths given in points: circle radii, boxes and image sizes. Polygon points do not
// use it, being in metres already.
constexpr float kPointsPerMetre = 32.0f;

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
    // A failed load leaves a null entry, so the file is not tried (or reported) again.
    return _definitions[name];
}

void PhElementDefManager::loadPhElementDef(std::string name) {
    // Names come from the maps: only files inside the data folder.
    std::string why;
    if (!platform::FileUtils::isConfinedName(name, why)) {
        platform::log::warning(name, why);
        return;
    }
    XmlData xml;
    if (xml.loadXml(name, "r") != 0) return;  // XmlData said why
    BodyDefinitionData data;
    std::vector<platform::FormatProblem> problems;
    PhElementDef* definition = nullptr;
    if (readBodyDefinition(xml.getDocument()->RootElement(), data, problems))
        definition = buildDefinition(data, problems);
    platform::logProblems(xml.getPath(), problems);
    if (definition) addPhElementDef(std::move(name), definition);
}

void PhElementDefManager::addPhElementDef(std::string name, PhElementDef* definition) {
    _definitions[std::move(name)] = definition;
}

PhElementDef* PhElementDefManager::buildDefinition(const BodyDefinitionData& data,
                                                   std::vector<platform::FormatProblem>& problems) {
    auto definition = std::make_unique<PhElementDef>();
    definition->setImageFile(data.image);
    definition->setDensity(data.density);
    definition->setBodyType(data.bodyType);
    definition->setFixRotation(data.fixRotation);
    definition->setRestitution(data.restitution);
    definition->setFriction(data.friction);
    definition->setFilterGroup(data.filterGroup);
    for (const BodyShapeData& shape : data.shapes) {
        b2Shape* built = nullptr;
        std::string why;
        switch (shape.kind) {
            case BodyShapeData::Kind::CIRCLE:
                built = createCircleShape(shape);
                break;
            case BodyShapeData::Kind::BOX:
                built = createBoxShape(shape);
                break;
            case BodyShapeData::Kind::POLYGON:
                built = createPolygonShape(shape);
                break;
            case BodyShapeData::Kind::IMAGE_BOX:
                built = createBoxSpriteShape(data.image, why);
                break;
        }
        if (!built) {  // only the image box, whose picture is looked at only now, can fail here
            problems.push_back({shape.line, "imageshape: " + why});
            return nullptr;
        }
        definition->addShape(built);
    }
    const std::string problem = PhShapeCheck::massProblem(definition->getShapes(), data.density);
    if (!problem.empty()) {
        problems.push_back({data.shapes.empty() ? 0 : data.shapes.front().line, problem});
        return nullptr;
    }
    return definition.release();
}

b2Shape* PhElementDefManager::createBoxShape(const BodyShapeData& box) {
    auto* shape = new b2PolygonShape();
    shape->SetAsBox(box.halfWidth, box.halfHeight, box.center, 0.0f);
    return shape;
}

b2Shape* PhElementDefManager::createCircleShape(const BodyShapeData& circle) {
    auto* shape = new b2CircleShape();
    shape->m_radius = circle.radius;
    return shape;
}

b2Shape* PhElementDefManager::createPolygonShape(const BodyShapeData& polygon) {
    auto* shape = new b2PolygonShape();
    shape->Set(polygon.points.data(), static_cast<int32>(polygon.points.size()));
    return shape;
}

b2Shape* PhElementDefManager::createBoxSpriteShape(const std::string& imageFile, std::string& why) {
    // The picture must be a file of its own: a sheet frame's size is not known when definitions load.
    if (!platform::FileUtils::getInstance().isFileExist(imageFile)) {
        why = "picture \"" + imageFile + "\" not found (a sprite-sheet frame does not count)";
        return nullptr;
    }
    platform::Texture2D* texture = platform::TextureCache::getInstance().addImage(imageFile);
    if (!texture) {
        why = "picture \"" + imageFile + "\" could not be loaded";
        return nullptr;
    }
    const platform::Size size = texture->getContentSize();
    const float hx = size.width * 0.5f / kPointsPerMetre;
    const float hy = size.height * 0.5f / kPointsPerMetre;
    why = PhShapeCheck::boxProblem(hx, hy, b2Vec2(0.0f, 0.0f));
    if (!why.empty()) return nullptr;
    auto* shape = new b2PolygonShape();
    shape->SetAsBox(hx, hy);
    return shape;
}

}  // namespace KORVELAB3

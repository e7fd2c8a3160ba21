#include "framework/formats/BodyDefinitionData.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>

#include <tinyxml2.h>

#include "framework/physics/PhShapeCheck.h"
#include "platform/base/FileUtils.h"

namespace KORVELAB3 {

namespace {

constexpr float kPointsPerMetre = 32.0f;

enum ShapeType { CIRCLE = 0, POLYGON = 2, BOX = 4 };

std::string trimmed(const char* text) {
    if (!text) return std::string();
    const std::string s(text);
    const char* space = " \t\r\n";
    const size_t first = s.find_first_not_of(space);
    if (first == std::string::npos) return std::string();
    return s.substr(first, s.find_last_not_of(space) - first + 1);
}

// Reads one file, noting each problem; `usable` turns false at the first one that leaves no definition.
class Reader {
public:
    explicit Reader(std::vector<platform::FormatProblem>& problems) : _problems(problems) {}

    bool usable = true;

    void skipped(const tinyxml2::XMLElement* at, std::string message) {
        _problems.push_back({at ? at->GetLineNum() : 0, std::move(message)});
    }
    void fatal(const tinyxml2::XMLElement* at, std::string message) {
        skipped(at, std::move(message));
        usable = false;
    }

    // An absent attribute is its default, and so (with a warning) is one that is not a number;
    // one that reads as infinite or NaN leaves no definition.
    float number(const tinyxml2::XMLElement* element, const char* name) {
        const char* text = element ? element->Attribute(name) : nullptr;
        if (!text) return 0.0f;
        float value = 0.0f;
        if (element->QueryFloatAttribute(name, &value) != tinyxml2::XML_SUCCESS) {
            skipped(element, attribute(element, name, text) + " is not a number; read as 0");
            return 0.0f;
        }
        if (!std::isfinite(value)) {
            fatal(element, attribute(element, name, text) + " is not a finite number");
            return 0.0f;  // reported once here, not again by the shape it would have spoilt
        }
        return value;
    }
    int integer(const tinyxml2::XMLElement* element, const char* name) {
        const char* text = element ? element->Attribute(name) : nullptr;
        if (!text) return 0;
        int value = 0;
        if (element->QueryIntAttribute(name, &value) != tinyxml2::XML_SUCCESS) {
            skipped(element, attribute(element, name, text) + " is not a whole number; read as 0");
            return 0;
        }
        return value;
    }
    // Only true/false and 1/0 are meant; tinyxml2 would also take "0.8" as false.
    bool boolean(const tinyxml2::XMLElement* element, const char* name) {
        const char* text = element ? element->Attribute(name) : nullptr;
        if (!text) return false;
        bool value = false;
        const bool read = element->QueryBoolAttribute(name, &value) == tinyxml2::XML_SUCCESS;
        if (!read || !(std::strcmp(text, "true") == 0 || std::strcmp(text, "false") == 0 ||
                       std::strcmp(text, "1") == 0 || std::strcmp(text, "0") == 0)) {
            skipped(element, attribute(element, name, text) + " is not true or false; read as " +
                                 (value ? "true" : "false"));
        }
        return value;
    }

    static std::string attribute(const tinyxml2::XMLElement* element, const char* name, const char* text) {
        return std::string("<") + element->Name() + "> " + name + "=\"" + text + "\"";
    }

private:
    std::vector<platform::FormatProblem>& _problems;
};

std::string numberText(float value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

std::string fixtureName(int index) {
    return "fixture " + std::to_string(index) + ": ";
}

void readCircle(Reader& reader, const tinyxml2::XMLElement* fixtures, const tinyxml2::XMLElement* first,
                BodyDefinitionData& out) {
    const tinyxml2::XMLElement* radius = first->FirstChildElement("radius");
    BodyShapeData shape;
    shape.kind = BodyShapeData::Kind::CIRCLE;
    shape.line = first->GetLineNum();
    shape.radius = reader.number(fixtures, "scalex") * reader.number(radius, "value") / kPointsPerMetre;
    const std::string problem = PhShapeCheck::circleProblem(shape.radius, b2Vec2(0.0f, 0.0f));
    if (!problem.empty()) return reader.fatal(first, fixtureName(1) + problem);
    out.shapes.push_back(shape);
}

void readBox(Reader& reader, const tinyxml2::XMLElement* first, BodyDefinitionData& out) {
    const tinyxml2::XMLElement* box = first->FirstChildElement("box");
    if (!box) return reader.fatal(first, fixtureName(1) + "box shape (shapetype 4) without a <box> element");
    BodyShapeData shape;
    shape.kind = BodyShapeData::Kind::BOX;
    shape.line = first->GetLineNum();
    // width and height are half extents.
    shape.halfWidth = reader.number(box, "width") / kPointsPerMetre;
    shape.halfHeight = reader.number(box, "height") / kPointsPerMetre;
    shape.center.Set(reader.number(box, "centerx") / kPointsPerMetre,
                     reader.number(box, "centery") / kPointsPerMetre);
    const std::string problem = PhShapeCheck::boxProblem(shape.halfWidth, shape.halfHeight, shape.center);
    if (!problem.empty()) return reader.fatal(box, fixtureName(1) + problem);
    out.shapes.push_back(shape);
}

// One polygon per fixture; every fixture is checked, so that one read reports them all.
void readPolygons(Reader& reader, const tinyxml2::XMLElement* fixtures, BodyDefinitionData& out) {
    const float scaleX = reader.number(fixtures, "scalex"), scaleY = reader.number(fixtures, "scaley");
    const float fixX = reader.number(fixtures, "fixx"), fixY = reader.number(fixtures, "fixy");
    int index = 0;
    for (const tinyxml2::XMLElement* fixture = fixtures->FirstChildElement("fixture"); fixture;
         fixture = fixture->NextSiblingElement("fixture")) {
        ++index;
        const tinyxml2::XMLElement* points = fixture->FirstChildElement("points");
        if (!points) {
            reader.fatal(fixture, fixtureName(index) + "polygon without a <points> element");
            continue;
        }
        BodyShapeData shape;
        shape.kind = BodyShapeData::Kind::POLYGON;
        shape.line = fixture->GetLineNum();
        int count = 0;
        for (const tinyxml2::XMLElement* p = points->FirstChildElement(); p; p = p->NextSiblingElement()) {
            ++count;
            if (count > b2_maxPolygonVertices) continue;  // counted for the message, never kept
            shape.points.emplace_back(scaleX * reader.number(p, "x") + fixX,
                                      scaleY * reader.number(p, "y") + fixY);
        }
        const std::string problem = count > b2_maxPolygonVertices
                                        ? PhShapeCheck::polygonProblem(nullptr, count)
                                        : PhShapeCheck::polygonProblem(shape.points.data(), count);
        if (!problem.empty()) {
            reader.fatal(fixture, fixtureName(index) + problem);
            continue;
        }
        out.shapes.push_back(std::move(shape));
    }
}

}  // namespace

bool readBodyDefinition(const tinyxml2::XMLElement* root, BodyDefinitionData& out,
                        std::vector<platform::FormatProblem>& problems) {
    out = BodyDefinitionData();
    Reader reader(problems);
    if (!root) {
        reader.fatal(nullptr, "no XML element");
        return false;
    }
    if (const tinyxml2::XMLElement* image = root->FirstChildElement("image")) {
        out.image = trimmed(image->GetText());
        std::string why;
        if (!out.image.empty() && !platform::FileUtils::isConfinedName(out.image, why)) {
            reader.skipped(image, "<image>: " + why);
            out.image.clear();
        }
    }
    const tinyxml2::XMLElement* body = root->FirstChildElement("phbody");
    if (!body) {
        reader.fatal(root, "no <phbody> element");
        out = BodyDefinitionData();
        return false;
    }
    out.restitution = reader.number(body, "restitution");
    out.density = reader.number(body, "density");
    out.fixRotation = reader.boolean(body, "fixrotation");
    out.friction = reader.boolean(body, "friction") ? 1.0f : 0.0f;
    out.filterGroup = reader.integer(body, "filtergroup");
    const int bodyType = reader.integer(body, "bodytype");
    // Box2D asserts on a negative density.
    if (out.density < 0.0f) reader.fatal(body, "density " + numberText(out.density) + " is negative");
    if (bodyType < b2_staticBody || bodyType > b2_dynamicBody) {
        reader.fatal(body, "bodytype " + std::to_string(bodyType) +
                               " is not 0 (static), 1 (kinematic) or 2 (dynamic)");
    } else {
        out.bodyType = static_cast<b2BodyType>(bodyType);
    }
    if (out.filterGroup < std::numeric_limits<int16>::min() ||
        out.filterGroup > std::numeric_limits<int16>::max()) {
        reader.fatal(body, "filtergroup " + std::to_string(out.filterGroup) + " is outside -32768 to 32767");
    }

    const tinyxml2::XMLElement* fixtures = body->FirstChildElement("fixtures");
    const tinyxml2::XMLElement* first = fixtures ? fixtures->FirstChildElement("fixture") : nullptr;
    if (!fixtures) {
        reader.fatal(body, "<phbody> has no <fixtures> element");
    } else if (!first) {
        reader.fatal(fixtures, "<fixtures> has no <fixture> element");
    } else {
        const bool imageShape = reader.boolean(fixtures, "imageshape");
        const int shapeType = reader.integer(first, "shapetype");  // absent: CIRCLE
        switch (shapeType) {
            case CIRCLE:
                readCircle(reader, fixtures, first, out);
                break;
            case BOX:
                readBox(reader, first, out);
                break;
            case POLYGON:
                if (!imageShape) {
                    readPolygons(reader, fixtures, out);
                } else if (out.image.empty()) {
                    reader.fatal(fixtures,
                                 "imageshape needs the picture named by <image>, and there is none");
                } else {
                    BodyShapeData shape;
                    shape.kind = BodyShapeData::Kind::IMAGE_BOX;
                    shape.line = fixtures->GetLineNum();
                    out.shapes.push_back(shape);
                }
                break;
            default:
                reader.skipped(first,
                               fixtureName(1) + "shapetype " + std::to_string(shapeType) +
                                   " is not 0 (circle), 2 (polygon) or 4 (box): the body has no shapes");
                break;
        }
    }
    if (!reader.usable) out = BodyDefinitionData();
    return reader.usable;
}

bool parseBodyDefinition(std::string_view text, BodyDefinitionData& out,
                         std::vector<platform::FormatProblem>& problems) {
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    if (document.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) {
        out = BodyDefinitionData();
        problems.push_back(platform::xmlProblem(document));
        return false;
    }
    return readBodyDefinition(document.RootElement(), out, problems);
}

}  // namespace KORVELAB3

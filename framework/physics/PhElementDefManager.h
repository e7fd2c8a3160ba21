#pragma once

#include <map>
#include <string>
#include <vector>

#include <box2d/box2d.h>

#include "framework/formats/BodyDefinitionData.h"
#include "framework/physics/PhElementDef.h"

namespace KORVELAB3 {

// Reads physics-definition files (see framework/formats/BodyDefinitionData.h for the format) and
// keeps each definition by file name for the rest of the run.
//
// A file that cannot be read or parsed, breaks a rule of the format, or whose shapes Box2D would
// reject (see PhShapeCheck), gives no definition; so does imageshape with a picture that is not a
// file, and a name that is absolute or leaves the data folder. Each reason is logged, against the
// file and the line, once: the null result is remembered like a definition.
class PhElementDefManager {
public:
    static PhElementDefManager* getManager();

    // The cached definition, or the freshly loaded one; null when the file gave none.
    PhElementDef* getPhElementDef(std::string name);
    void loadPhElementDef(std::string name);
    void addPhElementDef(std::string name, PhElementDef* definition);

    // The Box2D shapes of a parsed file, its material copied: null (with the reasons in
    // `problems`) when the image box's picture is missing or a shape would stop Box2D. The caller
    // takes the definition.
    static PhElementDef* buildDefinition(const BodyDefinitionData& data,
                                         std::vector<platform::FormatProblem>& problems);

    // Shape builders for checked shape data (see BodyShapeData); the caller takes the shape.
    static b2Shape* createBoxShape(const BodyShapeData& box);
    static b2Shape* createCircleShape(const BodyShapeData& circle);
    static b2Shape* createPolygonShape(const BodyShapeData& polygon);
    // A box the size of the picture, which must be a file of its own; null with the reason.
    static b2Shape* createBoxSpriteShape(const std::string& imageFile, std::string& why);

private:
    PhElementDefManager() = default;

    std::map<std::string, PhElementDef*> _definitions;
};

}  // namespace KORVELAB3

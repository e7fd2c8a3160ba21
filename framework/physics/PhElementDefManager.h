#pragma once

#include <map>
#include <string>
#include <vector>

#include <box2d/box2d.h>
#include <tinyxml2.h>

#include "framework/physics/PhElementDef.h"

namespace KORVELAB3 {

// Reads physics-definition files and keeps each definition by file name for the rest of the run.
//
//   <anything>
//     <image>ship.png</image>                                    optional
//     <phbody restitution="0" density="1" fixrotation="false" friction="true"
//             filtergroup="0" bodytype="2">
//       <fixtures imageshape="false" scalex="1" scaley="1" fixx="0" fixy="0">
//         <fixture shapetype="2">                                0 circle, 2 polygon, 4 box
//           <radius value="16"/>                                 circle: points, times scalex
//           <box width="16" height="8" centerx="0" centery="0"/> box: half extents in points
//           <points><p x="0" y="0"/>...</points>                 polygon: scale * x + fix, metres
//         </fixture>
//       </fixtures>
//     </phbody>
//   </anything>
//
// `friction` is read as a boolean (friction 1 or 0). The first fixture's shape type decides the
// whole file: one circle or one box from the first fixture, or one polygon per fixture (or, with
// imageshape, one box the size of the image file).
//
// A file that cannot be read or parsed, lacks phbody, fixtures or a fixture, has an unknown body
// type, a negative or non-finite value where Box2D needs a sane one, or any shape Box2D would
// reject (see PhShapeCheck), gives no definition; so does imageshape with an image that is not a
// file. The null result is remembered like a definition.
class PhElementDefManager {
public:
    static PhElementDefManager* getManager();

    // The cached definition, or the freshly loaded one; null when the file gave none.
    PhElementDef* getPhElementDef(std::string name);
    void loadPhElementDef(std::string name);
    void addPhElementDef(std::string name, PhElementDef* definition);

    // Shape builders for the file format; null (or an empty list) when the data is not a shape
    // Box2D accepts. The caller takes the shapes.
    b2Shape* createBoxShape(tinyxml2::XMLElement* fixture);
    b2Shape* createBoxSpriteShape(std::string imageFile);
    b2Shape* createCircleShape(tinyxml2::XMLElement* fixtures);
    std::vector<b2Shape*> createPolygonShape(tinyxml2::XMLElement* fixtures);

private:
    PhElementDefManager() = default;
    PhElementDef* buildDefinition(tinyxml2::XMLElement* root);

    std::map<std::string, PhElementDef*> _definitions;
};

}  // namespace KORVELAB3

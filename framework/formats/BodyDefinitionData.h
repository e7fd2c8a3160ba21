#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <box2d/box2d.h>

#include "platform/formats/FormatProblem.h"

namespace tinyxml2 {
class XMLElement;
}

namespace KORVELAB3 {

// One shape of a body definition in metres, already checked against what Box2D accepts (see
// PhShapeCheck); an image box is sized, and checked, only once its picture is loaded.
struct BodyShapeData {
    enum class Kind { CIRCLE, BOX, IMAGE_BOX, POLYGON };
    Kind kind = Kind::CIRCLE;
    float radius = 0.0f;                        // CIRCLE, centred on the body's origin
    float halfWidth = 0.0f, halfHeight = 0.0f;  // BOX
    b2Vec2 center{0.0f, 0.0f};                  // BOX
    std::vector<b2Vec2> points;                 // POLYGON: 3 to 8, as written (Box2D takes the hull)
    int line = 0;                               // of the <fixture> it comes from
};

// A parsed physics-definition file, no Box2D objects: the body's material and its shapes.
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
// whole file: one circle or one box from the first fixture, one polygon per fixture, or with
// imageshape one box the size of the picture; any other type gives a body without shapes.
struct BodyDefinitionData {
    std::string image;  // "" when the file names none, or names one outside the data folder
    float density = 0.0f;
    b2BodyType bodyType = b2_staticBody;
    bool fixRotation = false;
    float restitution = 0.0f;
    float friction = 0.0f;  // 0 or 1
    int filterGroup = 0;
    std::vector<BodyShapeData> shapes;  // in file order
};

// Reads a physics-definition file. Every rule the file breaks is added to `problems` with its line
// and, for a shape, its fixture: a missing element, a point count outside 3 to 8, collinear points
// or a near-zero area, a negative radius or size, a negative density, a body type other than 0, 1
// or 2, a filter group outside Box2D's 16 bits, a value that is not a finite number, an imageshape
// without a picture, a picture name outside the data folder. False (and `out` emptied) when the
// file gives no definition; true, perhaps with problems, when what is wrong was only skipped (an
// unreadable number read as its default, a refused picture name, an unknown shape type).
bool parseBodyDefinition(std::string_view text, BodyDefinitionData& out,
                         std::vector<platform::FormatProblem>& problems);
// The same, from the root element of a document already parsed (null: no element).
bool readBodyDefinition(const tinyxml2::XMLElement* root, BodyDefinitionData& out,
                        std::vector<platform::FormatProblem>& problems);

}  // namespace KORVELAB3

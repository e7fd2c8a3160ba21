/*
 * Frees the shapes that were handed over through addShape.
 */
#include "framework/physics/PhElementDef.h"

namespace KORVELAB3 {

PhElementDef::~PhElementDef() {
    for (b2Shape* shape : _shapes)
        delete shape;
}

}  // namespace KORVELAB3

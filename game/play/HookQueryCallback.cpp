/*
 * Narrows a box query down to the hook itself: an overlapping bounding box is not enough, the
 * point must lie inside the fixture's shape.
 */
#include "game/play/HookQueryCallback.h"

#include "framework/physics/PhElement.h"

using namespace KORVELAB3;

namespace ZENTOVALE {

bool HookQueryCallback::ReportFixture(b2Fixture* fixture) {
    for (b2Fixture* f = fixture; f; f = f->GetNext()) {
        PhElement* element = PhElement::elementOf(f);
        if (element && element->getType() == Type::HOOK && f->TestPoint(_point)) {
            _fixture = f;
            // False ends Box2D's query, so no later fixture replaces this hit.
            return false;
        }
    }
    return true;
}

}  // namespace ZENTOVALE

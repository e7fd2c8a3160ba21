/*
 * Ends the life of counted objects: release() deletes an object when its last reference goes, and
 * the pool holds references that clear() gives up later.
 */
#include "platform/base/Ref.h"

#include <algorithm>
#include <cassert>

namespace platform {

Ref::~Ref() = default;

void Ref::release() {
    assert(_referenceCount > 0);
    if (--_referenceCount == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::getInstance().addObject(this);
    return this;
}

AutoreleasePool& AutoreleasePool::getInstance() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::clear() {
    // Releasing may autorelease more objects (a destructor creating a node); drain until empty.
    while (!_objects.empty()) {
        // Swapping the list out first lets releases add to _objects without disturbing the walk
        // over batch.
        std::vector<Ref*> batch;
        batch.swap(_objects);
        for (Ref* object : batch)
            object->release();
    }
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(_objects.begin(), _objects.end(), object) != _objects.end();
}

}  // namespace platform

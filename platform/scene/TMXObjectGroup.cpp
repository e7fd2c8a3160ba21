/*
 * Looks up objects by name with a linear scan and returns a copy, so editing it leaves the group
 * unchanged.
 */
#include "platform/scene/TMXObjectGroup.h"

namespace platform {

ValueMap TMXObjectGroup::getObject(const std::string& name) const {
    for (const Value& object : _objects) {
        const ValueMap& map = object.asValueMap();
        auto it = map.find("name");
        if (it != map.end() && it->second.asString() == name) return map;
    }
    return {};
}

}  // namespace platform

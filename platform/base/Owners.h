#pragma once

#include <memory>
#include <vector>

namespace platform {

// What a list of owners holds, as plain pointers for callers that only look.
template <class T>
std::vector<T*> pointersOf(const std::vector<std::unique_ptr<T>>& owners) {
    std::vector<T*> list;
    list.reserve(owners.size());
    for (const std::unique_ptr<T>& owner : owners)
        list.push_back(owner.get());
    return list;
}

}  // namespace platform

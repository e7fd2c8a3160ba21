/*
 * Builds packages as ordered lists of shared item pointers; a null item is dropped, while an item
 * added twice counts twice.
 */
#include "framework/services/ResourcePackage.h"

#include <utility>

namespace KORVELAB3 {

ResourceItem::ResourceItem(int type, std::string name) : _type(type), _name(std::move(name)) {}

ResourcePackage::ResourcePackage(std::string id, std::string description)
    : _id(std::move(id)), _description(std::move(description)) {}

void ResourcePackage::addResource(ResourceItem* item) {
    if (item) _resources.push_back(item);
}

}  // namespace KORVELAB3

/*
 * Turns the XML catalogue into packages of items registered with the ResourceManager. The
 * whole-catalogue walk visits each package element in document order; a reference re-enters
 * loadResources with the id of the package it names, then shares the items found there. Two
 * file-local deques own what is created, while packages and manager hold plain pointers. The
 * manager must already be reachable through getManager when reading starts, since packages are
 * looked up and registered during the walk.
 */
#include "framework/services/ResourceLoader.h"

#include <cstring>
#include <deque>
#include <memory>

#include "framework/services/ResourceManager.h"
#include "framework/services/ResourcePackage.h"
#include "framework/services/XmlData.h"

namespace KORVELAB3 {

namespace {

// Packages and items stay valid for the whole run (the manager and other packages point at
// them), even after a package is replaced by a later registration of the same id.
std::deque<std::unique_ptr<ResourcePackage>>& keptPackages() {
    static std::deque<std::unique_ptr<ResourcePackage>> kept;
    return kept;
}

std::deque<std::unique_ptr<ResourceItem>>& keptItems() {
    static std::deque<std::unique_ptr<ResourceItem>> kept;
    return kept;
}

// A missing attribute becomes an empty string, because a std::string must not be built from null.
std::string textAttribute(const tinyxml2::XMLElement* element, const char* name) {
    const char* value = element->Attribute(name);
    return value ? std::string(value) : std::string();
}

bool isNamed(const tinyxml2::XMLElement* element, const char* name) {
    return std::strcmp(element->Name(), name) == 0;
}

}  // namespace

void ResourceLoader::loadResources(const std::string& fileName) {
    XmlData catalogue;
    if (catalogue.loadXml(fileName, "r") != 0) return;
    // The parsed document is needed just for this call: ids, descriptions and names are copied
    // into strings.
    loadResources(&catalogue, "");
}

void ResourceLoader::loadResources(XmlData* catalogue, const std::string& packageId) {
    if (!catalogue) return;
    tinyxml2::XMLElement* root = catalogue->getDocument()->RootElement();
    if (!root) return;
    ResourceManager* manager = ResourceManager::getManager();

    if (packageId.empty()) {
        for (tinyxml2::XMLElement* element = root->FirstChildElement("package"); element;
             element = element->NextSiblingElement("package")) {
            ResourcePackage* package = prepareResourcePackage(element);
            for (tinyxml2::XMLElement* child = element->FirstChildElement(); child;
                 child = child->NextSiblingElement()) {
                if (isNamed(child, "resource")) {
                    loadResource(child, package);
                } else if (isNamed(child, "packageRef")) {
                    loadPackageRef(child, package, catalogue);
                }
            }
            // If an earlier package referred to this one, a flat reading is already registered
            // under the id and is replaced here by the full one. The earlier package keeps the
            // items it took from the flat reading.
            manager->addResourcePackage(package);
        }
        return;
    }

    // A reference to a package declared earlier stops here, and the caller uses the items already
    // registered.
    if (manager->getResourcePackage(packageId)) return;
    for (tinyxml2::XMLElement* element = root->FirstChildElement("package"); element;
         element = element->NextSiblingElement("package")) {
        if (textAttribute(element, "id") != packageId) continue;
        ResourcePackage* package = prepareResourcePackage(element);
        // Read flat: a reference inside a referenced package is not followed, so cycles end here.
        for (tinyxml2::XMLElement* child = element->FirstChildElement(); child;
             child = child->NextSiblingElement()) {
            loadResource(child, package);
        }
        manager->addResourcePackage(package);
        // The first package with the id wins here, whereas in the whole-catalogue walk a later
        // duplicate replaces an earlier one.
        return;
    }
}

ResourcePackage* ResourceLoader::prepareResourcePackage(tinyxml2::XMLElement* element) {
    keptPackages().push_back(std::make_unique<ResourcePackage>(textAttribute(element, "id"),
                                                               textAttribute(element, "description")));
    return keptPackages().back().get();
}

ResourceItem* ResourceLoader::loadResource(tinyxml2::XMLElement* element, ResourcePackage* package) {
    int type = 0;
    // A missing or non-numeric type counts as 0, an image.
    if (element->QueryIntAttribute("type", &type) != tinyxml2::XML_SUCCESS) type = 0;
    keptItems().push_back(std::make_unique<ResourceItem>(type, textAttribute(element, "name")));
    ResourceItem* item = keptItems().back().get();
    // Without a package the item is still kept and returned, but belongs to no list.
    if (package) package->addResource(item);
    return item;
}

void ResourceLoader::loadPackageRef(tinyxml2::XMLElement* element, ResourcePackage* package,
                                    XmlData* catalogue) {
    const std::string name = textAttribute(element, "name");
    // An empty id would mean "the whole catalogue" and walk back into this very reference.
    if (name.empty()) return;
    // Registers the named package if it is not there yet. A name the catalogue does not contain
    // leaves the lookup below null, and the reference adds nothing.
    loadResources(catalogue, name);
    ResourcePackage* referenced = ResourceManager::getManager()->getResourcePackage(name);
    if (!referenced || !package) return;
    // Both packages then point at the same item objects, which is why items are never freed along
    // with a package.
    for (ResourceItem* item : referenced->getResources()) {
        package->addResource(item);
    }
}

}  // namespace KORVELAB3

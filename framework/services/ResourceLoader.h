#pragma once

#include <string>

#include <tinyxml2.h>

namespace KORVELAB3 {

class ResourceItem;
class ResourcePackage;
class XmlData;

// Reads the resource catalogue and registers its packages with the ResourceManager.
//
//   <resources>
//     <package id="menuScene" description="...">
//       <resource type="1" name="spritesheets/menu"/>   <!-- type: 0 image (default), 1 sheet -->
//       <packageRef name="common"/>                     <!-- every item of another package -->
//     </package>
//   </resources>
//
// A reference may name a package declared further down: that package is read (and registered)
// on the spot. Packages and items made here live until the process ends.
class ResourceLoader {
public:
    // The whole catalogue. A file that is missing or does not parse registers nothing.
    void loadResources(const std::string& fileName);
    // packageId empty: every package of the catalogue. Otherwise only that package, unless it is
    // registered already; its children are all read as plain resources (references included).
    void loadResources(XmlData* catalogue, const std::string& packageId);

    ResourcePackage* prepareResourcePackage(tinyxml2::XMLElement* element);
    ResourceItem* loadResource(tinyxml2::XMLElement* element, ResourcePackage* package);
    void loadPackageRef(tinyxml2::XMLElement* element, ResourcePackage* package, XmlData* catalogue);
};

}  // namespace KORVELAB3

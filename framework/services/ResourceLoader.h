#pragma once

#include <string>
#include <vector>

#include "framework/formats/ResourceCatalogueData.h"

namespace KORVELAB3 {

class ResourceItem;
class ResourcePackage;
class XmlData;

// Reads the resource catalogue (see framework/formats/ResourceCatalogueData.h for the format) and
// registers its packages with the ResourceManager.
//
// A reference may name a package declared further down: that package is read (and registered)
// on the spot. Packages and items made here live until the process ends.
class ResourceLoader {
public:
    // The whole catalogue. A file that is missing or does not parse registers nothing. What is
    // wrong in it is logged, and so is each picture or sprite sheet it names that is not found.
    void loadResources(const std::string& fileName);
    // packageId empty: every package of the catalogue. Otherwise only that package, unless it is
    // registered already; its children are all read as plain resources (references included).
    void loadResources(XmlData* catalogue, const std::string& packageId);
    void loadResources(const ResourceCatalogueData& catalogue, const std::string& packageId);

    ResourcePackage* prepareResourcePackage(const CataloguePackage& declared);
    ResourceItem* loadResource(const CatalogueEntry& entry, ResourcePackage* package);
    void loadPackageRef(const CatalogueEntry& entry, ResourcePackage* package,
                        const ResourceCatalogueData& catalogue);

    // Each picture (type 0) and sprite sheet (type 1: NAME.png and NAME.plist) of the catalogue
    // that the search paths do not hold, as a problem naming the package.
    static void findMissingFiles(const ResourceCatalogueData& catalogue,
                                 std::vector<platform::FormatProblem>& problems);
};

}  // namespace KORVELAB3

#include "framework/services/ResourceLoader.h"

#include <deque>
#include <memory>

#include "framework/services/ResourceManager.h"
#include "framework/services/ResourcePackage.h"
#include "framework/services/XmlData.h"
#include "platform/base/FileUtils.h"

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

}  // namespace

void ResourceLoader::loadResources(const std::string& fileName) {
    XmlData xml;
    if (xml.loadXml(fileName, "r") != 0) return;  // XmlData said why
    ResourceCatalogueData catalogue;
    std::vector<platform::FormatProblem> problems;
    const bool read = readResourceCatalogue(xml.getDocument()->RootElement(), catalogue, problems);
    findMissingFiles(catalogue, problems);
    platform::logProblems(xml.getPath(), problems);
    if (read) loadResources(catalogue, "");
}

void ResourceLoader::loadResources(XmlData* xml, const std::string& packageId) {
    if (!xml) return;
    ResourceCatalogueData catalogue;
    std::vector<platform::FormatProblem> problems;  // reported when the file was first read
    if (readResourceCatalogue(xml->getDocument()->RootElement(), catalogue, problems))
        loadResources(catalogue, packageId);
}

void ResourceLoader::loadResources(const ResourceCatalogueData& catalogue, const std::string& packageId) {
    ResourceManager* manager = ResourceManager::getManager();
    if (packageId.empty()) {
        for (const CataloguePackage& declared : catalogue.packages) {
            ResourcePackage* package = prepareResourcePackage(declared);
            for (const CatalogueEntry& entry : declared.entries) {
                if (entry.kind == CatalogueEntry::Kind::RESOURCE) {
                    loadResource(entry, package);
                } else if (entry.kind == CatalogueEntry::Kind::PACKAGE_REF) {
                    loadPackageRef(entry, package, catalogue);
                }
            }
            manager->addResourcePackage(package);
        }
        return;
    }

    if (manager->getResourcePackage(packageId)) return;
    const CataloguePackage* declared = catalogue.find(packageId);
    if (!declared) return;
    ResourcePackage* package = prepareResourcePackage(*declared);
    // Read flat: a reference inside a referenced package is not followed, so cycles end here.
    for (const CatalogueEntry& entry : declared->entries)
        loadResource(entry, package);
    manager->addResourcePackage(package);
}

ResourcePackage* ResourceLoader::prepareResourcePackage(const CataloguePackage& declared) {
    keptPackages().push_back(std::make_unique<ResourcePackage>(declared.id, declared.description));
    return keptPackages().back().get();
}

ResourceItem* ResourceLoader::loadResource(const CatalogueEntry& entry, ResourcePackage* package) {
    keptItems().push_back(std::make_unique<ResourceItem>(entry.type, entry.name));
    ResourceItem* item = keptItems().back().get();
    if (package) package->addResource(item);
    return item;
}

void ResourceLoader::loadPackageRef(const CatalogueEntry& entry, ResourcePackage* package,
                                    const ResourceCatalogueData& catalogue) {
    // An empty id would mean "the whole catalogue" and walk back into this very reference.
    if (entry.name.empty()) return;
    loadResources(catalogue, entry.name);
    ResourcePackage* referenced = ResourceManager::getManager()->getResourcePackage(entry.name);
    if (!referenced || !package) return;
    for (ResourceItem* item : referenced->getResources()) {
        package->addResource(item);
    }
}

void ResourceLoader::findMissingFiles(const ResourceCatalogueData& catalogue,
                                      std::vector<platform::FormatProblem>& problems) {
    const platform::FileUtils& files = platform::FileUtils::getInstance();
    for (const CataloguePackage& package : catalogue.packages) {
        const std::string where = "package \"" + package.id + "\": ";
        for (const CatalogueEntry& entry : package.entries) {
            if (entry.kind != CatalogueEntry::Kind::RESOURCE || entry.name.empty()) continue;
            if (entry.type == ResourceItem::TEXTURE) {
                if (!files.isFileExist(entry.name))
                    problems.push_back({entry.line, where + "picture \"" + entry.name + "\" not found"});
            } else if (entry.type == ResourceItem::SPRITE_SHEET) {
                for (const char* extension : {".png", ".plist"}) {
                    if (!files.isFileExist(entry.name + extension)) {
                        problems.push_back({entry.line, where + "sprite sheet \"" + entry.name +
                                                            "\": " + entry.name + extension + " not found"});
                    }
                }
            }
        }
    }
}

}  // namespace KORVELAB3

#include "framework/formats/ResourceCatalogueData.h"

#include <cstring>
#include <map>

#include <tinyxml2.h>

#include "platform/base/FileUtils.h"

namespace KORVELAB3 {

namespace {

std::string textAttribute(const tinyxml2::XMLElement* element, const char* name) {
    const char* value = element->Attribute(name);
    return value ? std::string(value) : std::string();
}

std::string quoted(const std::string& s) {
    return "\"" + s + "\"";
}

std::string packageName(const CataloguePackage& package) {
    return "package " + quoted(package.id) + ": ";
}

CatalogueEntry readEntry(const tinyxml2::XMLElement* element, const CataloguePackage& package,
                         std::vector<platform::FormatProblem>& problems) {
    CatalogueEntry entry;
    entry.line = element->GetLineNum();
    entry.name = textAttribute(element, "name");
    const std::string where = packageName(package);
    if (std::strcmp(element->Name(), "resource") == 0) {
        entry.kind = CatalogueEntry::Kind::RESOURCE;
    } else if (std::strcmp(element->Name(), "packageRef") == 0) {
        entry.kind = CatalogueEntry::Kind::PACKAGE_REF;
    } else {
        entry.kind = CatalogueEntry::Kind::OTHER;
        problems.push_back({entry.line, where + "unknown element <" + element->Name() + "> is skipped"});
    }
    if (element->QueryIntAttribute("type", &entry.type) != tinyxml2::XML_SUCCESS) {
        entry.type = 0;
        if (entry.kind == CatalogueEntry::Kind::RESOURCE && element->Attribute("type")) {
            problems.push_back({entry.line, where + "resource " + quoted(entry.name) + ": type " +
                                                quoted(textAttribute(element, "type")) +
                                                " is not a number; read as 0 (picture)"});
        }
    } else if (entry.kind == CatalogueEntry::Kind::RESOURCE && entry.type != 0 && entry.type != 1) {
        problems.push_back(
            {entry.line, where + "resource " + quoted(entry.name) + ": type " + std::to_string(entry.type) +
                             " is neither 0 (picture) nor 1 (sprite sheet): nothing loads it"});
    }
    if (entry.name.empty() && entry.kind != CatalogueEntry::Kind::OTHER) {
        problems.push_back({entry.line, where + "<" + element->Name() + "> without a name"});
    }
    return entry;
}

// Per package, the references that cannot work as meant. Needs every package read first.
void checkReferences(const ResourceCatalogueData& catalogue, std::vector<platform::FormatProblem>& problems) {
    std::map<std::string, size_t> firstIndex;
    for (size_t i = 0; i < catalogue.packages.size(); ++i)
        firstIndex.emplace(catalogue.packages[i].id, i);
    for (size_t i = 0; i < catalogue.packages.size(); ++i) {
        const CataloguePackage& package = catalogue.packages[i];
        for (const CatalogueEntry& entry : package.entries) {
            if (entry.kind != CatalogueEntry::Kind::PACKAGE_REF || entry.name.empty()) continue;
            const std::string where = packageName(package) + "packageRef " + quoted(entry.name);
            const auto target = firstIndex.find(entry.name);
            if (target == firstIndex.end()) {
                problems.push_back({entry.line, where + " names no package"});
            } else if (target->second == i || entry.name == package.id) {
                problems.push_back({entry.line, where + " names its own package"});
            } else if (target->second > i) {
                // Reached first through a reference, a package is read flat (the loader's rule).
                for (const CatalogueEntry& inner : catalogue.packages[target->second].entries) {
                    if (inner.kind != CatalogueEntry::Kind::RESOURCE) {
                        problems.push_back({entry.line, where +
                                                            " is declared further down and holds more than "
                                                            "<resource> entries, which are then read as "
                                                            "pictures: declare it first"});
                        break;
                    }
                }
            }
        }
    }
}

}  // namespace

const CataloguePackage* ResourceCatalogueData::find(const std::string& id) const {
    for (const CataloguePackage& package : packages) {
        if (package.id == id) return &package;
    }
    return nullptr;
}

bool readResourceCatalogue(const tinyxml2::XMLElement* root, ResourceCatalogueData& out,
                           std::vector<platform::FormatProblem>& problems) {
    out = ResourceCatalogueData();
    if (!root) {
        problems.push_back({0, "no root element"});
        return false;
    }
    std::map<std::string, int> declared;  // id -> line
    for (const tinyxml2::XMLElement* element = root->FirstChildElement(); element;
         element = element->NextSiblingElement()) {
        if (std::strcmp(element->Name(), "package") != 0) {
            problems.push_back({element->GetLineNum(), std::string("unknown element <") + element->Name() +
                                                           "> is skipped (only <package> is read here)"});
            continue;
        }
        CataloguePackage package;
        package.id = textAttribute(element, "id");
        package.description = textAttribute(element, "description");
        package.line = element->GetLineNum();
        if (package.id.empty()) {
            problems.push_back({package.line, "<package> without an id"});
        } else if (!declared.emplace(package.id, package.line).second) {
            problems.push_back({package.line, packageName(package) + "declared again (first at line " +
                                                  std::to_string(declared[package.id]) + ")"});
        }
        for (const tinyxml2::XMLElement* child = element->FirstChildElement(); child;
             child = child->NextSiblingElement()) {
            CatalogueEntry entry = readEntry(child, package, problems);
            std::string why;
            if (!entry.name.empty() && !platform::FileUtils::isConfinedName(entry.name, why)) {
                problems.push_back({entry.line, packageName(package) + why + "; skipped"});
                continue;
            }
            package.entries.push_back(std::move(entry));
        }
        out.packages.push_back(std::move(package));
    }
    checkReferences(out, problems);
    return true;
}

bool parseResourceCatalogue(std::string_view text, ResourceCatalogueData& out,
                            std::vector<platform::FormatProblem>& problems) {
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    if (document.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) {
        out = ResourceCatalogueData();
        problems.push_back(platform::xmlProblem(document));
        return false;
    }
    return readResourceCatalogue(document.RootElement(), out, problems);
}

}  // namespace KORVELAB3

#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/formats/FormatProblem.h"

namespace tinyxml2 {
class XMLElement;
}

namespace KORVELAB3 {

// One child element of a <package>, as written.
struct CatalogueEntry {
    enum class Kind { RESOURCE, PACKAGE_REF, OTHER };
    Kind kind = Kind::RESOURCE;
    int type = 0;      // "type": 0 picture, 1 sprite sheet; absent or not a number: 0
    std::string name;  // "name": a file (RESOURCE) or a package id (PACKAGE_REF); "" when absent
    int line = 0;
};

struct CataloguePackage {
    std::string id;
    std::string description;
    int line = 0;
    std::vector<CatalogueEntry> entries;  // every child element, in order
};

// A parsed resource catalogue (resources.xml), nothing loaded:
//
//   <resources>
//     <package id="menuScene" description="...">
//       <resource type="1" name="spritesheets/menu"/>   <!-- type: 0 picture (default), 1 sheet -->
//       <packageRef name="common"/>                     <!-- every item of another package -->
//     </package>
//   </resources>
//
// How references are followed is the loader's (ResourceLoader); the reader only reports those that
// cannot work as meant.
struct ResourceCatalogueData {
    std::vector<CataloguePackage> packages;  // every <package> of the root, in order, repeated ids too

    // The first package of that id, or null.
    const CataloguePackage* find(const std::string& id) const;
};

// Reads a catalogue. Everything doubtful is added to `problems` with its line, naming the package
// and the entry: an unknown element (skipped), a missing id or name, a type that is not a number
// (read as 0) or not 0 or 1 (kept, nothing loads it), a repeated package id, a reference to no
// package, to its own package, or forward to a package holding more than <resource> entries
// (which are then read as pictures). A name that is absolute or leaves the data folder is refused: the entry
// is dropped. False (and `out` emptied) only when the text is not XML or has no root element.
bool parseResourceCatalogue(std::string_view text, ResourceCatalogueData& out,
                            std::vector<platform::FormatProblem>& problems);
// The same, from the root element of a document already parsed (null: no element).
bool readResourceCatalogue(const tinyxml2::XMLElement* root, ResourceCatalogueData& out,
                           std::vector<platform::FormatProblem>& problems);

}  // namespace KORVELAB3

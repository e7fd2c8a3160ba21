// Feeds arbitrary bytes to the resource catalogue reader (resources.xml), then to the check of the
// files it names.
//
// The reader either fails with a reason and keeps nothing, or keeps packages whose entries name
// only files inside the data folder, each entry with its line. Registering the packages is left
// out: the loader keeps every package and item for the whole run, by design.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "framework/formats/ResourceCatalogueData.h"
#include "framework/services/ResourceLoader.h"
#include "platform/base/FileUtils.h"
#include "tools/fuzz/FuzzCheck.h"

using namespace KORVELAB3;

namespace {

struct Setup {
    Setup() { platform::FileUtils::getInstance().setSearchPaths({ZV_FUZZ_MAPS_DIR "../services/"}); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setup setup;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    ResourceCatalogueData catalogue;
    std::vector<platform::FormatProblem> problems;
    if (!parseResourceCatalogue(text, catalogue, problems)) {
        require(!problems.empty());
        require(catalogue.packages.empty());
        return 0;
    }
    for (const CataloguePackage& package : catalogue.packages) {
        require(package.line > 0);
        require(catalogue.find(package.id) != nullptr && catalogue.find(package.id)->id == package.id);
        for (const CatalogueEntry& entry : package.entries) {
            std::string why;
            require(entry.line >= package.line);
            require(platform::FileUtils::isConfinedName(entry.name, why));
        }
    }
    const size_t read = problems.size();
    ResourceLoader::findMissingFiles(catalogue, problems);
    for (size_t i = 0; i < problems.size(); ++i)
        require(!problems[i].message.empty() && problems[i].line >= 0 && (i < read || problems[i].line > 0));
    return 0;
}

#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/formats/FormatProblem.h"

namespace ZENTOVALE {

// The world catalogue "levels.xml", as written: worlds in play order, each with its levels.
struct CatalogueLevel {
    int id = 0;        // 0 when missing or not a whole number
    std::string file;  // "" when missing, or refused because it leaves the data folder
    int line = 0;
};

struct CatalogueWorld {
    std::string name, imageFile, transitionImageFile, background;
    int gold = 0;  // battery points that open the world; 0 when missing or not a whole number
    std::vector<CatalogueLevel> levels;
    int line = 0;
};

struct WorldCatalogueData {
    std::vector<CatalogueWorld> worlds;
};

// Reads levels.xml from memory: the first root element's first <worlds>, its <world> children in
// order, each <levels>/<level id="N"><file>map</file></level>. Fails (false, `out` empty, the
// reason in `problems`) only when the text does not parse. Everything else is read leniently and
// each fault noted in `problems`: no world, a world without levels, level ids that are not 1, 2,
// 3 ... in play order, a level without a map (or one that leaves the data folder, which is then
// read as none), a "gold" or "id" that is not a whole number.
bool parseWorldCatalogue(std::string_view text, WorldCatalogueData& out,
                         std::vector<platform::FormatProblem>& problems);

}  // namespace ZENTOVALE

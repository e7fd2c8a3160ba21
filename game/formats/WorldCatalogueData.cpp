#include "game/formats/WorldCatalogueData.h"

#include <climits>
#include <set>

#include <tinyxml2.h>

#include "platform/base/FileUtils.h"

namespace ZENTOVALE {

namespace {

using tinyxml2::XMLElement;

std::string textAttribute(const XMLElement* element, const char* name) {
    const char* value = element->Attribute(name);
    return value ? value : "";
}

// Missing: 0 without a word; present but not a whole number: 0 and a problem (`read` false).
int intAttribute(const XMLElement* element, const char* name, const std::string& what,
                 std::vector<platform::FormatProblem>& problems, bool* read = nullptr) {
    if (read) *read = false;
    const char* text = element->Attribute(name);
    if (!text) return 0;
    int value = 0;
    if (element->QueryIntAttribute(name, &value) != tinyxml2::XML_SUCCESS) {
        problems.push_back({element->GetLineNum(),
                            what + ": " + name + " \"" + text + "\" is not a whole number, read as 0"});
        return 0;
    }
    if (read) *read = true;
    return value;
}

}  // namespace

bool parseWorldCatalogue(std::string_view text, WorldCatalogueData& out,
                         std::vector<platform::FormatProblem>& problems) {
    out = WorldCatalogueData();
    tinyxml2::XMLDocument doc;
    if (doc.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) {
        problems.push_back(platform::xmlProblem(doc));
        return false;
    }
    const XMLElement* root = doc.RootElement();
    const XMLElement* list = root ? root->FirstChildElement("worlds") : nullptr;
    const XMLElement* first = list ? list->FirstChildElement("world") : nullptr;
    if (!first) {
        problems.push_back({list   ? list->GetLineNum()
                            : root ? root->GetLineNum()
                                   : 0,
                            list ? "no <world> in <worlds>" : "no <worlds>: no <world> to play"});
        return true;
    }

    int dueId = 1;
    std::set<int> seen;
    for (const XMLElement* w = first; w; w = w->NextSiblingElement("world")) {
        CatalogueWorld world;
        world.line = w->GetLineNum();
        world.name = textAttribute(w, "name");
        const std::string what = "world \"" + world.name + "\"";
        world.imageFile = textAttribute(w, "imageFile");
        world.transitionImageFile = textAttribute(w, "transitionImageFile");
        world.background = textAttribute(w, "background");
        world.gold = intAttribute(w, "gold", what, problems);

        const XMLElement* levels = w->FirstChildElement("levels");
        for (const XMLElement* l = levels ? levels->FirstChildElement("level") : nullptr; l;
             l = l->NextSiblingElement("level")) {
            CatalogueLevel level;
            level.line = l->GetLineNum();
            bool numbered = false;
            level.id = intAttribute(l, "id", what + ", a level", problems, &numbered);
            const std::string name = "level " + std::to_string(level.id);
            if (!numbered && l->Attribute("id")) {
                // Already reported.
            } else if (!seen.insert(level.id).second) {
                problems.push_back({level.line, name + " is listed twice"});
            } else if (level.id != dueId) {
                problems.push_back({level.line, name + " where " + std::to_string(dueId) +
                                                    " is due (ids count 1, 2, 3 ... in play order)"});
            }
            // Counted on from what the file says, so that one slip is one problem.
            dueId = level.id >= dueId && level.id < INT_MAX ? level.id + 1 : dueId + 1;

            const XMLElement* file = l->FirstChildElement("file");
            const char* map = file ? file->GetText() : nullptr;
            std::string why;
            if (!map || !*map) {
                problems.push_back({level.line, name + " names no map (no <file>)"});
            } else if (!platform::FileUtils::isConfinedName(map, why)) {
                problems.push_back({file->GetLineNum(), name + ": " + why + "; read as no map"});
            } else {
                level.file = map;
            }
            world.levels.push_back(std::move(level));
        }
        if (world.levels.empty()) problems.push_back({world.line, what + " has no levels"});
        out.worlds.push_back(std::move(world));
    }
    return true;
}

}  // namespace ZENTOVALE

/*
 * Loads the world catalogue from XML into owned world and level records, and answers lookups and
 * progress percentages on it. getManager creates the single instance and loads it before handing
 * it out. Worlds are numbered from 0 in file order, so a world's index is also its place in the
 * list. The percentages combine the catalogue's point figures with results from GameData or from
 * the caller's list.
 */
#include "game/progress/WorldDataManager.h"

#include <algorithm>
#include <cstdio>

#include <tinyxml2.h>

#include "framework/services/XmlData.h"
#include "game/GameFiles.h"
#include "game/levels/LevelData.h"
#include "game/progress/GameData.h"

namespace ZENTOVALE {

namespace {

std::string textAttribute(const tinyxml2::XMLElement* element, const char* name) {
    // Null when the attribute is missing; a std::string must not be built from null, hence the
    // fallback to "".
    const char* value = element->Attribute(name);
    return value ? value : "";
}

// Missing or not a number: 0.
int intAttribute(const tinyxml2::XMLElement* element, const char* name) {
    int value = 0;
    if (element->QueryIntAttribute(name, &value) != tinyxml2::XML_SUCCESS) return 0;
    return value;
}

}  // namespace

WorldDataManager* WorldDataManager::worldDataManager = nullptr;

WorldDataManager* WorldDataManager::getManager() {
    if (!worldDataManager) {
        worldDataManager = new WorldDataManager();
        // A failed load still leaves the instance in place, so the file is not tried again until
        // reset.
        worldDataManager->loadData();
    }
    return worldDataManager;
}

void WorldDataManager::reset() {
    delete worldDataManager;
    // Cleared so that the next getManager builds a new instance instead of returning the freed
    // one.
    worldDataManager = nullptr;
}

WorldDataManager::~WorldDataManager() {
    for (WorldData* world : worlds)
        delete world;
}

void WorldDataManager::loadData() {
    KORVELAB3::XmlData xml;
    if (xml.loadXml(files::LEVELS_XML, "r") != tinyxml2::XML_SUCCESS) return;
    const tinyxml2::XMLElement* root = xml.getDocument()->FirstChildElement();
    const tinyxml2::XMLElement* list = root ? root->FirstChildElement("worlds") : nullptr;
    if (!list) return;

    int index = 0;
    for (const tinyxml2::XMLElement* w = list->FirstChildElement("world"); w;
         w = w->NextSiblingElement("world")) {
        auto* world = new WorldData(index++, textAttribute(w, "name"), textAttribute(w, "imageFile"),
                                    textAttribute(w, "transitionImageFile"), intAttribute(w, "gold"),
                                    textAttribute(w, "background"));
        if (const tinyxml2::XMLElement* levels = w->FirstChildElement("levels")) {
            for (const tinyxml2::XMLElement* l = levels->FirstChildElement("level"); l;
                 l = l->NextSiblingElement("level")) {
                const tinyxml2::XMLElement* file = l->FirstChildElement("file");
                // Both an absent file element and one without text end as an empty file name; the
                // level is added all the same.
                const char* name = file ? file->GetText() : nullptr;
                world->addLevelData(new LevelData(intAttribute(l, "id"), name ? name : ""));
            }
        }
        addWorldData(world);
    }
}

WorldData* WorldDataManager::getWorldByIndex(int index) const {
    // The sign is tested before the cast, which would turn a negative index into a huge one.
    if (index < 0 || static_cast<size_t>(index) >= worlds.size()) return nullptr;
    return worlds[static_cast<size_t>(index)];
}

int WorldDataManager::getWorldIndex(WorldData* world) const {
    if (!world) return -1;
    const std::string name = world->getName();
    // Worlds are matched by name, not by pointer, so a record from outside this list is found too.
    for (size_t i = 0; i < worlds.size(); ++i) {
        if (worlds[i]->getName() == name) return static_cast<int>(i);
    }
    return -1;
}

std::string WorldDataManager::getWorldName(WorldEnum world, bool capitalised) {
    const char* first = nullptr;
    const char* rest = nullptr;
    switch (world) {
        case WorldEnum::EARTH:
            first = capitalised ? "E" : "e";
            rest = "arth";
            break;
        case WorldEnum::MOON:
            first = capitalised ? "M" : "m";
            rest = "oon";
            break;
        case WorldEnum::MARS:
            first = capitalised ? "M" : "m";
            rest = "ars";
            break;
        case WorldEnum::JUPITER:
            first = capitalised ? "J" : "j";
            rest = "upiter";
            break;
        default:
            return "";
    }
    // The longest name, "Jupiter", needs 8 bytes with its terminator.
    char name[16];
    std::snprintf(name, sizeof name, "%s%s", first, rest);
    return name;
}

float WorldDataManager::getPercentageToNextWorld(int world) {
    WorldData* current = getWorldByIndex(world);
    if (!current) return 0;
    WorldData* next = getWorldByIndex(world + 1);
    // No next world, or one that asks for nothing more: there is nothing left to earn towards it.
    if (!next) return 100;
    // Only the step between the two worlds counts: figures of 36 and 72 leave 36 points to earn in
    // the current world.
    const int needed = next->getBatteryPoints() - current->getBatteryPoints();
    if (needed <= 0) return 100;
    // Multiplied before dividing, as these are integers: 18 points of 36 give 1800 / 36 = 50,
    // while 18 / 36 would already be 0.
    const int percent = GameData::getTotalWorldBatteryPoints(current) * 100 / needed;
    return static_cast<float>(std::min(percent, 100));
}

float WorldDataManager::getPercentageToEndActualWorld(int world, const std::vector<SaveData*>& saved) {
    if (saved.empty() || !saved.back()) return 0;
    // Only the last result is looked at, which relies on the list being in play order. For world 1
    // a last id of 18 gives 100 * (18 - 12) / 12 = 50.
    const int last = saved.back()->getId();
    // Not limited: past 100 once later worlds have results.
    return static_cast<float>(100 * (last - LEVELS_PER_WORLD * world) / LEVELS_PER_WORLD);
}

float WorldDataManager::getPercentageByWorld(int world, const std::vector<SaveData*>& saved) {
    // Points and cleared levels weigh the same: 50 for the one and 100 for the other give 75.
    return 0.5f * getPercentageToNextWorld(world) + 0.5f * getPercentageToEndActualWorld(world, saved);
}

}  // namespace ZENTOVALE

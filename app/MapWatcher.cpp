#include "app/MapWatcher.h"

#include <tinyxml2.h>

#include <memory>
#include <set>

#include "app/FirstScene.h"
#include "framework/physics/PhElementDefManager.h"
#include "game/levels/LevelSchema.h"
#include "game/scenes/GameScene.h"
#include "platform/base/FileUtils.h"
#include "platform/base/Log.h"
#include "platform/core/Director.h"

namespace ZENTOVALE {

namespace fs = std::filesystem;

namespace {

constexpr float kPollSeconds = 0.25f;
const char* const kPollKey = "mapWatcher";

std::string normalised(const fs::path& path) {
    return path.lexically_normal().string();
}

// The files an XML file names in `attribute` of the elements called `element`, beside it.
void namedFiles(const std::string& file, const char* element, const char* attribute,
                std::set<std::string>& out) {
    tinyxml2::XMLDocument doc;
    if (doc.LoadFile(file.c_str()) != tinyxml2::XML_SUCCESS) return;
    const fs::path folder = fs::path(file).parent_path();
    // Depth-first over the whole document: objects sit in groups, groups in groups.
    std::vector<const tinyxml2::XMLElement*> open{doc.RootElement()};
    while (!open.empty()) {
        const tinyxml2::XMLElement* e = open.back();
        open.pop_back();
        if (!e) continue;
        if (const char* value = std::string(e->Name()) == element ? e->Attribute(attribute) : nullptr)
            out.insert(normalised(folder / value));
        for (const tinyxml2::XMLElement* child = e->FirstChildElement(); child;
             child = child->NextSiblingElement())
            open.push_back(child);
    }
}

// The "phDef" properties of a map's objects and of its templates.
void definitionNames(const std::string& file, std::set<std::string>& out) {
    tinyxml2::XMLDocument doc;
    if (doc.LoadFile(file.c_str()) != tinyxml2::XML_SUCCESS) return;
    std::vector<const tinyxml2::XMLElement*> open{doc.RootElement()};
    while (!open.empty()) {
        const tinyxml2::XMLElement* e = open.back();
        open.pop_back();
        if (!e) continue;
        if (std::string(e->Name()) == "property" && e->Attribute("name", "phDef") && e->Attribute("value"))
            out.insert(e->Attribute("value"));
        for (const tinyxml2::XMLElement* child = e->FirstChildElement(); child;
             child = child->NextSiblingElement())
            open.push_back(child);
    }
}

}  // namespace

MapWatcher::MapWatcher(std::string map) : _map(normalised(std::move(map))) {
    collect();
}

MapWatcher::Stamp MapWatcher::stampOf(const std::string& path) {
    std::error_code ec;
    const Stamp stamp = fs::last_write_time(path, ec);
    return ec ? Stamp::min() : stamp;
}

void MapWatcher::collect() {
    std::set<std::string> files{_map};
    namedFiles(_map, "tileset", "source", files);
    std::set<std::string> templates;
    namedFiles(_map, "object", "template", templates);
    for (const std::string& t : templates)
        namedFiles(t, "tileset", "source", files);  // a tile object's template names its tileset
    files.insert(templates.begin(), templates.end());

    std::set<std::string> names;
    definitionNames(_map, names);
    for (const std::string& t : templates)
        definitionNames(t, names);
    for (const LevelSchema::ObjectKind& kind : LevelSchema::kinds()) {
        for (const char* definition : kind.definitions)
            names.insert(definition);
    }
    _definitions.clear();
    std::string why;
    for (const std::string& name : names) {
        if (!platform::FileUtils::isConfinedName(name, why)) continue;
        const std::string path = platform::FileUtils::getInstance().fullPathForFilename(name);
        if (path.empty()) continue;
        files.insert(path);
        _definitions[path] = name;
    }

    std::map<std::string, Stamp> stamps;
    for (const std::string& file : files)
        stamps[file] = stampOf(file);
    _stamps = std::move(stamps);
}

bool MapWatcher::changed() {
    std::vector<std::string> changed;
    for (const auto& [file, stamp] : _stamps) {
        if (stampOf(file) != stamp) changed.push_back(file);
    }
    if (changed.empty()) return false;
    // The map may name other files now.
    collect();
    _changed = std::move(changed);
    return true;
}

std::vector<std::string> MapWatcher::files() const {
    std::vector<std::string> out{_map};
    for (const auto& [file, stamp] : _stamps) {
        if (file != _map) out.push_back(file);
    }
    return out;
}

// --- the reload --------------------------------------------------------------------------------------

namespace {

std::unique_ptr<MapWatcher>& watcher() {
    static std::unique_ptr<MapWatcher> one;
    return one;
}

}  // namespace

void watchMapForReload(const std::string& map) {
    watcher() = std::make_unique<MapWatcher>(map);
    platform::log::info(map, "watched for changes, with " + std::to_string(watcher()->files().size() - 1) +
                                 " files it names");
    platform::Director::getInstance()->getScheduler().schedule(
        [](float) { reloadMapIfChanged(); }, watcher().get(), kPollSeconds, false, kPollKey);
}

void stopWatchingMap() {
    if (!watcher()) return;
    platform::Director::getInstance()->getScheduler().unschedule(kPollKey, watcher().get());
    watcher().reset();
}

bool reloadMapIfChanged() {
    MapWatcher* w = watcher().get();
    if (!w || !w->changed()) return false;
    const std::string& map = w->map();
    std::string what;
    for (const std::string& file : w->changedFiles())
        what += (what.empty() ? "" : ", ") + fs::path(file).filename().string();
    // Each reload is heard in full, as a fresh run: what the map still breaks is said again.
    platform::log::reset();
    // A file caught half-written, or broken by the edit: the level that plays goes on.
    if (const std::string fault = mapFault(map); !fault.empty()) {
        platform::log::warning(map, "not reloaded (" + fault + "); the previous level plays on");
        return false;
    }
    // The definition cache keeps what it read; read the changed ones again (one that no longer
    // loads keeps its last good reading).
    for (const std::string& file : w->changedFiles()) {
        auto it = w->definitions().find(file);
        if (it != w->definitions().end())
            KORVELAB3::PhElementDefManager::getManager()->loadPhElementDef(it->second);
    }
    GameScene::resetGameScene();
    std::string error;
    platform::Scene* scene = mapScene(map, error);
    if (!scene) {
        platform::log::error(
            map, "not reloaded: " + (error.empty() ? "the game scene could not be built" : error));
        return false;
    }
    platform::Director::getInstance()->replaceScene(scene);
    platform::log::info(map, "reloaded after a change to " + what);
    return true;
}

}  // namespace ZENTOVALE

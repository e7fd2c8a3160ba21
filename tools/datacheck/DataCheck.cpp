#include "tools/datacheck/DataCheck.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "framework/physics/PhElementDefManager.h"
#include "framework/services/ResourceLoader.h"
#include "framework/services/ResourceManager.h"
#include "framework/services/ResourcePackage.h"
#include "framework/services/SoundManagerConfig.h"
#include "game/formats/WorldCatalogueData.h"
#include "game/levels/LevelSchema.h"
#include "platform/base/FileUtils.h"
#include "platform/base/Log.h"
#include "platform/base/Ref.h"
#include "platform/formats/TMXMapInfo.h"
#include "platform/render/ImageCodec.h"
#include "platform/render/SpriteFrameCache.h"
#include "platform/render/TextureCache.h"
#include "platform/scene/BMFont.h"
#include "tools/datacheck/FrameList.h"
#include "tools/datacheck/SchemaFiles.h"
#include "tools/datacheck/SoundProbe.h"

namespace zvtools {

namespace fs = std::filesystem;
namespace files = ZENTOVALE::files;
using files::Kind;
using files::SizeRule;

DataInventory gameInventory() {
    DataInventory inventory;
    inventory.files = files::expectedFiles();
    for (const char* name : files::ASTEROID_DEFINITIONS)
        inventory.asteroidDefinitions.emplace_back(name);

    // The sound manager's own tables; with no audio engine installed, filling them plays nothing.
    using KORVELAB3::Music;
    using KORVELAB3::SoundManagerConfig;
    if (SoundManagerConfig::musicFile.empty() || SoundManagerConfig::effectFile.empty())
        SoundManagerConfig::init();
    const std::set<Music> looping = {Music::TITLE_SCREEN, Music::MOVE_ON, Music::MAIN_THEME,
                                     Music::LOBBY_RADIO, Music::NARRATIVE};
    for (const auto& [music, file] : SoundManagerConfig::musicFile)
        inventory.sounds.push_back({file, looping.count(music) > 0});
    for (const auto& [effect, file] : SoundManagerConfig::effectFile)
        inventory.sounds.push_back({file, false});

    inventory.packages = files::loadedPackageIds();
    inventory.toolFonts = {"dejavu_sans_24.fnt"};  // the contact sheet's lettering
    inventory.looseMaps.assign(std::begin(files::LOOSE_MAPS), std::end(files::LOOSE_MAPS));
    return inventory;
}

namespace {

constexpr double kMinLoopSeconds = 30.0;
// Turns Box2D's metres into points, the unit in which shapes are compared with pictures: half a
// metre is 16 points.
constexpr float kPointsPerMetre = 32.0f;

struct Size2 {
    int width = 0;
    int height = 0;
};

using Frame = SheetFrame;

// A frame list whose picture was found and decoded. The frames are kept as listed, including those
// reported as faulty, so that their names still count as known.
struct Sheet {
    std::string name;       // base name
    std::string plistPath;  // full
    std::string picturePath;
    Size2 pictureSize;
    std::vector<Frame> frames;
};

// A body's extent in points around its origin, from its shapes.
struct Extent {
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    // Tells "no shapes at all" from an extent that happens to be a single point at the origin.
    bool any = false;
    // The first point sets both ends. Growing from the zeros instead would pull the origin into
    // every extent, even for shapes that lie wholly to one side.
    void add(float x, float y) {
        if (!any) {
            minX = maxX = x;
            minY = maxY = y;
            any = true;
            return;
        }
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
};

Extent shapeExtent(const std::vector<b2Shape*>& shapes) {
    Extent e;
    for (const b2Shape* shape : shapes) {
        if (shape->GetType() == b2Shape::e_circle) {
            // A circle counts as the square around it: centre (0, 0) and radius 0.5 reach from -16
            // to 16 points on both axes.
            const auto* c = static_cast<const b2CircleShape*>(shape);
            e.add((c->m_p.x - c->m_radius) * kPointsPerMetre, (c->m_p.y - c->m_radius) * kPointsPerMetre);
            e.add((c->m_p.x + c->m_radius) * kPointsPerMetre, (c->m_p.y + c->m_radius) * kPointsPerMetre);
        } else if (shape->GetType() == b2Shape::e_polygon) {
            // The corners are enough, since a Box2D polygon is convex. Shapes that are neither
            // circles nor polygons add nothing.
            const auto* p = static_cast<const b2PolygonShape*>(shape);
            for (int i = 0; i < p->m_count; ++i)
                e.add(p->m_vertices[i].x * kPointsPerMetre, p->m_vertices[i].y * kPointsPerMetre);
        }
    }
    return e;
}

// Expects a single scene bit, as checkFrameLoaded passes it; a mask of several scenes would end in
// the default text.
std::string sceneName(unsigned scene) {
    switch (scene) {
        case files::BOOT:
            return "start-up and loading screen";
        case files::NARRATIVE:
            return "story";
        case files::MENU:
            return "title menu";
        case files::SELECT_WORLD:
            return "world selection";
        case files::SELECT_LEVEL:
            return "level selection";
        case files::GAME_LOADER:
            return "game loader";
        case files::GAME:
            return "game scene";
        case files::TUTORIAL:
            return "tutorial";
        case files::NEXT_PACKAGE:
            return "world summary";
        case files::TRANSITION:
            return "flight between worlds";
        case files::ENDING:
            return "ending";
        case files::ABOUT:
            return "credits";
        case files::VOLUME:
            return "volume settings";
        default:
            return "scene";
    }
}

std::string joined(const std::vector<std::string>& items, const char* separator = ", ") {
    std::string out;
    for (const std::string& item : items) {
        if (!out.empty()) out += separator;
        out += item;
    }
    return out;
}

// Words for error messages: packages first, then the sheets loaded on their own, as in "a + b +
// sheet c".
std::string describeSet(const files::LoadedSet& set) {
    std::vector<std::string> parts = set.packages;
    for (const std::string& sheet : set.sheets)
        parts.push_back("sheet " + sheet);
    return parts.empty() ? "nothing loaded" : joined(parts, " + ");
}

std::string describeSize(int w, int h) {
    return std::to_string(w) + " x " + std::to_string(h);
}

std::string describeBytes(uint64_t bytes) {
    char text[64];
    // 1536 bytes read "1.5 KB"; from 1048576 bytes on the unit changes, starting at "1.0 MB".
    if (bytes < 1024 * 1024) {
        std::snprintf(text, sizeof text, "%.1f KB", double(bytes) / 1024.0);
    } else {
        std::snprintf(text, sizeof text, "%.1f MB", double(bytes) / (1024.0 * 1024.0));
    }
    return text;
}

std::string extensionOf(const std::string& name) {
    // From the last dot on, with the dot: "a.b.png" gives ".png". A name without a dot has no
    // extension.
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? "" : name.substr(dot);
}

// One spelling for each path, so that paths can be compared as strings. If the path cannot be
// resolved it comes back as it was given.
std::string canonical(const std::string& path) {
    std::error_code ec;
    const fs::path p = fs::weakly_canonical(path, ec);
    return ec ? path : p.string();
}

// --- the check -------------------------------------------------------------------------------------

// The map as the schema's check reads it, from the engine's own map reader.
ZENTOVALE::LevelSchema::MapContent contentOf(const platform::TMXMapInfo& info, const std::string& label) {
    namespace schema = ZENTOVALE::LevelSchema;
    schema::MapContent content;
    content.file = label;
    content.properties = &info.getProperties();
    for (const platform::RefPtr<platform::TMXObjectGroup>& group : info.getObjectGroups())
        content.groups.push_back(group.get());
    content.heightPixels = info.getMapSize().height * info.getTileSize().height;
    for (const platform::TMXLayerInfo& layer : info.getLayers()) {
        if (layer.name != schema::TILES_LAYER) continue;
        content.hasTilesLayer = true;
        const size_t at =
            size_t(schema::MARKER_ROW) * size_t(std::max(layer.width, 0)) + schema::MARKER_COLUMN;
        content.hasMarkerTile = layer.width > schema::MARKER_COLUMN && at < layer.tiles.size() &&
                                (layer.tiles[at] & platform::TMXGid::ID) != 0;
        break;
    }
    return content;
}

class Checker {
public:
    // Keeps references to the inventory, the options and the report, so all three must outlive the
    // Checker.
    Checker(const std::string& dataDir, const DataInventory& inventory, const DataCheckOptions& options,
            DataReport& report)
        : _dataDir(dataDir), _inventory(inventory), _options(options), _report(report) {}

    void run() {
        scanFolders();
        scanSheets();
        // The packages first: whether a frame shows depends on them.
        if (lists(Kind::CATALOGUE, files::RESOURCES_XML)) checkCatalogue();
        for (const files::ExpectedFile& f : _inventory.files)
            checkExpected(f);
        checkKinematicVariants();
        for (const auto& [folder, names] : _folders) {
            for (const std::string& name : names) {
                if (extensionOf(name) != ".tmx") continue;
                const bool loose = std::find(_inventory.looseMaps.begin(), _inventory.looseMaps.end(),
                                             name) != _inventory.looseMaps.end();
                checkMap(name, files::ANY_WORLD, "", loose);
            }
        }
        for (const std::string& font : _inventory.toolFonts)
            checkFont(font);
        checkSounds();
        if (_options.reportUnused) reportUnused();
        checkDataSize();
    }

    // Only the maps given, with the sheets of the data folder loaded (decorations may show frames).
    void runMaps(const std::vector<std::string>& maps, bool asCatalogue) {
        scanFolders();
        scanSheets();
        const std::set<std::string> catalogue = catalogueMaps();
        for (const std::string& map : maps) {
            std::error_code ec;
            if (!fs::is_regular_file(map, ec)) {
                error(map, "no such map file");
                continue;
            }
            platform::TMXMapInfo info;
            const bool named = asCatalogue || catalogue.count(fs::path(map).filename().string()) > 0;
            for (const std::string& line : checkLevelMap(fs::absolute(map, ec).string(), map, &info, named))
                error(map, line);
            checkIdeaIsNew(map, info);
        }
        _report.notes.push_back(std::to_string(maps.size()) + " maps");
    }

private:
    // Findings only add up; a check gives up on its own file at most, and the run goes on to the
    // next.
    void error(const std::string& file, const std::string& what) {
        _report.errors.push_back(file + ": " + what);
    }
    void warning(const std::string& file, const std::string& what) {
        _report.warnings.push_back(file + ": " + what);
    }

    bool lists(Kind kind, const std::string& name) const {
        for (const files::ExpectedFile& f : _inventory.files) {
            if (f.kind == kind && f.name == name) return true;
        }
        return false;
    }

    // The checks read an empty result as "not on the search paths". An empty name is answered that
    // way without asking.
    std::string find(const std::string& name) const {
        return name.empty() ? "" : platform::FileUtils::getInstance().fullPathForFilename(name);
    }

    // The decoded size of a picture file, or nothing when it does not decode.
    std::optional<Size2> pictureSize(const std::string& fullPath) {
        // Failures are remembered too, as an empty optional, so a broken picture that many things
        // name is decoded only once.
        if (auto it = _pictureSizes.find(fullPath); it != _pictureSizes.end()) return it->second;
        std::optional<Size2> size;
        const std::vector<unsigned char> bytes = platform::FileUtils::getInstance().getDataFromFile(fullPath);
        platform::Image image;
        if (!bytes.empty() && platform::decodeImage(bytes.data(), bytes.size(), image) && image.valid())
            size = Size2{image.width, image.height};
        _pictureSizes[fullPath] = size;
        return size;
    }

    // Files of each search-path folder (not recursive), to see what nothing names.
    void scanFolders() {
        for (const char* path : files::SEARCH_PATHS) {
            const fs::path dir = fs::path(_dataDir) / path;
            std::error_code ec;
            // A search path that has no folder in this data is skipped without a finding.
            if (!fs::is_directory(dir, ec)) continue;
            std::vector<std::string> names;
            for (const auto& entry : fs::directory_iterator(dir, ec)) {
                if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
            }
            // Sorted so that the findings come out in the same order on each run.
            std::sort(names.begin(), names.end());
            _folders.emplace_back(path, names);
        }
    }

    void scanSheets() {
        // Canonical paths: a list that can be reached through two search paths is read once, and
        // its frames do not clash with themselves.
        std::set<std::string> seen;
        for (const auto& [folder, names] : _folders) {
            for (const std::string& name : names) {
                if (extensionOf(name) != ".plist") continue;
                const std::string full = canonical((fs::path(_dataDir) / folder / name).string());
                if (!seen.insert(full).second) continue;
                // 6 is the length of ".plist", so "hero.plist" is read as sheet "hero".
                readSheet(name.substr(0, name.size() - 6), full);
            }
        }
        // Built only after the last sheet has been read. The maps filled here point into _sheets,
        // and adding another sheet could move its elements.
        std::map<std::string, std::string> owner;  // frame -> sheet
        for (const Sheet& sheet : _sheets) {
            for (const Frame& frame : sheet.frames) {
                // emplace keeps the first owner. Later sheets with the same frame name get a
                // warning, and the lookups below go on using the first one.
                auto [it, fresh] = owner.emplace(frame.name, sheet.name);
                if (!fresh) {
                    warning(sheet.name + ".plist", "frame " + frame.name + " is also a frame of sheet " +
                                                       it->second + "; whichever loads last wins");
                } else {
                    _frameSheet[frame.name] = &sheet;
                    _frames[frame.name] = &frame;
                }
            }
        }
        _report.notes.push_back(std::to_string(_sheets.size()) + " sheets with " +
                                std::to_string(_frames.size()) + " frames");
    }

    // Checks one frame list and adds it to _sheets. A list that cannot be read, or whose picture
    // is missing or does not decode, is reported and left out, so its frames are unknown to the
    // later checks.
    void readSheet(const std::string& base, const std::string& plistPath) {
        const std::string label = base + ".plist";
        std::vector<Frame> frames;
        std::string textureName, why;
        if (!readFrameList(plistPath, frames, textureName, why)) {
            error(label, "not a frame list: " + why);
            return;
        }
        if (textureName.empty()) textureName = base + ".png";
        const fs::path folder = fs::path(plistPath).parent_path();
        std::string picturePath = (folder / textureName).string();
        // The picture is looked for beside the list first, and only then on the search paths.
        if (!fs::exists(picturePath)) picturePath = find(textureName);
        if (picturePath.empty() || !fs::exists(picturePath)) {
            error(label, "its picture " + textureName + " is missing");
            return;
        }
        const std::optional<Size2> size = pictureSize(picturePath);
        if (!size) {
            error(textureName, "does not decode as a picture");
            return;
        }
        // Our own reader has accepted the list by now; this asks the engine's as well. A refusal
        // is an error, but the sheet still goes on to the frame checks.
        if (!platform::SpriteFrameCache::getInstance().addSpriteFramesWithFile(plistPath))
            error(label, "the engine's frame-list reader refuses it");

        Sheet sheet;
        sheet.name = base;
        sheet.plistPath = plistPath;
        sheet.picturePath = canonical(picturePath);
        sheet.pictureSize = *size;
        for (const Frame& f : frames) {
            // The area the frame takes up in the picture, with the sides swapped when it is
            // rotated: 40 x 60 at x = 100 reaches to x = 160.
            const float w = f.rotated ? f.height : f.width;
            const float h = f.rotated ? f.width : f.height;
            std::ostringstream where;
            where << "(" << f.x << ", " << f.y << ", " << f.width << " x " << f.height << ")";
            // Tested first, so an empty frame gets this message alone and not also the one about
            // lying outside.
            if (f.width <= 0 || f.height <= 0) {
                error(label, "frame " + f.name + " " + where.str() + " is empty");
            } else if (f.x < 0 || f.y < 0 || f.x + w > size->width || f.y + h > size->height) {
                error(label, "frame " + f.name + " " + where.str() + " lies outside its " +
                                 describeSize(size->width, size->height) + " picture " + textureName);
            }
            if (f.rotated)
                error(label,
                      "frame " + f.name + " is rotated; animations are rebuilt from unrotated rectangles");
            if (f.trimmed)
                error(label,
                      "frame " + f.name + " is trimmed; animations are rebuilt from untrimmed rectangles");
            sheet.frames.push_back(f);
        }
        _sheets.push_back(std::move(sheet));
    }

    const Sheet* sheetNamed(const std::string& base) const {
        // Goes the way the game goes: from the picture on the search paths to the list path the
        // resource manager derives from it. A sheet counts only if that very list was read, not
        // merely one with the same base name.
        const std::string png = find(base + ".png");
        if (png.empty()) return nullptr;
        const std::string plist = canonical(KORVELAB3::ResourceManager::frameListPathFor(png));
        for (const Sheet& sheet : _sheets) {
            if (canonical(sheet.plistPath) == plist) return &sheet;
        }
        return nullptr;
    }

    // --- resources.xml ---

    void checkCatalogue() {
        // Reads the file twice: once as plain XML to see what was declared, and once through the
        // game's own loader to see what comes of it. The first pass catches what the second would
        // swallow.
        const std::string label = files::RESOURCES_XML;
        const std::string path = find(label);
        // Marked even if the file turns out to be missing, since the mark means that something
        // names it.
        _named.insert(label);
        if (path.empty()) {
            error(label, "missing: no resource package can load");
            return;
        }
        tinyxml2::XMLDocument doc;
        if (doc.LoadFile(path.c_str()) != tinyxml2::XML_SUCCESS || !doc.RootElement()) {
            error(label, "is not well-formed XML");
            return;
        }

        // The declared structure, for what the loader forgives silently.
        struct Declared {
            // Position in the file, counted from 0, for telling references forwards from
            // references backwards.
            int order = 0;
            std::vector<std::string> refs;
        };
        std::map<std::string, Declared> declared;
        int order = 0;
        for (const tinyxml2::XMLElement* p = doc.RootElement()->FirstChildElement("package"); p;
             p = p->NextSiblingElement("package")) {
            const std::string id = p->Attribute("id") ? p->Attribute("id") : "";
            if (id.empty()) error(label, "a package without an id");
            if (declared.count(id))
                error(label, "package " + id + " is declared twice; the later one replaces the first");
            Declared& d = declared[id];
            d.order = order++;
            for (const tinyxml2::XMLElement* c = p->FirstChildElement(); c; c = c->NextSiblingElement()) {
                if (std::strcmp(c->Name(), "packageRef") == 0) {
                    d.refs.push_back(c->Attribute("name") ? c->Attribute("name") : "");
                } else if (std::strcmp(c->Name(), "resource") != 0) {
                    warning(label, std::string("package ") + id + ": element <" + c->Name() + "> is ignored");
                } else if (!c->Attribute("name") || !*c->Attribute("name")) {
                    error(label, "package " + id + ": a resource without a name");
                }
            }
        }
        for (const auto& [id, d] : declared) {
            for (const std::string& ref : d.refs) {
                auto target = declared.find(ref);
                if (target == declared.end()) {
                    error(label,
                          "package " + id + " references package '" + ref + "', which is not declared");
                } else if (!target->second.refs.empty() && target->second.order > d.order) {
                    // Only a forward reference to a package with references of its own is a
                    // problem. If A stands before B and B lists nothing but resources, A may refer
                    // to B; once B refers to C, B has to stand before A.
                    error(label,
                          "package " + id + " references " + ref +
                              ", which is declared later and references packages itself: read that early, "
                              "its references count as pictures; declare " +
                              ref + " first");
                }
            }
        }

        // What the game's loader makes of it.
        using KORVELAB3::ResourceItem;
        using KORVELAB3::ResourceManager;
        ResourceManager::getManager();
        // Drops the packages of an earlier load, so that what is found afterwards comes from this
        // file.
        ResourceManager::packages.clear();
        KORVELAB3::ResourceLoader().loadResources(path);
        for (const auto& [id, d] : declared) {
            (void)d;
            KORVELAB3::ResourcePackage* package =
                ResourceManager::packages.count(id) ? ResourceManager::packages[id] : nullptr;
            if (!package) continue;
            if (package->getNumFiles() == 0)
                error(label, "package " + id + " holds nothing: its loading screen never ends");
            // Creates the entry even if the package has no sheets. framesOf reads these sets
            // later, which is why the catalogue is checked before the pictures.
            std::set<std::string>& frames = _packageFrames[id];
            for (const ResourceItem* item : package->getResources()) {
                const std::string& name = item->getName();
                if (item->getType() == ResourceItem::TEXTURE) {
                    const std::string full = find(name);
                    // Marked before the lookup, so a picture that is missing here is at least not
                    // treated as unnamed.
                    _named.insert(name);
                    if (full.empty()) {
                        error(label, "package " + id + ": picture " + name + " is not on the search paths");
                    } else if (!pictureSize(full)) {
                        error(name, "does not decode as a picture (package " + id + ")");
                    }
                } else if (item->getType() == ResourceItem::SPRITE_SHEET) {
                    // A sheet is found by its base name, and both the picture and the list beside
                    // it must be there.
                    const Sheet* sheet = sheetNamed(name);
                    if (!sheet) {
                        error(label, "package " + id + ": sheet " + name + " has no " + name +
                                         ".png with a " + name + ".plist beside it");
                        continue;
                    }
                    // reportUnused takes the sheets absent from this set as never shown.
                    _loadedSheets.insert(sheet->name);
                    for (const Frame& f : sheet->frames)
                        frames.insert(f.name);
                } else {
                    error(label, "package " + id + ": item " + name + " has type " +
                                     std::to_string(item->getType()) + ", which nothing loads");
                }
            }
        }
        // The other direction: packages the code asks for by id must be declared, whatever else
        // the file holds.
        for (const std::string& id : _inventory.packages) {
            if (!declared.count(id)) error(label, "the game loads package " + id + ", which is not declared");
        }
        _report.notes.push_back(std::to_string(declared.size()) + " resource packages");
    }

    // The frames available when a scene shows, for one way of reaching it.
    std::set<std::string> framesOf(const files::LoadedSet& set) const {
        // The union of the frames from the packages and from the sheets loaded on their own. A
        // package or sheet that is unknown adds nothing, so its frames count as not loaded.
        std::set<std::string> out;
        for (const std::string& id : set.packages) {
            auto it = _packageFrames.find(id);
            if (it != _packageFrames.end()) out.insert(it->second.begin(), it->second.end());
        }
        for (const std::string& name : set.sheets) {
            if (const Sheet* sheet = sheetNamed(name)) {
                for (const Frame& f : sheet->frames)
                    out.insert(f.name);
            }
        }
        return out;
    }

    // --- pictures ---

    void checkPicture(const std::string& name, Kind kind, unsigned scenes, int world, int width, int height,
                      SizeRule rule, const std::string& namedBy = "") {
        // The kind decides where the name may come from: FILE_PICTURE takes a file only,
        // FRAME_PICTURE a sheet frame only, and the others either one, with the file winning if
        // both exist.
        _named.insert(name);
        const std::string by = namedBy.empty() ? "" : " (named by " + namedBy + ")";
        // For a frame the file is ignored at this point; it is looked up again only to word the
        // error better.
        const std::string file = kind == Kind::FRAME_PICTURE ? "" : find(name);
        const auto frameIt = _frames.find(name);
        const Frame* frame = frameIt == _frames.end() ? nullptr : frameIt->second;

        Size2 size;
        if (!file.empty()) {
            const std::optional<Size2> decoded = pictureSize(file);
            // Without a size there is nothing left to compare, so the size rule is not tried.
            if (!decoded) {
                error(name, "does not decode as a picture" + by);
                return;
            }
            size = *decoded;
        } else if (kind == Kind::FILE_PICTURE) {
            // Says whether the name exists as a frame after all, because the remedy differs:
            // taking the picture out of the sheet, or supplying it.
            error(name, frame ? "is only a frame of sheet " + _frameSheet.at(name)->name +
                                    "; the code loads it as a picture file" + by
                              : "missing: not a picture file on the search paths" + by);
            return;
        } else if (!frame) {
            if (kind == Kind::FRAME_PICTURE && !find(name).empty()) {
                error(name, "is a picture file, but the code loads it as a sprite-sheet frame" + by);
            } else {
                error(name, "missing: neither a picture file on the search paths nor a sheet frame" + by);
            }
            return;
        } else {
            // The size of the frame's region in the sheet, rounded to whole pixels like a file's
            // size, so that the same rule can be applied to both.
            size = {int(std::lround(frame->rotated ? frame->height : frame->width)),
                    int(std::lround(frame->rotated ? frame->width : frame->height))};
            checkFrameLoaded(name, scenes, world, by);
        }

        // AT_LEAST fails as soon as one side is short: 512 x 300 does not cover 480 x 320. With
        // any other rule the size is not looked at.
        if (rule == SizeRule::EXACT && (size.width != width || size.height != height)) {
            error(name, describeSize(size.width, size.height) + ", the code cuts it at " +
                            describeSize(width, height) + by);
        } else if (rule == SizeRule::AT_LEAST && (size.width < width || size.height < height)) {
            error(name, describeSize(size.width, size.height) + ", it must cover at least " +
                            describeSize(width, height) + by);
        }
    }

    // A frame shows only once a package holding its sheet is loaded.
    void checkFrameLoaded(const std::string& name, unsigned scenes, int world, const std::string& by) {
        // at() relies on the frame being known. checkPicture comes here only with a frame from
        // _frames, and scanSheets fills both maps together.
        const std::string& sheet = _frameSheet.at(name)->name;
        // Walks the scene bits from the lowest up. With scenes = 5 it tests bits 1 and 4 and skips
        // 2. The test of bit itself ends the loop when the shift runs out of the top of the
        // number.
        for (unsigned bit = 1; bit && bit <= scenes; bit <<= 1) {
            if (!(scenes & bit)) continue;
            // A scene can be reached in several ways with different things loaded, and the frame
            // has to be there in each of them. The first failure ends the check, so a picture gets
            // one error per call and not one per scene.
            for (const files::LoadedSet& set : files::loadedWhenShowing(files::Scene(bit), world)) {
                if (set.packages.empty() && set.sheets.empty()) {
                    error(name, "is a frame of sheet " + sheet + ", but the " + sceneName(bit) +
                                    " shows it before any package is loaded: it must be a picture file" + by);
                    return;
                }
                if (!framesOf(set).count(name)) {
                    error(name, "is a frame of sheet " + sheet +
                                    ", which is not among what is loaded for the " + sceneName(bit) + ": " +
                                    describeSet(set) + by);
                    return;
                }
            }
        }
    }

    // Sends each expected file to the check for its kind. The catalogues have checks of their own:
    // resources.xml was read earlier in run(), levels.xml is read here, and any other only has to
    // exist.
    void checkExpected(const files::ExpectedFile& f) {
        switch (f.kind) {
            case Kind::FILE_PICTURE:
            case Kind::FRAME_PICTURE:
            case Kind::ANY_PICTURE:
                checkPicture(f.name, f.kind, f.scenes, f.world, f.width, f.height, f.size);
                break;
            case Kind::SHEET:
                checkNamedSheet(f.name);
                break;
            case Kind::FONT:
                checkFont(f.name);
                break;
            case Kind::BODY:
                checkBody(f.name, f.scenes, "");
                break;
            case Kind::CATALOGUE:
                _named.insert(f.name);
                if (f.name == files::LEVELS_XML) {
                    checkLevelsCatalogue();
                } else if (f.name != files::RESOURCES_XML && find(f.name).empty()) {
                    error(f.name, "missing");
                }
                break;
            case Kind::MAP:
                checkMap(f.name, files::ANY_WORLD, "");
                break;
        }
    }

    // For sheets the code loads directly, without a package. They are marked as loaded, so their
    // frames are not reported as never shown.
    void checkNamedSheet(const std::string& base) {
        _named.insert(base + ".png");
        _named.insert(base + ".plist");
        _loadedSheets.insert(base);
        if (find(base + ".png").empty() || find(base + ".plist").empty()) {
            error(base, "missing: the code loads the sheet " + base + ".png with " + base + ".plist");
        } else if (!sheetNamed(base)) {
            error(base, "the sheet " + base + ".png with " + base + ".plist does not load");
        }
    }

    void checkFont(const std::string& name) {
        _named.insert(name);
        const std::string path = find(name);
        if (path.empty()) {
            error(name, "missing");
            return;
        }
        // Loads the font the way the game does, page pictures included.
        platform::BMFont* font = platform::BMFont::getOrLoad(name);
        if (!font) {
            // The loader only says that it failed. Parsing the text again tells a malformed file
            // from one whose page pictures are at fault.
            platform::BMFontData data;
            std::string why;
            if (!platform::parseBMFont(platform::FileUtils::getInstance().getStringFromFile(path), data,
                                       &why)) {
                error(name, "not a BMFont text file: " + why);
            } else {
                error(name, "a page picture (" + joined(data.pages) + ") is missing or does not decode");
            }
            return;
        }
        // The pages are named by the font alone, so they are marked here. The bare file name is
        // used because _folders holds bare names as well.
        for (const std::string& page : font->getData().pages)
            _named.insert(fs::path(page).filename().string());
        std::string lacking;
        // Codes 32 to 126, from the space to the tilde. The missing ones are collected, so a font
        // gets one error and not up to 95.
        for (uint32_t c = 32; c <= 126; ++c) {
            if (!font->getData().findChar(c)) lacking += char(c);
        }
        if (!lacking.empty()) error(name, "lacks the printable ASCII glyphs \"" + lacking + "\"");
    }

    void checkBody(const std::string& name, unsigned scenes, const std::string& namedBy) {
        // Each definition is checked once. The scenes and the name in the messages are those of
        // the first caller.
        if (!_checkedBodies.insert(name).second) return;
        _named.insert(name);
        const std::string by = namedBy.empty() ? "" : " (named by " + namedBy + ")";
        if (find(name).empty()) {
            error(name, "missing" + by);
            return;
        }
        KORVELAB3::PhElementDef* def = KORVELAB3::PhElementDefManager::getManager()->getPhElementDef(name);
        if (!def) {
            error(name, "does not load as a physics definition (malformed, or a shape Box2D rejects)" + by);
            return;
        }
        // Kept for the kinematic pictures, which are derived from the picture the body names.
        _loadedBodies[name] = def;
        const std::string& image = def->getImageFile();
        if (image.empty()) {
            error(name, "names no picture");
        } else {
            // A body's picture may be a file or a frame. Any size will do, but a frame has to be
            // loaded in the scenes where the body appears.
            checkPicture(image, Kind::ANY_PICTURE, scenes, files::ANY_WORLD, 0, 0, SizeRule::ANY, name);
        }

        // Bodies the code moves must be able to move.
        const bool moved = name == files::SPACESHIP_XML || name == files::ALIEN_XML ||
                           std::count(std::begin(files::SATELLITE_DEFINITIONS),
                                      std::end(files::SATELLITE_DEFINITIONS), name) > 0;
        const bool pushed = name == files::ASTRONAUT_BODY_XML || name == files::ASTRONAUT_HEAD_XML;
        // Forces act only on dynamic bodies in Box2D, so a kinematic one will not do here. Bodies
        // that are given a velocity may be kinematic or dynamic, which is why the second test
        // rejects only static ones.
        if (pushed && def->getBodyType() != b2_dynamicBody) {
            error(name, "must be a dynamic body (bodytype 2): forces pull and push it");
        } else if (moved && def->getBodyType() == b2_staticBody) {
            error(name, "is a static body, but the code sets its velocity");
        }
        checkShapeFitsPicture(name, def);
    }

    // The debug outlines should sit on the picture: warn when the shapes reach well past it.
    void checkShapeFitsPicture(const std::string& name, const KORVELAB3::PhElementDef* def) {
        const Extent e = shapeExtent(def->getShapes());
        // Without a circle or polygon there is no extent to compare.
        if (!e.any) return;
        std::optional<Size2> size;
        const std::string& image = def->getImageFile();
        if (const std::string file = find(image); !file.empty()) {
            size = pictureSize(file);
        } else if (auto it = _frames.find(image); it != _frames.end()) {
            size = Size2{int(it->second->width), int(it->second->height)};
        }
        // A picture that is missing or broken has been reported by checkPicture already.
        if (!size) return;
        // Takes the picture as centred on the body's origin, so it reaches half its size to each
        // side.
        const float halfW = size->width * 0.5f, halfH = size->height * 0.5f;
        // A tenth of the half size plus 2 points are allowed. For a picture 100 wide the limit is
        // 50 * 1.1 + 2 = 57, so a shape reaching 58 gets a warning and one reaching 56 does not.
        const float slack = 2.0f;
        if (e.minX < -halfW * 1.1f - slack || e.maxX > halfW * 1.1f + slack ||
            e.minY < -halfH * 1.1f - slack || e.maxY > halfH * 1.1f + slack) {
            std::ostringstream s;
            s << "its shapes reach (" << e.minX << ", " << e.minY << ")..(" << e.maxX << ", " << e.maxY
              << ") points, past its " << describeSize(size->width, size->height) << " picture " << image;
            warning(name, s.str());
        }
    }

    // A kinematic asteroid shows a second picture, whose name is derived from the first. Only
    // definitions that checkBody has loaded can be asked for it, so this comes after the expected
    // files.
    void checkKinematicVariants() {
        for (const std::string& name : _inventory.asteroidDefinitions) {
            auto it = _loadedBodies.find(name);
            if (it == _loadedBodies.end() || it->second->getImageFile().empty()) continue;
            checkPicture(files::kinematicPicture(it->second->getImageFile()), Kind::ANY_PICTURE, files::GAME,
                         files::ANY_WORLD, 0, 0, SizeRule::ANY, name + ", kinematic");
        }
    }

    // --- maps and levels.xml ---

    // namedBy empty and named false: a map in the data that nothing names; its content is
    // checked all the same, for the level designers.
    void checkMap(const std::string& name, int world, const std::string& namedBy, bool named = true) {
        if (!_checkedMaps.insert(name).second) return;
        if (named) _named.insert(name);
        const std::string path = find(name);
        if (path.empty()) {
            warning(name, "missing level map" + (namedBy.empty() ? "" : " (named by " + namedBy + ")"));
            return;
        }
        platform::TMXMapInfo info;
        for (const std::string& line : checkLevelMap(path, name, &info, !namedBy.empty()))
            error(name, line);
        checkIdeaIsNew(name, info);
        for (const platform::TMXTilesetInfo& tileset : info.getTilesets()) {
            if (!tileset.sourceFile.empty()) _named.insert(fs::path(tileset.sourceFile).filename().string());
            if (!tileset.imagePath.empty()) _named.insert(fs::path(tileset.imagePath).filename().string());
        }
        const std::set<std::string> listed = [&] {
            std::set<std::string> s;
            for (const files::ExpectedFile& f : _inventory.files) {
                if (f.kind == Kind::BODY) s.insert(f.name);
            }
            return s;
        }();
        // A deeper look at the files the objects name (bodies the code can move, pictures in a
        // package); the schema's check above says what the map itself breaks.
        std::string why;
        for (const platform::RefPtr<platform::TMXObjectGroup>& group : info.getObjectGroups()) {
            const std::string& layer = group->getGroupName();
            for (const platform::Value& entry : group->getObjects()) {
                const platform::ValueMap& object = entry.asValueMap();
                const std::string def = platform::valueAt(object, "phDef").asString();
                if (!def.empty() && platform::FileUtils::isConfinedName(def, why)) {
                    if (!listed.count(def))
                        warning(def, "used by " + name + " but not listed with the game's file names");
                    checkBody(def, files::GAME, name);
                    if (layer == "Asteroids" && platform::valueAt(object, "kinematic").asBool() &&
                        _loadedBodies.count(def)) {
                        checkPicture(files::kinematicPicture(_loadedBodies[def]->getImageFile()),
                                     Kind::ANY_PICTURE, files::GAME, world, 0, 0, SizeRule::ANY, name);
                    }
                }
                const std::string image = platform::valueAt(object, "image").asString();
                if (layer == "Decorations" && !image.empty() &&
                    platform::FileUtils::isConfinedName(image, why))
                    checkPicture(image, Kind::ANY_PICTURE, files::GAME, world, 0, 0, SizeRule::ANY, name);
            }
        }
    }

    // The map files the level catalogue names; none when there is no catalogue.
    std::set<std::string> catalogueMaps() const {
        std::set<std::string> names;
        const std::string path = find(files::LEVELS_XML);
        if (path.empty()) return names;
        ZENTOVALE::WorldCatalogueData catalogue;
        std::vector<platform::FormatProblem> problems;
        ZENTOVALE::parseWorldCatalogue(platform::FileUtils::getInstance().getStringFromFile(path), catalogue,
                                       problems);
        for (const ZENTOVALE::CatalogueWorld& world : catalogue.worlds) {
            for (const ZENTOVALE::CatalogueLevel& level : world.levels)
                names.insert(level.file);
        }
        return names;
    }

    // Each level asks something of its own of the player.
    void checkIdeaIsNew(const std::string& map, const platform::TMXMapInfo& info) {
        const std::string idea = platform::valueAt(info.getProperties(), "idea").asString();
        if (idea.empty()) return;
        auto [it, fresh] = _ideas.emplace(idea, map);
        if (!fresh) error(map, "its \"idea\" \"" + idea + "\" is also the idea of " + it->second);
    }

    // The catalogue as the game reads it (its faults are errors here), then the game's own rules:
    // the four worlds by name, twelve levels each, and every map there.
    void checkLevelsCatalogue() {
        const std::string label = files::LEVELS_XML;
        const std::string path = find(label);
        if (path.empty()) {
            warning(label, "missing: no worlds and no levels yet");
            return;
        }
        ZENTOVALE::WorldCatalogueData catalogue;
        std::vector<platform::FormatProblem> problems;
        ZENTOVALE::parseWorldCatalogue(platform::FileUtils::getInstance().getStringFromFile(path), catalogue,
                                       problems);
        for (const platform::FormatProblem& problem : problems)
            error(problem.line > 0 ? label + ":" + std::to_string(problem.line) : label, problem.message);

        int index = 0;
        for (const ZENTOVALE::CatalogueWorld& world : catalogue.worlds) {
            if (index >= files::WORLD_COUNT || world.name != files::WORLD_NAMES[index]) {
                error(label, "world " + std::to_string(index + 1) + " is named '" + world.name +
                                 "'; the worlds are " + "earth, moon, mars and jupiter, in that order");
            }
            if (!world.transitionImageFile.empty())
                checkPicture(world.transitionImageFile, Kind::ANY_PICTURE, files::TRANSITION, index, 0, 0,
                             SizeRule::ANY, label);
            for (const std::string& picture : {world.imageFile, world.background}) {
                if (!picture.empty())
                    checkPicture(picture, Kind::ANY_PICTURE, files::NO_SCENE, index, 0, 0, SizeRule::ANY,
                                 label);
            }
            for (const ZENTOVALE::CatalogueLevel& level : world.levels) {
                if (!level.file.empty()) checkMap(level.file, index, label);
            }
            if (!world.levels.empty() &&
                world.levels.size() != static_cast<size_t>(files::LEVELS_PER_WORLD)) {
                error(label, "world " + world.name + " has " + std::to_string(world.levels.size()) +
                                 " levels instead of " + std::to_string(files::LEVELS_PER_WORLD));
            }
            ++index;
        }
        if (!catalogue.worlds.empty() && index != files::WORLD_COUNT)
            error(label, std::to_string(index) + " worlds instead of " + std::to_string(files::WORLD_COUNT));
    }

    // --- sounds ---

    void checkSounds() {
        SoundProbe probe;
        for (const ExpectedSound& sound : _inventory.sounds) {
            // Marked before the lookup, like the other names.
            _named.insert(sound.file);
            const std::string path = find(sound.file);
            if (path.empty()) {
                error(sound.file, "missing");
                continue;
            }
            const SoundFacts facts = probe.probe(path);
            // Length and level mean nothing for a sound that did not decode, so the remaining
            // tests are skipped.
            if (!facts.decoded) {
                error(sound.file, "does not decode: " + facts.error);
                continue;
            }
            char seconds[32];
            std::snprintf(seconds, sizeof seconds, "%.1f", facts.seconds);
            // 29.9 seconds draws the warning, 30 does not. Neither this nor clipping is an error,
            // since the sound still plays.
            if (sound.loopingMusic && facts.seconds < kMinLoopSeconds)
                warning(sound.file, std::string("loops after ") + seconds +
                                        " s; a looping track should run 30 s or more");
            if (facts.fullScaleSamples > 0)
                warning(sound.file, "reaches full scale in " + std::to_string(facts.fullScaleSamples) +
                                        " samples: it clips");
        }
    }

    // --- the rest ---

    void reportUnused() {
        // The designers' editor files beside the maps: the game never reads them.
        std::set<std::string> editorFiles;
        for (const auto& [path, contents] : tiledProjectFiles())
            editorFiles.insert(fs::path(path).filename().string());
        for (const auto& [folder, names] : _folders) {
            for (const std::string& name : names) {
                const std::string ext = extensionOf(name);
                if (_named.count(name)) continue;
                if (ext == ".plist") continue;
                if (editorFiles.count(name)) continue;
                if (ext == ".png") {
                    bool sheetPicture = false;
                    for (const Sheet& sheet : _sheets) {
                        if (fs::path(sheet.picturePath).filename() == name) sheetPicture = true;
                    }
                    if (sheetPicture) continue;
                    warning(folder + "/" + name, "nothing names this picture");
                } else if (ext == ".ogg") {
                    warning(folder + "/" + name, "no sound table names this sound");
                } else if (ext == ".xml") {
                    warning(folder + "/" + name,
                            "a physics definition not listed with the game's file names");
                } else if (ext == ".fnt" || ext == ".tmx") {
                    warning(folder + "/" + name, "nothing names this file");
                }
            }
        }
        for (const Sheet& sheet : _sheets) {
            if (!_loadedSheets.count(sheet.name)) {
                warning(sheet.name + ".plist", "no package loads this sheet, so its frames never show");
                continue;
            }
            for (const Frame& frame : sheet.frames) {
                if (!_named.count(frame.name))
                    warning(sheet.name + ".plist", "nothing names frame " + frame.name);
            }
        }
    }

    void checkDataSize() {
        uint64_t total = 0;
        std::error_code ec;
        // Takes in all of the data folder with its subfolders, not only the search paths. An error
        // while walking ends the count early instead of throwing.
        for (auto it = fs::recursive_directory_iterator(_dataDir, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            if (it->is_regular_file(ec)) total += it->file_size(ec);
        }
        _report.notes.push_back("data size " + describeBytes(total));
        // The limit itself is still allowed; only more than that is an error.
        if (total > _options.maxDataBytes)
            error(_dataDir, "holds " + describeBytes(total) + ", more than the " +
                                describeBytes(_options.maxDataBytes) + " allowed");
    }

    const std::string _dataDir;
    const DataInventory& _inventory;
    const DataCheckOptions& _options;
    DataReport& _report;

    std::vector<std::pair<std::string, std::vector<std::string>>> _folders;
    std::vector<Sheet> _sheets;  // complete before the maps below point into it
    std::map<std::string, const Sheet*> _frameSheet;
    std::map<std::string, const Frame*> _frames;
    std::map<std::string, std::set<std::string>> _packageFrames;
    std::set<std::string> _loadedSheets;
    std::map<std::string, std::optional<Size2>> _pictureSizes;
    std::set<std::string> _named;
    std::set<std::string> _checkedBodies;
    std::set<std::string> _checkedMaps;
    std::map<std::string, std::string> _ideas;  // -> the first map with it
    // Borrowed pointers, holding only the definitions that loaded.
    std::map<std::string, KORVELAB3::PhElementDef*> _loadedBodies;
};

}  // namespace

std::vector<std::string> checkLevelMap(const std::string& path, const std::string& label,
                                       platform::TMXMapInfo* read, bool catalogue) {
    std::vector<std::string> lines;
    // What the reader says of the file (a tileset, a template, a picture it cannot take) counts too.
    platform::log::Sink previous = platform::log::setSink([&](const platform::log::Entry& entry) {
        if (entry.level != platform::log::Level::Info)
            lines.push_back((entry.where.empty() ? "" : entry.where + ": ") + entry.message);
    });
    platform::TMXMapInfo own;
    platform::TMXMapInfo& info = read ? *read : own;
    if (info.initWithTMXFile(path)) {
        ZENTOVALE::LevelSchema::MapContent content = contentOf(info, label);
        content.catalogue = catalogue;
        for (const ZENTOVALE::LevelSchema::Finding& finding :
             ZENTOVALE::LevelSchema::check(content, ZENTOVALE::LevelSchema::engineFiles()))
            lines.push_back(finding.text());
    } else if (lines.empty()) {
        lines.push_back("is not a map: " + info.getError());
    }
    platform::log::setSink(previous);
    return lines;
}

namespace {

// Runs `body` with the engine's file lookup set to the data folder, its caches fresh, and puts the
// lookup back afterwards.
DataReport withDataFolder(const std::string& dataFolder,
                          const std::function<void(const std::string& dataDir, DataReport&)>& body) {
    DataReport report;
    // Full paths must look absolute to the file lookup, or they are searched for again.
    std::error_code absoluteError;
    const std::string dataDir = fs::absolute(dataFolder, absoluteError).lexically_normal().string();
    platform::FileUtils& fileUtils = platform::FileUtils::getInstance();
    const std::string oldRoot = fileUtils.getDataRoot();
    const std::vector<std::string> oldPaths = fileUtils.getSearchPaths();

    fileUtils.setDataRoot(dataDir);
    fileUtils.setSearchPaths(
        std::vector<std::string>(std::begin(files::SEARCH_PATHS), std::end(files::SEARCH_PATHS)));
    platform::SpriteFrameCache::getInstance().removeSpriteFrames();
    platform::TextureCache::getInstance().removeAllTextures();
    platform::BMFont::purgeCache();

    std::error_code ec;
    if (!fs::is_directory(fs::path(dataDir) / "resources", ec)) {
        report.errors.push_back(dataDir + ": no resources folder here");
    } else {
        body(dataDir, report);
    }

    platform::SpriteFrameCache::getInstance().removeSpriteFrames();
    platform::TextureCache::getInstance().removeAllTextures();
    platform::BMFont::purgeCache();
    // What the engine autoreleased while loading goes now, as at the end of a frame.
    platform::AutoreleasePool::getInstance().clear();
    fileUtils.setDataRoot(oldRoot);
    fileUtils.setSearchPaths(oldPaths);
    return report;
}

}  // namespace

DataReport checkData(const std::string& dataFolder, const DataInventory& inventory,
                     const DataCheckOptions& options) {
    return withDataFolder(dataFolder, [&](const std::string& dataDir, DataReport& report) {
        Checker(dataDir, inventory, options, report).run();
    });
}

DataReport checkMaps(const std::string& dataFolder, const std::vector<std::string>& maps, bool asCatalogue) {
    const DataInventory inventory;
    const DataCheckOptions options;
    return withDataFolder(dataFolder, [&](const std::string& dataDir, DataReport& report) {
        Checker(dataDir, inventory, options, report).runMaps(maps, asCatalogue);
    });
}

// One line for each finding, errors before warnings, and a last line with the counts and notes,
// such as "2 errors, 1 warnings (3 sheets with 40 frames; 5 resource packages; data size 1.5 MB)".
std::string formatReport(const DataReport& report) {
    std::string out;
    for (const std::string& e : report.errors)
        out += "error: " + e + "\n";
    for (const std::string& w : report.warnings)
        out += "warning: " + w + "\n";
    out += std::to_string(report.errors.size()) + " errors, " + std::to_string(report.warnings.size()) +
           " warnings (" + joined(report.notes, "; ") + ")\n";
    return out;
}

}  // namespace zvtools

#include "tools/datacheck/SchemaFiles.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "game/levels/LevelSchema.h"

namespace zvtools {

namespace fs = std::filesystem;
namespace schema = ZENTOVALE::LevelSchema;
using schema::ObjectKind;
using schema::Property;
using schema::Type;

namespace {

const char* const kProjectFile = "zentovale.tiled-project";
const char* const kObjectTypesFile = "objecttypes.xml";
const char* const kTilesetFile = "level_tiles.tsx";
const char* const kStarterMap = "templates/new_level.tmx";
// Editor colours of the kinds, in table order.
const char* const kColours[] = {"#a0a0ff", "#c08040", "#40ff40", "#ffff80",
                                "#ff40ff", "#40c0ff", "#ff4040", "#ff80c0"};

const char* tiledType(Type type) {
    switch (type) {
        case Type::INTEGER:
            return "int";
        case Type::NUMBER:
            return "float";
        case Type::BOOLEAN:
            return "bool";
        case Type::TEXT:
            return "string";
    }
    return "string";
}

std::string xmlEscaped(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// A series' first member ("target%d" -> "target1"), which is what an editor can offer.
std::string first(const char* name) {
    std::string s = name;
    const size_t at = s.find("%d");
    if (at != std::string::npos) s.replace(at, 2, "1");
    return s;
}

// The value the editor shows when the map leaves a property out: what the game reads then.
std::string editorDefault(const Property& p) {
    if (p.defaultValue) return p.defaultValue;
    return p.type == Type::TEXT ? "" : p.type == Type::BOOLEAN ? "false" : "0";
}

}  // namespace

// "LaserPost" -> "laser_post.tx".
std::string templateName(const ObjectKind& kind) {
    std::string out;
    for (const char* c = kind.type; *c; ++c) {
        if (std::isupper(static_cast<unsigned char>(*c))) {
            if (!out.empty()) out += '_';
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
        } else {
            out += *c;
        }
    }
    return out + ".tx";
}

namespace {

std::vector<const Property*> propertiesOf(const ObjectKind& kind) {
    std::vector<const Property*> out;
    for (const Property& p : kind.properties)
        out.push_back(&p);
    if (kind.physics) {
        for (const Property& p : schema::physicsProperties())
            out.push_back(&p);
    }
    return out;
}

std::string objectTypes() {
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<objecttypes>\n";
    size_t index = 0;
    for (const ObjectKind& kind : schema::kinds()) {
        out << " <objecttype name=\"" << kind.type << "\" color=\"" << kColours[index++ % 8] << "\">\n";
        for (const Property* p : propertiesOf(kind)) {
            out << "  <property name=\"" << first(p->name) << "\" type=\"" << tiledType(p->type)
                << "\" default=\"" << xmlEscaped(editorDefault(*p)) << "\"/>\n";
        }
        out << " </objecttype>\n";
    }
    out << "</objecttypes>\n";
    return out.str();
}

std::string project() {
    return std::string(
               "{\n"
               "    \"automappingRulesFile\": \"\",\n"
               "    \"commands\": [],\n"
               "    \"extensionsPath\": \"extensions\",\n"
               "    \"folders\": [\n"
               "        \".\"\n"
               "    ],\n"
               "    \"objectTypesFile\": \"") +
           kObjectTypesFile +
           "\",\n"
           "    \"propertyTypes\": []\n"
           "}\n";
}

// Tile 1 is the marker the level hides, tile 2 a star.
std::string tileset() {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<tileset version=\"1.8\" tiledversion=\"1.8.2\" name=\"space\" tilewidth=\"32\" "
           "tileheight=\"32\" "
           "tilecount=\"2\" columns=\"2\">\n"
           " <image source=\"../images-sd/level_tiles.png\" width=\"64\" height=\"32\"/>\n"
           "</tileset>\n";
}

// What a new level starts from: the map's properties to fill in, the tile layer with its marker,
// every object layer, a ship (low in the middle, clear of the controls) and one astronaut within a
// shot of it, from their templates. It sits beside the templates,
// so its paths are relative to that folder; Tiled rewrites them on "Save As".
std::string starterMap() {
    constexpr int kColumns = 20, kRows = 15;
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<map version=\"1.8\" tiledversion=\"1.8.2\" orientation=\"orthogonal\" "
           "renderorder=\"right-down\" width=\""
        << kColumns << "\" height=\"" << kRows
        << "\" tilewidth=\"32\" tileheight=\"32\" infinite=\"0\" nextlayerid=\"" << schema::kinds().size() + 2
        << "\" nextobjectid=\"3\">\n <properties>\n";
    for (const Property& p : schema::mapProperties()) {
        if (!p.required) continue;
        out << "  <property name=\"" << p.name << "\"" << (p.type == Type::TEXT ? "" : " type=\"int\"")
            << " value=\"" << (p.type == Type::TEXT ? "what this level asks of the player" : "")
            << (std::string(p.name) == "gold"     ? "30"
                : std::string(p.name) == "silver" ? "60"
                                                  : "")
            << "\"/>\n";
    }
    out << " </properties>\n <tileset firstgid=\"1\" source=\"../" << kTilesetFile << "\"/>\n";
    out << " <layer id=\"1\" name=\"" << schema::TILES_LAYER << "\" width=\"" << kColumns << "\" height=\""
        << kRows << "\">\n  <data encoding=\"csv\">\n";
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            const bool marker = row == schema::MARKER_ROW && column == schema::MARKER_COLUMN;
            out << (marker ? "1" : "0") << (row == kRows - 1 && column == kColumns - 1 ? "" : ",");
        }
        out << "\n";
    }
    out << "</data>\n </layer>\n";
    int layerId = 2;
    for (const ObjectKind& kind : schema::kinds()) {
        out << " <objectgroup id=\"" << layerId++ << "\" name=\"" << kind.layer << "\"";
        const std::string layer = kind.layer;
        if (layer == "Objects") {
            out << ">\n  <object id=\"1\" template=\"" << templateName(kind)
                << "\" x=\"288\" y=\"384\"/>\n </objectgroup>\n";
        } else if (layer == "Astronauts") {
            out << ">\n  <object id=\"2\" template=\"" << templateName(kind)
                << "\" x=\"448\" y=\"128\"/>\n </objectgroup>\n";
        } else {
            out << "/>\n";
        }
    }
    out << "</map>\n";
    return out.str();
}

// A kind's template: its type, a 32-point square on the tile it stands for (a path: a polygon at
// the map's origin), and the properties it cannot do without.
std::string objectTemplate(const ObjectKind& kind) {
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<template>\n <object";
    if (kind.onlyName) out << " name=\"" << kind.onlyName << "\"";
    out << " type=\"" << kind.type << "\"";
    if (kind.shape == schema::Shape::RECTANGLE) out << " width=\"32\" height=\"32\"";
    out << ">\n";
    std::ostringstream properties;
    for (const Property* p : propertiesOf(kind)) {
        if (p->example)
            properties << "   <property name=\"" << first(p->name) << "\" type=\"" << tiledType(p->type)
                       << "\" value=\"" << xmlEscaped(p->example) << "\"/>\n";
    }
    if (!properties.str().empty()) out << "  <properties>\n" << properties.str() << "  </properties>\n";
    if (kind.shape == schema::Shape::POLYGON) out << "  <polygon points=\"0,0 96,0 96,96\"/>\n";
    out << " </object>\n</template>\n";
    return out.str();
}

std::string range(const Property& p) {
    if (p.type == Type::TEXT || p.type == Type::BOOLEAN) return "";
    auto shown = [](double v) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%g", v);
        return std::string(buffer);
    };
    const bool low = std::isfinite(p.min), high = std::isfinite(p.max);
    if (low && high) return shown(p.min) + " to " + shown(p.max);
    if (low) return shown(p.min) + " or more";
    if (high) return shown(p.max) + " or less";
    return "";
}

// The reference says "text" where Tiled says "string".
const char* typeWord(Type type) {
    return type == Type::TEXT ? "text" : tiledType(type);
}

void table(std::ostringstream& out, const std::vector<const Property*>& properties) {
    out << "| property | type | unit | default | range | what it does |\n|---|---|---|---|---|---|\n";
    for (const Property* p : properties) {
        std::string note = p->note;
        if (p->outOfRange == schema::OutOfRange::CLAMP) note += " (held to the range)";
        if (p->wholeFrames) note += "; whole frames (1/60 s)";
        out << "| `" << p->name << "` | " << typeWord(p->type) << " | " << p->unit << " | "
            << (p->catalogueOnly  ? "**required** of the catalogue's levels"
                : p->required     ? "**required**"
                : p->defaultValue ? p->defaultValue
                                  : "")
            << " | " << range(*p) << " | " << note << " |\n";
    }
}

}  // namespace

std::map<std::string, std::string> tiledProjectFiles() {
    std::map<std::string, std::string> files;
    files[kProjectFile] = project();
    files[kObjectTypesFile] = objectTypes();
    files[kTilesetFile] = tileset();
    for (const ObjectKind& kind : schema::kinds())
        files[std::string("templates/") + templateName(kind)] = objectTemplate(kind);
    files[kStarterMap] = starterMap();
    return files;
}

std::string schemaReference() {
    std::ostringstream out;
    out << "Types: `int` a whole number, `float` a number, `bool` true or false, `text` as written. "
           "A property a map leaves out reads as its default; a `%d` in a name is a numbered series "
           "1, 2, ... read up to the first one absent. Positions are the object's `x`, `y` in points "
           "(a 32-point square: the tile it covers; the object is placed at the tile's centre).\n\n";
    out << "### The map's own properties\n\n";
    std::vector<const Property*> map;
    for (const Property& p : schema::mapProperties())
        map.push_back(&p);
    table(out, map);
    out << "\nThe tile layer `" << schema::TILES_LAYER << "` must have a tile at column "
        << schema::MARKER_COLUMN << ", row " << schema::MARKER_ROW
        << " (from the top); the level hides that one tile.\n\n";
    out << "### Object layers\n\n";
    for (const ObjectKind& kind : schema::kinds()) {
        out << "#### `" << kind.layer << "`: " << kind.becomes << " (type `" << kind.type
            << "`, template `templates/" << templateName(kind) << "`)\n\n";
        std::string facts;
        if (!kind.definitions.empty()) {
            facts += "Built from ";
            for (size_t i = 0; i < kind.definitions.size(); ++i)
                facts += (i ? " and " : "") + std::string(kind.definitions[i]);
            facts += ". ";
        }
        if (kind.physics) facts += "Reads the common physics properties too. ";
        if (kind.inPlayfield) facts += "Must lie inside the playfield of the narrowest screen (640 x 480). ";
        out << facts << kind.note << ".\n\n";
        std::vector<const Property*> own;
        for (const Property& p : kind.properties)
            own.push_back(&p);
        if (!own.empty()) {
            table(out, own);
            out << "\n";
        }
    }
    out << "### Common physics properties\n\n";
    std::vector<const Property*> physics;
    for (const Property& p : schema::physicsProperties())
        physics.push_back(&p);
    table(out, physics);
    return out.str();
}

std::string withCurrentReference(const std::string& guide) {
    const size_t begin = guide.find(REFERENCE_BEGIN);
    const size_t end = guide.find(REFERENCE_END);
    if (begin == std::string::npos || end == std::string::npos || end < begin) return "";
    const size_t from = begin + std::string(REFERENCE_BEGIN).size();
    return guide.substr(0, from) + "\n\n" + schemaReference() + "\n" + guide.substr(end);
}

bool writeTiledProject(const std::string& dir, std::string& why) {
    const fs::path folder(dir);
    std::error_code ec;
    fs::create_directories(folder / "templates", ec);
    for (const auto& [name, contents] : tiledProjectFiles()) {
        std::ofstream file(folder / name, std::ios::binary);
        file << contents;
        if (!file) {
            why = (folder / name).string() + ": cannot be written";
            return false;
        }
    }
    const fs::path readme = folder / "README.md";
    std::ifstream in(readme, std::ios::binary);
    const std::string guide((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string updated = withCurrentReference(guide);
    if (updated.empty()) {
        why = readme.string() + ": no reference markers (" + REFERENCE_BEGIN + " ... " + REFERENCE_END + ")";
        return false;
    }
    std::ofstream out(readme, std::ios::binary);
    out << updated;
    if (!out) {
        why = readme.string() + ": cannot be written";
        return false;
    }
    return true;
}

}  // namespace zvtools

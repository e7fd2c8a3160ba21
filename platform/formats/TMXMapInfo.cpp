#include "platform/formats/TMXMapInfo.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>
#include <utility>

#include "platform/base/Base64.h"
#include "platform/base/Decompress.h"
#include "platform/base/FileUtils.h"
#include "platform/base/Log.h"

namespace platform {

using tinyxml2::XMLDocument;
using tinyxml2::XMLElement;

namespace {

// ---- numbers: present and valid, absent (the default stands), or present and wrong ----

enum class Got { ABSENT, OK, BAD };

bool onlySpacesFrom(const char* p) {
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r')
        ++p;
    return *p == '\0';
}

bool parseInteger(const char* text, long long min, long long max, long long& out) {
    if (!text || !*text) return false;
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(text, &end, 10);
    if (errno != 0 || end == text || !onlySpacesFrom(end) || v < min || v > max) return false;
    out = v;
    return true;
}

bool parseReal(const char* text, double& out) {
    if (!text || !*text) return false;
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(text, &end);
    // Coordinates beyond float range or not numbers at all make no map.
    if (errno != 0 || end == text || !onlySpacesFrom(end) || !std::isfinite(v) || std::fabs(v) > 1e30)
        return false;
    out = v;
    return true;
}

Got intAttribute(const XMLElement* e, const char* name, long long min, long long max, long long& out) {
    const char* text = e ? e->Attribute(name) : nullptr;
    if (!text) return Got::ABSENT;
    return parseInteger(text, min, max, out) ? Got::OK : Got::BAD;
}

// The attribute or `fallback` when absent; false when present and not a number in range.
bool readInt(const XMLElement* e, const char* name, long long min, long long max, long long fallback,
             long long& out) {
    const Got got = intAttribute(e, name, min, max, out);
    if (got == Got::ABSENT) out = fallback;
    return got != Got::BAD;
}

bool readInt(const XMLElement* e, const char* name, int min, int max, int fallback, int& out) {
    long long v = 0;
    if (!readInt(e, name, static_cast<long long>(min), static_cast<long long>(max), fallback, v))
        return false;
    out = static_cast<int>(v);
    return true;
}

bool readFloat(const XMLElement* e, const char* name, float fallback, float& out) {
    const char* text = e ? e->Attribute(name) : nullptr;
    if (!text) {
        out = fallback;
        return true;
    }
    double v = 0;
    if (!parseReal(text, v)) return false;
    out = static_cast<float>(v);
    return true;
}

bool parseBool(const char* text, bool& out) {
    if (!text) return false;
    if (!std::strcmp(text, "1") || !std::strcmp(text, "true")) {
        out = true;
        return true;
    }
    if (!std::strcmp(text, "0") || !std::strcmp(text, "false")) {
        out = false;
        return true;
    }
    return false;
}

bool readBool(const XMLElement* e, const char* name, bool fallback, bool& out) {
    const char* text = e ? e->Attribute(name) : nullptr;
    if (!text) {
        out = fallback;
        return true;
    }
    return parseBool(text, out);
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#rrggbb", "rrggbb", "#aarrggbb" (the alpha is dropped).
bool parseColor(const char* text, Color3B& out) {
    if (!text) return false;
    if (*text == '#') ++text;
    const size_t length = std::strlen(text);
    if (length != 6 && length != 8) return false;
    int digits[8];
    for (size_t i = 0; i < length; ++i) {
        digits[i] = hexDigit(text[i]);
        if (digits[i] < 0) return false;
    }
    const int* rgb = digits + (length - 6);
    out = Color3B(static_cast<uint8_t>(rgb[0] * 16 + rgb[1]), static_cast<uint8_t>(rgb[2] * 16 + rgb[3]),
                  static_cast<uint8_t>(rgb[4] * 16 + rgb[5]));
    return true;
}

const char* textOf(const XMLElement* e) {
    const char* text = e ? e->GetText() : nullptr;
    return text ? text : "";
}

bool named(const XMLElement* e, const char* name) {
    return std::strcmp(e->Name(), name) == 0;
}

// ---- paths ----

std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string withSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

std::string baseName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string normalized(const std::string& path) {
    return std::filesystem::path(path).lexically_normal().generic_string();
}

bool isRegularFile(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

// Where a reference may be, in the order we look: beside the file that names it, then through
// the search paths as written, then its bare name through the search paths. A path that leaves
// the game's folders (and the map's own) gives none, with the reason in `why`.
std::vector<std::string> candidatesFor(const std::string& folder, const std::string& source,
                                       const std::vector<std::string>& roots, std::string& why) {
    std::vector<std::string> out;
    if (source.empty()) return out;
    const FileUtils& files = FileUtils::getInstance();
    const std::string beside = files.confinedPath(folder, source, roots, why);
    if (beside.empty()) return out;
    out.push_back(beside);
    std::string ignored;
    for (const std::string& name : {source, baseName(source)}) {
        if (!FileUtils::isConfinedName(name, ignored)) continue;
        std::string found = files.fullPathForFilename(name);
        if (!found.empty() && std::find(out.begin(), out.end(), found) == out.end()) out.push_back(found);
    }
    return out;
}

std::string resolvePicture(const std::vector<std::string>& candidates) {
    for (const std::string& candidate : candidates) {
        if (isRegularFile(candidate)) return candidate;
    }
    return "";
}

// Why a file could not be read, for the one line that says so.
std::string unreadable(const std::string& path) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status)) return "no such file";
    if (std::filesystem::is_directory(status)) return "is a folder, not a map";
    if (!std::filesystem::is_regular_file(status)) return "not a regular file";
    return "cannot be read";
}

bool readWholeFile(const std::string& path, std::string& contents) {
    if (!isRegularFile(path)) return false;
    std::string why;
    return FileUtils::readFileBounded(path, TMXLimits::MAX_FILE_BYTES, contents, why);
}

// A .tmx.gz (as Tiled's own examples ship) is inflated first.
bool unwrapGzip(std::string& text) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    if (!looksGzipped(bytes, text.size())) return true;
    std::vector<uint8_t> inflated;
    if (!decompress(Compression::GZIP, bytes, text.size(), TMXLimits::MAX_FILE_BYTES, inflated)) return false;
    text.assign(inflated.begin(), inflated.end());
    return true;
}

template <class T>
RefPtr<T> makeRef() {
    T* raw = new T();
    RefPtr<T> held(raw);
    raw->release();
    return held;
}

// ---- tile data ----

// The tile data decoders say what is wrong in `why`.
std::string countMismatch(size_t count, size_t found) {
    return "tile data has " + (found > count ? "more than " + std::to_string(count) : std::to_string(found)) +
           " gids, the layer needs " + std::to_string(count);
}

bool decodeCsv(const char* text, size_t count, std::vector<uint32_t>& tiles, std::string& why) {
    tiles.reserve(count);
    const char* p = text;
    auto skipSpace = [&p] {
        while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r')
            ++p;
    };
    skipSpace();
    while (*p) {
        if (*p < '0' || *p > '9') {
            why = "CSV tile data has '" + std::string(1, *p) + "' where a gid should be";
            return false;
        }
        uint64_t value = 0;
        while (*p >= '0' && *p <= '9') {
            value = value * 10 + static_cast<uint64_t>(*p - '0');
            if (value > 0xFFFFFFFFu) {
                why = "CSV tile data has a gid beyond 32 bits";
                return false;
            }
            ++p;
        }
        if (tiles.size() == count) {
            why = countMismatch(count, count + 1);
            return false;
        }
        tiles.push_back(static_cast<uint32_t>(value));
        skipSpace();
        if (*p == ',') {
            ++p;
            skipSpace();
        } else if (*p) {
            why = "CSV tile data has '" + std::string(1, *p) + "' where a comma should be";
            return false;
        }
    }
    if (tiles.size() != count) why = countMismatch(count, tiles.size());
    return tiles.size() == count;
}

bool decodeXmlTiles(const XMLElement* data, size_t count, std::vector<uint32_t>& tiles, std::string& why) {
    tiles.reserve(count);
    for (const XMLElement* e = data->FirstChildElement(); e; e = e->NextSiblingElement()) {
        if (!named(e, "tile")) {
            why = "tile data has a <" + std::string(e->Name()) + "> among its <tile>s";
            return false;
        }
        long long gid = 0;
        if (!readInt(e, "gid", 0LL, 0xFFFFFFFFLL, 0LL, gid)) {
            why = "a <tile> gid is not a number from 0 to 4294967295 (line " +
                  std::to_string(e->GetLineNum()) + ")";
            return false;
        }
        if (tiles.size() == count) {
            why = countMismatch(count, count + 1);
            return false;
        }
        tiles.push_back(static_cast<uint32_t>(gid));
    }
    if (tiles.size() != count) why = countMismatch(count, tiles.size());
    return tiles.size() == count;
}

bool decodeBase64Tiles(const char* text, const char* compression, size_t count, std::vector<uint32_t>& tiles,
                       std::string& why) {
    Compression method = Compression::NONE;
    if (!compression || !*compression) {
        method = Compression::NONE;
    } else if (!std::strcmp(compression, "zlib")) {
        method = Compression::ZLIB;
    } else if (!std::strcmp(compression, "gzip")) {
        method = Compression::GZIP;
    } else if (!std::strcmp(compression, "zstd")) {
        method = Compression::ZSTD;
    } else {
        why = "unknown compression \"" + std::string(compression) + "\" (zlib, gzip or zstd)";
        return false;
    }
    std::vector<uint8_t> packed;
    if (!base64Decode(text, packed)) {
        why = "tile data is not valid base64";
        return false;
    }
    std::vector<uint8_t> unpacked;
    const std::vector<uint8_t>* bytes = &packed;
    if (method != Compression::NONE) {
        if (!decompress(method, packed.data(), packed.size(), count * 4, unpacked)) {
            why = "tile data does not decompress as " + std::string(compression) + " to " +
                  std::to_string(count) + " gids";
            return false;
        }
        bytes = &unpacked;
    }
    if (bytes->size() != count * 4) {
        why = "tile data has " + std::to_string(bytes->size()) + " bytes, the layer needs " +
              std::to_string(count * 4) + " (4 per gid)";
        return false;
    }
    tiles.resize(count);
    const uint8_t* b = bytes->data();
    for (size_t i = 0; i < count; ++i, b += 4) {
        tiles[i] = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    }
    return true;
}

bool decodeTileData(const XMLElement* data, size_t count, std::vector<uint32_t>& tiles, std::string& why) {
    const char* encoding = data->Attribute("encoding");
    const char* compression = data->Attribute("compression");
    const bool compressed = compression && *compression;
    if (data->FirstChildElement("chunk")) {
        why = "tile data in chunks (an infinite map): save it as a fixed-size map";
        return false;
    }
    const bool base64 = encoding && !std::strcmp(encoding, "base64");
    if (compressed && !base64) {
        why = "compression \"" + std::string(compression) + "\" needs base64 encoding";
        return false;
    }
    if (!encoding || !*encoding) return decodeXmlTiles(data, count, tiles, why);
    if (!std::strcmp(encoding, "csv")) return decodeCsv(textOf(data), count, tiles, why);
    if (base64) return decodeBase64Tiles(textOf(data), compression, count, tiles, why);
    why = "unknown encoding \"" + std::string(encoding) + "\" (csv, base64 or none)";
    return false;
}

// What a layer group hands down to its children.
struct Inherited {
    Vec2 offset;
    float opacity = 1;
    bool visible = true;
};

}  // namespace

// ---- the parser proper ----

class TMXReader {
public:
    explicit TMXReader(TMXMapInfo& info) : _info(info) {}

    bool readMap(const std::string& xml) {
        XMLDocument doc;
        if (!parseXml(doc, xml, "map")) return false;
        const XMLElement* map = doc.RootElement();

        const char* orientation = map->Attribute("orientation");
        if (orientation && std::strcmp(orientation, "orthogonal") != 0)
            return fail(map,
                        "orientation \"" + std::string(orientation) + "\" is not supported, only orthogonal");
        bool infinite = false;
        if (!readBool(map, "infinite", false, infinite)) return false;
        if (infinite) return fail(map, "infinite maps are not supported: save it as a fixed-size map");

        int width = 0, height = 0, tileWidth = 0, tileHeight = 0;
        const int maxSide = static_cast<int>(TMXLimits::MAX_LAYER_TILES);
        if (!map->Attribute("width") || !map->Attribute("height") || !map->Attribute("tilewidth") ||
            !map->Attribute("tileheight")) {
            return fail(map, "<map> needs width, height, tilewidth and tileheight");
        }
        if (!readInt(map, "width", 1, maxSide, 0, width) || !readInt(map, "height", 1, maxSide, 0, height) ||
            !readInt(map, "tilewidth", 1, TMXLimits::MAX_TILE_SIDE, 0, tileWidth) ||
            !readInt(map, "tileheight", 1, TMXLimits::MAX_TILE_SIDE, 0, tileHeight)) {
            return false;
        }
        if (uint64_t(width) * uint64_t(height) > TMXLimits::MAX_LAYER_TILES)
            return fail(map, "map of " + std::to_string(width) + " x " + std::to_string(height) +
                                 " tiles is larger than " + std::to_string(TMXLimits::MAX_LAYER_TILES) +
                                 " tiles");
        _info._mapSize = Size(static_cast<float>(width), static_cast<float>(height));
        _info._tileSize = Size(static_cast<float>(tileWidth), static_cast<float>(tileHeight));
        _mapHeightPixels = static_cast<float>(double(height) * tileHeight);

        if (!readProperties(map, _info._properties, 0)) return false;
        for (const XMLElement* e = map->FirstChildElement("tileset"); e;
             e = e->NextSiblingElement("tileset")) {
            if (!readMapTileset(e)) return false;
        }
        std::stable_sort(
            _info._tilesets.begin(), _info._tilesets.end(),
            [](const TMXTilesetInfo& a, const TMXTilesetInfo& b) { return a.firstGid < b.firstGid; });
        return readLayers(map, Inherited{}, 0);
    }

    // The file the messages name (the map, or the .tsx or .tx being read) and the roots its
    // references may use besides the game's folders.
    std::string _file;
    std::vector<std::string> _roots;

    struct Fault {
        std::string file;
        int line = 0;
        std::string message;
    };
    // The first fault that stops the file being read; empty message when none.
    Fault _fault;

private:
    // Records the first fault (later ones follow from it) and answers false.
    bool fail(const XMLElement* e, const std::string& what) {
        if (_fault.message.empty()) _fault = {_file, e ? e->GetLineNum() : 0, what};
        return false;
    }

    void warn(const XMLElement* e, const std::string& what) const {
        if (e && e->GetLineNum() > 0) {
            log::warning(_file, e->GetLineNum(), what);
        } else {
            log::warning(_file, what);
        }
    }

    // A file's faults cost only what it describes (a tileset, a template): said, then forgotten.
    void warnAndForget(const std::string& consequence) {
        if (_fault.message.empty()) return;
        const std::string line = _fault.message + consequence;
        if (_fault.line > 0) {
            log::warning(_fault.file, _fault.line, line);
        } else {
            log::warning(_fault.file, line);
        }
        _fault = Fault{};
    }

    bool parseXml(XMLDocument& doc, const std::string& text, const char* root) {
        if (text.find_first_not_of(" \t\r\n") == std::string::npos) return fail(nullptr, "empty file");
        if (doc.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) {
            if (_fault.message.empty())
                _fault = {_file, doc.ErrorLineNum(),
                          std::string("not well-formed XML (") + doc.ErrorName() + ")"};
            return false;
        }
        const XMLElement* e = doc.RootElement();
        if (!e) return fail(nullptr, "no XML element in the file");
        if (!named(e, root))
            return fail(e, "root element is <" + std::string(e->Name()) + ">, not <" + root + ">");
        return true;
    }

    static std::string attributeText(const XMLElement* e, const char* name) {
        return "<" + std::string(e->Name()) + "> " + name + "=\"" + e->Attribute(name) + "\"";
    }

    // The free readers, failing with the element, the attribute and what it should be.
    bool readInt(const XMLElement* e, const char* name, long long min, long long max, long long fallback,
                 long long& out) {
        if (platform::readInt(e, name, min, max, fallback, out)) return true;
        return fail(e, attributeText(e, name) + " is not a whole number from " + std::to_string(min) +
                           " to " + std::to_string(max));
    }
    bool readInt(const XMLElement* e, const char* name, int min, int max, int fallback, int& out) {
        if (platform::readInt(e, name, min, max, fallback, out)) return true;
        return fail(e, attributeText(e, name) + " is not a whole number from " + std::to_string(min) +
                           " to " + std::to_string(max));
    }
    bool readFloat(const XMLElement* e, const char* name, float fallback, float& out) {
        if (platform::readFloat(e, name, fallback, out)) return true;
        return fail(e, attributeText(e, name) + " is not a finite number");
    }
    bool readBool(const XMLElement* e, const char* name, bool fallback, bool& out) {
        if (platform::readBool(e, name, fallback, out)) return true;
        return fail(e, attributeText(e, name) + " is not true or false");
    }
    bool readColor(const XMLElement* e, const char* name, Color3B& out) {
        if (parseColor(e->Attribute(name), out)) return true;
        return fail(e, attributeText(e, name) + " is not a colour (#rrggbb)");
    }
    bool readId(const XMLElement* e, const char* name, long long min, long long& out) {
        if (intAttribute(e, name, min, TMXGid::ID, out) == Got::OK) return true;
        return fail(e, "<" + std::string(e->Name()) + "> needs a " + name + " from " + std::to_string(min) +
                           " to " + std::to_string(TMXGid::ID));
    }

    struct Template {
        std::unique_ptr<XMLDocument> doc;
        const XMLElement* object = nullptr;
        uint32_t firstGid = 0;      // of the template's own tileset, if any
        std::string tilesetSource;  // resolved and normalised
        bool ok = false;
    };

    // A .tsx or .tx named at `e`: false, with a warning at that line, when it is refused, not found
    // or does not inflate.
    bool readReference(const XMLElement* e, const std::string& folder, const std::string& source,
                       const char* what, std::string& contents, std::string& found) {
        std::string why;
        const std::vector<std::string> candidates = candidatesFor(folder, source, _roots, why);
        if (!why.empty()) {
            warn(e, why + ": the " + what + " is not read");
            return false;
        }
        for (const std::string& candidate : candidates) {
            if (_info._reader(candidate, contents)) {
                found = candidate;
                if (unwrapGzip(contents)) return true;
                warn(e, std::string(what) + " \"" + source + "\" does not inflate as gzip");
                return false;
            }
        }
        warn(e, std::string(what) + " \"" + source + "\" not found");
        return false;
    }

    // A picture named at `e`; "" (and a warning) when it is refused or not found.
    std::string findPicture(const XMLElement* e, const std::string& folder, const std::string& source) {
        if (source.empty()) return "";
        std::string why;
        const std::string path = resolvePicture(candidatesFor(folder, source, _roots, why));
        if (!why.empty()) {
            warn(e, why + ": the picture is not loaded");
        } else if (path.empty()) {
            warn(e, "tileset image \"" + source + "\" not found");
        }
        return path;
    }

    bool readProperties(const XMLElement* owner, ValueMap& out, int depth) {
        if (depth > TMXLimits::MAX_GROUP_DEPTH)
            return fail(owner,
                        "class properties nested deeper than " + std::to_string(TMXLimits::MAX_GROUP_DEPTH));
        for (const XMLElement* list = owner->FirstChildElement("properties"); list;
             list = list->NextSiblingElement("properties")) {
            for (const XMLElement* p = list->FirstChildElement("property"); p;
                 p = p->NextSiblingElement("property")) {
                const char* name = p->Attribute("name");
                if (!name) return fail(p, "<property> without a name");
                Value value;
                if (!readPropertyValue(p, value, depth)) return false;
                out[name] = std::move(value);
            }
        }
        return true;
    }

    bool readPropertyValue(const XMLElement* p, Value& out, int depth) {
        const char* type = p->Attribute("type");
        const char* attribute = p->Attribute("value");
        // A string with line breaks is written as the element's text.
        const char* text = attribute ? attribute : textOf(p);
        if (!type || !std::strcmp(type, "string") || !std::strcmp(type, "color") ||
            !std::strcmp(type, "file")) {
            out = Value(std::string(text));
        } else if (!std::strcmp(type, "int") || !std::strcmp(type, "object")) {
            long long v = 0;
            if (!parseInteger(text, INT32_MIN, INT32_MAX, v)) return badProperty(p, type, text);
            out = Value(static_cast<int>(v));
        } else if (!std::strcmp(type, "float")) {
            double v = 0;
            if (!parseReal(text, v)) return badProperty(p, type, text);
            out = Value(static_cast<float>(v));
        } else if (!std::strcmp(type, "bool")) {
            bool v = false;
            if (!parseBool(text, v)) return badProperty(p, type, text);
            out = Value(v);
        } else if (!std::strcmp(type, "class")) {
            ValueMap members;
            if (!readProperties(p, members, depth + 1)) return false;
            out = Value(std::move(members));
        } else {
            out = Value(std::string(text));  // a kind newer than us: keep what it says
        }
        return true;
    }

    bool badProperty(const XMLElement* p, const char* type, const char* text) {
        return fail(p, "property \"" + std::string(p->Attribute("name")) + "\" of type " + type +
                           " has value \"" + text + "\"");
    }

    // The body of a <tileset>, embedded or the root of a .tsx; `folder` is where its pictures are.
    bool readTilesetBody(const XMLElement* e, TMXTilesetInfo& ts, const std::string& folder) {
        if (const char* name = e->Attribute("name")) ts.name = name;
        int tileWidth = 0, tileHeight = 0;
        long long tileCount = 0;
        if (!readInt(e, "tilewidth", 1, TMXLimits::MAX_TILE_SIDE, mapTileWidth(), tileWidth) ||
            !readInt(e, "tileheight", 1, TMXLimits::MAX_TILE_SIDE, mapTileHeight(), tileHeight) ||
            !readInt(e, "spacing", 0, TMXLimits::MAX_TILE_SIDE, 0, ts.spacing) ||
            !readInt(e, "margin", 0, TMXLimits::MAX_TILE_SIDE, 0, ts.margin) ||
            !readInt(e, "columns", 0, TMXLimits::MAX_TILE_SIDE, 0, ts.columns) ||
            !readInt(e, "tilecount", 0LL, static_cast<long long>(TMXGid::ID), 0LL, tileCount)) {
            return false;
        }
        ts.tileSize = Size(static_cast<float>(tileWidth), static_cast<float>(tileHeight));
        ts.tileCount = static_cast<uint32_t>(tileCount);

        if (const XMLElement* offset = e->FirstChildElement("tileoffset")) {
            if (!readFloat(offset, "x", 0, ts.tileOffset.x) || !readFloat(offset, "y", 0, ts.tileOffset.y))
                return false;
        }
        if (const XMLElement* image = e->FirstChildElement("image")) {
            if (const char* source = image->Attribute("source")) ts.imageSource = source;
            int w = 0, h = 0;
            if (!readInt(image, "width", 0, TMXLimits::MAX_TILE_SIDE * 64, 0, w) ||
                !readInt(image, "height", 0, TMXLimits::MAX_TILE_SIDE * 64, 0, h)) {
                return false;
            }
            ts.imageSize = Size(static_cast<float>(w), static_cast<float>(h));
            if (image->Attribute("trans")) {
                if (!readColor(image, "trans", ts.transparentColor)) return false;
                ts.hasTransparentColor = true;
            }
            ts.imagePath = findPicture(image, folder, ts.imageSource);
        }
        if (!readProperties(e, ts.properties, 0)) return false;

        for (const XMLElement* tile = e->FirstChildElement("tile"); tile;
             tile = tile->NextSiblingElement("tile")) {
            long long id = 0;
            if (!readId(tile, "id", 0, id)) return false;
            const uint32_t localId = static_cast<uint32_t>(id);
            ValueMap properties;
            if (!readProperties(tile, properties, 0)) return false;
            if (!properties.empty()) ts.tileProperties[localId] = std::move(properties);
            if (const XMLElement* image = tile->FirstChildElement("image")) {
                TMXTilesetInfo::TileImage picture;
                if (const char* source = image->Attribute("source")) picture.source = source;
                int w = 0, h = 0;
                if (!readInt(image, "width", 0, TMXLimits::MAX_TILE_SIDE, 0, w) ||
                    !readInt(image, "height", 0, TMXLimits::MAX_TILE_SIDE, 0, h)) {
                    return false;
                }
                picture.size = Size(static_cast<float>(w), static_cast<float>(h));
                picture.path = findPicture(image, folder, picture.source);
                ts.tileImages[localId] = std::move(picture);
            }
        }
        return true;
    }

    int mapTileWidth() const { return static_cast<int>(_info._tileSize.width); }
    int mapTileHeight() const { return static_cast<int>(_info._tileSize.height); }

    bool readMapTileset(const XMLElement* e) {
        long long firstGid = 0;
        if (!readId(e, "firstgid", 1, firstGid)) return false;
        TMXTilesetInfo ts;
        ts.firstGid = static_cast<uint32_t>(firstGid);
        const char* source = e->Attribute("source");
        if (!source) {
            if (!readTilesetBody(e, ts, _folder)) return false;
        } else if (!readExternalTileset(e, source, ts)) {
            // Only this tileset's tiles are lost; the map, its objects and other tiles still load.
            TMXTilesetInfo lost;
            lost.firstGid = ts.firstGid;
            lost.sourceFile = ts.sourceFile;
            lost.name = ts.name;
            lost.loaded = false;
            ts = std::move(lost);
        }
        _info._tilesets.push_back(std::move(ts));
        return true;
    }

    bool readExternalTileset(const XMLElement* e, const std::string& source, TMXTilesetInfo& ts) {
        std::string contents, found;
        ts.sourceFile = normalized(_folder + source);
        if (!readReference(e, _folder, source, "tileset", contents, found)) return false;
        ts.sourceFile = normalized(found);
        const std::string mapFile = std::exchange(_file, found);
        XMLDocument doc;
        const bool ok =
            parseXml(doc, contents, "tileset") && readTilesetBody(doc.RootElement(), ts, folderOf(found));
        warnAndForget(": its tiles are lost");
        _file = mapFile;
        return ok;
    }

    bool readLayers(const XMLElement* parent, const Inherited& inherited, int depth) {
        if (depth > TMXLimits::MAX_GROUP_DEPTH)
            return fail(parent,
                        "layer groups nested deeper than " + std::to_string(TMXLimits::MAX_GROUP_DEPTH));
        for (const XMLElement* e = parent->FirstChildElement(); e; e = e->NextSiblingElement()) {
            if (named(e, "layer")) {
                if (!readTileLayer(e, inherited)) return false;
            } else if (named(e, "objectgroup")) {
                if (!readObjectGroup(e, inherited)) return false;
            } else if (named(e, "group")) {
                Inherited inner;
                if (!readCommon(e, inherited, inner)) return false;
                if (!readLayers(e, inner, depth + 1)) return false;
            }
            // Image layers, editor settings and anything newer: not ours to draw.
        }
        return true;
    }

    // Offset, opacity and visibility, combined with the group's.
    bool readCommon(const XMLElement* e, const Inherited& outer, Inherited& out) {
        float offsetX = 0, offsetY = 0, opacity = 1;
        bool visible = true;
        if (!readFloat(e, "offsetx", 0, offsetX) || !readFloat(e, "offsety", 0, offsetY) ||
            !readFloat(e, "opacity", 1, opacity) || !readBool(e, "visible", true, visible)) {
            return false;
        }
        out.offset = outer.offset + Vec2(offsetX, offsetY);
        out.opacity = outer.opacity * std::clamp(opacity, 0.0f, 1.0f);
        out.visible = outer.visible && visible;
        return true;
    }

    bool readTileLayer(const XMLElement* e, const Inherited& inherited) {
        TMXLayerInfo layer;
        if (const char* name = e->Attribute("name")) layer.name = name;
        const int maxSide = static_cast<int>(TMXLimits::MAX_LAYER_TILES);
        if (!readInt(e, "width", 1, maxSide, static_cast<int>(_info._mapSize.width), layer.width) ||
            !readInt(e, "height", 1, maxSide, static_cast<int>(_info._mapSize.height), layer.height)) {
            return false;
        }
        const uint64_t count = uint64_t(layer.width) * uint64_t(layer.height);
        if (count > TMXLimits::MAX_LAYER_TILES || _totalTiles + count > TMXLimits::MAX_MAP_TILES)
            return fail(e, "layer \"" + layer.name + "\" makes the map larger than " +
                               std::to_string(TMXLimits::MAX_MAP_TILES) + " tiles");
        _totalTiles += count;

        Inherited own;
        if (!readCommon(e, inherited, own)) return false;
        layer.offset = own.offset;
        layer.opacity = own.opacity;
        layer.visible = own.visible;
        if (e->Attribute("tintcolor")) {
            if (!readColor(e, "tintcolor", layer.tint)) return false;
            layer.hasTint = true;
        }
        if (!readProperties(e, layer.properties, 0)) return false;

        const XMLElement* data = e->FirstChildElement("data");
        if (!data) return fail(e, "layer \"" + layer.name + "\" has no <data>");
        std::string why;
        if (!decodeTileData(data, static_cast<size_t>(count), layer.tiles, why))
            return fail(data, "layer \"" + layer.name + "\" (" + std::to_string(layer.width) + " x " +
                                  std::to_string(layer.height) + "): " + why);
        _info._layers.push_back(std::move(layer));
        return true;
    }

    bool readObjectGroup(const XMLElement* e, const Inherited& inherited) {
        RefPtr<TMXObjectGroup> group = makeRef<TMXObjectGroup>();
        if (const char* name = e->Attribute("name")) group->setGroupName(name);
        Inherited own;
        if (!readCommon(e, inherited, own)) return false;
        group->setPositionOffset(Vec2(own.offset.x, -own.offset.y));
        group->setOpacity(own.opacity);
        group->setVisible(own.visible);
        ValueMap properties;
        if (!readProperties(e, properties, 0)) return false;
        group->setProperties(std::move(properties));

        ValueVector& objects = group->getObjects();
        for (const XMLElement* o = e->FirstChildElement("object"); o; o = o->NextSiblingElement("object")) {
            ValueMap object;
            if (!readObject(o, object)) return false;
            objects.emplace_back(std::move(object));
        }
        _info._objectGroups.push_back(group);
        return true;
    }

    // A template that cannot be read costs only what the objects would take from it.
    const Template* loadTemplate(const XMLElement* o, const std::string& source) {
        const std::string key = normalized(_folder + source);
        auto it = _templates.find(key);
        if (it != _templates.end()) return it->second.ok ? &it->second : nullptr;
        Template& t = _templates[key];
        std::string contents, found;
        if (!readReference(o, _folder, source, "template", contents, found)) return nullptr;
        const std::string mapFile = std::exchange(_file, found);
        t.doc = std::make_unique<XMLDocument>();
        const XMLElement* root = parseXml(*t.doc, contents, "template") ? t.doc->RootElement() : nullptr;
        t.object = root ? root->FirstChildElement("object") : nullptr;
        if (root && !t.object) fail(root, "<template> has no <object>");
        warnAndForget(": objects made from it get nothing from it");
        _file = mapFile;
        if (!t.object) return nullptr;
        if (const XMLElement* ts = root->FirstChildElement("tileset")) {
            long long firstGid = 0;
            const char* tsSource = ts->Attribute("source");
            if (intAttribute(ts, "firstgid", 1, TMXGid::ID, firstGid) == Got::OK && tsSource) {
                t.firstGid = static_cast<uint32_t>(firstGid);
                t.tilesetSource = normalized(folderOf(found) + tsSource);
            }
        }
        t.ok = true;
        return &t;
    }

    // A template's gid counts in its own tileset; ours may start elsewhere.
    uint32_t mapTemplateGid(const Template& t, uint32_t gid) const {
        const uint32_t id = gid & TMXGid::ID;
        if (t.firstGid == 0 || id < t.firstGid) return 0;
        for (const TMXTilesetInfo& ts : _info._tilesets) {
            if (ts.sourceFile == t.tilesetSource) {
                const uint64_t mapped = uint64_t(id - t.firstGid) + ts.firstGid;
                return mapped > TMXGid::ID ? 0 : (static_cast<uint32_t>(mapped) | (gid & TMXGid::FLAGS));
            }
        }
        return 0;
    }

    bool readObject(const XMLElement* o, ValueMap& out) {
        const Template* t = nullptr;
        if (const char* source = o->Attribute("template")) t = loadTemplate(o, source);
        const XMLElement* base = t ? t->object : nullptr;
        // The instance's attribute, else the template's.
        auto pick = [&](const char* name) -> const XMLElement* {
            if (o->Attribute(name)) return o;
            if (base && base->Attribute(name)) return base;
            return nullptr;
        };

        // Custom properties first, so that the object's own attributes override them.
        if (base && !readProperties(base, out, 0)) return false;
        if (!readProperties(o, out, 0)) return false;

        int id = 0;
        if (!readInt(o, "id", 0, INT32_MAX, 0, id)) return false;
        float x = 0, y = 0, width = 0, height = 0, rotation = 0;
        bool visible = true;
        if (!readFloat(pick("x"), "x", 0, x) || !readFloat(pick("y"), "y", 0, y) ||
            !readFloat(pick("width"), "width", 0, width) || !readFloat(pick("height"), "height", 0, height) ||
            !readFloat(pick("rotation"), "rotation", 0, rotation) ||
            !readBool(pick("visible"), "visible", true, visible)) {
            return false;
        }
        uint32_t gid = 0;
        if (const XMLElement* from = pick("gid")) {
            long long raw = 0;
            if (!readInt(from, "gid", 0LL, 0xFFFFFFFFLL, 0LL, raw)) return false;
            gid = static_cast<uint32_t>(raw);
            if (from == base) gid = mapTemplateGid(*t, gid);
        }
        const bool hasSize = pick("width") || pick("height");

        // Always strings, even when a property of another type supplies them.
        auto setString = [&out](const char* key, const XMLElement* from, const char* attribute) {
            Value& value = out[key];
            value = Value(from ? std::string(from->Attribute(attribute)) : value.asString());
        };
        setString("name", pick("name"), "name");
        if (const XMLElement* from = pick("class")) {
            setString("type", from, "class");
        } else {
            setString("type", pick("type"), "type");
        }

        // The shape: the instance's own, else the template's.
        const XMLElement* shapeOwner = o;
        auto hasShape = [](const XMLElement* e) {
            return e->FirstChildElement("ellipse") || e->FirstChildElement("point") ||
                   e->FirstChildElement("polygon") || e->FirstChildElement("polyline") ||
                   e->FirstChildElement("text");
        };
        if (!hasShape(o) && base && hasShape(base)) shapeOwner = base;

        bool bottomAnchored = false;  // y is written at the object's bottom edge, or has no height
        if (gid != 0) {
            const uint32_t tileId = gid & TMXGid::ID;
            out["gid"] = Value(static_cast<int>(tileId));
            if (gid & TMXGid::FLIPPED_HORIZONTALLY) out["flippedHorizontally"] = Value(true);
            if (gid & TMXGid::FLIPPED_VERTICALLY) out["flippedVertically"] = Value(true);
            if (!hasSize) defaultTileObjectSize(tileId, width, height);
            bottomAnchored = true;
        } else if (shapeOwner->FirstChildElement("ellipse")) {
            out["ellipse"] = Value(true);
        } else if (shapeOwner->FirstChildElement("point")) {
            out["point"] = Value(true);
            bottomAnchored = true;
        } else if (const XMLElement* poly = shapeOwner->FirstChildElement("polygon")) {
            out["polygon"] = Value(true);
            ValueVector points;
            if (!readPoints(poly->Attribute("points"), points)) return badPoints(poly);
            out["points"] = Value(std::move(points));
            bottomAnchored = true;
        } else if (const XMLElement* line = shapeOwner->FirstChildElement("polyline")) {
            out["polyline"] = Value(true);
            ValueVector points;
            if (!readPoints(line->Attribute("points"), points)) return badPoints(line);
            out["points"] = Value(std::move(points));
            bottomAnchored = true;
        } else if (const XMLElement* text = shapeOwner->FirstChildElement("text")) {
            out["text"] = Value(std::string(textOf(text)));
        }

        out["id"] = Value(id);
        out["x"] = Value(x);
        out["y"] = Value(bottomAnchored ? _mapHeightPixels - y : _mapHeightPixels - y - height);
        out["width"] = Value(width);
        out["height"] = Value(height);
        out["rotation"] = Value(rotation);
        out["visible"] = Value(visible);
        return true;
    }

    void defaultTileObjectSize(uint32_t tileId, float& width, float& height) const {
        const TMXTilesetInfo* ts = _info.tilesetForGid(tileId);
        if (!ts) return;
        auto picture = ts->tileImages.find(tileId - ts->firstGid);
        if (picture != ts->tileImages.end() && picture->second.size.width > 0) {
            width = picture->second.size.width;
            height = picture->second.size.height;
        } else {
            width = ts->tileSize.width;
            height = ts->tileSize.height;
        }
    }

    bool badPoints(const XMLElement* shape) {
        const char* points = shape->Attribute("points");
        return fail(shape,
                    "<" + std::string(shape->Name()) + "> points " +
                        (points ? "\"" + std::string(points) + "\" are not \"x,y x,y ...\"" : "missing"));
    }

    // "x,y x,y ...", as written.
    static bool readPoints(const char* text, ValueVector& out) {
        if (!text) return false;
        const char* p = text;
        for (;;) {
            while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r')
                ++p;
            if (!*p) break;
            char* end = nullptr;
            errno = 0;
            const double x = std::strtod(p, &end);
            if (end == p || *end != ',' || errno != 0 || !std::isfinite(x)) return false;
            p = end + 1;
            const double y = std::strtod(p, &end);
            if (end == p || errno != 0 || !std::isfinite(y)) return false;
            if (*end && *end != ' ' && *end != '\t' && *end != '\n' && *end != '\r') return false;
            p = end;
            ValueMap point;
            point["x"] = Value(static_cast<float>(x));
            point["y"] = Value(static_cast<float>(y));
            out.emplace_back(std::move(point));
        }
        return true;
    }

public:
    std::string _folder;  // of the .tmx, with a trailing slash (or "")

private:
    TMXMapInfo& _info;
    float _mapHeightPixels = 0;
    uint64_t _totalTiles = 0;
    std::unordered_map<std::string, Template> _templates;
};

// ---- TMXTilesetInfo ----

int TMXTilesetInfo::effectiveColumns() const {
    if (columns > 0) return columns;
    const float width = imageSize.width > 0 ? imageSize.width : 0;
    const int step = static_cast<int>(tileSize.width) + spacing;
    if (width <= 0 || step <= 0) return 0;
    const int usable = static_cast<int>(width) - 2 * margin + spacing;
    return usable > 0 ? usable / step : 0;
}

uint32_t TMXTilesetInfo::effectiveTileCount() const {
    if (tileCount > 0) return tileCount;
    if (imageSource.empty()) {
        uint32_t highest = 0;
        for (const auto& entry : tileImages)
            highest = std::max(highest, entry.first + 1);
        return highest;
    }
    const int step = static_cast<int>(tileSize.height) + spacing;
    const int usable = static_cast<int>(imageSize.height) - 2 * margin + spacing;
    if (step <= 0 || usable <= 0) return 0;
    return static_cast<uint32_t>(effectiveColumns()) * static_cast<uint32_t>(usable / step);
}

// ---- TMXMapInfo ----

TMXMapInfo::TMXMapInfo() : _reader(readWholeFile) {}

void TMXMapInfo::clear() {
    _tmxFile.clear();
    _error.clear();
    _resourcePath.clear();
    _mapSize = Size();
    _tileSize = Size();
    _properties.clear();
    _tilesets.clear();
    _layers.clear();
    _objectGroups.clear();
}

void TMXMapInfo::setFileReader(FileReader reader) {
    _reader = reader ? std::move(reader) : FileReader(readWholeFile);
}

bool TMXMapInfo::initWithTMXFile(const std::string& fullPath) {
    clear();
    std::string xml;
    if (fullPath.empty() || !_reader(fullPath, xml)) {
        _error = (fullPath.empty() ? std::string("map") : fullPath) + ": " + unreadable(fullPath);
        log::warning(fullPath.empty() ? "map" : fullPath, unreadable(fullPath));
        return false;
    }
    if (!parse(xml, folderOf(fullPath), fullPath)) return false;
    _tmxFile = fullPath;
    return true;
}

bool TMXMapInfo::initWithXML(const std::string& xml, const std::string& resourcePath) {
    clear();
    return parse(xml, resourcePath, "");
}

bool TMXMapInfo::parse(const std::string& xml, const std::string& folder, const std::string& file) {
    _resourcePath = withSlash(folder);
    std::string text = xml;
    TMXReader reader(*this);
    reader._folder = _resourcePath;
    reader._file = file.empty() ? "map" : file;
    // A map's references may stay inside its own folder even when that is outside the game's
    // (a --map file of one's own).
    if (!_resourcePath.empty()) reader._roots.push_back(_resourcePath);
    const bool inflated = unwrapGzip(text);
    if (!inflated || !reader.readMap(text)) {
        if (!inflated) reader._fault = {reader._file, 0, "does not inflate as gzip"};
        const auto& fault = reader._fault;
        const std::string message = fault.message.empty() ? "cannot be read as a map" : fault.message;
        std::string where = fault.file;
        if (fault.line > 0) where += ":" + std::to_string(fault.line);
        clear();
        _error = where + ": " + message;
        if (fault.line > 0) {
            log::warning(fault.file, fault.line, message);
        } else {
            log::warning(fault.file, message);
        }
        return false;
    }
    return true;
}

const TMXTilesetInfo* TMXMapInfo::tilesetForGid(uint32_t gid) const {
    gid &= TMXGid::ID;
    if (gid == 0) return nullptr;
    auto it = std::upper_bound(_tilesets.begin(), _tilesets.end(), gid,
                               [](uint32_t value, const TMXTilesetInfo& ts) { return value < ts.firstGid; });
    if (it == _tilesets.begin()) return nullptr;
    return &*(it - 1);
}

ValueMap TMXMapInfo::getPropertiesForGID(uint32_t gid) const {
    const TMXTilesetInfo* ts = tilesetForGid(gid);
    if (!ts) return {};
    auto it = ts->tileProperties.find((gid & TMXGid::ID) - ts->firstGid);
    return it == ts->tileProperties.end() ? ValueMap() : it->second;
}

}  // namespace platform

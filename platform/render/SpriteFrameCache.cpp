/*
 * Reads property lists that name rectangles of a texture and keeps the resulting sprite frames
 * findable by name. XML elements become nested Value objects, then plain ParsedFrame records, and
 * Impl::add turns those into SpriteFrame objects. A list is parsed in full and its texture
 * obtained before the cache changes, so a failed load leaves the existing frames alone. Two maps
 * share the state: one holds the frames by name, the other records which names each file supplied.
 * That record makes a second load do nothing and lets a file's frames be removed, so code that
 * removes frames has to keep both maps in step.
 */
#include "platform/render/SpriteFrameCache.h"

#include <tinyxml2.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/base/FileUtils.h"
#include "platform/base/Value.h"
#include "platform/render/TextureCache.h"

namespace platform {

namespace {

// --- plist reading ------------------------------------------------------------------------------

bool readValue(const tinyxml2::XMLElement* e, Value& out, int depth);

// Keys and values are alternating siblings, so each turn consumes two elements. A stray element
// where a key belongs, or a last key without a value, fails the whole dictionary. For a repeated
// key the later value wins.
bool readDict(const tinyxml2::XMLElement* dict, ValueMap& out, int depth) {
    for (const tinyxml2::XMLElement* key = dict->FirstChildElement(); key; key = key->NextSiblingElement()) {
        if (std::strcmp(key->Name(), "key") != 0) return false;
        const tinyxml2::XMLElement* value = key->NextSiblingElement();
        if (!value) return false;
        Value v;
        if (!readValue(value, v, depth + 1)) return false;
        // GetText returns null for an element without text, and a string must not be built from
        // null.
        out[key->GetText() ? key->GetText() : ""] = std::move(v);
        key = value;
    }
    return true;
}

// Recurses with readDict, and assigns out only once the whole subtree has been read. An element
// type not handled here fails the entire list instead of being skipped.
bool readValue(const tinyxml2::XMLElement* e, Value& out, int depth) {
    if (depth > 32) return false;  // nobody nests frame lists this deep; a hostile file might
    const char* name = e->Name();
    const char* text = e->GetText() ? e->GetText() : "";
    if (std::strcmp(name, "dict") == 0) {
        ValueMap map;
        if (!readDict(e, map, depth)) return false;
        out = Value(std::move(map));
    } else if (std::strcmp(name, "array") == 0) {
        ValueVector items;
        for (const tinyxml2::XMLElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement()) {
            Value v;
            if (!readValue(c, v, depth + 1)) return false;
            items.push_back(std::move(v));
        }
        out = Value(std::move(items));
    } else if (std::strcmp(name, "string") == 0) {
        out = Value(std::string(text));
    } else if (std::strcmp(name, "integer") == 0) {
        // strtol stops at the first character that is not a digit and yields 0 when there are
        // none, so odd number text does not fail the read.
        out = Value(static_cast<int>(std::strtol(text, nullptr, 10)));
    } else if (std::strcmp(name, "real") == 0) {
        out = Value(std::strtod(text, nullptr));
    } else if (std::strcmp(name, "true") == 0) {
        out = Value(true);
    } else if (std::strcmp(name, "false") == 0) {
        out = Value(false);
    } else {
        return false;
    }
    return true;
}

// The numbers of "{{x,y},{w,h}}" or "{x,y}"; false unless exactly `count` finite numbers.
bool parseNumbers(const std::string& text, float* out, int count) {
    // Braces, commas and whitespace are all plain separators and nesting is not checked:
    // "{{1,2},{3,4}}" and "1 2 3 4" both give four numbers.
    int found = 0;
    const char* p = text.c_str();
    while (*p) {
        if (*p == '{' || *p == '}' || *p == ',' || *p == ' ' || *p == '\t' || *p == '\n' || *p == '\r') {
            ++p;
            continue;
        }
        char* end = nullptr;
        const float v = std::strtof(p, &end);
        // end == p means no number starts here; without that test the loop would never advance.
        // Testing found before the store keeps an extra number from being written past the end of
        // out. strtof also accepts "nan" and "inf", hence the finite check.
        if (end == p || !std::isfinite(v) || found == count) return false;
        out[found++] = v;
        p = end;
    }
    return found == count;
}

// A zero width or height is accepted and the origin may be negative; only negative sizes are
// refused. out is untouched on failure.
bool readRect(const Value& v, Rect& out) {
    float n[4];
    if (v.getType() != Value::Type::STRING || !parseNumbers(v.asString(), n, 4) || n[2] < 0 || n[3] < 0)
        return false;
    out = Rect(n[0], n[1], n[2], n[3]);
    return true;
}

// Writes a and b only after both numbers have parsed, so defaults placed there by the caller
// survive a failure.
bool readPair(const Value& v, float& a, float& b) {
    float n[2];
    if (v.getType() != Value::Type::STRING || !parseNumbers(v.asString(), n, 2)) return false;
    a = n[0];
    b = n[1];
    return true;
}

// An optional pair: absent keeps the default, present but malformed fails.
bool readOptionalPair(const ValueMap& map, const char* key, float& a, float& b) {
    const Value& v = valueAt(map, key);
    return v.isNull() || readPair(v, a, b);
}

struct ParsedFrame {
    std::string name;
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    Size originalSize;
    std::vector<std::string> aliases;
};

// Format 3 uses other key names than formats 1 and 2. On failure out may be partly filled, so the
// caller has to discard it.
bool readFrame(const std::string& name, const ValueMap& f, int format, ParsedFrame& out) {
    out.name = name;
    if (format == 3) {
        if (!readRect(valueAt(f, "textureRect"), out.rect)) return false;
        // Preloaded with the textureRect size, which stays when spriteSize is absent. With
        // "{{10,20},{64,32}}" and a spriteSize of "{32,64}" the rectangle stays at 10,20 but
        // becomes 32 by 64. The sign is tested again because readRect has not seen spriteSize.
        float w = out.rect.size.width, h = out.rect.size.height;
        if (!readOptionalPair(f, "spriteSize", w, h) || w < 0 || h < 0) return false;
        out.rect.size = {w, h};
        out.rotated = valueAt(f, "textureRotated").asBool();
        if (!readOptionalPair(f, "spriteOffset", out.offset.x, out.offset.y)) return false;
        // Defaults to the size after any spriteSize override, not to the one in textureRect.
        float sw = w, sh = h;
        if (!readOptionalPair(f, "spriteSourceSize", sw, sh)) return false;
        out.originalSize = {sw, sh};
        for (const Value& alias : valueAt(f, "aliases").asValueVector()) {
            if (alias.getType() != Value::Type::STRING) return false;
            out.aliases.push_back(alias.asString());
        }
        return true;
    }
    // Formats 1 and 2 (1 has no rotation).
    if (!readRect(valueAt(f, "frame"), out.rect)) return false;
    out.rotated = format == 2 && valueAt(f, "rotated").asBool();
    if (!readOptionalPair(f, "offset", out.offset.x, out.offset.y)) return false;
    float sw = out.rect.size.width, sh = out.rect.size.height;
    if (!readOptionalPair(f, "sourceSize", sw, sh)) return false;
    out.originalSize = {sw, sh};
    return true;
}

struct FrameList {
    std::vector<ParsedFrame> frames;
    std::string textureName;  // from the metadata; empty when it names none
};

// All or nothing: one bad frame rejects the list. Both callers drop out when this returns false.
bool readFrameList(const std::string& fullPath, FrameList& out) {
    const std::string xml = FileUtils::getInstance().getStringFromFile(fullPath);
    if (xml.empty()) return false;
    tinyxml2::XMLDocument doc;
    if (doc.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) return false;
    const tinyxml2::XMLElement* root = doc.RootElement();
    // Accepts a dict wrapped in a plist element or a bare dict as root. An empty plist makes root
    // null, which the next test catches.
    if (root && std::strcmp(root->Name(), "plist") == 0) root = root->FirstChildElement("dict");
    if (!root || std::strcmp(root->Name(), "dict") != 0) return false;
    ValueMap top;
    if (!readDict(root, top, 0)) return false;

    const Value& metadata = valueAt(top, "metadata");
    const Value& frames = valueAt(top, "frames");
    if (metadata.getType() != Value::Type::MAP || frames.getType() != Value::Type::MAP) return false;
    const ValueMap& meta = metadata.asValueMap();
    const int format = valueAt(meta, "format").asInt();
    // readFrame treats everything except 3 as the older layout, so other numbers have to be
    // stopped here.
    if (format < 1 || format > 3) return false;
    out.textureName = valueAt(meta, "textureFileName").asString();
    if (out.textureName.empty()) out.textureName = valueAt(meta, "realTextureFileName").asString();

    for (const auto& [name, value] : frames.asValueMap()) {
        if (name.empty() || value.getType() != Value::Type::MAP) return false;
        ParsedFrame frame;
        if (!readFrame(name, value.asValueMap(), format, frame)) return false;
        out.frames.push_back(std::move(frame));
    }
    return true;
}

// Keeps the trailing slash so a file name can be appended directly: "ui/a.plist" gives "ui/", and
// "a.plist" gives an empty string.
std::string directoryOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// A dot counts only after the last slash: "ui/icons.plist" becomes "ui/icons.png", while
// "ui.v2/icons" becomes "ui.v2/icons.png".
std::string withPngExtension(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    const std::string stem =
        dot != std::string::npos && (slash == std::string::npos || dot > slash) ? path.substr(0, dot) : path;
    return stem + ".png";
}

}  // namespace

// --- cache --------------------------------------------------------------------------------------

struct SpriteFrameCache::Impl {
    // The raw pointers own nothing and are only compared, to tell whether a name still maps to
    // this file's frame.
    struct Loaded {
        std::vector<std::pair<std::string, SpriteFrame*>> frames;  // as added from the file
    };
    std::unordered_map<std::string, RefPtr<SpriteFrame>> frames;
    std::unordered_map<std::string, Loaded> lists;  // by the list's full path

    // Names are shared by all lists, so a frame from a later file replaces an earlier one of the
    // same name. Callers check first that the path is not yet recorded.
    bool add(const std::string& fullPath, const FrameList& list, Texture2D* texture) {
        Loaded& loaded = lists[fullPath];
        loaded.frames.clear();
        for (const ParsedFrame& f : list.frames) {
            SpriteFrame* frame =
                SpriteFrame::createWithTexture(texture, f.rect, f.rotated, f.offset, f.originalSize);
            frames[f.name] = frame;
            loaded.frames.emplace_back(f.name, frame);
            for (const std::string& alias : f.aliases) {
                frames[alias] = frame;
                loaded.frames.emplace_back(alias, frame);
            }
        }
        return true;
    }
};

SpriteFrameCache::SpriteFrameCache() : _impl(std::make_unique<Impl>()) {}
SpriteFrameCache::~SpriteFrameCache() = default;

SpriteFrameCache& SpriteFrameCache::getInstance() {
    static SpriteFrameCache instance;
    return instance;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    const std::string fullPath = FileUtils::getInstance().fullPathForFilename(plist);
    if (fullPath.empty()) return false;
    // The resolved path is the key, so two spellings of one file count as one list. A recorded
    // list is not read again until its record is gone.
    if (_impl->lists.count(fullPath)) return true;
    FrameList list;
    if (!readFrameList(fullPath, list)) return false;

    // The list's own texture name through the search paths, else beside the list; without a
    // name, the list's name with ".png".
    std::vector<std::string> candidates;
    if (!list.textureName.empty()) {
        candidates = {list.textureName, directoryOf(fullPath) + list.textureName};
    } else {
        candidates = {withPngExtension(plist), withPngExtension(fullPath)};
    }
    Texture2D* texture = nullptr;
    bool found = false;
    for (const std::string& candidate : candidates) {
        // The first candidate that exists decides, even if it fails to decode; the next one is not
        // tried then.
        if (FileUtils::getInstance().isFileExist(candidate)) {
            found = true;
            texture = TextureCache::getInstance().addImage(candidate);  // notes it when undecodable
            break;
        }
    }
    if (!found) TextureCache::getInstance().noteMissing(candidates.front());
    // Leaving before add keeps the list unrecorded, so a later call tries again.
    if (!texture) return false;
    return _impl->add(fullPath, list, texture);
}

// The texture name inside the list is ignored here. If the list is already loaded, its frames keep
// their earlier texture and the one passed in is not used.
bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture2D* texture) {
    if (!texture) return false;
    const std::string fullPath = FileUtils::getInstance().fullPathForFilename(plist);
    if (fullPath.empty()) return false;
    if (_impl->lists.count(fullPath)) return true;
    FrameList list;
    if (!readFrameList(fullPath, list)) return false;
    return _impl->add(fullPath, list, texture);
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    const std::string fullPath = FileUtils::getInstance().fullPathForFilename(plist);
    return !fullPath.empty() && _impl->lists.count(fullPath) > 0;
}

// Replaces an existing frame of that name. No list record is made, so the name does not count as
// part of any file.
void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame || name.empty()) return;
    _impl->frames[name] = frame;
}

// The pointer is borrowed: no reference is added for the caller, who needs one of their own to
// keep the frame past its removal from the cache.
SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = _impl->frames.find(name);
    return it == _impl->frames.end() ? nullptr : it->second.get();
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    const std::string fullPath = FileUtils::getInstance().fullPathForFilename(plist);
    auto list = _impl->lists.find(fullPath);
    if (list == _impl->lists.end()) return;
    for (const auto& [name, frame] : list->second.frames) {
        auto it = _impl->frames.find(name);
        // A frame added later under the same name is not the list's any more.
        if (it != _impl->frames.end() && it->second.get() == frame) _impl->frames.erase(it);
    }
    // Erased last, because the loop above walks this record. Without it the file can be loaded
    // anew.
    _impl->lists.erase(list);
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    // A frame under several names (aliases) holds one reference per name here.
    std::unordered_map<const SpriteFrame*, unsigned> ownReferences;
    for (const auto& entry : _impl->frames)
        ++ownReferences[entry.second.get()];
    bool removed = false;
    for (auto it = _impl->frames.begin(); it != _impl->frames.end();) {
        // A frame under three names with a count of 3 is held only by the cache; a count of 4
        // means someone else uses it. Erasing the first name lowers the count to 2 while the tally
        // stays 3, so the test has to be <= for the other names to go too.
        if (it->second->getReferenceCount() <= ownReferences[it->second.get()]) {
            it = _impl->frames.erase(it);
            removed = true;
        } else {
            ++it;
        }
    }
    if (!removed) return;
    // A list that lost frames may be loaded again.
    for (auto it = _impl->lists.begin(); it != _impl->lists.end();) {
        // A name taken over by another frame also makes a list incomplete. Only the record is
        // dropped; frames still in use stay available by name.
        bool complete = true;
        for (const auto& [name, frame] : it->second.frames) {
            auto f = _impl->frames.find(name);
            if (f == _impl->frames.end() || f->second.get() != frame) {
                complete = false;
                break;
            }
        }
        it = complete ? std::next(it) : _impl->lists.erase(it);
    }
}

// Both maps go together: a surviving list record would make the next load report success without
// adding any frames.
void SpriteFrameCache::removeSpriteFrames() {
    _impl->frames.clear();
    _impl->lists.clear();
}

}  // namespace platform

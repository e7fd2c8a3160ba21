#include "platform/formats/SpriteSheetPlist.h"

#include <tinyxml2.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/base/Value.h"

namespace platform {

namespace {

using tinyxml2::XMLElement;

constexpr int kMaxDepth = 32;  // nobody nests frame lists this deep; a hostile file might

struct Fault {
    int line = 0;
    std::string message;

    bool set(const XMLElement* e, std::string what) {
        if (message.empty()) {
            line = e ? e->GetLineNum() : 0;
            message = std::move(what);
        }
        return false;
    }
};

bool readValue(const XMLElement* e, Value& out, int depth, Fault& fault);

bool readDict(const XMLElement* dict, ValueMap& out, int depth, Fault& fault) {
    for (const XMLElement* key = dict->FirstChildElement(); key; key = key->NextSiblingElement()) {
        if (std::strcmp(key->Name(), "key") != 0)
            return fault.set(key, "<" + std::string(key->Name()) + "> in a <dict> where a <key> should be");
        const XMLElement* value = key->NextSiblingElement();
        const std::string name = key->GetText() ? key->GetText() : "";
        if (!value) return fault.set(key, "<key>" + name + "</key> has no value");
        Value v;
        if (!readValue(value, v, depth + 1, fault)) return false;
        out[name] = std::move(v);
        key = value;
    }
    return true;
}

bool readNumber(const XMLElement* e, const char* text, bool integer, Value& out, Fault& fault) {
    errno = 0;
    char* end = nullptr;
    if (integer) {
        const long v = std::strtol(text, &end, 10);
        if (end == text || errno == ERANGE || v < INT32_MIN || v > INT32_MAX)
            return fault.set(e,
                             "<integer>" + std::string(text) + "</integer> is not a whole number in range");
        out = Value(static_cast<int>(v));
    } else {
        const double v = std::strtod(text, &end);
        if (end == text || !std::isfinite(v))
            return fault.set(e, "<real>" + std::string(text) + "</real> is not a finite number");
        out = Value(v);
    }
    return true;
}

bool readValue(const XMLElement* e, Value& out, int depth, Fault& fault) {
    if (depth > kMaxDepth) return fault.set(e, "nested deeper than " + std::to_string(kMaxDepth));
    const char* name = e->Name();
    const char* text = e->GetText() ? e->GetText() : "";
    if (std::strcmp(name, "dict") == 0) {
        ValueMap map;
        if (!readDict(e, map, depth, fault)) return false;
        out = Value(std::move(map));
    } else if (std::strcmp(name, "array") == 0) {
        ValueVector items;
        for (const XMLElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement()) {
            Value v;
            if (!readValue(c, v, depth + 1, fault)) return false;
            items.push_back(std::move(v));
        }
        out = Value(std::move(items));
    } else if (std::strcmp(name, "string") == 0) {
        out = Value(std::string(text));
    } else if (std::strcmp(name, "integer") == 0 || std::strcmp(name, "real") == 0) {
        return readNumber(e, text, name[0] == 'i', out, fault);
    } else if (std::strcmp(name, "true") == 0) {
        out = Value(true);
    } else if (std::strcmp(name, "false") == 0) {
        out = Value(false);
    } else {
        return fault.set(e, "unknown plist element <" + std::string(name) + ">");
    }
    return true;
}

// The numbers of "{{x,y},{w,h}}" or "{x,y}"; false unless exactly `count` finite numbers.
bool parseNumbers(const std::string& text, float* out, int count) {
    int found = 0;
    const char* p = text.c_str();
    while (*p) {
        if (*p == '{' || *p == '}' || *p == ',' || *p == ' ' || *p == '\t' || *p == '\n' || *p == '\r') {
            ++p;
            continue;
        }
        char* end = nullptr;
        const float v = std::strtof(p, &end);
        if (end == p || !std::isfinite(v) || found == count) return false;
        out[found++] = v;
        p = end;
    }
    return found == count;
}

// Reads the frame's keys; on a fault, `why` says which key and what is wrong.
class FrameReader {
public:
    FrameReader(const ValueMap& frame, std::string& why) : _frame(frame), _why(why) {}

    bool rect(const char* key, Rect& out) {
        const Value& v = valueAt(_frame, key);
        if (v.isNull()) return fail(std::string("has no \"") + key + "\"");
        float n[4];
        if (v.getType() != Value::Type::STRING || !parseNumbers(v.asString(), n, 4))
            return fail(quoted(key, v) + " is not a rectangle {{x,y},{w,h}}");
        if (n[2] < 0 || n[3] < 0) return fail(quoted(key, v) + " has a negative size");
        out = Rect(n[0], n[1], n[2], n[3]);
        return true;
    }

    // An optional pair: absent keeps the default, present but malformed fails.
    bool pair(const char* key, float& a, float& b) {
        const Value& v = valueAt(_frame, key);
        if (v.isNull()) return true;
        float n[2];
        if (v.getType() != Value::Type::STRING || !parseNumbers(v.asString(), n, 2))
            return fail(quoted(key, v) + " is not a pair {a,b}");
        a = n[0];
        b = n[1];
        return true;
    }

    bool fail(const std::string& what) {
        _why = what;
        return false;
    }

private:
    static std::string quoted(const char* key, const Value& v) {
        return std::string("\"") + key + "\" " +
               (v.getType() == Value::Type::STRING ? "\"" + v.asString() + "\""
                                                   : std::string("(not a string)"));
    }

    const ValueMap& _frame;
    std::string& _why;
};

bool readFrame(const std::string& name, const ValueMap& f, int format, SpriteSheetFrame& out,
               std::string& why) {
    FrameReader read(f, why);
    out.name = name;
    if (format == 3) {
        if (!read.rect("textureRect", out.rect)) return false;
        float w = out.rect.size.width, h = out.rect.size.height;
        if (!read.pair("spriteSize", w, h)) return false;
        if (w < 0 || h < 0) return read.fail("\"spriteSize\" is negative");
        out.rect.size = {w, h};
        out.rotated = valueAt(f, "textureRotated").asBool();
        if (!read.pair("spriteOffset", out.offset.x, out.offset.y)) return false;
        float sw = w, sh = h;
        if (!read.pair("spriteSourceSize", sw, sh)) return false;
        out.originalSize = {sw, sh};
        for (const Value& alias : valueAt(f, "aliases").asValueVector()) {
            if (alias.getType() != Value::Type::STRING) return read.fail("has an alias that is not a string");
            out.aliases.push_back(alias.asString());
        }
        return true;
    }
    // Formats 1 and 2 (1 has no rotation).
    if (!read.rect("frame", out.rect)) return false;
    out.rotated = format == 2 && valueAt(f, "rotated").asBool();
    if (!read.pair("offset", out.offset.x, out.offset.y)) return false;
    float sw = out.rect.size.width, sh = out.rect.size.height;
    if (!read.pair("sourceSize", sw, sh)) return false;
    out.originalSize = {sw, sh};
    return true;
}

// The line of each frame's <key>, for messages.
int lineOfFrame(const XMLElement* root, const std::string& frame) {
    for (const XMLElement* key = root->FirstChildElement("key"); key; key = key->NextSiblingElement("key")) {
        const XMLElement* value = key->NextSiblingElement();
        if (!value) break;
        if (key->GetText() && std::strcmp(key->GetText(), "frames") == 0 &&
            std::strcmp(value->Name(), "dict") == 0) {
            for (const XMLElement* k = value->FirstChildElement("key"); k; k = k->NextSiblingElement("key")) {
                if (frame == (k->GetText() ? k->GetText() : "")) return k->GetLineNum();
            }
        }
    }
    return root->GetLineNum();
}

}  // namespace

bool parseSpriteSheetPlist(std::string_view text, SpriteSheetData& out, std::string* error, int* errorLine) {
    out = SpriteSheetData();
    const auto fail = [&](int line, const std::string& why) {
        out = SpriteSheetData();
        if (error) *error = why;
        if (errorLine) *errorLine = line;
        return false;
    };
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) return fail(0, "empty file");
    tinyxml2::XMLDocument doc;
    if (doc.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS)
        return fail(doc.ErrorLineNum(), std::string("not well-formed XML (") + doc.ErrorName() + ")");
    const XMLElement* root = doc.RootElement();
    if (root && std::strcmp(root->Name(), "plist") == 0) root = root->FirstChildElement("dict");
    if (!root || std::strcmp(root->Name(), "dict") != 0)
        return fail(doc.RootElement() ? doc.RootElement()->GetLineNum() : 0, "not a plist holding a <dict>");
    ValueMap top;
    Fault fault;
    if (!readDict(root, top, 0, fault)) return fail(fault.line, fault.message);

    const Value& metadata = valueAt(top, "metadata");
    const Value& frames = valueAt(top, "frames");
    if (metadata.getType() != Value::Type::MAP) return fail(root->GetLineNum(), "no \"metadata\" dictionary");
    if (frames.getType() != Value::Type::MAP) return fail(root->GetLineNum(), "no \"frames\" dictionary");
    const ValueMap& meta = metadata.asValueMap();
    const int format = valueAt(meta, "format").asInt();
    if (format < 1 || format > 3)
        return fail(root->GetLineNum(), "frame list format " + valueAt(meta, "format").asString() +
                                            " is not one we read (1, 2 or 3)");
    SpriteSheetData data;
    data.format = format;
    data.textureName = valueAt(meta, "textureFileName").asString();
    if (data.textureName.empty()) data.textureName = valueAt(meta, "realTextureFileName").asString();

    for (const auto& [name, value] : frames.asValueMap()) {
        if (name.empty()) return fail(lineOfFrame(root, name), "a frame without a name");
        if (value.getType() != Value::Type::MAP)
            return fail(lineOfFrame(root, name), "frame \"" + name + "\" is not a <dict>");
        SpriteSheetFrame frame;
        std::string why;
        if (!readFrame(name, value.asValueMap(), format, frame, why))
            return fail(lineOfFrame(root, name), "frame \"" + name + "\" " + why);
        data.frames.push_back(std::move(frame));
    }
    out = std::move(data);
    if (error) error->clear();
    if (errorLine) *errorLine = 0;
    return true;
}

}  // namespace platform

/*
 * Turns a plist into flat frame records by reducing each dict it meets to a map from key text to
 * element, then picking fields by the format number. The top level, the metadata and every frame
 * go through that same reduction. The maps hold pointers into the XML document, so they are good
 * only while readFrameList keeps that document alive. Reading stops at the first thing that does
 * not fit.
 */
#include "tools/datacheck/FrameList.h"

#include <tinyxml2.h>

#include <cstdlib>
#include <cstring>
#include <map>

namespace zvtools {

namespace {

// The numbers of "{{x,y},{w,h}}" or "{x,y}".
std::vector<float> numbersIn(const std::string& text) {
    // Braces, commas and blanks are all mere separators, so "{{2,3},{10,20}}" gives 2, 3, 10, 20.
    // Anything else that is not a number empties the result, which callers notice by its size.
    std::vector<float> out;
    const char* p = text.c_str();
    while (*p) {
        if (std::strchr("{}, \t\r\n", *p)) {
            ++p;
            continue;
        }
        char* end = nullptr;
        const float v = std::strtof(p, &end);
        if (end == p) return {};
        out.push_back(v);
        p = end;
    }
    return out;
}

// Keys and values are siblings in a plist dict, so a key's value is the element right after it. A
// repeated key keeps its last value; a null dict gives an empty map.
std::map<std::string, const tinyxml2::XMLElement*> dictEntries(const tinyxml2::XMLElement* dict) {
    std::map<std::string, const tinyxml2::XMLElement*> entries;
    if (!dict) return entries;
    for (const tinyxml2::XMLElement* key = dict->FirstChildElement("key"); key;
         key = key->NextSiblingElement("key")) {
        const tinyxml2::XMLElement* value = key->NextSiblingElement();
        if (value) entries[key->GetText() ? key->GetText() : ""] = value;
    }
    return entries;
}

std::string textOf(const tinyxml2::XMLElement* e) {
    return e && e->GetText() ? e->GetText() : "";
}
bool isTrue(const tinyxml2::XMLElement* e) {
    return e && std::strcmp(e->Name(), "true") == 0;
}

}  // namespace

bool readFrameList(const std::string& path, std::vector<SheetFrame>& frames, std::string& textureName,
                   std::string& error) {
    tinyxml2::XMLDocument doc;
    if (doc.LoadFile(path.c_str()) != tinyxml2::XML_SUCCESS) {
        error = "is not well-formed XML";
        return false;
    }
    const tinyxml2::XMLElement* root = doc.RootElement();
    if (root && std::strcmp(root->Name(), "plist") == 0) root = root->FirstChildElement("dict");
    const auto top = dictEntries(root);
    const auto framesIt = top.find("frames");
    const auto metaIt = top.find("metadata");
    if (framesIt == top.end() || metaIt == top.end()) {
        error = "has no frames or no metadata";
        return false;
    }
    const auto meta = dictEntries(metaIt->second);
    // A missing format counts as 0 and is refused below.
    const int format = meta.count("format") ? std::atoi(textOf(meta.at("format")).c_str()) : 0;
    if (format < 1 || format > 3) {
        error = "has frame-list format " + std::to_string(format) + " (1 to 3 are read)";
        return false;
    }
    if (meta.count("textureFileName")) textureName = textOf(meta.at("textureFileName"));
    if (textureName.empty() && meta.count("realTextureFileName"))
        textureName = textOf(meta.at("realTextureFileName"));

    for (const auto& [name, value] : dictEntries(framesIt->second)) {
        const auto f = dictEntries(value);
        auto text = [&](const char* key) { return f.count(key) ? textOf(f.at(key)) : std::string(); };
        SheetFrame frame;
        frame.name = name;
        // A missing key reads as empty text, which holds no numbers, so it ends in the same error
        // as a malformed rectangle.
        const std::vector<float> rect = numbersIn(text(format == 3 ? "textureRect" : "frame"));
        if (rect.size() != 4) {
            error = "frame " + name + " has no rectangle";
            return false;
        }
        frame.x = rect[0];
        frame.y = rect[1];
        frame.width = rect[2];
        frame.height = rect[3];
        const char* rotatedKey = format == 3 ? "textureRotated" : "rotated";
        frame.rotated = format >= 2 && f.count(rotatedKey) && isTrue(f.at(rotatedKey));
        const std::vector<float> offset = numbersIn(text(format == 3 ? "spriteOffset" : "offset"));
        const std::vector<float> source = numbersIn(text(format == 3 ? "spriteSourceSize" : "sourceSize"));
        // An absent offset or source size is no error. A 30x40 rectangle with source size 32x40
        // counts as trimmed.
        if (offset.size() == 2 && (offset[0] != 0 || offset[1] != 0)) frame.trimmed = true;
        if (source.size() == 2 && (source[0] != frame.width || source[1] != frame.height))
            frame.trimmed = true;
        frames.push_back(frame);
    }
    return true;
}

}  // namespace zvtools

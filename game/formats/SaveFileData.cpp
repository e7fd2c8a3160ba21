#include "game/formats/SaveFileData.h"

#include <tinyxml2.h>

namespace ZENTOVALE {

namespace {

using tinyxml2::XMLElement;

// The whole-number text of a child element; `found` says whether there was one.
int intText(const XMLElement* parent, const char* name, const std::string& what, bool& found,
            std::vector<platform::FormatProblem>& problems) {
    found = false;
    const XMLElement* child = parent->FirstChildElement(name);
    if (!child) return 0;
    int value = 0;
    if (child->QueryIntText(&value) != tinyxml2::XML_SUCCESS) {
        const char* text = child->GetText();
        problems.push_back({child->GetLineNum(), what + ": <" + name + "> \"" + (text ? text : "") +
                                                     "\" is not a whole number, read as 0"});
        return 0;
    }
    found = true;
    return value;
}

}  // namespace

bool parseSaveFile(std::string_view text, SaveFileData& out, std::string& error,
                   std::vector<platform::FormatProblem>& problems) {
    out = SaveFileData();
    tinyxml2::XMLDocument doc;
    if (doc.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) {
        error = "line " + std::to_string(doc.ErrorLineNum()) + ": " + doc.ErrorName();
        return false;
    }
    const XMLElement* root = doc.RootElement();
    if (!root) {
        problems.push_back({0, "has no root element: no results read"});
        return true;
    }
    if (const XMLElement* version = root->FirstChildElement("version"))
        version->QueryFloatAttribute("value", &out.version);
    const XMLElement* levels = root->FirstChildElement("levels");
    if (!levels) {
        problems.push_back({root->GetLineNum(), "has no <levels>: no results read"});
        return true;
    }
    out.hasLevels = true;
    for (const XMLElement* l = levels->FirstChildElement("level"); l; l = l->NextSiblingElement("level")) {
        SavedResult result;
        result.line = l->GetLineNum();
        result.id = l->IntAttribute("id", 0);
        const int position = static_cast<int>(out.results.size()) + 1;
        const std::string what = "result " + std::to_string(position);
        if (result.id != position)
            problems.push_back({result.line, what + " names level " + std::to_string(result.id) +
                                                 "; results are read by position, as level " +
                                                 std::to_string(position)});
        bool scored = false;
        result.battery = intText(l, "score", what, scored, problems);
        result.time = intText(l, "time", what, result.timed, problems);
        out.results.push_back(result);
    }
    return true;
}

}  // namespace ZENTOVALE

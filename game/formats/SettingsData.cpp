#include "game/formats/SettingsData.h"

#include <tinyxml2.h>

namespace ZENTOVALE {

namespace {

using tinyxml2::XMLElement;

constexpr const char* kRoot = "settings";
constexpr const char* kFullscreen = "fullscreen";

// "true"/"false" (and 1/0, as tinyxml2 reads them); anything else keeps `value` as it was.
void readBool(const XMLElement* element, bool& value, std::vector<platform::FormatProblem>& problems) {
    bool read = false;
    if (element->QueryBoolText(&read) == tinyxml2::XML_SUCCESS) {
        value = read;
        return;
    }
    const char* text = element->GetText();
    problems.push_back({element->GetLineNum(), std::string("<") + element->Name() + "> \"" +
                                                   (text ? text : "") + "\" is not true or false, read as " +
                                                   (value ? "true" : "false")});
}

}  // namespace

bool parseSettings(std::string_view text, SettingsData& out, platform::FormatProblem& error,
                   std::vector<platform::FormatProblem>& problems) {
    out = SettingsData();
    tinyxml2::XMLDocument doc;
    if (doc.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) {
        error = platform::xmlProblem(doc);
        return false;
    }
    const XMLElement* root = doc.RootElement();
    if (!root || std::string_view(root->Name()) != kRoot) {
        error = root ? platform::FormatProblem{root->GetLineNum(), std::string("the root is <") +
                                                                       root->Name() + ">, not <settings>"}
                     : platform::FormatProblem{0, "empty file"};
        return false;
    }
    for (const XMLElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement()) {
        const std::string name = e->Name();
        if (name == kFullscreen) {
            readBool(e, out.fullscreen, problems);
        } else {
            const char* value = e->GetText();
            out.others.emplace_back(name, value ? value : "");
        }
    }
    return true;
}

std::string formatSettings(const SettingsData& settings) {
    tinyxml2::XMLDocument doc;
    doc.InsertEndChild(doc.NewDeclaration());
    XMLElement* root = doc.NewElement(kRoot);
    doc.InsertEndChild(root);
    root->InsertNewChildElement(kFullscreen)->SetText(settings.fullscreen ? "true" : "false");
    for (const auto& [name, value] : settings.others)
        root->InsertNewChildElement(name.c_str())->SetText(value.c_str());
    tinyxml2::XMLPrinter printer;
    doc.Print(&printer);
    return printer.CStr();
}

}  // namespace ZENTOVALE

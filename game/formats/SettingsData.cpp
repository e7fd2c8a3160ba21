#include "game/formats/SettingsData.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace ZENTOVALE {

namespace {

using tinyxml2::XMLElement;

constexpr const char* kRoot = "settings";
constexpr const char* kFullscreen = "fullscreen";
constexpr const char* kMusicVolume = "music_volume";
constexpr const char* kEffectVolume = "effect_volume";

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

// A number from 0 to 1; anything else leaves `value` unset.
void readVolume(const XMLElement* element, std::optional<float>& value,
                std::vector<platform::FormatProblem>& problems) {
    // The whole text is the number: tinyxml2's own reading stops quietly at trailing words.
    const char* text = element->GetText();
    if (text) {
        char* end = nullptr;
        const float read = std::strtof(text, &end);
        while (end && std::isspace(static_cast<unsigned char>(*end)))
            ++end;
        if (end != text && end && *end == '\0' && read >= 0 && read <= 1) {
            value = read;
            return;
        }
    }
    problems.push_back({element->GetLineNum(), std::string("<") + element->Name() + "> \"" +
                                                   (text ? text : "") +
                                                   "\" is not a volume from 0 to 1, left as it was"});
}

// Two decimals are the slider's whole steps; more would only be noise in the file.
std::string volumeText(float volume) {
    char text[16];
    std::snprintf(text, sizeof text, "%.2f", std::round(std::clamp(volume, 0.0f, 1.0f) * 100) / 100);
    return text;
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
        } else if (name == kMusicVolume) {
            readVolume(e, out.musicVolume, problems);
        } else if (name == kEffectVolume) {
            readVolume(e, out.effectVolume, problems);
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
    if (settings.musicVolume)
        root->InsertNewChildElement(kMusicVolume)->SetText(volumeText(*settings.musicVolume).c_str());
    if (settings.effectVolume)
        root->InsertNewChildElement(kEffectVolume)->SetText(volumeText(*settings.effectVolume).c_str());
    for (const auto& [name, value] : settings.others)
        root->InsertNewChildElement(name.c_str())->SetText(value.c_str());
    tinyxml2::XMLPrinter printer;
    doc.Print(&printer);
    return printer.CStr();
}

}  // namespace ZENTOVALE

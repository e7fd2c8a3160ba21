#include "app/Outcome.h"

#include <sstream>

#include "platform/core/Director.h"
#include "platform/render/TextureCache.h"
#include "platform/scene/Scene.h"

namespace ZENTOVALE {

namespace {

std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        if (static_cast<unsigned char>(c) < 0x20) continue;
        out += c;
    }
    return out + "\"";
}

}  // namespace

std::string describeOutcome() {
    platform::Director* director = platform::Director::getInstance();
    platform::Scene* scene = director->getRunningScene();
    std::ostringstream out;
    out << "{\"frames\":" << director->getTotalFrames()                 //
        << ",\"scene\":" << quoted(scene ? scene->getClassName() : "")  //
        << ",\"missing_pictures\":" << platform::TextureCache::getInstance().getMissingCount() << "}";
    return out.str();
}

}  // namespace ZENTOVALE

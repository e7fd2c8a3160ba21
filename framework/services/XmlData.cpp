#include "framework/services/XmlData.h"

#include "platform/base/FileUtils.h"

namespace KORVELAB3 {

XmlData::XmlData() : _document(true, tinyxml2::PRESERVE_WHITESPACE) {}

int XmlData::loadXml(const std::string& fileName, const std::string& /*mode*/) {
    // Files are always read whole and as bytes; the mode ("r") is kept for the callers' sake.
    platform::FileUtils& files = platform::FileUtils::getInstance();
    const std::vector<unsigned char> data = files.getDataFromFile(files.fullPathForFilename(fileName));
    return _document.Parse(reinterpret_cast<const char*>(data.data()), data.size());
}

int XmlData::saveXml(const std::string& fileName) {
    const std::string path = platform::FileUtils::getInstance().getWritablePath() + fileName;
    return _document.SaveFile(path.c_str(), false);
}

}  // namespace KORVELAB3

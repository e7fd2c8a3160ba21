#include "framework/services/XmlData.h"

#include "platform/base/FileUtils.h"
#include "platform/base/Log.h"
#include "platform/formats/FormatProblem.h"

namespace KORVELAB3 {

XmlData::XmlData() : _document(true, tinyxml2::PRESERVE_WHITESPACE) {}

int XmlData::loadXml(const std::string& fileName, const std::string& /*mode*/) {
    // Files are always read whole and as bytes; the mode ("r") is kept for the callers' sake.
    // The name is resolved once: the path found may be relative to the working folder (a relative
    // data root), and resolving it again would look for it under the search paths.
    _document.Clear();
    _path = platform::FileUtils::getInstance().fullPathForFilename(fileName);
    if (_path.empty()) {
        platform::log::warning(fileName, "file not found");
        return tinyxml2::XML_ERROR_FILE_NOT_FOUND;
    }
    const tinyxml2::XMLError result = _document.LoadFile(_path.c_str());
    if (result != tinyxml2::XML_SUCCESS) platform::logProblems(_path, {platform::xmlProblem(_document)});
    return result;
}

int XmlData::saveXml(const std::string& fileName) {
    const std::string path = platform::FileUtils::getInstance().getWritablePath() + fileName;
    return _document.SaveFile(path.c_str(), false);
}

}  // namespace KORVELAB3

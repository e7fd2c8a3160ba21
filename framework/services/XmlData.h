#pragma once

#include <string>

#include <tinyxml2.h>

namespace KORVELAB3 {

// One XML document, read through the search paths and written to the writable path.
// Callers navigate or build the tree on getDocument() and only test results against zero.
class XmlData {
public:
    XmlData();

    tinyxml2::XMLDocument* getDocument() { return &_document; }

    // Parses the first file of that name on the search paths; tinyxml2's error code (0: loaded).
    // A file that is missing, unreadable, empty or not XML is a warning on the log channel (the
    // name, or the path found and tinyxml2's line and error), and leaves the document empty.
    int loadXml(const std::string& fileName, const std::string& mode);
    // Writes the document, indented, to the writable path under that name; tinyxml2's error code.
    int saveXml(const std::string& fileName);

    // The file the last loadXml read, as found on the search paths ("" when it found none):
    // what a reader names in its messages.
    const std::string& getPath() const { return _path; }

private:
    tinyxml2::XMLDocument _document;
    std::string _path;
};

}  // namespace KORVELAB3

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
    // A missing or unreadable file reads as empty, which tinyxml2 reports as an error.
    int loadXml(const std::string& fileName, const std::string& mode);
    // Writes the document, indented, to the writable path under that name; tinyxml2's error code.
    int saveXml(const std::string& fileName);

private:
    tinyxml2::XMLDocument _document;
};

}  // namespace KORVELAB3
